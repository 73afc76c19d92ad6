#pragma once

#include <QDialog>

class QTableWidget;

namespace kalvora {
struct TBreakdownTable;
}

namespace kalvora::app {

// "熱貫流率計算書" / "日射熱取得率計算書": a breakdown table of the core shown read-only, sized
// to its columns (never beyond the screen), with the result row selected.
class TCalculationBreakdownDialog : public QDialog {
    Q_OBJECT
public:
    TCalculationBreakdownDialog(const TBreakdownTable& table, const QString& caption, QWidget* parent = nullptr);

    QTableWidget* Grid() const { return FGrid; }

private:
    QTableWidget* FGrid = nullptr;
};

} // namespace kalvora::app
