/*
 * Tests the UA calculation: total heat loss over envelope area, rounded up. Each part's U,
 * temperature difference coefficient H and heat loss are checked after rounding, along with the
 * building's totals and the messages and parts named when a calculation fails. The UaCalc fixture
 * builds parts on the fixture's building through CalcUaFixture helpers. It then attaches that
 * building and the material database to one calculator and runs it, and cases clear the part list
 * between runs. The shipped-materials test loads the real material files and runs
 * TBuildingInsideDataSet::SetData before the calculator, so design thicknesses reach the wall
 * first.
 */
#include "CalcUaFixture.h"

#include "calc/AverageHeatTransferCoefficientCalc.h"
#include "model/PartRoundOffUtils.h"

using namespace kalvora;
using namespace kalvora::calcua_test;

namespace {

// One calculator serves every run in a test. Cases reuse it after ClearPartList, so results such
// as Area and HeatLoss always belong to the latest RunUa.
class UaCalc : public CalcUaFixture {
protected:
    // Attaches the building and database again before each Calc, then returns Calc's UA. Tests may
    // therefore change parts or registered materials between runs without rebuilding the
    // calculator.
    Extended RunUa()
    {
        calc.SetBuilding(&building);
        calc.SetAllMaterialDB(&db);
        return calc.Calc();
    }

    // A line bridge directly under the building (H 1.0) that loses `loss` W/K.
    TLineHeatTransferPart& AddLineLoss(const std::string& length, Extended psi, TBasePart* owner = nullptr)
    {
        // With an owner the line sits under that part and takes the owner's border, as
        // LineHeatBridgeTakesItsOwnersBorder shows. The length stays text so its own rounding
        // applies.
        auto& line = Add<TLineHeatTransferPart>(owner ? *owner : building, TPartKindType::pkLineHeatTransfer, "線");
        line.LineLengthStr = length;
        line.HeatTransferCoefficient = psi;
        return line;
    }

    // A wall of `area` that loses nothing (a neighbouring dwelling with H 0): area without heat loss.
    void AddLosslessArea(const std::string& area)
    {
        // The neighbouring-dwelling border with zero temperature difference adds area to the
        // envelope but no loss. Area and heat loss can then be set independently in a case.
        AddWall("隣戸", area).Border = TBorderType::btRinkaOndosa0;
    }

    // Read after RunUa for Area, HeatLoss and CalcResult, which reflect the last Calc only.
    TAverageHeatTransferCoefficientCalc calc;
};

} // namespace

TEST_F(UaCalc, UaIsTotalHeatLossOverEnvelopeAreaRoundedUp)
{
    // Each case pairs a lossless area with a line of ψ 1 under the building, so heat loss equals
    // the length. For example, 20.06 m gives 20.06 W/K, the total rounds to 20.1, and 20.1 / 100 =
    // 0.201 is rounded up to 0.21.
    const struct {
        const char* area;
        const char* lineLength;
        const char* heatLoss;
        const char* ua;
    } cases[] = {
        {"250", "100", "100", "0.4"},   // exactly 0.40
        {"240", "100", "100", "0.42"},  // 0.41666… rounded up
        {"100", "20.04", "20", "0.2"},  // total rounded to 20.0 before dividing (0.2004 would give 0.21)
        {"100", "20.06", "20.1", "0.21"},
    };
    // The part list is cleared so each case starts with only its own wall and line.
    for (const auto& c : cases) {
        building.ClearPartList();
        AddLosslessArea(c.area);
        AddLineLoss(c.lineLength, 1);
        const Extended ua = RunUa();
        EXPECT_EQ(FloatToText(ua), c.ua) << c.area << " " << c.lineLength;
        // HeatLoss is the total after its own rounding, not the raw sum.
        EXPECT_EQ(FloatToText(calc.HeatLoss()), c.heatLoss);
        EXPECT_EQ(FloatToText(calc.Area()), c.area);
        // CalcResult keeps the value the last Calc returned.
        EXPECT_EQ(calc.CalcResult(), ua);
    }
}

// Only a line bridge exists, so the envelope area is zero.
TEST_F(UaCalc, ZeroEnvelopeAreaFailsBeforeAnyPartIsTouched)
{
    auto& line = AddLineLoss("10", 1);
    const TBasePart* part = nullptr;
    // The error must name the building itself, not the line.
    EXPECT_EQ(PartErrorOf([&] { RunUa(); }, &part), "外皮面積が0です");
    EXPECT_EQ(part, &building);
    // The line's heat loss is still zero, which shows the area check runs before any part is
    // calculated.
    EXPECT_EQ(line.HeatLoss, 0);
}

// Two design specifications go into the wall list. The second starts with a ventilation layer of
// 0.9 that must contribute nothing.
TEST_F(UaCalc, OpaquePartUFromItsConstruction)
{
    AddPlane(TPartKindType::pkWall, "仕様A", {{"断熱材A", 100}, {"", 0}});
    AddPlane(TPartKindType::pkWall, "通気仕様", {{"<通気層>", 0.9L}, {"断熱材A", 100}});
    const struct {
        const char* name;
        std::function<void(TGeneralPart&)> setUp;
        const char* u;
    } cases[] = {
        // 100 mm of λ 0.038: R 2.632; exposed 1 / (2.632 + 0.11 + 0.04) = 0.3594…
        {"single material", [](TGeneralPart&) {}, "0.36"},
        // Ventilated: 1 / (2.632 + 0.11 + 0.11) = 0.3506…
        {"ventilation layer", [](TGeneralPart& w) { w.IsVentiLayer = true; }, "0.35"},
        // 17 % of timber (R 0.833, U 1.0173): 0.83 × 0.35945 + 0.17 × 1.0173 = 0.4713
        {"wood heat bridge",
         [](TGeneralPart& w) {
             w.IsWoodHeatBridge = true;
             w.WoodHeatBridgeCoefficient = 17;
         },
         "0.47"},
        {"design specification", [](TGeneralPart& w) { w.MaterialName = "仕様A"; }, "0.36"},
        // A ventilation layer adds nothing by itself (and has no conductivity of its own).
        {"ventilated design specification", [](TGeneralPart& w) { w.MaterialName = "通気仕様"; }, "0.36"},
        // A door entry given directly by U is taken unrounded.
        {"U-valued material", [](TGeneralPart& w) { w.MaterialName = "U値材"; }, "0.345"},
    };
    // A material registered by its U rather than by conductivity. The wall takes 0.345 as it
    // stands, with no surface resistances and no rounding to two places.
    auto u = std::make_unique<THeatTransferMaterial>();
    u->Title = "U値材";
    u->SetHeatTransferCoefficient(0.345L);
    List(TPartKindType::pkWall).Add(std::move(u));

    // Each case starts from a fresh 10 m² exposed wall. Its heat loss is computed from the already
    // rounded U, so 10 × 0.36 gives 3.6, not 3.5945.
    for (const auto& c : cases) {
        building.ClearPartList();
        auto& wall = AddWall("南", "10");
        c.setUp(wall);
        RunUa();
        EXPECT_EQ(FloatToText(wall.HeatTransferCoefficient), c.u) << c.name;
        EXPECT_EQ(wall.HeatLoss, PartRoundOff(TBuildingDataType::dtHeatLoss, 10 * wall.HeatTransferCoefficient)) << c.name;
    }
    // The list's material keeps its own thickness.
    EXPECT_EQ(dynamic_cast<TConductionMaterial&>(*List(TPartKindType::pkWall).GetMaterial("断熱材A")).Thickness, 0);
}

// H comes from the border and the region: neighbouring dwelling gives 0.05 in region 3 and 0.15 in
// region 4, and crawl space gives 0.7 in region 6. Loss is 12 × 0.35 × H, for example 12 × 0.35 ×
// 0.7 = 2.94.
TEST_F(UaCalc, TemperatureDifferenceCoefficientByBorderAndRegion)
{
    const struct {
        TBorderType border;
        int region;
        const char* h;
        const char* heatLoss;
    } cases[] = {
        {TBorderType::btRinka, 3, "0.05", "0.21"}, // 12 × 0.35 × 0.05
        {TBorderType::btRinka, 4, "0.15", "0.63"},
        {TBorderType::btYukaura, 6, "0.7", "2.94"},
    };
    for (const auto& c : cases) {
        building.ClearPartList();
        // StandardArea holds the region number that selects H.
        building.StandardArea = c.region;
        auto& wall = AddWall("南", "12");
        wall.Border = c.border;
        RunUa();
        EXPECT_EQ(FloatToText(wall.TemperatureDifferenceCoefficient), c.h);
        // Beyond a border other than the open air the outside surface resistance is the inside one.
        EXPECT_EQ(FloatToText(wall.HeatTransferCoefficient), "0.35");
        EXPECT_EQ(FloatToText(wall.HeatLoss), c.heatLoss);
    }
}

TEST_F(UaCalc, MetalAndStructureHeatBridges)
{
    auto& wall = AddWall("南", "10");
    // The correction 0.1 raises U from 0.36 to 0.46 for the averages and for the wall's loss.
    // HeatTransferCoefficient itself stays 0.36.
    wall.IsMetalHeatBridge = true;
    wall.MetalHeatBridgeCorrectionHeatTransferCoefficient = 0.1L;
    wall.MetalHeatBridgeLineHeatTransferCoefficient = 0.2L;
    // The metal bridge loses 0.2 × 5 = 1 and the structure bridge 0.5 × 4 = 2, each added on top
    // of 10 × 0.46 = 4.6.
    wall.MetalHeatBridgeLength = 5;
    wall.IsStructureHeatBridge = true;
    wall.StructureHeatBridgeLineHeatTransferCoefficient = 0.5L;
    wall.StructureHeatBridgeLength = 4;
    RunUa();
    EXPECT_EQ(FloatToText(wall.HeatTransferCoefficient), "0.36"); // the uncorrected U
    EXPECT_EQ(FloatToText(wall.MetalHeatBridgeHeatLoss), "1");
    EXPECT_EQ(FloatToText(wall.MetalHeatBridgeAverageHeatTransferCoefficient), "0.56");     // (10 × 0.46 + 1) / 10
    EXPECT_EQ(FloatToText(wall.StructureHeatBridgeHeatLoss), "2");
    EXPECT_EQ(FloatToText(wall.StructureHeatBridgeAverageHeatTransferCoefficient), "0.66"); // (10 × 0.46 + 2) / 10
    EXPECT_EQ(FloatToText(wall.HeatLoss), "7.6");                                           // 4.6 + 2 + 1

    // Switching the bridges off clears their losses but leaves the averages of the last run.
    wall.IsMetalHeatBridge = false;
    wall.IsStructureHeatBridge = false;
    // Second run on the same wall: only the plain 10 × 0.36 = 3.6 remains.
    RunUa();
    EXPECT_EQ(wall.MetalHeatBridgeHeatLoss, 0);
    EXPECT_EQ(wall.StructureHeatBridgeHeatLoss, 0);
    EXPECT_EQ(FloatToText(wall.MetalHeatBridgeAverageHeatTransferCoefficient), "0.56");
    EXPECT_EQ(FloatToText(wall.HeatLoss), "3.6");
}

TEST_F(UaCalc, OpaquePartFailuresNameThePart)
{
    // Conductivity 0 registers a material the U calculation must refuse.
    AddConduction(TPartKindType::pkWall, "λゼロ", 0);
    const struct {
        const char* name;
        std::function<void(TGeneralPart&)> setUp;
        const char* message;
    } cases[] = {
        {"missing material", [](TGeneralPart& w) { w.MaterialName = "無い材料"; },
         "外壁[南壁]の熱貫流率の計算が正しくありません"},
        {"zero conductivity", [](TGeneralPart& w) { w.MaterialName = "λゼロ"; },
         "外壁[南壁]の熱貫流率の計算が正しくありません"},
        {"missing timber", [](TGeneralPart& w) {
             w.IsWoodHeatBridge = true;
             w.WoodHeatBridgeMaterial = "無い木";
         }, "外壁[南壁]の熱貫流率の計算が正しくありません"},
        {"metal bridge on a zero area", [](TGeneralPart& w) {
             w.AreaText = "0";
             w.IsMetalHeatBridge = true;
             w.MetalHeatBridgeLineHeatTransferCoefficient = 0.2L;
             w.MetalHeatBridgeLength = 5;
         }, "外壁[南壁]の金属熱橋が正しくありません"},
        {"structure bridge on a zero area", [](TGeneralPart& w) {
             w.AreaText = "0";
             w.IsStructureHeatBridge = true;
         }, "外壁[南壁]の構造熱橋が正しくありません"},
    };
    for (const auto& c : cases) {
        building.ClearPartList();
        // The lossless 10 m² keeps the envelope area above zero, so each failure comes from the
        // wall and not from the zero-area check.
        AddLosslessArea("10");
        auto& wall = AddWall("南壁", "10");
        c.setUp(wall);
        const TBasePart* part = nullptr;
        EXPECT_EQ(PartErrorOf([&] { RunUa(); }, &part), c.message) << c.name;
        // Every failure, including the bridge ones, is attributed to the wall, not to the
        // building.
        EXPECT_EQ(part, &wall) << c.name;
    }
}

TEST_F(UaCalc, WindowAndDoorCoefficients)
{
    // The outer window of U 4.65 that the double window names by title.
    auto& outside = AddWindow("外窓", 4.65L);
    (void)outside;
    auto doubleWindow = std::make_unique<TDoubleWindowMaterial>();
    doubleWindow->Title = "二重窓";
    doubleWindow->OutsideWindow = "窓4.65";
    doubleWindow->InsideWindow = "窓2.33";
    doubleWindow->OutsideWindowHeatTransfer = 9; // stale values are refreshed from the list
    doubleWindow->InsideWindowHeatTransfer = 9;
    List(TPartKindType::pkWindow).Add(std::move(doubleWindow));
    // A window specification with U 0 of its own; its U comes from the window named in Insulation.
    auto& spec = AddWindow("窓仕様", 0);
    spec.IsSpecification = true;
    spec.Insulation = "窓2.33";

    const struct {
        const char* name;
        const char* material;
        std::function<void(TWindowPart&)> setUp;
        const char* u;
    } cases[] = {
        {"plain", "窓2.33", [](TWindowPart&) {}, "2.33"},
        {"specification", "窓仕様", [](TWindowPart&) {}, "2.33"},
        // 1 / (1/4.65 + 1/2.33 − 0.17 + 0.173) = 1.5450… rounded half away
        {"double window", "二重窓", [](TWindowPart&) {}, "1.55"},
        // 0.5 × 2.33 + 0.5 / (1/2.33 + 0.18) = 1.98577 rounded up; the shutter adds nothing more
        {"paper screen and shutter", "窓2.33", [](TWindowPart& w) {
             w.Shelter = TSolarShelterType::ssShoji;
             w.IsShutter = true;
         }, "1.99"},
        // 0.5 × 2.33 + 0.5 / (1/2.33 + 0.1) = 2.10985 rounded up
        {"storm shutters", "窓2.33", [](TWindowPart& w) { w.IsAmado = true; }, "2.11"},
        // 1 / (1/2.33 + 0.1) = 1.88970 rounded up
        {"windbreak porch", "窓2.33", [](TWindowPart& w) { w.IsWindbreakRoom = true; }, "1.89"},
        // 0.5 × 4.65 + 0.5 / (1/4.65 + 0.1) = 3.91203: rounded up, not to the nearest 3.91
        {"storm shutters, rounded up", "窓4.65", [](TWindowPart& w) { w.IsAmado = true; }, "3.92"},
        // A windbreak porch replaces the shutter's correction: 1 / (1/4.65 + 0.1) = 3.17406 up
        {"windbreak porch and shutter", "窓4.65", [](TWindowPart& w) {
             w.IsWindbreakRoom = true;
             w.IsShutter = true;
         }, "3.18"},
    };
    // Each case places one 1 × 2 m window in a fresh 10 m² wall.
    for (const auto& c : cases) {
        building.ClearPartList();
        auto& wall = AddWall("南", "10");
        // A crawl-space border (H 0.7) on the wall shows that the window keeps H 1 regardless.
        wall.Border = TBorderType::btYukaura;
        auto& window = AddWindowPart(wall, "W", c.material, 1, 2);
        c.setUp(window);
        RunUa();
        EXPECT_EQ(FloatToText(window.HeatTransferCoefficient), c.u) << c.name;
        EXPECT_EQ(window.TemperatureDifferenceCoefficient, 1) << c.name; // H of the wall does not apply
        // The window's loss uses its rounded U over 2 m².
        EXPECT_EQ(window.HeatLoss, PartRoundOff(TBuildingDataType::dtHeatLoss, 2 * window.HeatTransferCoefficient)) << c.name;
        // The wall and its window are each counted once.
        EXPECT_EQ(calc.HeatLoss(), PartRoundOff(TBuildingDataType::dtTotalHeatLoss, wall.HeatLoss + window.HeatLoss));
    }

    // A door into a windbreak porch: 1 / (1/2.33 + 0.1) = 1.8897, rounded up to 1.89, and 2 m² ×
    // 1.89 = 3.78.
    building.ClearPartList();
    auto& wall = AddWall("南", "10");
    auto& door = Add<TWidthHeightMaterialPart>(wall, TPartKindType::pkDoor, "D");
    door.MaterialName = "ドア2.33";
    door.Width = 1;
    door.Height = 2;
    door.IsWindbreakRoom = true;
    RunUa();
    EXPECT_EQ(FloatToText(door.HeatTransferCoefficient), "1.89");
    EXPECT_EQ(FloatToText(door.HeatLoss), "3.78");

    // A door into a porch is rounded up: 1 / (1/4.65 + 0.1) = 3.17406 gives 3.18, not 3.17.
    AddDoor("ドア4.65", 4.65L);
    door.MaterialName = "ドア4.65";
    RunUa();
    EXPECT_EQ(FloatToText(door.HeatTransferCoefficient), "3.18");
    EXPECT_EQ(FloatToText(door.HeatLoss), "6.36");
}

// The specification points at an unregistered window. A window of U 0 is refused once a porch or
// storm shutters apply to it.
TEST_F(UaCalc, WindowFailuresNameTheWindow)
{
    auto& spec = AddWindow("窓仕様", 0);
    spec.IsSpecification = true;
    spec.Insulation = "無い窓";
    AddWindow("U0", 0);
    const struct {
        const char* material;
        std::function<void(TWindowPart&)> setUp;
        const char* message;
    } cases[] = {
        {"窓仕様", [](TWindowPart&) {}, "窓[W1]の[無い窓]が登録されていません"},
        {"U0", [](TWindowPart& w) { w.IsWindbreakRoom = true; }, "窓[W1]の設定が正しくありません"},
        {"U0", [](TWindowPart& w) { w.IsAmado = true; }, "窓[W1]の設定が正しくありません"},
    };
    // The error must name the window W1, not the wall holding it.
    for (const auto& c : cases) {
        building.ClearPartList();
        auto& wall = AddWall("南", "10");
        auto& window = AddWindowPart(wall, "W1", c.material, 1, 2);
        c.setUp(window);
        const TBasePart* part = nullptr;
        EXPECT_EQ(PartErrorOf([&] { RunUa(); }, &part), c.message) << c.material;
        EXPECT_EQ(part, &window);
    }
}

TEST_F(UaCalc, LineHeatBridgeTakesItsOwnersBorder)
{
    // The floor's border gives its line bridge H 0.7.
    auto& floor = Add<TGeneralPart>(building, TPartKindType::pkFloor, "床");
    floor.AreaText = "10";
    floor.MaterialName = "断熱材A";
    floor.Thickness = 100;
    // Conductivity 0.038 is registered in the floor list.
    List(TPartKindType::pkFloor).Add([] {
        auto m = std::make_unique<TConductionMaterial>();
        m->Title = "断熱材A";
        m->ConductionCoefficient = 0.038L;
        return m;
    }());
    // The length 12.349 is taken as 12.34 by the length rounding. Half of the loss is apportioned:
    // 12.34 × 0.5 × 0.7 × 50 / 100 = 2.1595, shown as 2.16.
    auto& line = AddLineLoss("12.349", 0.5L, &floor);
    line.ApportionRatio = 50;
    RunUa();
    EXPECT_EQ(FloatToText(line.TemperatureDifferenceCoefficient), "0.7");
    EXPECT_EQ(FloatToText(line.HeatLoss), "2.16"); // 12.34 × 0.5 × 0.7 × 50 / 100 = 2.1595
    EXPECT_EQ(line.HeatTransferCoefficient, 0.5L);  // ψ is an input, never overwritten
}

#include "TempDir.h"
#include "calc/BuildingInsideDataSet.h"

// The shipped design specifications through the whole preparation: layer conductivities from the
// lists, the design's thickness into the wall, the building's ventilation-layer flag.
TEST(UaWithShippedMaterials, GuidedWallSpecification)
{
    // Lists attach to the database before it loads. The material directory is set to the temporary
    // one before LoadOrInstall, which draws on the shipped files under the source tree.
    TempDir dir;
    TMaterialLists lists;
    TAllMaterialDatabase db;
    lists.Attach(db);
    db.SetMaterialDir(dir.path() / "Data");
    db.LoadOrInstall(std::filesystem::path(KALVORA_SOURCE_DIR) / "data/InitializeFile/Material");

    const struct {
        bool isWallVentiLayer;
        const char* u;
    } cases[] = {
        // Sections: 合板 0.056 + GW 2.763 + GB 0.057 = 2.876 at 83 %, with timber 0.875 instead at 17 %.
        // Ventilated (0.11 + 0.11): 1/3.096 = 0.323, 1/1.208 = 0.828; 0.83 × 0.323 + 0.17 × 0.828 = 0.4089
        {true, "0.41"},
        // Exposed (0.04 + 0.11): 1/3.026 = 0.330, 1/1.138 = 0.879; 0.83 × 0.330 + 0.17 × 0.879 = 0.4233
        {false, "0.42"},
    };
    // The wall sets its own ventilation flag in both cases; only the building's flag differs, and
    // it alone changes the result.
    for (const auto& c : cases) {
        TBuilding building;
        building.StandardArea = 6;
        building.IsWallVentiLayer = c.isWallVentiLayer;
        auto& wall = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(TPartKindType::pkWall, &building));
        wall.Title = "南";
        wall.AreaText = "10";
        wall.SetDirection(TDirectionType::dtS);
        wall.MaterialName = "軸組 充填 高性能グラスウール16K 105mm";
        wall.IsVentiLayer = true;

        TBuildingInsideDataSet dataSet;
        dataSet.SetBuilding(&building);
        dataSet.SetAllMaterialDB(&db);
        // SetData must run before the calculator. It writes the design's total thickness, 126.5
        // mm, into the wall.
        dataSet.SetData();
        EXPECT_EQ(FloatToText(wall.Thickness), "126.5");

        TAverageHeatTransferCoefficientCalc calc;
        calc.SetBuilding(&building);
        calc.SetAllMaterialDB(&db);
        const Extended ua = calc.Calc();
        EXPECT_EQ(FloatToText(wall.HeatTransferCoefficient), c.u);
        // With one exposed wall of 10 m² and H 1, UA equals the wall's rounded U, since 10 × U /
        // 10 = U.
        EXPECT_EQ(ua, wall.HeatTransferCoefficient);
    }
}

// Two small buildings worked through by hand, part by part, to the UA the user submits.
TEST_F(UaCalc, TwoSmallBuildingsByHand)
{
    // Insulation is registered in both lists because each part kind looks up its own list.
    AddConduction(TPartKindType::pkCeiling, "断熱材A", 0.038L);
    AddConduction(TPartKindType::pkFloor, "断熱材A", 0.038L);
    // Shorthand so that each expectation compares rounded text.
    const auto text = [](Extended v) { return FloatToText(v); };

    {
        // A detached house in region 6.
        //   南 wall 3.64×2.7 = 9.828 → 9.83 m², holding a window 1.69×1.8 = 3.042 → 3.04: net 6.79.
        //     100 mm of λ 0.038: R 2.632; exposed 1/(2.632 + 0.11 + 0.04) = 1/2.782 = 0.35945 → 0.36.
        //     6.79 × 0.36 × 1.0 = 2.4444 → 2.44.        Window: 3.04 × 2.33 = 7.0832 → 7.08.
        //   北 wall 9.83 m² holding a door 0.8×2 = 1.6: net 8.23; 8.23 × 0.36 = 2.9628 → 2.96.
        //     Door: 1.6 × 2.33 = 3.728 → 3.73.
        //   Ceiling 16.56 m², 200 mm: R 5.263; 1/(5.263 + 0.09 + 0.09) = 1/5.443 = 0.18372 → 0.18;
        //     16.56 × 0.18 × 1.0 = 2.9808 → 2.98.
        //   Floor 16.56 m² over the crawl space: 1/(2.632 + 0.15 + 0.15) = 1/2.932 = 0.34106 → 0.34;
        //     16.56 × 0.34 × 0.7 = 3.94128 → 3.94.
        //   Line bridge below the floor: 10 × 0.5 × 0.7 × 100 / 100 = 3.5.
        //   Heat loss 2.44 + 7.08 + 2.96 + 3.73 + 2.98 + 3.94 + 3.5 = 26.63 → 26.6.
        //   Envelope area 9.83 + 9.83 + 16.56 + 16.56 = 52.78 (gross walls, openings once).
        //   UA 26.6 / 52.78 = 0.50398 → rounded up 0.51.
        building.ClearPartList();
        // Region 6 gives the crawl-space floor and its line bridge H 0.7.
        building.StandardArea = 6;
        // The area is an expression, 3.64 × 2.7 = 9.828, rounded to 9.83.
        auto& south = AddWall("南", "3.64*2.7");
        auto& window = AddWindowPart(south, "W1", "窓2.33", 1.69L, 1.8L);
        auto& north = AddWall("北", "3.64*2.7");
        north.SetDirection(TDirectionType::dtN);
        auto& door = Add<TWidthHeightMaterialPart>(north, TPartKindType::pkDoor, "D1");
        door.MaterialName = "ドア2.33";
        door.Width = 0.8L;
        door.Height = 2;
        auto& ceiling = Add<TGeneralPart>(building, TPartKindType::pkCeiling, "天井");
        ceiling.AreaText = "16.56";
        ceiling.MaterialName = "断熱材A";
        ceiling.Thickness = 200;
        auto& floor = Add<TGeneralPart>(building, TPartKindType::pkFloor, "床");
        floor.AreaText = "16.56";
        floor.MaterialName = "断熱材A";
        floor.Thickness = 100;
        // Under the floor, so the bridge takes the floor's H of 0.7.
        auto& line = AddLineLoss("10", 0.5L, &floor);

        // 26.6 / 52.78 = 0.50398, rounded up to 0.51.
        EXPECT_EQ(text(RunUa()), "0.51");
        EXPECT_EQ(text(calc.Area()), "52.78");
        EXPECT_EQ(text(calc.HeatLoss()), "26.6");
        const struct {
            const TPart* part;
            const char* u;
            const char* h;
            const char* heatLoss;
        } parts[] = {
            {&south, "0.36", "1", "2.44"},  {&window, "2.33", "1", "7.08"}, {&north, "0.36", "1", "2.96"},
            {&door, "2.33", "1", "3.73"},   {&ceiling, "0.18", "1", "2.98"}, {&floor, "0.34", "0.7", "3.94"},
            {&line, "0.5", "0.7", "3.5"},
        };
        // Each part is checked against the hand-worked U, H and loss above.
        for (const auto& p : parts) {
            EXPECT_EQ(text(p.part->HeatTransferCoefficient), p.u) << p.part->Title;
            EXPECT_EQ(text(p.part->TemperatureDifferenceCoefficient), p.h) << p.part->Title;
            EXPECT_EQ(text(p.part->HeatLoss), p.heatLoss) << p.part->Title;
        }
    }
    {
        // A dwelling in region 3 with a neighbour, timber bridges, an attached window and both
        // foundation methods.
        //   隣戸 wall 20 m² towards the neighbouring dwelling (H 0.05, outside resistance 0.11):
        //     1/(2.632 + 0.11 + 0.11) = 1/2.852 = 0.35063 → 0.35; 20 × 0.35 × 0.05 = 0.35.
        //   東 wall 15 m² with 17 % timber (100 mm of λ 0.12: R 0.833, 1/0.983 = 1.01729):
        //     0.83 × 0.35945 + 1.01729 × 17 / 100 = 0.47129 → 0.47.
        //     Window 1.2×1.0 of U 4.65 with a paper screen and storm shutters (ΔR 0.18 only):
        //     0.5 × 4.65 + 0.5 / (1/4.65 + 0.18) = 3.59065 → rounded up 3.6; 1.2 × 3.6 = 4.32.
        //     Net wall 13.8: 13.8 × 0.47 = 6.486 → 6.49.
        //   Old-method strip foundation 4 m², perimeters 3.5 m (outside air) and 2 m (crawl space),
        //     50 mm of λ 0.028 outside: R1 1.786; H1 0.4, W1 0.5, H2 −0.5;
        //     1.80 − 1.36 × (0.9 × 1.786 + 0.9 × 0)^0.15 − 0 = 1.80 − 1.36 × 1.07379 = 0.33965 → 0.34;
        //     3.5 × 0.34 × 1.0 = 1.19, 2 × 0.34 × 0.7 = 0.476 → 0.48; 1.67.
        //   Earth-floor perimeter 10 m², strip embedded 0.6 m; foundation wall 8 m × 0.4 m, 150 mm
        //     concrete with the same 50 mm outside (R 1.786, class 1, no slab insulation): ψ 0.61;
        //     8 × 0.61 × 1.0 = 4.88.  Its own area 3.2 m²: R 0.150/1.6 = 0.09375 → 0.094, + 1.786;
        //     1/(1.88 + 0.11 + 0.04) = 1/2.03 = 0.49261 → 0.49; 3.2 × 0.49 = 1.568 → 1.57.
        //   Heat loss 0.35 + 6.49 + 4.32 + 1.67 + 4.88 + 1.57 = 19.28 → 19.3.
        //   Envelope area 20 + 15 + 4 + (10 + 3.2) = 52.2.  UA 19.3 / 52.2 = 0.36973 → 0.37.
        building.ClearPartList();
        // Region 3 gives the neighbouring wall H 0.05.
        building.StandardArea = 3;
        auto& neighbour = AddWall("隣戸", "20");
        neighbour.Border = TBorderType::btRinka;
        auto& east = AddWall("東", "15");
        east.IsWoodHeatBridge = true;
        east.WoodHeatBridgeCoefficient = 17;
        auto& window = AddWindowPart(east, "W2", "窓4.65", 1.2L, 1);
        window.Shelter = TSolarShelterType::ssShoji;
        window.IsAmado = true;
        // The old-method foundation: its U follows from the outside insulation R1 and the depth,
        // and its two perimeter lengths take H 1.0 and 0.7.
        auto& old = Add<TUnfloorPart>(building, TPartKindType::pkUnfloor, "玄関");
        old.AreaText = "4";
        old.OpenAirLengthStr = "3.5";
        old.YukauraLengthStr = "2";
        old.KisoDepth = 0.5L;
        old.IsKisoOutMaterial = true;
        old.KisoOutMaterial = "押出法ポリスチレンフォーム";
        old.KisoOutThickness = 50;
        // An earth-floor perimeter on a strip foundation embedded 0.6 m. Its foundation wall has
        // both a line loss and an area of its own.
        auto& outer = AddPerimeter("土間", TUnfloorOuterType::uotNunoKiso, 0.6L);
        outer.AreaText = "10";
        // The perimeter's first foundation wall, configured below for 8 m of length and 150 mm of
        // concrete.
        auto& wall = FirstWall(outer);
        wall.Length = 8;
        wall.Thickness = 150;
        wall.IsKisoOutMaterial = true;
        wall.KisoOutMaterial = "押出法ポリスチレンフォーム";
        wall.KisoOutThickness = 50;

        // 19.3 / 52.2 = 0.36973, rounded up to 0.37.
        EXPECT_EQ(text(RunUa()), "0.37");
        EXPECT_EQ(text(calc.Area()), "52.2");
        EXPECT_EQ(text(calc.HeatLoss()), "19.3");
        const struct {
            const TPart* part;
            const char* u;
            const char* h;
            const char* heatLoss;
        } parts[] = {
            {&neighbour, "0.35", "0.05", "0.35"}, {&east, "0.47", "1", "6.49"}, {&window, "3.6", "1", "4.32"},
            {&old, "0.34", "1", "1.67"},          {&wall, "0.49", "1", "1.57"},
        };
        for (const auto& p : parts) {
            EXPECT_EQ(text(p.part->HeatTransferCoefficient), p.u) << p.part->Title;
            EXPECT_EQ(text(p.part->TemperatureDifferenceCoefficient), p.h) << p.part->Title;
            EXPECT_EQ(text(p.part->HeatLoss), p.heatLoss) << p.part->Title;
        }
        EXPECT_EQ(text(old.R1), "1.786");
        EXPECT_EQ(text(old.OpenAirHeatLoss), "1.19");
        EXPECT_EQ(text(old.YukauraHeatLoss), "0.48");
        // One foundation wall gives one entry in the per-wall coefficient and loss lists.
        ASSERT_EQ(outer.WallHeatTransferCoefficient.size(), 1u);
        EXPECT_EQ(text(outer.WallHeatTransferCoefficient[0]), "0.61");
        EXPECT_EQ(text(outer.WallHeatLoss[0]), "4.88");
        EXPECT_EQ(text(outer.HeatLoss), "4.88");
        // The calculator marks the foundation wall as one it has computed.
        EXPECT_TRUE(wall.IsUnfloorKindCalc);
        EXPECT_EQ(text(wall.KisoOutHeatResistance), "1.786");
    }
}
