/*
 * Turns a building's calculation into a workbook model: the report's judgement page, the four
 * calculation-sheet lists, each ending in totals rows, and the report's foundation pages. A
 * printed text becomes a number cell only when that number prints back as the same text, so the
 * spreadsheet shows what the report prints. The area sheet's totals go in before the other lists'
 * totals, because those lists refer to the area sheet's total cell by name. A totals row keeps its
 * spreadsheet formula only when the formula's value prints as the calculation's own total text;
 * otherwise the printed number stands without a formula.
 */
#include "report/CalculationWorkbook.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "calc/BuildingCalcText.h"
#include "model/Building.h"
#include "model/PartRoundOffUtils.h"
#include "report/CalculationSheet.h"

#include <cmath>

namespace kalvora {

namespace {

using K = TWorkbookRowKind;

TWorkbookCell TextCell(std::string text, int span = 1)
{
    TWorkbookCell cell;
    cell.Text = std::move(text);
    cell.Span = span;
    return cell;
}

TWorkbookCell NumberCell(Extended value, int decimals, std::string suffix = std::string())
{
    TWorkbookCell cell;
    cell.Value = value;
    cell.Decimals = decimals;
    cell.Suffix = std::move(suffix);
    return cell;
}

// Only plain spaces are stripped, not tabs or full-width spaces; a text of nothing but spaces
// gives an empty string.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A printed cell: a number when its text is one that a spreadsheet shows the same way ("007" or
// "1E20" stay texts), the text otherwise.
TWorkbookCell PrintedCell(const std::string& text, int span = 1)
{
    Extended value = 0;
    int decimals = 0;
    std::string suffix;
    // The round trip rejects texts a spreadsheet would show differently: "007" reads as 7, which
    // formats as "7", and "1E20" fails the digit check, so both stay texts.
    if (!ReadPrintedNumber(text, value, decimals, suffix) || FormatFixed(value, decimals) + suffix != Trimmed(text))
        return TextCell(text, span);
    TWorkbookCell cell = NumberCell(value, decimals, suffix);
    cell.Span = span;
    return cell;
}

// A cell of a calculation-sheet list: the number behind its text at the text's decimals, so that
// the spreadsheet shows what the sheet prints and computes with the value the calculation stored.
TWorkbookCell ListCell(const std::string& text, Extended value)
{
    TWorkbookCell cell = PrintedCell(text);
    // A cell that stayed text, or a cell whose column stores no value (NaN), is returned
    // unchanged.
    if (!cell.IsNumber() || std::isnan(value))
        return cell;
    // The stored value is taken only when it shows as the text does (as a spreadsheet holds it, a
    // double); otherwise the printed number stands.
    const Extended stored = static_cast<double>(value);
    // The stored value must format to the same text at the text's decimals. For example, text
    // "12.35" with a stored 12.3456 keeps 12.3456, so spreadsheet sums use the calculation's value
    // rather than the rounded one.
    if (FormatFixed(stored, cell.Decimals) + cell.Suffix == Trimmed(text))
        cell.Value = stored;
    return cell;
}

// Converts a 0-based column index to spreadsheet letters in base 26 with no zero digit: 0 gives
// "A", 25 gives "Z" and 26 gives "AA" (c=27 writes 'A', then c=1 writes another 'A').
std::string ColumnName(int column)
{
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

// ---- pages of the report ------------------------------------------------------------------------------

TWorkbookRowKind RowKindOfLine(const std::string& kind)
{
    if (kind == "Heading")
        return K::Heading;
    // Any kind that starts with "Header" counts as a head row. Kinds not listed below fall through
    // to Data.
    if (kind == "Title" || kind.starts_with("Header"))
        return K::Head;
    if (kind == "Calc" || kind == "Total" || kind == "Average")
        return K::Total;
    if (kind == "Note" || kind == "Warning")
        return K::Note;
    if (kind.empty() || kind == "Space" || kind == "Rule")
        return K::Blank;
    return K::Data;
}

// The page's columns in characters: the report gives them relative to the printed width, about a
// hundred characters of the sheet's font on A4.
std::vector<double> PageColumnWidths(const TReportPage& page)
{
    double total = 0;
    for (const TReportColumn& column : page.Columns)
        total += column.Width;
    std::vector<double> widths;
    for (const TReportColumn& column : page.Columns)
        widths.push_back(total > 0 ? column.Width * (page.IsLandscape ? 140 : 100) / total : 10);
    return widths;
}

void AddPageLines(TWorkbookSheet& sheet, const TReportPage& page)
{
    for (const TReportLine& line : page.Lines) {
        TWorkbookRow row{RowKindOfLine(line.Kind), {}};
        // Heads, notes and the labelled facts (a building's title, its site) are texts whatever
        // they read.
        const bool isText =
            row.Kind == K::Head || row.Kind == K::Heading || row.Kind == K::Note || line.Kind == "Label";
        // A blank row carries no cells, even when its report line has some.
        if (row.Kind != K::Blank)
            for (const TReportCell& cell : line.Cells)
                row.Cells.push_back(isText ? TextCell(cell.Text, cell.Span) : PrintedCell(cell.Text, cell.Span));
        sheet.Rows.push_back(std::move(row));
    }
}

TWorkbookSheet JudgeSheet(const TReportPage& page)
{
    TWorkbookSheet sheet;
    sheet.Name = "判定";
    sheet.ColumnWidths = PageColumnWidths(page);
    const int columns = static_cast<int>(page.Columns.size());
    // The subtitle and title each span every column of the page. Together they make the two header
    // rows set below.
    sheet.Rows.push_back({K::Note, {TextCell(page.SubTitle, columns)}});
    sheet.Rows.push_back({K::Title, {TextCell(page.Title, columns)}});
    sheet.Rows.push_back({K::Blank, {}});
    sheet.HeaderRows = 2;
    AddPageLines(sheet, page);
    return sheet;
}

TWorkbookSheet FoundationSheet(const std::vector<const TReportPage*>& pages)
{
    TWorkbookSheet sheet;
    sheet.Name = "基礎・土間床";
    // Column widths and the title span come from the first page only, so pages must not be empty;
    // the caller adds this sheet only when at least one page was found.
    sheet.ColumnWidths = PageColumnWidths(*pages.front());
    const int columns = static_cast<int>(pages.front()->Columns.size());
    for (const TReportPage* page : pages) {
        // Pages after the first are separated by one blank row.
        if (!sheet.Rows.empty())
            sheet.Rows.push_back({K::Blank, {}});
        sheet.Rows.push_back({K::Title, {TextCell(page->Title, columns)}});
        AddPageLines(sheet, *page);
    }
    return sheet;
}

// ---- lists with their totals --------------------------------------------------------------------------

std::string UnitOfColumn(const std::string& caption)
{
    // The unit row under the captions. A caption not listed here gets an empty unit cell.
    if (caption == "面積")
        return "(㎡)";
    if (caption == "熱貫流率")
        return "(W/㎡K)";
    if (caption == "熱損失量" || caption == "金属熱橋熱損失" || caption == "構造熱橋熱損失")
        return "(W/K)";
    if (caption == "日射熱取得量")
        return "(W/(W/㎡))";
    return std::string();
}

// Data rows start at this 0-based row index, so they begin at spreadsheet row 5. ColumnSum and
// Range rely on this.
constexpr int kListHeaderRows = 4; // title, building, captions, units

TWorkbookSheet ListSheet(const TSheetList& list, const std::string& title, const std::string& building)
{
    TWorkbookSheet sheet;
    sheet.Name = list.Caption;
    sheet.IsLandscape = true;
    const int columns = static_cast<int>(list.Columns.size());
    sheet.Rows.push_back({K::Title, {TextCell(title, columns)}});
    sheet.Rows.push_back({K::Note, {TextCell(building, columns)}});
    TWorkbookRow captions{K::Head, {}};
    TWorkbookRow units{K::Head, {}};
    for (const TSheetColumn& column : list.Columns) {
        // A list width of 80 becomes about 11.4 character widths.
        sheet.ColumnWidths.push_back(column.Width / 7.0);
        captions.Cells.push_back(TextCell(column.Caption));
        units.Cells.push_back(TextCell(UnitOfColumn(column.Caption)));
    }
    sheet.Rows.push_back(std::move(captions));
    sheet.Rows.push_back(std::move(units));
    sheet.HeaderRows = kListHeaderRows;
    for (const TSheetRow& row : list.Rows) {
        TWorkbookRow data{K::Data, {}};
        for (size_t i = 0; i < row.Cells.size(); ++i)
            data.Cells.push_back(ListCell(row.Cells[i], i < row.Values.size() ? row.Values[i] : NAN));
        sheet.Rows.push_back(std::move(data));
    }
    return sheet;
}

// The sum of a column's part rows as a spreadsheet adds it (in doubles).
Extended ColumnSum(const TWorkbookSheet& sheet, int column)
{
    Extended sum = 0;
    // Every numeric cell below the header rows is added. The callers run this before the sheet has
    // any totals rows, so only part rows count. Each value is cast to double, as a spreadsheet
    // holds it.
    for (size_t r = kListHeaderRows; r < sheet.Rows.size(); ++r) {
        const auto& cells = sheet.Rows[r].Cells;
        if (column < static_cast<int>(cells.size()) && cells[column].IsNumber())
            sum += static_cast<double>(cells[column].Value);
    }
    return sum;
}

// A totals row: its label across the columns before the value, and the value. `given` is the value
// the formula gives; when that does not print as `printed`, the printed number stands instead,
// without the formula. A total that is printed as no number is left out.
struct TTotal {
    // The 0-based row of the totals row, or -1 when the total was left out. Value is what the cell
    // holds: either the formula's value or the printed number.
    int Row = -1;
    Extended Value = 0;

    bool IsThere() const { return Row >= 0; }
};

TTotal AddTotal(TWorkbookSheet& sheet, int column, const std::string& label, const std::string& formula,
                Extended given, const std::string& printed)
{
    Extended printedValue = 0;
    int decimals = 0;
    std::string suffix;
    // A printed total with a suffix, or one that is not a plain number, gives no row.
    if (!ReadPrintedNumber(printed, printedValue, decimals, suffix) || !suffix.empty())
        return {};
    TWorkbookRow row{K::Total, {}};
    // The label spans the columns left of the value, so a value in column 0 has no label.
    if (column > 0)
        row.Cells.push_back(TextCell(label, column));
    TWorkbookCell value = NumberCell(printedValue, decimals);
    // For example, a sum of 123.449 with a printed "123.4" formats to "123.4" at 1 decimal, so the
    // sum and its formula are kept. A NaN or infinite value never is.
    if (std::isfinite(given) && FormatFixed(given, decimals) == Trimmed(printed)) {
        value.Value = given;
        value.Formula = formula;
    }
    row.Cells.push_back(value);
    sheet.Rows.push_back(std::move(row));
    return {static_cast<int>(sheet.Rows.size()) - 1, value.Value};
}

std::string Range(const TWorkbookSheet& sheet, int column)
{
    // Covers from the first data row to the sheet's current last row. Callers take the range
    // before pushing the blank row and totals, so it spans only the part rows. With no part rows
    // it is the single cell in the first data row.
    const int last = std::max(kListHeaderRows, static_cast<int>(sheet.Rows.size()) - 1);
    return CellName(kListHeaderRows, column) + ":" + CellName(last, column);
}

// The area sheet's total: the envelope area the other sheets divide by.
struct TAreaTotal {
    // A sheet-qualified cell name, or empty when the area total was left out. Other sheets'
    // formulas use it directly as their formula.
    std::string Cell;
    Extended Value = 0;
};

TAreaTotal AddAreaTotal(TWorkbookSheet& sheet, const TSheetList& list, const TBuildingCalcText& text)
{
    const int column = list.ColumnIndex("面積");
    const Extended sum = ColumnSum(sheet, column);
    const std::string formula = "SUM(" + Range(sheet, column) + ")";
    sheet.Rows.push_back({K::Blank, {}});
    const TTotal total = AddTotal(sheet, column, "外皮面積の合計 A (㎡)", formula, sum, text.OuterArea);
    // The area total is located by sheet name, which is the list's caption, so other sheets can
    // refer to it.
    return {total.IsThere() ? CellName(sheet.Name, total.Row, column) : std::string(), total.Value};
}

void AddHeatLossTotals(TWorkbookSheet& sheet, const TSheetList& list, const TAreaTotal& area,
                       const TBuildingCalcText& text)
{
    const int column = list.ColumnIndex("熱損失量");
    const std::string range = Range(sheet, column);
    sheet.Rows.push_back({K::Blank, {}});
    // The sum is first rounded as a heat-loss total, matching ROUND(...,1) in the formula, before
    // it is compared with the calculation's printed total.
    const TTotal q = AddTotal(sheet, column, "熱損失量の合計 q (W/K)", "ROUND(SUM(" + range + "),1)",
                              PartRoundOff(TBuildingDataType::dtTotalHeatLoss, ColumnSum(sheet, column)),
                              text.HeatLoss);
    const TTotal a = AddTotal(sheet, column, "外皮面積の合計 A (㎡)", area.Cell, area.Value, text.OuterArea);
    // UA needs both q and A rows, and A must not be zero so that the division is defined.
    if (!q.IsThere() || !a.IsThere() || a.Value == 0)
        return;
    // The formula divides the two cells as placed, and the checked value uses the same cell
    // values. For example, q = 150.3 and A = 300.0 give 0.501, which rounds up at 2 decimals to
    // 0.51.
    AddTotal(sheet, column, "外皮平均熱貫流率 UA = q / A (W/㎡K)",
             "ROUNDUP(" + CellName(q.Row, column) + "/" + CellName(a.Row, column) + ",2)",
             PartRoundUp(TBuildingDataType::dtHeatTransferCoefficient, q.Value / a.Value),
             text.AverageHeatTransferCoefficient);
}

void AddInsolationTotals(TWorkbookSheet& sheet, const TSheetList& list, TSeasonType season, const TAreaTotal& area,
                         const TBuildingCalcText& text)
{
    const bool summer = season == TSeasonType::snSummer;
    const int column = list.ColumnIndex("日射熱取得量");
    const std::string range = Range(sheet, column);
    sheet.Rows.push_back({K::Blank, {}});
    const TTotal m = AddTotal(sheet, column, "日射熱取得量の合計 Σm (W/(W/㎡))", "ROUND(SUM(" + range + "),2)",
                              PartRoundOff(TBuildingDataType::dtTotalInsolationHeatQuantity, ColumnSum(sheet, column)),
                              summer ? text.SummerInsolationHeat : text.WinterInsolationHeat);
    const TTotal a = AddTotal(sheet, column, "外皮面積の合計 A (㎡)", area.Cell, area.Value, text.OuterArea);
    if (!m.IsThere() || !a.IsThere() || a.Value == 0)
        return;
    // For example, Σm = 7.5 and A = 300 give η = 2.5. Summer rounds this up and winter rounds it
    // down, each at 1 decimal.
    const Extended eta = m.Value / a.Value * 100;
    const std::string ratio = CellName(m.Row, column) + "/" + CellName(a.Row, column) + "*100";
    if (summer)
        AddTotal(sheet, column, "冷房期の平均日射熱取得率 ηAC = Σm / A × 100", "ROUNDUP(" + ratio + ",1)",
                 PartRoundUp(TBuildingDataType::dtAverageInsolationHeatCoefficient, eta),
                 text.AverageInsolationHeatCoefficientSummer);
    else
        AddTotal(sheet, column, "暖房期の平均日射熱取得率 ηAH = Σm / A × 100", "ROUNDDOWN(" + ratio + ",1)",
                 PartRoundDown(TBuildingDataType::dtAverageInsolationHeatCoefficient, eta),
                 text.AverageInsolationHeatCoefficientWinter);
}

} // namespace

const TWorkbookSheet* TCalculationWorkbook::FindSheet(const std::string& name) const
{
    // Returns the first sheet with that name, or null. The pointer becomes invalid if Sheets grows
    // afterwards.
    for (const TWorkbookSheet& sheet : Sheets)
        if (sheet.Name == name)
            return &sheet;
    return nullptr;
}

std::string CellName(int row, int column)
{
    // Row and column are 0-based: (4, 2) gives "C5".
    return ColumnName(column) + std::to_string(row + 1);
}

std::string CellName(const std::string& sheet, int row, int column)
{
    // Quoting the sheet name lets names with spaces or non-ASCII text work, as in "'面積計算書'!C20".
    return "'" + sheet + "'!" + CellName(row, column);
}

bool ReadPrintedNumber(const std::string& text, Extended& value, int& decimals, std::string& suffix)
{
    std::string number = Trimmed(text);
    suffix.clear();
    // A trailing "m" is taken as a suffix, unless it is the whole text. Example: "-3.25m" reads as
    // -3.25, with 2 decimals and suffix "m".
    if (number.size() > 1 && number.back() == 'm') {
        number.pop_back();
        suffix = "m";
    }
    const size_t start = !number.empty() && number[0] == '-' ? 1 : 0;
    const size_t point = number.find('.');
    const std::string whole = number.substr(start, point == std::string::npos ? std::string::npos : point - start);
    const std::string fraction = point == std::string::npos ? std::string() : number.substr(point + 1);
    auto digits = [](const std::string& part) {
        return part.find_first_not_of("0123456789") == std::string::npos;
    };
    // Only an optional leading minus, digits and at most one point with digits on both sides are
    // accepted. So "12." and ".5" are rejected, as are "+1" and exponents.
    if (whole.empty() || !digits(whole) || !digits(fraction) || (point != std::string::npos && fraction.empty()))
        return false;
    decimals = static_cast<int>(fraction.size());
    return TryTextToFloat(number, value);
}

TCalculationWorkbook MakeCalculationWorkbook(const TBuilding& building, TAllMaterialDatabase& allMaterialDB,
                                             const TBuildingCalcText& text, const TReportStamp& stamp,
                                             const std::string& materialNote)
{
    TCalculationWorkbook workbook;
    workbook.Title = building.Title;
    workbook.Stamp = stamp;
    const TCalculationReport report = MakeCalculationReport(building, allMaterialDB, text, stamp, true, materialNote);
    const TDetailedSheet lists = MakeDetailedSheet(building, allMaterialDB);
    const std::string site = "物件名 " + building.Title + "　所在地 " + text.City + "　地域区分 " +
                             std::to_string(building.StandardArea) + "地域";

    // The report must contain a judgement page, because its pointer is dereferenced without a
    // check.
    workbook.Sheets.push_back(JudgeSheet(*report.FindPage("JudgePage")));
    TWorkbookSheet heatLoss = ListSheet(lists.HeatLoss, "外皮平均熱貫流率計算書", site);
    TWorkbookSheet summer = ListSheet(lists.SummerInsolation, "平均日射熱取得率計算書（冷房期）", site);
    TWorkbookSheet winter = ListSheet(lists.WinterInsolation, "平均日射熱取得率計算書（暖房期）", site);
    TWorkbookSheet area = ListSheet(lists.Area, "面積計算書", site);
    // The area list alone prints in portrait; ListSheet sets every list to landscape.
    area.IsLandscape = false;

    // The area totals must be added first. Their cell name and value feed the heat-loss and
    // insolation totals, although the area sheet is placed after those sheets.
    const TAreaTotal areaTotal = AddAreaTotal(area, lists.Area, text);
    AddHeatLossTotals(heatLoss, lists.HeatLoss, areaTotal, text);
    AddInsolationTotals(summer, lists.SummerInsolation, TSeasonType::snSummer, areaTotal, text);
    workbook.Sheets.push_back(std::move(heatLoss));
    workbook.Sheets.push_back(std::move(summer));
    // The winter sheet is always built, but it gets totals and a place in the workbook only when
    // the detailed sheet shows it.
    if (lists.IsWinterShown) {
        AddInsolationTotals(winter, lists.WinterInsolation, TSeasonType::snWinter, areaTotal, text);
        workbook.Sheets.push_back(std::move(winter));
    }
    workbook.Sheets.push_back(std::move(area));

    std::vector<const TReportPage*> foundations;
    // Whichever of the two foundation pages the report has are combined into one sheet. With
    // neither, no foundation sheet is added.
    for (const char* name : {"UnfloorHeatTransferPage", "UnfloorOuterHeatTransferPage"})
        if (const TReportPage* page = report.FindPage(name))
            foundations.push_back(page);
    if (!foundations.empty())
        workbook.Sheets.push_back(FoundationSheet(foundations));
    return workbook;
}

} // namespace kalvora
