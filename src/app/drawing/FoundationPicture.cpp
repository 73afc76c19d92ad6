#include "drawing/FoundationPicture.h"

#include <QPainter>

#include <algorithm>

namespace kalvora::app {

namespace {

// The picture is drawn on this plane and scaled to the widget.
constexpr int kPlaneWidth = 320;
constexpr int kPlaneHeight = 190;

const QColor ConcreteColour(205, 205, 205);
const QColor InsulationColour(255, 205, 100);
const QColor EarthColour(150, 110, 70);
const QColor EarthFill(236, 226, 210);

// A measure: a line with end ticks and its mark beside it.
class TMeasure {
public:
    TMeasure(QPainter& painter, const QColor& ink) : FPainter(painter), FInk(ink) {}

    // A vertical measure at x from y1 to y2, its mark to the left.
    void Vertical(int x, int y1, int y2, const QString& mark) const
    {
        Pen();
        FPainter.drawLine(x, y1, x, y2);
        FPainter.drawLine(x - 4, y1, x + 4, y1);
        FPainter.drawLine(x - 4, y2, x + 4, y2);
        Mark(QRect(x - 30, std::min(y1, y2), 27, std::abs(y2 - y1)), Qt::AlignRight | Qt::AlignVCenter, mark);
    }
    // A horizontal measure at y from x1 to x2, its mark above (or below when `isBelow`).
    void Horizontal(int y, int x1, int x2, const QString& mark, bool isBelow = false) const
    {
        Pen();
        FPainter.drawLine(x1, y, x2, y);
        FPainter.drawLine(x1, y - 4, x1, y + 4);
        FPainter.drawLine(x2, y - 4, x2, y + 4);
        const QRect box(x1, isBelow ? y + 2 : y - 16, x2 - x1, 14);
        Mark(box, Qt::AlignCenter, mark);
    }

private:
    void Pen() const { FPainter.setPen(QPen(QColor(200, 40, 40), 1)); }
    void Mark(const QRect& box, int align, const QString& mark) const
    {
        FPainter.setPen(FInk);
        FPainter.drawText(box, align, mark);
    }

    QPainter& FPainter;
    QColor FInk;
};

} // namespace

TFoundationPicture::TFoundationPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FoundationPicture"));
    // Never so small that the marks cannot be read.
    setMinimumSize(kPlaneWidth * 7 / 8, kPlaneHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setToolTip(QStringLiteral("布基礎"));
}

void TFoundationPicture::SetSlab(bool isSlab)
{
    if (FIsSlab == isSlab)
        return;
    FIsSlab = isSlab;
    setToolTip(isSlab ? QStringLiteral("べた基礎") : QStringLiteral("布基礎"));
    update();
}

QSize TFoundationPicture::sizeHint() const
{
    return {kPlaneWidth, kPlaneHeight};
}

void TFoundationPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = std::min(width() / qreal(kPlaneWidth), height() / qreal(kPlaneHeight));
    p.translate((width() - kPlaneWidth * scale) / 2, (height() - kPlaneHeight * scale) / 2);
    p.scale(scale, scale);
    p.fillRect(QRect(0, 0, kPlaneWidth, kPlaneHeight), palette().color(QPalette::Base));
    const QColor ink = palette().color(QPalette::Text);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);

    constexpr int ground = 110;   // GL
    constexpr int top = 40;       // top of the foundation
    constexpr int depth = 150;    // foot of the foundation insulation (W1 below GL)
    constexpr int wallLeft = 120;
    constexpr int wallRight = 148;
    constexpr int slabTop = 130;
    constexpr int slabBottom = 146;

    // Earth below ground level; inside a slab foundation the room reaches down to the slab.
    p.fillRect(QRect(0, ground, kPlaneWidth, kPlaneHeight - ground), EarthFill);
    if (FIsSlab)
        p.fillRect(QRect(wallRight, 0, kPlaneWidth - wallRight, slabTop), palette().color(QPalette::Base));

    // Concrete.
    p.setPen(QPen(ink, 1));
    p.setBrush(ConcreteColour);
    if (FIsSlab) {
        p.drawPolygon(QPolygon({{wallLeft, top}, {wallRight, top}, {wallRight, slabTop}, {306, slabTop},
                                {306, slabBottom}, {wallRight, slabBottom}, {wallRight, slabBottom + 12},
                                {wallLeft, slabBottom + 12}}));
    } else {
        p.drawRect(QRect(wallLeft, top, wallRight - wallLeft, 122));
        p.drawRect(QRect(100, 162, 68, 16));
    }

    // Insulation: both faces of the foundation down to W1, and for a slab on top and beneath it.
    p.setBrush(InsulationColour);
    p.drawRect(QRect(wallLeft - 8, top, 8, depth - top));
    p.drawRect(QRect(wallRight, top, 8, (FIsSlab ? slabTop - 6 : depth) - top));
    if (FIsSlab) {
        p.drawRect(QRect(wallRight, slabTop - 6, 90, 6));
        p.drawRect(QRect(wallRight, slabBottom, 110, 6));
    }

    // Ground level, carried into the building as a dashed line.
    p.setPen(QPen(EarthColour, 2));
    p.drawLine(0, ground, wallLeft - 8, ground);
    p.setPen(QPen(EarthColour, 1, Qt::DashLine));
    p.drawLine(FIsSlab ? 250 : wallRight + 8, ground, kPlaneWidth, ground);
    p.setPen(ink);
    p.drawText(QRect(4, ground - 16, 30, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("GL"));
    p.drawText(QRect(4, 4, 60, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("室外"));
    p.drawText(QRect(kPlaneWidth - 64, 4, 60, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("室内"));

    const TMeasure measure(p, ink);
    measure.Vertical(72, ground, top, QStringLiteral("H1"));
    measure.Vertical(98, ground, depth, QStringLiteral("W1"));
    if (FIsSlab) {
        measure.Vertical(300, ground, slabTop, QStringLiteral("H2"));
        measure.Horizontal(slabTop - 14, wallRight, wallRight + 90, QStringLiteral("W2"));
        measure.Horizontal(slabBottom + 18, wallRight, wallRight + 110, QStringLiteral("W3"), true);
    }
}

} // namespace kalvora::app
