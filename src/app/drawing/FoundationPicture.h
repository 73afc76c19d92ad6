#pragma once

#include <QWidget>

namespace kalvora::app {

// A section through the edge of a foundation, outside on the left and the room on the right,
// with the measures the foundation inputs ask for: H1 (top of the foundation above ground), W1
// (depth of the foundation insulation) and, for a slab foundation, H2 (top of the slab), W2 (slab
// insulation on top) and W3 (slab insulation beneath). It scales with its size.
class TFoundationPicture : public QWidget {
    Q_OBJECT
public:
    explicit TFoundationPicture(QWidget* parent = nullptr);

    bool IsSlab() const { return FIsSlab; }
    // A slab foundation (べた基礎) when true, a strip foundation (布基礎) otherwise.
    void SetSlab(bool isSlab);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FIsSlab = false;
};

} // namespace kalvora::app
