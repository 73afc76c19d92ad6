#pragma once

#include "base/Extended.h"
#include "report/CalculationReport.h"

#include <string>
#include <vector>

namespace kalvora {

class TAllMaterialDatabase;
class TBuilding;
class TBuildingCalcText;

// One cell of a workbook sheet: a text, a number shown at fixed decimals (and a suffix such as
// "m"), or a formula with the number it gives. A cell may cover several columns.
struct TWorkbookCell {
    std::string Text;    // a text cell's text
    Extended Value = 0;  // a number's value, or what its formula gives
    int Decimals = -1;   // a number's decimals as printed; -1 for a text cell
    std::string Suffix;  // printed after a number
    std::string Formula; // a formula in A1 notation without "="; empty for a plain number
    int Span = 1;

    bool IsNumber() const { return Decimals >= 0; }
};

// How a row looks: the sheet's title, a section heading, column heads and units, part rows, a
// totals row, a note under a table, or an empty row.
enum class TWorkbookRowKind { Title, Heading, Head, Data, Total, Note, Blank };

struct TWorkbookRow {
    TWorkbookRowKind Kind = TWorkbookRowKind::Data;
    std::vector<TWorkbookCell> Cells;
};

// A sheet: its tab name, the widths of its columns (in characters), its rows, and how many rows at
// the top stay in view when scrolling and are printed on every page.
struct TWorkbookSheet {
    std::string Name;
    std::vector<double> ColumnWidths;
    std::vector<TWorkbookRow> Rows;
    int HeaderRows = 0;
    bool IsLandscape = false;
};

// The calculation as a workbook: the judgement page of the report, then one sheet per list of the
// calculation sheet (heat loss and UA, summer and winter insolation with ηAC and ηAH, areas) and
// the foundations' breakdowns. A list's totals are formulas over its part rows that give the
// printed totals; where a formula would not give the printed number (a building whose rows do not
// add up to its totals), the printed number stands there without a formula.
struct TCalculationWorkbook {
    std::string Title;
    TReportStamp Stamp;
    std::vector<TWorkbookSheet> Sheets;

    const TWorkbookSheet* FindSheet(const std::string& name) const;
};

// `text` must have been set for the calculation whose results the building's parts hold; the
// judgement sheet carries `materialNote` as the report's first page does.
TCalculationWorkbook MakeCalculationWorkbook(const TBuilding& building, TAllMaterialDatabase& allMaterialDB,
                                             const TBuildingCalcText& text, const TReportStamp& stamp,
                                             const std::string& materialNote = {});

// "E12", "'面積'!E12": the A1 name of a cell (row and column from 0).
std::string CellName(int row, int column);
std::string CellName(const std::string& sheet, int row, int column);

// A printed number ("0.87", "12.40m", "-3") read back with its decimals and suffix; false for any
// other text.
bool ReadPrintedNumber(const std::string& text, Extended& value, int& decimals, std::string& suffix);

} // namespace kalvora
