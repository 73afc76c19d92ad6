/*
 * Checks the simple, detailed and insolation sheet lists and their text exports. The example tests
 * load calculated buildings and check that the sheet rows add up to the calculation's result
 * texts. The fixture tests set results on parts by hand, because the sheets only read what is
 * stored. Cells are found by column caption through Column and ColumnIndex, and each row keeps the
 * part it came from, which the kind-order checks use. AddSheetTotals appends a totals row that the
 * clipboard and CSV writers emit as well.
 */
#include "CalculatedExample.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "materials/PlaneMaterial.h"
#include "model/UnfloorPart.h"
#include "report/CalculationSheet.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvora;
using K = TPartKindType;

namespace {

// A caption missing from the list gives "?" for every row, so the comparison fails with readable
// output instead of indexing column -1.
std::vector<std::string> Column(const TSheetList& list, const std::string& caption)
{
    const int c = list.ColumnIndex(caption);
    std::vector<std::string> cells;
    for (const TSheetRow& row : list.Rows)
        cells.push_back(c >= 0 ? row.Cells[c] : "?");
    return cells;
}

// The sum of a column over the rows of one kind name, at two decimals.
std::string KindSum(const TSheetList& list, const std::string& kind, const std::string& caption)
{
    const int c = list.ColumnIndex(caption);
    Extended sum = 0;
    for (const TSheetRow& row : list.Rows)
        if (row.Cells[0] == kind)
            sum += TextToFloat(row.Cells[c]);
    return FormatFixed(sum, 2);
}

// Results set by hand: the sheets read what the calculation stored and compute nothing.
class SheetFixture : public ::testing::Test {
protected:
    SheetFixture()
    {
        // Attaching lets materials added to the lists be resolved through set.
        lists.Attach(set);
        building.StandardArea = 6;
    }

    template <typename T>
    T& Add(TBasePart& owner, K kind, const std::string& title)
    {
        // The title is set here so rows can be told apart by their タイトル cell.
        auto& part = dynamic_cast<T&>(*CreatePartOfKind(kind, &owner));
        part.Title = title;
        return part;
    }

    TMaterialLists lists;
    TAllMaterialDatabase set;
    TBuilding building;
};

} // namespace

TEST(CalculationSheetExamples, RowsOfTheExamplesAddUpToTheResultTexts)
{
    // First rows: 17.55 × U 0.42 = 7.371, printed as 7.37; 8.51 × 0.84 = 7.148 → 7.15; 22.62 ×
    // 0.49 = 11.0838 → 11.08. The region 8 house has " - " in both winter cells.
    const struct {
        const char* example;
        size_t simpleRows;
        const char* firstRow; // the simple sheet's first row, cells joined by "|"
        bool winterShown;
    } cases[] = {
        {"timber-house-tokyo.xml", 27,
         "外壁|1階 - 1階 南壁|軸組 充填 高性能グラスウール16K 105mm|南|17.55|0.42|7.37|0.014|0.107|0.014|0.230", true},
        {"flat-osaka.xml", 13,
         "外壁|南面 外壁 (バルコニー側)|RC 内断熱 押出法ポリスチレンフォーム3種 25mm|南|8.51|0.84|7.15|0.029|0.107|0.029|0.231",
         true},
        {"house-naha-region8.xml", 12,
         "外壁|南壁|外張 フェノールフォーム1種1号 45mm|南|22.62|0.49|11.08|0.008|0.087| - | - ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.example);
        kalvora::testing::TCalculatedExample x(c.example);
        const TSheetList simple = MakeSimpleSheet(x.Building, x.Set);
        const TDetailedSheet detailed = MakeDetailedSheet(x.Building, x.Set);
        EXPECT_EQ(simple.Rows.size(), c.simpleRows);
        std::string first;
        for (const std::string& cell : simple.Rows.front().Cells)
            first += (first.empty() ? "" : "|") + cell;
        EXPECT_EQ(first, c.firstRow);
        // Sorted by part kind; the area list keeps the tree order.
        for (const TSheetList* list : {&simple, &detailed.HeatLoss, &detailed.SummerInsolation})
            for (size_t i = 1; i < list->Rows.size(); ++i)
                EXPECT_LE(static_cast<int>(list->Rows[i - 1].Part->PartKind),
                          static_cast<int>(list->Rows[i].Part->PartKind));
        // The sheets' numbers add up to the result dialog's.
        Extended heatLoss = 0, summer = 0;
        // The sum of detailed heat-loss column 7 at one decimal, and of simple column 8 at two
        // decimals with " - " counted as 0, must reproduce the result texts.
        for (const TSheetRow& row : detailed.HeatLoss.Rows)
            heatLoss += TextToFloat(row.Cells[7]);
        for (const TSheetRow& row : simple.Rows)
            summer += row.Cells[8] == " - " ? 0 : TextToFloat(row.Cells[8]);
        EXPECT_EQ(FormatFixed(heatLoss, 1), x.Text.HeatLoss);
        EXPECT_EQ(FormatFixed(summer, 2), x.Text.SummerInsolationHeat);
        EXPECT_EQ(KindSum(detailed.HeatLoss, "窓", "熱損失量"), x.Text.WindowHeatLoss);
        EXPECT_EQ(detailed.IsWinterShown, c.winterShown);
        // Where winter is hidden, both winter columns of the simple sheet hold " - ", so their
        // concatenation is " -  - ".
        if (!c.winterShown) {
            for (const TSheetRow& row : simple.Rows)
                EXPECT_EQ(row.Cells[9] + row.Cells[10], " -  - ") << row.Cells[1];
        }
    }
}

TEST_F(SheetFixture, FoundationRowsPerPerimeterAndKindOrder)
{
    // Tree order: foundation wall parts first, a wall last; the sheet puts walls first.
    auto& old = Add<TUnfloorPart>(building, K::pkUnfloor, "土間");
    // The old-method part yields two simple rows, outside-air and underfloor side; the area column
    // holds the length with m, e.g. 3.50m from "3.5".
    old.OpenAirLengthStr = "3.5";
    old.YukauraLengthStr = "1.25";
    old.HeatTransferCoefficient = 0.53L;
    old.OpenAirHeatLoss = 1.86L;
    old.YukauraHeatLoss = 0.46L;
    old.IsKisoInMaterial = true;
    old.KisoInMaterial = "XPS";
    auto& outer = Add<TUnfloorOuterPart>(building, K::pkUnfloorOuter, "玄関");
    outer.IsTeibanInMaterial = true;
    // Three foundation walls of length 1, 2 and 3; only W2 has wall insulation, and W3 is flagged
    // as missing from the ψ tables. The per-wall vectors follow wall order, so W3 reads U 0.5 + 2
    // / 10 = 0.70 and loss 0.25 × 3 = 0.75.
    for (int i = 0; i < 3; ++i) {
        auto& wall = Add<TUnfloorWallPart>(outer, K::pkUnfloorWall, "W" + std::to_string(i + 1));
        wall.Length = 1 + i;
        wall.IsKisoInMaterial = i == 1;
        wall.KisoInMaterial = "XPS";
        wall.IsUnfloorKindCalc = true;
        wall.KisoInHeatResistance = 2.5L;
        outer.WallHeatTransferCoefficient.push_back(0.5L + i / 10.0L);
        outer.WallHeatLoss.push_back(0.25L * (i + 1));
        outer.WallTemperatureDifferenceCoefficient.push_back(1);
        wall.IsUnfloorTableRowMissing = i == 2; // its insulation has no row in the ψ tables
    }
    // The slab insulation's resistance shows only in the detailed sheet, as (上端:1.04).
    outer.TeibanInHeatResistance = 1.04L;
    auto& wall = Add<TGeneralPart>(building, K::pkWall, "南");
    wall.AreaText = "10";
    wall.MaterialName = "壁";

    // Simple sheet order: the wall, the two old-method rows, then three 土間外周 and three 基礎壁 rows,
    // one of each per foundation wall.
    const TSheetList simple = MakeSimpleSheet(building, set);
    EXPECT_EQ(Column(simple, "部位"),
              (std::vector<std::string>{"外壁", "土間等", "土間等", "土間外周", "土間外周", "土間外周", "基礎壁", "基礎壁", "基礎壁"}));
    EXPECT_EQ(Column(simple, "タイトル")[1], "土間 [外気側]");
    EXPECT_EQ(Column(simple, "タイトル")[2], "土間 [床裏側]");
    EXPECT_EQ(Column(simple, "面積")[1], "3.50m");
    EXPECT_EQ(Column(simple, "熱損失量")[2], "0.46");
    EXPECT_EQ(Column(simple, "設計仕様")[1], "XPS");
    EXPECT_EQ(Column(simple, "タイトル")[4], "玄関 - W2");
    EXPECT_EQ(Column(simple, "設計仕様")[3], "布基礎(底盤断熱)");
    EXPECT_EQ(Column(simple, "設計仕様")[4], "布基礎(基礎断熱 + 底盤断熱)");
    EXPECT_EQ(Column(simple, "設計仕様")[5],
              "布基礎(底盤断熱) [代表的な仕様の表に該当行がないため、基礎形状によらない値を用いました]");
    EXPECT_EQ(Column(simple, "熱貫流率")[5], "0.70");
    EXPECT_EQ(Column(simple, "熱損失量")[5], "0.75");
    // WallIndex ties the row to position 2 of the outer part's per-wall vectors.
    EXPECT_EQ(simple.Rows[5].WallIndex, 2);
    EXPECT_EQ(Column(simple, "日射熱取得率(冷)")[1], " - ");

    // The detailed heat-loss list adds resistances to the specification text. The area list keeps
    // tree order, with one row for the old-method part, and W2's area formula is its length 2
    // times 0.4.
    const TDetailedSheet detailed = MakeDetailedSheet(building, set);
    const auto design = Column(detailed.HeatLoss, "設計仕様");
    EXPECT_EQ(design[3], "布基礎(底盤断熱(上端:1.04))");
    EXPECT_EQ(design[4], "布基礎(基礎断熱(室内:2.5) + 底盤断熱(上端:1.04))");
    EXPECT_EQ(design[5], "布基礎(底盤断熱(上端:1.04)) [代表的な仕様の表に該当行がないため、基礎形状によらない値を用いました]");
    EXPECT_EQ(Column(detailed.HeatLoss, "部位")[3], "土間外");
    EXPECT_EQ(Column(detailed.Area, "部位"), (std::vector<std::string>{"土間等", "土間外", "基礎壁", "基礎壁", "基礎壁", "外壁"}));
    EXPECT_EQ(Column(detailed.Area, "計算式")[3], "2 × 0.4");
}

TEST_F(SheetFixture, HeatBridgeColumnsAndSuffixes)
{
    // Steel construction adds the metal heat-bridge column at index 8 and no structural
    // heat-bridge column.
    building.IsSteelConstruction = true;
    auto plane = std::make_unique<TPlaneMaterial>();
    plane->Title = "仕様A";
    lists.Wall.Add(std::move(plane));
    auto& framed = Add<TGeneralPart>(building, K::pkWall, "木");
    framed.AreaText = "10";
    framed.MaterialName = "仕様A";
    framed.IsWoodHeatBridge = true;
    framed.WoodHeatBridgeCoefficient = 17;
    framed.HeatTransferCoefficient = 0.42L;
    auto& steel = Add<TGeneralPart>(building, K::pkWall, "鉄");
    steel.AreaText = "10";
    steel.MaterialName = "鋼";
    steel.HeatTransferCoefficient = 0.5L;
    steel.IsMetalHeatBridge = true;
    steel.MetalHeatBridgeCorrectionHeatTransferCoefficient = 0.05L;
    steel.MetalHeatBridgeHeatLoss = 1.2L;
    steel.MetalHeatBridgeAverageHeatTransferCoefficient = 0.67L;

    const TDetailedSheet sheet = MakeDetailedSheet(building, set);
    EXPECT_EQ(sheet.HeatLoss.ColumnIndex("金属熱橋熱損失"), 8);
    EXPECT_EQ(sheet.HeatLoss.ColumnIndex("構造熱橋熱損失"), -1);
    EXPECT_EQ(Column(sheet.HeatLoss, "金属熱橋熱損失"), (std::vector<std::string>{"", "1.20"}));
    // The heat-loss tab shows the steel wall's U as base plus correction, 0.50 + 0.05, while the
    // insolation tab and the simple sheet show the averaged 0.67.
    EXPECT_EQ(Column(sheet.HeatLoss, "熱貫流率"), (std::vector<std::string>{"0.42", "0.50 + 0.05"}));
    // A design specification carries its framing in its sections: no suffix on the heat-loss tab.
    EXPECT_EQ(Column(sheet.HeatLoss, "設計仕様")[0], "仕様A");
    EXPECT_EQ(Column(sheet.SummerInsolation, "設計仕様")[0], "仕様A [木材熱橋率17%]");
    // The insolation lists and the simple sheet show U with the metal bridge averaged in.
    EXPECT_EQ(Column(sheet.SummerInsolation, "熱貫流率")[1], "0.67");
    EXPECT_EQ(Column(MakeSimpleSheet(building, set), "熱貫流率")[1], "0.67");
}

TEST_F(SheetFixture, WindowFrameFactorFollowsTheDesignName)
{
    auto& wall = Add<TGeneralPart>(building, K::pkWall, "南");
    wall.AreaText = "10";
    // Factors 0.72 and 0.80 add a suffix at two decimals, and 1.0 adds none. The detailed
    // insolation lists name the glass kind and the simple sheet the window material; begin() + 1
    // skips the wall's row.
    for (const Extended factor : {0.72L, 0.8L, 1.0L}) {
        auto& window = Add<TWindowPart>(wall, K::pkWindow, "窓");
        window.MaterialName = "樹脂窓";
        window.GlassKind = "Low-E複層";
        window.WindowFrameFactor = factor;
    }
    const std::vector<std::string> glass{"Low-E複層 [枠の影響 × 0.72]", "Low-E複層 [枠の影響 × 0.80]", "Low-E複層"};
    const TDetailedSheet sheet = MakeDetailedSheet(building, set);
    for (const TSheetList* list : {&sheet.SummerInsolation, &sheet.WinterInsolation}) {
        const auto design = Column(*list, "設計仕様");
        EXPECT_EQ(std::vector<std::string>(design.begin() + 1, design.end()), glass);
    }
    const auto simple = Column(MakeSimpleSheet(building, set), "設計仕様");
    EXPECT_EQ(std::vector<std::string>(simple.begin() + 1, simple.end()),
              (std::vector<std::string>{"樹脂窓 [枠の影響 × 0.72]", "樹脂窓 [枠の影響 × 0.80]", "樹脂窓"}));
}

TEST_F(SheetFixture, InsolationListsTakeOnlyPartsThatGainHeatAndTheSolarColumn)
{
    // Only the roof and its line bridge are listed; the wall with border btRinka and the floor are
    // left out.
    building.IsSolarAbsorptionRate = true;
    auto& roof = Add<TGeneralPart>(building, K::pkRoof, "屋根");
    roof.AreaText = "5";
    roof.IsSolarAbsorptionRate = true;
    roof.SolarAbsorptionRateCoefficient = 1.1L;
    auto& inner = Add<TGeneralPart>(building, K::pkWall, "界壁");
    inner.AreaText = "5";
    inner.Border = TBorderType::btRinka;
    Add<TGeneralPart>(building, K::pkFloor, "床").AreaText = "5";
    auto& line = Add<TLineHeatTransferPart>(roof, K::pkLineHeatTransfer, "L");
    line.LineLengthStr = "2";
    // The line bridge shows its apportion ratio 50 in the specification, its owner's title before
    // its own, and length 2 as 2.00m. The solar coefficient column at index 7 holds 1.10 for the
    // roof and nothing for the line.
    line.ApportionRatio = 50;

    const TSheetList summer = MakeInsolationSheet(building, set, TSeasonType::snSummer);
    EXPECT_EQ(summer.ColumnIndex("日射吸収率係数"), 7);
    EXPECT_EQ(Column(summer, "部位"), (std::vector<std::string>{"屋根", "線熱橋"}));
    EXPECT_EQ(Column(summer, "日射吸収率係数"), (std::vector<std::string>{"1.10", ""}));
    EXPECT_EQ(Column(summer, "設計仕様")[1], "線熱貫流率（按分=50%)");
    EXPECT_EQ(Column(summer, "タイトル")[1], "屋根 - L");
    EXPECT_EQ(Column(summer, "面積")[1], "2.00m");
}

TEST(SheetListText, ClipboardAndCsvCarryTheSameTexts)
{
    TSheetList list;
    list.Columns = {{"部位"}, {"タイトル"}};
    // A title with a comma and quotes: the tab text keeps it raw, while the CSV begins with a
    // byte-order mark, wraps the cell in quotes, doubles the inner ones and ends rows with CRLF.
    list.Rows.push_back({nullptr, -1, {"外壁", "南, 1階 \"A\""}, {}});
    EXPECT_EQ(SheetListToTabText(list), "部位\tタイトル\n外壁\t南, 1階 \"A\"\n");
    EXPECT_EQ(SheetListToCsv(list), "\xEF\xBB\xBF部位,タイトル\r\n外壁,\"南, 1階 \"\"A\"\"\"\r\n");
}

// Every list ends with one totals row that carries the calculation's own totals and final value
// under the columns they belong to; the clipboard and CSV end with it too.
TEST(CalculationSheetTotals, EveryListEndsWithTheResultTotals)
{
    for (const char* example : {"timber-house-tokyo.xml", "house-naha-region8.xml"}) {
        SCOPED_TRACE(example);
        kalvora::testing::TCalculatedExample x(example);
        const TBuildingCalcText& t = x.Text;
        TSheetList simple = MakeSimpleSheet(x.Building, x.Set);
        TDetailedSheet detailed = MakeDetailedSheet(x.Building, x.Set);
        const size_t rows = simple.Rows.size();
        // AddSheetTotals fills Totals and leaves Rows untouched.
        AddSheetTotals(simple, t);
        AddSheetTotals(detailed, t);
        EXPECT_EQ(simple.Rows.size(), rows); // the part rows stay as they were

        // Checks that the totals row is the only one, has one cell per column, reads 合計 and has no
        // part, then returns the cell under caption.
        auto total = [](const TSheetList& list, const std::string& caption) {
            EXPECT_EQ(list.Totals.size(), 1u);
            const TSheetRow& row = list.Totals.front();
            EXPECT_EQ(row.Cells.size(), list.Columns.size());
            EXPECT_EQ(row.Cells[0], "合計");
            EXPECT_EQ(row.Part, nullptr);
            return row.Cells[list.ColumnIndex(caption)];
        };
        const struct {
            const TSheetList* list;
            const char* caption;
            std::string expected;
        } cells[] = {
            {&simple, "面積", t.OuterArea},
            {&simple, "熱貫流率", t.AverageHeatTransferCoefficient},
            {&simple, "熱損失量", t.HeatLoss},
            {&simple, "日射熱取得率(冷)", t.AverageInsolationHeatCoefficientSummer},
            {&simple, "日射熱取得量(冷)", t.SummerInsolationHeat},
            {&simple, "日射熱取得率(暖)", t.AverageInsolationHeatCoefficientWinter},
            {&simple, "日射熱取得量(暖)", t.WinterInsolationHeat},
            {&detailed.HeatLoss, "面積", t.OuterArea},
            {&detailed.HeatLoss, "熱貫流率", t.AverageHeatTransferCoefficient},
            {&detailed.HeatLoss, "熱損失量", t.HeatLoss},
            {&detailed.HeatLoss, "タイトル", ""},
            {&detailed.HeatLoss, "設計仕様", "UA = 熱損失量 / 面積"},
            {&detailed.SummerInsolation, "面積", t.OuterArea},
            {&detailed.SummerInsolation, "熱貫流率", ""}, // the parts' U, not UA
            {&detailed.SummerInsolation, "日射熱取得率", t.AverageInsolationHeatCoefficientSummer},
            {&detailed.SummerInsolation, "日射熱取得量", t.SummerInsolationHeat},
            {&detailed.WinterInsolation, "日射熱取得率", t.AverageInsolationHeatCoefficientWinter},
            {&detailed.WinterInsolation, "日射熱取得量", t.WinterInsolationHeat},
            {&detailed.Area, "面積", t.OuterArea},
        };
        for (const auto& c : cells)
            EXPECT_EQ(total(*c.list, c.caption), c.expected) << c.list->Caption << " " << c.caption;
        // The numbers are kept as numbers; a " - " of a region without heating is not one.
        const TSheetRow& row = simple.Totals.front();
        // The UA total's stored number, formatted at two decimals, equals the result text.
        EXPECT_EQ(FormatFixed(row.Values[simple.ColumnIndex("熱貫流率")], 2), t.AverageHeatTransferCoefficient);
        EXPECT_EQ(std::isnan(row.Values[simple.ColumnIndex("日射熱取得率(暖)")]), !detailed.IsWinterShown);

        // The CSV of the detailed heat-loss list ends with the totals row: the formula text under
        // 設計仕様, then the area, UA and heat loss under their columns.
        const std::string csv = SheetListToCsv(detailed.HeatLoss);
        EXPECT_TRUE(csv.ends_with("合計,,UA = 熱損失量 / 面積,,," + t.OuterArea + "," + t.AverageHeatTransferCoefficient +
                                  "," + t.HeatLoss + "\r\n"))
            << csv.substr(csv.size() - 120);
        // The area list's totals row labels its area 外皮面積.
        EXPECT_TRUE(SheetListToTabText(detailed.Area).ends_with("合計\t外皮面積\t\t\t" + t.OuterArea + "\n"));
    }
}
