/*
 * Shows a TBreakdownTable as a headerless, read-only grid. Column widths come from the table,
 * scaled by the screen font and widened to fit their texts. Rows flagged as separators and columns
 * of width 1 or less become thin silver lines, and the table's fixed rows and columns get the
 * button colour. The grid's minimum size is then set to the sum of its cells, capped by the
 * screen, and the last row is selected.
 */
#include "report/CalculationBreakdownDlg.h"

#include "report/CalculationBreakdown.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kalvora::app {

TCalculationBreakdownDialog::TCalculationBreakdownDialog(const TBreakdownTable& table, const QString& caption,
                                                         QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CalculationBreakdownDialog"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    FGrid = new QTableWidget(table.RowCount(), table.ColumnCount(), this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->horizontalHeader()->hide();
    FGrid->verticalHeader()->hide();
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setShowGrid(true);
    FGrid->setWordWrap(false);

    // The widths are laid out for an 8-point face; a larger screen font widens them alike.
    const qreal scale = std::max<qreal>(1.0, fontMetrics().height() / 13.0);
    // Each row is the font height plus 8 pixels of padding.
    const int rowHeight = fontMetrics().height() + 8;
    const QColor fixedColour = palette().color(QPalette::Button);
    const QColor silver(192, 192, 192);
    // Lowering the minimum section size lets separator rows and columns shrink to 1 pixel.
    FGrid->horizontalHeader()->setMinimumSectionSize(1);
    FGrid->verticalHeader()->setMinimumSectionSize(1);
    // Each column at least as wide as its longest text, so no label is cut short.
    const QFontMetrics bold(QFont(font().family(), font().pointSize(), QFont::Bold));
    for (int c = 0; c < table.ColumnCount(); ++c) {
        // Example: with a font 26 pixels high the scale is 2.0, so a width of 60 becomes 120
        // before the text check; a width of 1 or less stays 1 and is never widened by text.
        int width = table.ColumnWidths[c] <= 1 ? 1 : static_cast<int>(std::lround(table.ColumnWidths[c] * scale));
        if (width > 1)
            for (int r = 0; r < table.RowCount(); ++r)
                width = std::max(width, bold.horizontalAdvance(QString::fromStdString(table.Rows[r][c].Text)) + 12);
        FGrid->setColumnWidth(c, width);
    }
    for (int r = 0; r < table.RowCount(); ++r) {
        const bool separator = table.IsSeparatorRow[r];
        FGrid->setRowHeight(r, separator ? 1 : rowHeight);
        for (int c = 0; c < table.ColumnCount(); ++c) {
            const TBreakdownCell& cell = table.Rows[r][c];
            auto* item = new QTableWidgetItem(QString::fromStdString(cell.Text));
            item->setTextAlignment((cell.IsRightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            // Fixed cells take the button colour unless their row or column is a separator, which
            // stays silver.
            const bool fixed = r < table.FixedRows || c < table.FixedCols;
            if (separator || table.ColumnWidths[c] <= 1)
                item->setBackground(silver);
            else if (fixed)
                item->setBackground(fixedColour);
            if (fixed) {
                QFont font = item->font();
                // Only the fixed rows turn bold; cells of fixed columns below them keep the normal
                // weight.
                font.setBold(r < table.FixedRows);
                item->setFont(font);
            }
            FGrid->setItem(r, c, item);
        }
    }
    layout->addWidget(FGrid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    int width = 0;
    for (int c = 0; c < table.ColumnCount(); ++c)
        width += FGrid->columnWidth(c);
    int height = 0;
    for (int r = 0; r < table.RowCount(); ++r)
        height += FGrid->rowHeight(r);
    const int frame = 2 * FGrid->frameWidth();
    // The frame on both sides and a few spare pixels are added to the summed column widths and row
    // heights.
    QSize wanted(width + frame + 5, height + frame + 4);
    // Never larger than the screen: the grid scrolls instead.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        wanted = wanted.boundedTo(QSize(area.width() - 40, area.height() - 100));
    }
    FGrid->setMinimumSize(wanted);
    // The last row, the result, starts selected; an empty table selects nothing.
    if (table.RowCount() > 0)
        FGrid->selectRow(table.RowCount() - 1);
    adjustSize();
}

} // namespace kalvora::app
