#pragma once

#include "base/Extended.h"
#include "model/PartKind.h"

#include <string>
#include <vector>

namespace kalvora {

class TAllMaterialDatabase;
class TBuilding;
class TBuildingCalcText;
class TPart;

// One column of a calculation-sheet list.
struct TSheetColumn {
    std::string Caption;
    int Width = 80;
    bool IsRightAligned = false;
};

// One row of a calculation-sheet list: the texts of its cells and the part it stands for (the
// breakdowns start from it). A perimeter row also names the foundation wall it shows. Values holds,
// for each cell that shows a number, the number itself (its text is that number at the sheet's
// decimals) and NaN for a cell of text; a spreadsheet takes the numbers from there.
struct TSheetRow {
    const TPart* Part = nullptr;
    int WallIndex = -1;
    std::vector<std::string> Cells;
    std::vector<Extended> Values;
};

// A list of the calculation sheet: its caption (the tab's), columns and rows. Every text is made
// from the values the calculation stored in the parts; nothing is computed again.
struct TSheetList {
    std::string Caption;
    std::vector<TSheetColumn> Columns;
    std::vector<TSheetRow> Rows;
    // The totals under the part rows (none until AddSheetTotals): they stand for no part.
    std::vector<TSheetRow> Totals;

    // The index of the column of that caption; -1 when there is none.
    int ColumnIndex(const std::string& caption) const;
};

// The simple sheet "計算書": one row per result line of every part, sorted by part kind.
TSheetList MakeSimpleSheet(const TBuilding& building, TAllMaterialDatabase& allMaterialDB);

// The detailed sheet: heat loss, summer and winter insolation (sorted by part kind) and areas
// (in tree order). The winter list is not shown in region 8 (no heating season).
struct TDetailedSheet {
    TSheetList HeatLoss;
    TSheetList SummerInsolation;
    TSheetList WinterInsolation;
    TSheetList Area;
    bool IsWinterShown = true;
};
TDetailedSheet MakeDetailedSheet(const TBuilding& building, TAllMaterialDatabase& allMaterialDB);

// The insolation list of one season (as in the detailed sheet).
TSheetList MakeInsolationSheet(const TBuilding& building, TAllMaterialDatabase& allMaterialDB, TSeasonType season);

// Ends each list with its totals row: 「合計」, what the final value is made of, and the envelope
// area, the total heat loss or insolation heat and UA, ηAC or ηAH under their columns, as the
// result texts of the same calculation give them (the rows' own sums may differ by rounding; the
// calculation's totals are the ones that count). The area list's total is the envelope area.
void AddSheetTotals(TSheetList& simple, const TBuildingCalcText& text);
void AddSheetTotals(TDetailedSheet& sheet, const TBuildingCalcText& text);

// The list as text for the clipboard: heads, rows and totals, cells separated by TAB, lines by "\n".
std::string SheetListToTabText(const TSheetList& list);
// The list as CSV for a spreadsheet: UTF-8 with a byte-order mark, CR LF, cells quoted where they
// hold a comma, a quote or a line break.
std::string SheetListToCsv(const TSheetList& list);

// The texts the sheets share with the breakdowns and the report.
// The part's group titles and its Title joined by " - " (either alone when the other is empty).
std::string GroupTitledTitle(const TPart& part);
// The direction's name, or " - " for a horizontal part.
std::string DirectionText(const TPart& part);
// "枠の影響 × 0.72" for a window whose glass η was multiplied by a frame factor; empty otherwise.
std::string WindowFrameFactorText(const TPart& part);
// The note of a foundation wall whose insulation has no row in the ψ tables.
extern const char* const kUnfloorTableRowMissingNote;

} // namespace kalvora
