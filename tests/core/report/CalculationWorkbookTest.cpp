// The calculation as an Excel workbook: the sheets of every example, totals that are formulas giving
// the printed totals, and (through kalvora-cli report --xlsx) the written file as a spreadsheet
// program shows it.

#include "CalculatedExample.h"
#include "CliRun.h"
#include "TempDir.h"

#include "base/DisplayNumber.h"
#include "base/TextFile.h"
#include "report/CalculationSheet.h"
#include "report/CalculationWorkbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

using namespace kalvora;
namespace fs = std::filesystem;

namespace {

const TReportStamp kStamp{"9.9.9", "2026/01/02", 1767312000};
const char* const kExamples[] = {"timber-house-tokyo.xml", "flat-osaka.xml", "house-naha-region8.xml"};

std::vector<std::string> SheetNames(const TCalculationWorkbook& workbook)
{
    std::vector<std::string> names;
    for (const TWorkbookSheet& sheet : workbook.Sheets)
        names.push_back(sheet.Name);
    return names;
}

// The totals of a sheet: label → the cell with the value.
std::map<std::string, TWorkbookCell> Totals(const TWorkbookSheet& sheet)
{
    std::map<std::string, TWorkbookCell> totals;
    for (const TWorkbookRow& row : sheet.Rows)
        if (row.Kind == TWorkbookRowKind::Total && row.Cells.size() == 2)
            totals[row.Cells[0].Text] = row.Cells[1];
    return totals;
}

} // namespace

TEST(CalculationWorkbook, PrintedNumbersAreReadWithTheirDecimalsAndSuffix)
{
    const struct {
        const char* text;
        bool isNumber;
        Extended value;
        int decimals;
        const char* suffix;
    } cases[] = {
        {"0.87", true, 0.87L, 2, ""},     {"  12.40m", true, 12.4L, 2, "m"}, {"-3", true, -3, 0, ""},
        {"0.000", true, 0, 3, ""},        {" - ", false, 0, 0, ""},          {"-", false, 0, 0, ""},
        {"1.", false, 0, 0, ""},          {".5", false, 0, 0, ""},           {"1E5", false, 0, 0, ""},
        {"6地域", false, 0, 0, ""},       {"", false, 0, 0, ""},             {"m", false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        Extended value = 0;
        int decimals = -1;
        std::string suffix;
        ASSERT_EQ(ReadPrintedNumber(c.text, value, decimals, suffix), c.isNumber) << c.text;
        if (!c.isNumber)
            continue;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(decimals, c.decimals) << c.text;
        EXPECT_EQ(suffix, c.suffix) << c.text;
    }
    EXPECT_EQ(CellName(0, 0), "A1");
    EXPECT_EQ(CellName(9, 27), "AB10");
    EXPECT_EQ(CellName("面積", 31, 4), "'面積'!E32");
}

// Judgement, the three lists with their totals, the areas and, where there are any, the
// foundations; no heating sheet in region 8. Every total is a formula that prints as the result
// dialog does.
TEST(CalculationWorkbook, SheetsAndFormulaTotalsOfEveryExample)
{
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        kalvora::testing::TCalculatedExample x(example);
        const TCalculationWorkbook workbook = MakeCalculationWorkbook(x.Building, x.Set, x.Text, kStamp);
        std::vector<std::string> expected = {"判定", "外皮平均熱貫流率", "平均日射熱取得率（冷房期）",
                                             "平均日射熱取得率（暖房期）", "面積", "基礎・土間床"};
        if (x.Building.StandardArea == 8)
            expected.erase(expected.begin() + 3);
        if (std::string(example) == "flat-osaka.xml")
            expected.pop_back();
        EXPECT_EQ(SheetNames(workbook), expected);

        const auto heat = Totals(*workbook.FindSheet("外皮平均熱貫流率"));
        const auto summer = Totals(*workbook.FindSheet("平均日射熱取得率（冷房期）"));
        const auto area = Totals(*workbook.FindSheet("面積"));
        const std::vector<std::tuple<TWorkbookCell, std::string, const char*>> totals = {
            {heat.at("熱損失量の合計 q (W/K)"), x.Text.HeatLoss, "ROUND(SUM("},
            {heat.at("外皮面積の合計 A (㎡)"), x.Text.OuterArea, "'面積'!"},
            {heat.at("外皮平均熱貫流率 UA = q / A (W/㎡K)"), x.Text.AverageHeatTransferCoefficient, "ROUNDUP("},
            {summer.at("日射熱取得量の合計 Σm (W/(W/㎡))"), x.Text.SummerInsolationHeat, "ROUND(SUM("},
            {summer.at("冷房期の平均日射熱取得率 ηAC = Σm / A × 100"), x.Text.AverageInsolationHeatCoefficientSummer,
             "ROUNDUP("},
            {area.at("外皮面積の合計 A (㎡)"), x.Text.OuterArea, "SUM("},
        };
        for (const auto& [cell, printed, formula] : totals) {
            EXPECT_TRUE(cell.Formula.starts_with(formula)) << cell.Formula;
            EXPECT_EQ(FormatFixed(cell.Value, cell.Decimals), printed) << cell.Formula;
        }
    }
}

// A total that the rows would not give as printed (here: a result text that disagrees with the
// parts) is written as the printed number without a formula, and so is what depends on it: the
// workbook never shows a number the report does not print.
TEST(CalculationWorkbook, APrintedTotalTheRowsDoNotGiveStandsWithoutAFormula)
{
    kalvora::testing::TCalculatedExample x("timber-house-tokyo.xml");
    TBuildingCalcText text = x.Text;
    text.HeatLoss = "999.9";
    text.AverageHeatTransferCoefficient = "3.12";
    const auto heat = Totals(*MakeCalculationWorkbook(x.Building, x.Set, text, kStamp).FindSheet("外皮平均熱貫流率"));
    const TWorkbookCell& q = heat.at("熱損失量の合計 q (W/K)");
    const TWorkbookCell& ua = heat.at("外皮平均熱貫流率 UA = q / A (W/㎡K)");
    EXPECT_EQ(q.Formula, "");
    EXPECT_EQ(FormatFixed(q.Value, q.Decimals), "999.9");
    EXPECT_EQ(ua.Formula, "ROUNDUP(H33/H34,2)"); // 999.9 / 320.68 rounded up is the printed 3.12
    EXPECT_EQ(FormatFixed(ua.Value, ua.Decimals), "3.12");
    EXPECT_FALSE(heat.at("外皮面積の合計 A (㎡)").Formula.empty());
}

#ifdef KALVORA_WITH_PRINT

namespace {

// A written workbook as a spreadsheet program shows it (tests/scripts/workbook_cells.py, with
// Debian's python3-openpyxl): per sheet its settings, per cell its kind and shown text.
struct TShownWorkbook {
    std::map<std::string, std::vector<std::string>> Sheets;              // name → frozen, repeated, orientation, paper, font
    std::map<std::string, std::map<std::string, std::string>> Kinds;     // sheet → cell → t, n or f
    std::map<std::string, std::map<std::string, std::string>> Texts;     // sheet → cell → shown text
    std::map<std::string, std::vector<std::string>> Formulas;            // sheet → shown formulas, row by row
    std::vector<std::string> Order;
};

TShownWorkbook ReadShown(const fs::path& file, const fs::path& folder)
{
    const TCliRun run = RunShellApart("/usr/bin/python3 '" KALVORA_SOURCE_DIR "/tests/scripts/workbook_cells.py' '" +
                                          file.string() + "'",
                                      folder);
    EXPECT_EQ(run.Status, 0) << run.Err;
    TShownWorkbook shown;
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = SplitTabFields(line);
        if (f[0] == "sheet") {
            shown.Sheets[f[1]] = std::vector<std::string>(f.begin() + 2, f.end());
            shown.Order.push_back(f[1]);
        } else if (f.size() == 5) {
            shown.Kinds[f[1]][f[2]] = f[3];
            shown.Texts[f[1]][f[2]] = f[4];
            if (f[3] == "f")
                shown.Formulas[f[1]].push_back(f[4]);
        }
    }
    return shown;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// report --xlsx of every example, read back: the part rows show the sheet's texts with numbers as
// numbers, the totals are formulas whose values (computed as a spreadsheet computes them) are the
// printed totals, the heads stay in view and print on every A4 page in the report's font, and two
// runs with the same SOURCE_DATE_EPOCH give the same bytes.
TEST(CalculationWorkbookFile, EveryExampleAsASpreadsheetShowsIt)
{
    TempDir dir;
    setenv("KALVORA_HOME", (dir.path() / "home").c_str(), 1);
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        const fs::path file = dir.path() / "計算書 1.xlsx";
        const fs::path again = dir.path() / "again.xlsx";
        const std::string report = "report --xlsx '" KALVORA_SOURCE_DIR "/examples/" + std::string(example) + "' -o ";
        for (const fs::path& target : {file, again}) {
            const TCliRun run = RunCliApart(report + "'" + target.string() + "'", dir.path(), "SOURCE_DATE_EPOCH=1767312000");
            ASSERT_EQ(run.Status, 0) << run.Err;
            EXPECT_EQ(run.Err, "");
        }
        EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(again));

        kalvora::testing::TCalculatedExample x(example);
        const TDetailedSheet lists = MakeDetailedSheet(x.Building, x.Set);
        const TShownWorkbook shown = ReadShown(file, dir.path());
        const std::vector<std::pair<const TSheetList*, std::vector<std::string>>> checked = {
            {&lists.HeatLoss, {x.Text.HeatLoss, x.Text.OuterArea, x.Text.AverageHeatTransferCoefficient}},
            {&lists.SummerInsolation,
             {x.Text.SummerInsolationHeat, x.Text.OuterArea, x.Text.AverageInsolationHeatCoefficientSummer}},
            {&lists.WinterInsolation,
             {x.Text.WinterInsolationHeat, x.Text.OuterArea, x.Text.AverageInsolationHeatCoefficientWinter}},
            {&lists.Area, {x.Text.OuterArea}},
        };
        for (const auto& [list, totals] : checked) {
            if (list == &lists.WinterInsolation && !lists.IsWinterShown) {
                EXPECT_EQ(shown.Sheets.count(list->Caption), 0u);
                continue;
            }
            SCOPED_TRACE(list->Caption);
            ASSERT_EQ(shown.Sheets.count(list->Caption), 1u);
            EXPECT_EQ(shown.Sheets.at(list->Caption)[0], "A5");
            EXPECT_EQ(shown.Sheets.at(list->Caption)[1], "$1:$4");
            EXPECT_EQ(shown.Sheets.at(list->Caption)[3], "9");
            EXPECT_EQ(shown.Sheets.at(list->Caption)[4], "Noto Sans CJK JP");
            const auto& kinds = shown.Kinds.at(list->Caption);
            const auto& texts = shown.Texts.at(list->Caption);
            for (size_t r = 0; r < list->Rows.size(); ++r)
                for (size_t c = 0; c < list->Columns.size(); ++c) {
                    const std::string cell = CellName(static_cast<int>(r) + 4, static_cast<int>(c));
                    const std::string& text = list->Rows[r].Cells[c];
                    if (Trim(text).empty()) {
                        EXPECT_EQ(kinds.count(cell) ? texts.at(cell) : "", Trim(text)) << cell;
                        continue;
                    }
                    ASSERT_EQ(kinds.count(cell), 1u) << cell;
                    EXPECT_EQ(kinds.at(cell), std::isnan(list->Rows[r].Values[c]) ? "t" : "n") << cell << " " << text;
                    EXPECT_EQ(kinds.at(cell) == "t" ? texts.at(cell) : Trim(texts.at(cell)),
                              kinds.at(cell) == "t" ? text : Trim(text))
                        << cell;
                }
            EXPECT_EQ(shown.Formulas.at(list->Caption), totals);
        }
        EXPECT_EQ(shown.Order.front(), "判定");
        EXPECT_EQ(shown.Texts.at("判定").at("B12"), x.Text.AverageHeatTransferCoefficient);
        EXPECT_EQ(shown.Kinds.at("判定").at("B12"), "n");
        EXPECT_EQ(shown.Texts.at("判定").at("B5"), x.Building.Title);
    }
}

// The report command needs no display and says nothing the user did not cause, whatever the
// environment names; it refuses to write a report onto a building file or two reports onto one.
TEST(CalculationWorkbookFile, ReportRunsWithoutADisplayAndNeverOverwritesItsInputs)
{
    TempDir dir;
    setenv("KALVORA_HOME", (dir.path() / "home").c_str(), 1);
    const std::string example = "'" KALVORA_SOURCE_DIR "/examples/flat-osaka.xml'";
    const TCliRun headless = RunCliApart("report " + example + " -o '" + (dir.path() / "a.pdf").string() + "'",
                                         dir.path(), "env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb");
    EXPECT_EQ(headless.Status, 0);
    EXPECT_EQ(headless.Err, "");
    EXPECT_TRUE(fs::exists(dir.path() / "a.pdf"));

    const fs::path building = dir.path() / "house.xml";
    fs::copy_file(KALVORA_SOURCE_DIR "/examples/flat-osaka.xml", building);
    const std::string before = ReadFileBytes(building);
    const TCliRun onto = RunCliApart("report --xlsx '" + building.string() + "' -o '" + building.string() + "'", dir.path());
    EXPECT_EQ(onto.Status, 2);
    EXPECT_NE(onto.Err.find("読み込む建物ファイルには書き出せません"), std::string::npos) << onto.Err;
    EXPECT_EQ(ReadFileBytes(building), before);

    fs::create_directories(dir.path() / "other");
    fs::copy_file(building, dir.path() / "other" / "house.xml");
    const TCliRun clash = RunCliApart("report --xlsx '" + building.string() + "' '" +
                                          (dir.path() / "other" / "house.xml").string() + "' --out-dir '" +
                                          (dir.path() / "out").string() + "'",
                                      dir.path());
    EXPECT_EQ(clash.Status, 2);
    EXPECT_NE(clash.Err.find("の書き出し先が同じです"), std::string::npos) << clash.Err;
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "house.xlsx"));
}

#endif
