/*
 * Checks the calculation report built from the calculated example buildings. It compares the
 * report's text with a stored golden file and checks each example's page list and the note on
 * differing material definitions. It also checks the notice for the retired foundation method and
 * how constructions are split between portrait and landscape pages. Pages are found by name with
 * FindPage and lines by their Kind string, and ReportText flattens a whole report so two reports
 * can be compared.
 */
#include "CalculatedExample.h"

#include "base/CalculationDate.h"
#include "calc/RetiredMethods.h"
#include "database/MaterialDifferences.h"
#include "materials/ConductionMaterial.h"
#include "materials/PlaneMaterial.h"
#include "model/Part.h"
#include "report/CalculationReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kalvora;
using K = TPartKindType;
using namespace std::chrono;

namespace {

// A fixed version and date keep the report text the same on every run; the retired-method test
// shows that the report takes its notice wording from this date.
const TReportStamp kStamp{"9.9.9", "2026/01/02"};

std::vector<std::string> PageNames(const TCalculationReport& report)
{
    std::vector<std::string> names;
    for (const TReportPage& page : report.Pages)
        names.push_back(page.Name);
    return names;
}

// A null page counts 0, so a missing page shows as a failed count rather than a crash.
int CountLines(const TReportPage* page, const std::string& kind)
{
    int count = 0;
    if (page)
        for (const TReportLine& line : page->Lines)
            count += line.Kind == kind;
    return count;
}

std::string ReadFile(const std::filesystem::path& file)
{
    // Binary mode keeps the stored line endings, so the comparison is byte for byte; a missing
    // file reads as empty and fails the comparison.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The report of an example, line by line, against its reviewed text. After a deliberate change,
// rewrite it with KALVORA_UPDATE_GOLDEN=1 and review the difference.
TEST(CalculationReport, LinesOfTheTimberHouseMatchTheReviewedText)
{
    kalvora::testing::TCalculatedExample x("timber-house-tokyo.xml");
    const std::string text = ReportText(MakeCalculationReport(x.Building, x.Set, x.Text, kStamp));
    const std::filesystem::path golden =
        std::filesystem::path(KALVORA_TEST_FIXTURES) / "golden" / "timber-house-tokyo.report.txt";
    // With the variable set, the golden file is rewritten before the comparison, which then
    // passes; the temporary stream is flushed and closed at the end of the statement.
    if (std::getenv("KALVORA_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, ReadFile(golden));
}

TEST(CalculationReport, PagesOfEachExample)
{
    const struct {
        const char* example;
        std::vector<std::string> pages;
    } cases[] = {
        {"timber-house-tokyo.xml",
         {"JudgePage", "HeatLossPage", "HeatTransferPage", "UnfloorOuterHeatTransferPage",
          "InsolationHeatQuantitySummerPage", "WindowInsolationHeatQuantitySummerPage",
          "InsolationHeatQuantityWinterPage", "WindowInsolationHeatQuantityWinterPage", "AreaPage"}},
        // Attached members on the windows; no foundations.
        {"flat-osaka.xml",
         {"JudgePage", "HeatLossPage", "HeatTransferPage", "WindowHeatTransferPage",
          "InsolationHeatQuantitySummerPage", "WindowInsolationHeatQuantitySummerPage",
          "InsolationHeatQuantityWinterPage", "WindowInsolationHeatQuantityWinterPage", "AreaPage"}},
        // Region 8: no heating season; solar absorptance in use.
        {"house-naha-region8.xml",
         {"JudgePage", "HeatLossPage", "HeatTransferPage", "UnfloorHeatTransferPage",
          "InsolationHeatQuantitySummerSolarPage", "WindowInsolationHeatQuantitySummerPage", "AreaPage"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.example);
        kalvora::testing::TCalculatedExample x(c.example);
        const TCalculationReport report = MakeCalculationReport(x.Building, x.Set, x.Text, kStamp);
        EXPECT_EQ(PageNames(report), c.pages);
        // Passing false as the fifth argument drops JudgePage, so the heat-loss page comes first.
        EXPECT_EQ(PageNames(MakeCalculationReport(x.Building, x.Set, x.Text, kStamp, false)).front(), "HeatLossPage");
        // The same building gives the same report every time.
        EXPECT_EQ(ReportText(report), ReportText(MakeCalculationReport(x.Building, x.Set, x.Text, kStamp)));
    }
}

TEST(CalculationReport, TheFirstPageSaysWhichDefinitionsWereUsedWhenTheFilesDiffered)
{
    kalvora::testing::TCalculatedExample x("timber-house-tokyo.xml");
    const std::string note = DifferingMaterialsNote({"壁X", "窓Y"}, false);
    EXPECT_EQ(note, "設計仕様「壁X」「窓Y」は、ファイルの内容と一覧の内容が異なります。一覧の内容で計算しました。");
    const std::string plain = ReportText(MakeCalculationReport(x.Building, x.Set, x.Text, kStamp));
    // The note is the sixth argument; the noted report must equal the plain one plus one Note
    // line, tab-separated and starting with ※, inserted right after the grades line.
    const std::string noted = ReportText(MakeCalculationReport(x.Building, x.Set, x.Text, kStamp, true, note));
    // One line more, under the judgement's own notes.
    const std::string grades = "UA、ηACとも等級4がH28省エネルギー基準適合に相当します。\n";
    const std::size_t at = plain.find(grades);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(noted, plain.substr(0, at + grades.size()) + "Note\t※" + note + "\n" + plain.substr(at + grades.size()));
    // An empty list of names gives an empty note.
    EXPECT_EQ(DifferingMaterialsNote({}, true), "");
}

TEST(CalculationReport, RetiredFoundationMethodIsNoticedOnTheFirstPageByTheReportsDay)
{
    auto warnings = [](const TReportPage& page) {
        std::vector<std::string> texts;
        for (const TReportLine& line : page.Lines)
            if (line.Kind == "Warning")
                texts.push_back(line.Cells.front().Text);
        return texts;
    };
    // The Naha house has an old-method earth floor.
    kalvora::testing::TCalculatedExample x("house-naha-region8.xml");
    // Both stamp dates, one before and one after the retirement, must put the same notice as a
    // Warning on the first page and on no other page.
    for (const char* date : {"2026/01/02", "2026/12/12"}) {
        const TReportStamp stamp{"9.9.9", date};
        const std::string notice = OldUnfloorMethodNotice(x.Building, SlashDateFromText(date));
        ASSERT_NE(notice.find("（対象: "), std::string::npos) << notice;
        const TCalculationReport report = MakeCalculationReport(x.Building, x.Set, x.Text, stamp);
        EXPECT_EQ(warnings(report.Pages.front()), std::vector<std::string>{notice}) << date;
        for (std::size_t i = 1; i < report.Pages.size(); ++i)
            EXPECT_TRUE(warnings(report.Pages[i]).empty()) << report.Pages[i].Name;
        // Without the judgement page the first page printed carries it.
        const TCalculationReport noJudge = MakeCalculationReport(x.Building, x.Set, x.Text, stamp, false);
        EXPECT_EQ(noJudge.Pages.front().Lines.front().Kind, "Warning");
        EXPECT_EQ(warnings(noJudge.Pages.front()), std::vector<std::string>{notice}) << date;
    }
    // The earlier date gives the future-tense wording, the later one the past tense.
    EXPECT_NE(OldUnfloorMethodNotice(x.Building, 2026y / 1 / 2).find("までで廃止されます"), std::string::npos);
    EXPECT_NE(OldUnfloorMethodNotice(x.Building, 2026y / 12 / 12).find("で廃止されました"), std::string::npos);

    // A building of the new method has no notice anywhere.
    kalvora::testing::TCalculatedExample timber("timber-house-tokyo.xml");
    for (const TReportPage& page : MakeCalculationReport(timber.Building, timber.Set, timber.Text, kStamp).Pages)
        EXPECT_TRUE(warnings(page).empty()) << page.Name;
}

TEST(CalculationReport, EachConstructionPrintedOnceOnThePageItsSectionsFit)
{
    kalvora::testing::TCalculatedExample x("timber-house-tokyo.xml");
    TBuilding& b = x.Building;
    // The example's parts are cleared, so only the walls and line bridge added here are reported,
    // against the example's loaded material set.
    b.ClearPartList();
    // Specifications of 1, 5 and 7 sections with one layer each.
    for (int sections : {5, 7}) {
        auto plane = std::make_unique<TPlaneMaterial>();
        plane->Title = "仕様" + std::to_string(sections);
        plane->SetNumber(sections);
        // Sections share the area equally: 100 / 5 = 20 % and 100 / 7 ≈ 14.29 % each.
        plane->AreaCoefficient.assign(sections, 100.0L / sections);
        for (auto& section : plane->ChildList) {
            auto layer = std::make_unique<TConductionMaterial>();
            layer->Title = "合板";
            layer->Thickness = 12;
            layer->ConductionCoefficient = 0.16L;
            section->ChildList.push_back(std::move(layer));
        }
        x.Lists.Wall.Add(std::move(plane));
    }
    // Every wall has area 10 and thickness 100; wood adds the 17 % timber section, which makes 合板
    // a two-section construction.
    auto add = [&](const std::string& material, bool wood) {
        auto& wall = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkWall, &b));
        wall.MaterialName = material;
        wall.Thickness = 100;
        wall.IsWoodHeatBridge = wood;
        wall.WoodHeatBridgeCoefficient = 17;
        wall.AreaText = "10";
        return &wall;
    };
    add("仕様5", false);
    add("仕様5", false); // same construction, kind, thickness and border: printed once
    add("仕様7", false);
    add("合板", true);
    // A line thermal bridge of length 1, so the insolation pages carry a 熱橋 row before their
    // totals.
    auto* line = dynamic_cast<TLineHeatTransferPart*>(CreatePartOfKind(K::pkLineHeatTransfer, &b));
    line->LineLengthStr = "1";
    const TCalculationReport report = MakeCalculationReport(b, x.Set, x.Text, kStamp);
    EXPECT_EQ(CountLines(report.FindPage("HeatTransferLaPage"), "Average"), 1);
    EXPECT_EQ(CountLines(report.FindPage("HeatTransferPage"), "Average"), 1);
    EXPECT_TRUE(report.FindPage("HeatTransferLaPage")->IsLandscape);
    const TReportPage* portrait = report.FindPage("HeatTransferPage");
    // The portrait page opens with the 外壁 heading, then the 合板 wall with its wood-ratio suffix.
    EXPECT_EQ(portrait->Lines[0].Cells[0].Text, "外壁");
    EXPECT_EQ(portrait->Lines[1].Cells[0].Text, "合板 [木材熱橋率17%]");
    // Without windows or foundations those pages are absent, and FindPage returns nullptr.
    EXPECT_EQ(report.FindPage("WindowHeatTransferPage"), nullptr);
    EXPECT_EQ(report.FindPage("UnfloorHeatTransferPage"), nullptr);
    // A line thermal bridge is "熱橋" on the printed insolation pages; the totals close the page.
    const TReportPage* summer = report.FindPage("InsolationHeatQuantitySummerPage");
    ASSERT_NE(summer, nullptr);
    ASSERT_GE(summer->Lines.size(), 2u);
    EXPECT_EQ(summer->Lines[summer->Lines.size() - 2].Cells[0].Text, "熱橋");
    EXPECT_EQ(summer->Lines.back().Kind, "Total");
    EXPECT_EQ(summer->Lines.back().Cells[0].Text, "合計");
}
