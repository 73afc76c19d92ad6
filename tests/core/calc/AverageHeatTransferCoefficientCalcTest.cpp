#include "CalcUaFixture.h"

#include "calc/AverageHeatTransferCoefficientCalc.h"
#include "model/PartRoundOffUtils.h"

using namespace kalvora;
using namespace kalvora::calcua_test;

namespace {

class UaCalc : public CalcUaFixture {
protected:
    Extended RunUa()
    {
        calc.SetBuilding(&building);
        calc.SetAllMaterialDB(&db);
        return calc.Calc();
    }

    // A line bridge directly under the building (H 1.0) that loses `loss` W/K.
    TLineHeatTransferPart& AddLineLoss(const std::string& length, Extended psi, TBasePart* owner = nullptr)
    {
        auto& line = Add<TLineHeatTransferPart>(owner ? *owner : building, TPartKindType::pkLineHeatTransfer, "線");
        line.LineLengthStr = length;
        line.HeatTransferCoefficient = psi;
        return line;
    }

    // A wall of `area` that loses nothing (a neighbouring dwelling with H 0): area without heat loss.
    void AddLosslessArea(const std::string& area)
    {
        AddWall("隣戸", area).Border = TBorderType::btRinkaOndosa0;
    }

    TAverageHeatTransferCoefficientCalc calc;
};

} // namespace

TEST_F(UaCalc, UaIsTotalHeatLossOverEnvelopeAreaRoundedUp)
{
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
    for (const auto& c : cases) {
        building.ClearPartList();
        AddLosslessArea(c.area);
        AddLineLoss(c.lineLength, 1);
        const Extended ua = RunUa();
        EXPECT_EQ(FloatToText(ua), c.ua) << c.area << " " << c.lineLength;
        EXPECT_EQ(FloatToText(calc.HeatLoss()), c.heatLoss);
        EXPECT_EQ(FloatToText(calc.Area()), c.area);
        EXPECT_EQ(calc.CalcResult(), ua);
    }
}

TEST_F(UaCalc, ZeroEnvelopeAreaFailsBeforeAnyPartIsTouched)
{
    auto& line = AddLineLoss("10", 1);
    const TBasePart* part = nullptr;
    EXPECT_EQ(PartErrorOf([&] { RunUa(); }, &part), "外皮面積が0です");
    EXPECT_EQ(part, &building);
    EXPECT_EQ(line.HeatLoss, 0);
}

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
    auto u = std::make_unique<THeatTransferMaterial>();
    u->Title = "U値材";
    u->SetHeatTransferCoefficient(0.345L);
    List(TPartKindType::pkWall).Add(std::move(u));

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
    wall.IsMetalHeatBridge = true;
    wall.MetalHeatBridgeCorrectionHeatTransferCoefficient = 0.1L;
    wall.MetalHeatBridgeLineHeatTransferCoefficient = 0.2L;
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
    RunUa();
    EXPECT_EQ(wall.MetalHeatBridgeHeatLoss, 0);
    EXPECT_EQ(wall.StructureHeatBridgeHeatLoss, 0);
    EXPECT_EQ(FloatToText(wall.MetalHeatBridgeAverageHeatTransferCoefficient), "0.56");
    EXPECT_EQ(FloatToText(wall.HeatLoss), "3.6");
}

TEST_F(UaCalc, OpaquePartFailuresNameThePart)
{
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
        AddLosslessArea("10");
        auto& wall = AddWall("南壁", "10");
        c.setUp(wall);
        const TBasePart* part = nullptr;
        EXPECT_EQ(PartErrorOf([&] { RunUa(); }, &part), c.message) << c.name;
        EXPECT_EQ(part, &wall) << c.name;
    }
}

TEST_F(UaCalc, WindowAndDoorCoefficients)
{
    auto& outside = AddWindow("外窓", 4.65L);
    (void)outside;
    auto doubleWindow = std::make_unique<TDoubleWindowMaterial>();
    doubleWindow->Title = "二重窓";
    doubleWindow->OutsideWindow = "窓4.65";
    doubleWindow->InsideWindow = "窓2.33";
    doubleWindow->OutsideWindowHeatTransfer = 9; // stale values are refreshed from the list
    doubleWindow->InsideWindowHeatTransfer = 9;
    List(TPartKindType::pkWindow).Add(std::move(doubleWindow));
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
    };
    for (const auto& c : cases) {
        building.ClearPartList();
        auto& wall = AddWall("南", "10");
        wall.Border = TBorderType::btYukaura;
        auto& window = AddWindowPart(wall, "W", c.material, 1, 2);
        c.setUp(window);
        RunUa();
        EXPECT_EQ(FloatToText(window.HeatTransferCoefficient), c.u) << c.name;
        EXPECT_EQ(window.TemperatureDifferenceCoefficient, 1) << c.name; // H of the wall does not apply
        EXPECT_EQ(window.HeatLoss, PartRoundOff(TBuildingDataType::dtHeatLoss, 2 * window.HeatTransferCoefficient)) << c.name;
        // The wall and its window are each counted once.
        EXPECT_EQ(calc.HeatLoss(), PartRoundOff(TBuildingDataType::dtTotalHeatLoss, wall.HeatLoss + window.HeatLoss));
    }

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
}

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
    auto& floor = Add<TGeneralPart>(building, TPartKindType::pkFloor, "床");
    floor.AreaText = "10";
    floor.MaterialName = "断熱材A";
    floor.Thickness = 100;
    List(TPartKindType::pkFloor).Add([] {
        auto m = std::make_unique<TConductionMaterial>();
        m->Title = "断熱材A";
        m->ConductionCoefficient = 0.038L;
        return m;
    }());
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
// lists, the specification's thickness into the wall, the building's ventilation-layer flag.
TEST(UaWithShippedMaterials, GuidedWallSpecification)
{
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
        dataSet.SetData();
        EXPECT_EQ(FloatToText(wall.Thickness), "126.5");

        TAverageHeatTransferCoefficientCalc calc;
        calc.SetBuilding(&building);
        calc.SetAllMaterialDB(&db);
        const Extended ua = calc.Calc();
        EXPECT_EQ(FloatToText(wall.HeatTransferCoefficient), c.u);
        EXPECT_EQ(ua, wall.HeatTransferCoefficient);
    }
}
