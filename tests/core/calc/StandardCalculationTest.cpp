/*
 * Runs the standard calculation on the hand-worked small house and checks its seven values, their
 * text, the messages for site and input faults and for overflows, and that a second calculation
 * after any change matches a fresh calculation of the changed house. StandardCalculationTest
 * builds one house per test and reports a failed run by its EPartError message and part.
 * TSmallHouseRun adds single glass, a window type and a layered timber wall, and renders a whole
 * run as text so two runs compare as strings. ForgetKeptResults runs before each fresh calculation
 * in the repeat test, so that run starts with nothing kept.
 */
#include "calc/StandardCalculation.h"

#include "base/NumberText.h"
#include "core/calc/SmallHouse.h"
#include "database/CityDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/PlaneMaterial.h"
#include "model/KeptResults.h"
#include "model/PartTreeWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

using namespace kalvora;
using K = TPartKindType;

namespace {

// The small house, with the city list shipped with the program.
class StandardCalculationTest : public ::testing::Test {
protected:
    // The lists are attached to the set before any material goes in, and the calculation reads the
    // set, not the lists.
    void SetUp() override
    {
        lists.Attach(set);
        kalvora::testing::AddSmallHouseMaterials(lists);
        // The shipped city list, which maps 東京都 千代田区 to region 6.
        cities.SetPath(KALVORA_SOURCE_DIR "/data/InitializeFile/Material");
        const kalvora::testing::TSmallHouse house = kalvora::testing::BuildSmallHouse(building);
        window = house.Window;
    }

    // Returns the message of an EPartError and stores the part it names, or returns "" when the
    // calculation succeeds. Any other exception passes through to the test.
    std::string ErrorOf(const TBasePart** part = nullptr)
    {
        try {
            RunStandardCalculation(building, set, cities);
        } catch (const EPartError& e) {
            if (part)
                *part = e.Part;
            return e.what();
        }
        return "";
    }

    TMaterialLists lists;
    TAllMaterialDatabase set;
    TCityDatabase cities;
    TBuilding building;
    TWindowPart* window = nullptr;
};

} // namespace

TEST_F(StandardCalculationTest, SevenValuesOfASmallHouse)
{
    // Heat loss: wall 26.96 × 0.5 = 13.48; window 3.04 × 2.33 = 7.0832 → 7.08; ceiling 40 × 0.2 = 8;
    // floor 40 × 0.4 × 0.7 = 11.2. Σ 39.76 → 39.8; UA = 39.8 / 110 = 0.3618… rounded up → 0.37.
    // ηAC 1.2 and ηAH 2.4 with Σm 1.30 and 2.66 (worked in the insolation tests).
    const TStandardCalcResult r = RunStandardCalculation(building, set, cities);
    // The run sets the building's region from its city before the results are taken.
    EXPECT_EQ(building.StandardArea, 6);
    EXPECT_EQ(r.AverageHeatTransferCoefficient, 0.37L);
    EXPECT_EQ(r.Area, 110);
    EXPECT_EQ(r.HeatLoss, 39.8L);
    EXPECT_EQ(r.AverageInsolationHeatCoefficientSummer, 1.2L);
    EXPECT_EQ(r.InsolationHeatSummer, 1.3L);
    EXPECT_EQ(r.AverageInsolationHeatCoefficientWinter, 2.4L);
    EXPECT_EQ(r.InsolationHeatWinter, 2.66L);
    // PartHeight is worked out from the window's Height of 1.8, which shows the derived-data step
    // ran before the calculation.
    EXPECT_EQ(window->PartHeight, 1.8L); // derived data ran first

    const TBuildingCalcText text = MakeBuildingCalcText(building, r);
    EXPECT_EQ(text.AverageHeatTransferCoefficient, "0.37");
    // UA 0.37 falls in grade 6.
    EXPECT_EQ(text.AverageHeatTransferCoefficientGrade, "6");
    EXPECT_EQ(text.AverageInsolationHeatCoefficientSummerGrade, "6"); // 7, brought down to the UA grade
    EXPECT_EQ(text.WindowHeatLoss, "7.08");
}

TEST_F(StandardCalculationTest, SiteMessagesNameTheBuilding)
{
    struct Case {
        const char* prefecture;
        const char* city;
        const char* message;
    } cases[] = {
        {"", "千代田区", "都道府県を選択してください"},
        {"東京都", "", "市町村を選択してください"},
        {"東京都", "札幌市",
         "東京都 札幌市の地域区分が市町村一覧に見つかりません\r\n都道府県と市町村を選択し直してください"},
    };
    for (const Case& c : cases) {
        building.Prefecture = c.prefecture;
        building.City = c.city;
        const TBasePart* part = nullptr;
        EXPECT_EQ(ErrorOf(&part), c.message);
        // Each site fault names the building itself, not a part.
        EXPECT_EQ(part, &building);
    }
}

TEST_F(StandardCalculationTest, TheInputCheckRunsBeforeTheSite)
{
    building.Prefecture = "";
    window->GlassKind = "";
    const TBasePart* part = nullptr;
    // With the prefecture empty as well, the empty glass name is reported first: the input check
    // comes before the site.
    EXPECT_EQ(ErrorOf(&part), "窓[W1]のガラス仕様が選択されていません");
    EXPECT_EQ(part, window);
    window->GlassKind = "不明";
    building.Prefecture = "北海道";
    building.City = "札幌市";
    EXPECT_EQ(ErrorOf(&part), "窓[W1]のガラス仕様(不明)が見つかりません");
    // A glass name missing from the list is only found later. The site has already set region 2 by
    // the time this fails.
    EXPECT_EQ(building.StandardArea, 2);
}

TEST_F(StandardCalculationTest, ANumberBeyondAnyBuildingIsAPartErrorAndNeverJudged)
{
    // A number the files can hold, which would overflow the heat loss.
    lists.Window.GetMaterial("窓U2.33")->SetHeatTransferCoefficient(1E4932L);
    const TBasePart* part = nullptr;
    // The range check names the part and the material, with its value and its limits, before
    // anything is multiplied.
    EXPECT_EQ(ErrorOf(&part), "窓[W1]の材料「窓U2.33」の熱貫流率 1E4932 は範囲外です (0.01〜100 W/m²K)");
    EXPECT_EQ(part, window);
}

TEST_F(StandardCalculationTest, AResultBeyondTheNumbersNamesTheFirstPartHoldingOne)
{
    // A floor over the crawl space gains no insolation: its η of each season stays as it was, and
    // a value no calculation could give stands for an overflow there. The wall's own step stores
    // over what it held before.
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    // BuildSmallHouse adds the wall, the ceiling and the floor in that order, so index 0 is the
    // wall and index 2 the floor.
    auto* wall = dynamic_cast<TGeneralPart*>(building.PartList[0].get());
    auto* floor = dynamic_cast<TGeneralPart*>(building.PartList[2].get());
    // A floor over the crawl space gets no insolation step, so a value written into its η stays
    // there for the overflow check to find.
    floor->Border = TBorderType::btYukaura;
    const char* const kFloor = "床の計算結果が数値の範囲を超えています";
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const TBasePart* named;
        const char* message;
    } cases[] = {
        {"a value the walks overwrite", [&] { wall->InsolationHeatQuantityWinter = nan; }, nullptr, ""},
        {"the floor's summer η", [&] { floor->InsolationHeatCoefficientSummer = inf; }, floor, kFloor},
        {"the floor's winter η", [&] { floor->InsolationHeatCoefficientWinter = -inf; }, floor, kFloor},
        {"the wall over the crawl space before the floor",
         [&] {
             // The wall is given the crawl-space border too, so its η is kept as well. It comes
             // before the floor in the walk, so it is the part named.
             wall->Border = TBorderType::btYukaura;
             floor->InsolationHeatCoefficientSummer = inf;
             wall->InsolationHeatCoefficientWinter = nan;
         },
         wall, "外壁[南]の計算結果が数値の範囲を超えています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const TBasePart* part = nullptr;
        const std::string error = ErrorOf(&part);
        EXPECT_EQ(part, c.named);
        EXPECT_EQ(error, c.message);
        // Each case resets the border and both η of the wall and floor, so no spoiled value
        // carries over into the next case.
        wall->Border = TBorderType::btOpenAir;
        for (TGeneralPart* p : {wall, floor})
            p->InsolationHeatCoefficientSummer = p->InsolationHeatCoefficientWinter = 0;
    }
}

namespace {

// The small house with its own materials and city list, and what one calculation of it gives.
struct TSmallHouseRun {
    // Each run builds its own house, lists and city list, so a change to one run's lists never
    // reaches another run.
    TSmallHouseRun()
    {
        lists.Attach(set);
        kalvora::testing::AddSmallHouseMaterials(lists);
        // A second U entry for the "other construction" case.
        kalvora::testing::AddMaterial<THeatTransferMaterial>(lists.Wall, "壁U0.3", 0.3L);
        auto& glass = kalvora::testing::AddMaterial<TWindowGlassMaterial>(lists.WindowGlass, "単板");
        glass.GlassSpec = 1;
        glass.NotSolarShelter = 0.88L;
        // A window type that names the U entry 窓U2.33, single glass and a 1.2 × 1.0 size, so
        // choosing it changes both the glass and the size of the window.
        auto& type = kalvora::testing::AddMaterial<TWindowMaterial>(lists.Window, "窓仕様単板");
        type.IsSpecification = true;
        type.Insulation = "窓U2.33";
        type.GlassKind = "単板";
        type.IsSize = true;
        type.Width = 1.2L;
        type.Height = 1.0L;
        // Conduction entries whose λ the timber wall's layers take by name. The ventilation and
        // hollow layers have entries with λ 0.
        for (const auto& [name, conductivity] : {std::pair<const char*, Extended>{"グラスウール", 0.038L},
                                                  {"石膏ボード", 0.22L},
                                                  {"合板", 0.16L},
                                                  {"木材", 0.12L},
                                                  {"<通気層>", 0},
                                                  {"中空層", 0}}) {
            auto& entry = kalvora::testing::AddMaterial<TConductionMaterial>(lists.Wall, name);
            entry.ConductionCoefficient = conductivity;
        }
        // The timber wall goes into the same wall list as its layers' entries.
        lists.Wall.Add(MakeTimberWall());
        cities.SetPath(KALVORA_SOURCE_DIR "/data/InitializeFile/Material");
        house = kalvora::testing::BuildSmallHouse(building);
    }

    // "軸組壁": 83 % insulation and 17 % studs between 9 mm of plywood outside a ventilation
    // layer and 12.5 mm of plasterboard; the layers take the list's λ in each calculation.
    static std::unique_ptr<TPlaneMaterial> MakeTimberWall(Extended insulation = 100)
    {
        auto plane = std::make_unique<TPlaneMaterial>();
        plane->Title = "軸組壁";
        plane->SetNumber(2);
        plane->AreaCoefficient = {83, 17};
        // Section 0 holds the insulation and section 1 the studs. Layer 0 is plywood, 1 the
        // ventilation layer with emissivity 0.9, 2 the glass wool or the wood, and 3 the
        // plasterboard; TimberLayer(0, 2) and TimberLayer(1, 1) refer to these.
        for (int i = 0; i < 2; ++i) {
            auto& layers = plane->ChildList[i]->ChildList;
            layers.push_back(Layer<TOutsideMaterial>("合板", 9));
            auto venti = Layer<TRadiationRatioMaterial>("<通気層>", 18);
            venti->RadiationRatio = 0.9L;
            layers.push_back(std::move(venti));
            layers.push_back(i == 0 ? Layer<TConductionMaterial>("グラスウール", insulation)
                                    : Layer<TConductionMaterial>("木材", 105));
            layers.push_back(Layer<TConductionMaterial>("石膏ボード", 12.5L));
        }
        return plane;
    }
    template <class T>
    static std::unique_ptr<T> Layer(const char* title, Extended thickness)
    {
        // Thicknesses are in millimetres, such as 9 for the plywood.
        auto layer = std::make_unique<T>();
        layer->Title = title;
        layer->Thickness = thickness;
        return layer;
    }
    // Looked up by name on each call, so it finds a replacement added under the same name.
    TPlaneMaterial& TimberWall() { return dynamic_cast<TPlaneMaterial&>(*lists.Wall.GetMaterial("軸組壁")); }
    // Layer `n` of section `section` of the timber wall.
    TConductionMaterial& TimberLayer(int section, int n)
    {
        return dynamic_cast<TConductionMaterial&>(*TimberWall().ChildList[section]->ChildList[n]);
    }

    // The seven values and every part's area, heat loss and insolation gains, as text; or the
    // message of the error.
    std::string Calculate()
    {
        try {
            // A failed run returns its message instead, so cases that make an entry impossible
            // compare messages.
            const TStandardCalcResult r = RunStandardCalculation(building, set, cities);
            std::string text;
            for (const Extended v : {r.AverageHeatTransferCoefficient, r.AverageInsolationHeatCoefficientSummer,
                                     r.AverageInsolationHeatCoefficientWinter, r.Area, r.HeatLoss,
                                     r.InsolationHeatSummer, r.InsolationHeatWinter})
                text += FloatToText(v) + " ";
            // Every part below the building is printed, the window included, so a change that
            // moves any one value makes the texts differ.
            ForEachPartBelow(building, [&text](const TBasePart& node) {
                const auto& part = dynamic_cast<const TPart&>(node);
                for (const Extended v : {part.Area(), part.HeatLoss, part.InsolationHeatQuantitySummer,
                                         part.InsolationHeatQuantityWinter, part.HeatTransferCoefficient,
                                         part.TemperatureDifferenceCoefficient})
                    text += FloatToText(v) + " ";
                // Only general parts carry the metal- and structure-bridge values.
                if (const auto* general = dynamic_cast<const TGeneralPart*>(&part))
                    for (const Extended v : {general->MetalHeatBridgeHeatLoss,
                                             general->MetalHeatBridgeAverageHeatTransferCoefficient,
                                             general->StructureHeatBridgeHeatLoss,
                                             general->StructureHeatBridgeAverageHeatTransferCoefficient})
                        text += FloatToText(v) + " ";
            });
            return text;
        } catch (const EPartError& e) {
            return e.what();
        }
    }

    TMaterialLists lists;
    TAllMaterialDatabase set;
    TCityDatabase cities;
    TBuilding building;
    kalvora::testing::TSmallHouse house;
};

// The wall's last part: a line thermal bridge where one was added below it.
TLineHeatTransferPart& LineBridgeOf(TSmallHouseRun& h)
{
    // Valid only after lineBridge has run: the bridge is added after the window, so it is the
    // wall's last part.
    return dynamic_cast<TLineHeatTransferPart&>(*h.house.Wall->PartList.back());
}

} // namespace

// A calculation keeps what it looks up and works out (list entries, net areas) for its own later
// steps only: calculating again after a change gives what a first calculation of the changed
// building gives.
TEST(StandardCalculationAgain, SeesEveryChangeSinceTheLastCalculation)
{
    struct Case {
        const char* what;
        // Applied to both houses, the one calculated once and the one calculated twice.
        void (*change)(TSmallHouseRun&);
        // Run on both houses before anything else, giving them the same starting state for cases
        // that need a bridge, a border or the timber wall.
        void (*before)(TSmallHouseRun&) = nullptr; // the house as both calculations start from
    };
    const auto windowType = [](TSmallHouseRun& h) { h.house.Window->MaterialName = "窓仕様単板"; };
    const auto metalBridge = [](TSmallHouseRun& h) {
        h.house.Wall->IsMetalHeatBridge = true;
        h.house.Wall->MetalHeatBridgeCorrectionHeatTransferCoefficient = 0.1L;
        h.house.Wall->MetalHeatBridgeLineHeatTransferCoefficient = 0.2L;
        h.house.Wall->MetalHeatBridgeLength = 5;
    };
    const auto structureBridge = [](TSmallHouseRun& h) {
        h.house.Wall->IsStructureHeatBridge = true;
        h.house.Wall->StructureHeatBridgeLineHeatTransferCoefficient = 0.5L;
        h.house.Wall->StructureHeatBridgeLength = 4;
    };
    const auto lineBridge = [](TSmallHouseRun& h) {
        auto& bridge = dynamic_cast<TLineHeatTransferPart&>(*CreatePartOfKind(K::pkLineHeatTransfer, h.house.Wall));
        bridge.Title = "取合い";
        bridge.LineLengthStr = "5";
        bridge.HeatTransferCoefficient = 0.4L;
        // The border is set here as well, so the border case below starts from a border other than
        // the one it sets.
        h.house.Wall->Border = TBorderType::btGaikiTujiruKukan;
    };
    const auto timberWall = [](TSmallHouseRun& h) { h.house.Wall->MaterialName = "軸組壁"; };
    const auto reducedInsulation = [](TSmallHouseRun& h) {
        h.house.Wall->MaterialName = "軸組壁";
        h.TimberLayer(0, 2).IsReductionRatio = true;
    };
    const auto hollowLayer = [](TSmallHouseRun& h) {
        h.house.Wall->MaterialName = "軸組壁";
        // Appended to section 1 as layer 4, which the airtight case reaches as TimberLayer(1, 4).
        h.TimberWall().ChildList[1]->ChildList.push_back(TSmallHouseRun::Layer<THollowLayerMaterial>("中空層", 20));
    };
    const auto insulationWall = [](TSmallHouseRun& h) {
        h.house.Wall->MaterialName = "グラスウール";
        h.house.Wall->Thickness = 100;
    };
    const auto woodBridged = [](TSmallHouseRun& h) {
        h.house.Wall->MaterialName = "グラスウール";
        h.house.Wall->Thickness = 100;
        h.house.Wall->IsWoodHeatBridge = true;
        h.house.Wall->WoodHeatBridgeMaterial = "木材";
        h.house.Wall->WoodHeatBridgeCoefficient = 17;
    };
    const auto sapporo = [](TSmallHouseRun& h) {
        h.building.Prefecture = "北海道";
        h.building.City = "札幌市";
    };
    const Case cases[] = {
        {"window resized", [](TSmallHouseRun& h) { h.house.Window->Width = 2.56L; }},
        {"window removed", [](TSmallHouseRun& h) { h.house.Wall->ClearPartList(); }},
        {"other glass", [](TSmallHouseRun& h) { h.house.Window->GlassKind = "単板"; }},
        {"other construction", [](TSmallHouseRun& h) { h.house.Wall->MaterialName = "壁U0.3"; }},
        {"window type of another glass and size", windowType},
        {"window type's U entry renamed in its list",
         [](TSmallHouseRun& h) {
             kalvora::testing::AddMaterial<TWindowMaterial>(h.lists.Window, "窓U1.6", 1.6L);
             dynamic_cast<TWindowMaterial&>(*h.lists.Window.GetMaterial("窓仕様単板")).Insulation = "窓U1.6";
         },
         windowType},
        {"construction edited in its list",
         [](TSmallHouseRun& h) { h.lists.Wall.GetMaterial("壁U0.5")->SetHeatTransferCoefficient(0.6L); }},
        {"construction made impossible in its list",
         [](TSmallHouseRun& h) { h.lists.Wall.GetMaterial("壁U0.5")->SetHeatTransferCoefficient(-1); }},
        {"window made impossible in its list",
         [](TSmallHouseRun& h) { h.lists.Window.GetMaterial("窓U2.33")->SetHeatTransferCoefficient(-1); }},
        {"glass made impossible in its list",
         [](TSmallHouseRun& h) {
             dynamic_cast<TWindowGlassMaterial&>(*h.lists.WindowGlass.GetMaterial("複層")).NotSolarShelter = -1;
         }},
        {"construction renamed in its list",
         [](TSmallHouseRun& h) {
             // Renaming leaves the wall pointing at "壁U0.5", which no longer exists, so the second
             // run must fail just as a fresh one does.
             h.lists.Wall.Rename("壁U0.5", "外壁A");
             h.lists.Wall.GetMaterial("外壁A")->Title = "外壁A";
         }},
        {"glass removed from its list", [](TSmallHouseRun& h) { h.lists.WindowGlass.Remove("複層"); }},
        {"construction list replaced by a copy with other values under the same names",
         [](TSmallHouseRun& h) {
             // A copy with a changed U replaces the list's contents under the same names; a run
             // that only compared names would miss it.
             TMaterialDatabase copy;
             copy.Assign(h.lists.Wall);
             copy.GetMaterial("壁U0.5")->SetHeatTransferCoefficient(0.6L);
             h.lists.Wall.Assign(copy);
         }},
        {"glass edited in its list",
         [](TSmallHouseRun& h) {
             dynamic_cast<TWindowGlassMaterial&>(*h.lists.WindowGlass.GetMaterial("複層")).NotSolarShelter = 0.6L;
         }},
        {"other region", sapporo},
        {"wall enlarged", [](TSmallHouseRun& h) { h.house.Wall->AreaText = "31"; }},
        {"wall given a metal bridge", metalBridge},
        {"metal bridge's correction of U",
         [](TSmallHouseRun& h) { h.house.Wall->MetalHeatBridgeCorrectionHeatTransferCoefficient = 0.3L; }, metalBridge},
        {"metal bridge's ψ",
         [](TSmallHouseRun& h) { h.house.Wall->MetalHeatBridgeLineHeatTransferCoefficient = 0.4L; }, metalBridge},
        {"metal bridge's length", [](TSmallHouseRun& h) { h.house.Wall->MetalHeatBridgeLength = 7; }, metalBridge},
        {"wall given a structure bridge", structureBridge},
        {"structure bridge's ψ",
         [](TSmallHouseRun& h) { h.house.Wall->StructureHeatBridgeLineHeatTransferCoefficient = 0.6L; },
         structureBridge},
        {"structure bridge's length", [](TSmallHouseRun& h) { h.house.Wall->StructureHeatBridgeLength = 3; },
         structureBridge},
        {"wall's border, with the same surface resistances",
         [](TSmallHouseRun& h) { h.house.Wall->Border = TBorderType::btGaikiTujinaiKukan; },
         [](TSmallHouseRun& h) { h.house.Wall->Border = TBorderType::btGaikiTujiruKukan; }},
        {"region of a wall facing the neighbour's dwelling", sapporo,
         [](TSmallHouseRun& h) { h.house.Wall->Border = TBorderType::btRinka; }},
        {"line bridge's length", [](TSmallHouseRun& h) { LineBridgeOf(h).LineLengthStr = "6"; }, lineBridge},
        {"line bridge's ψ", [](TSmallHouseRun& h) { LineBridgeOf(h).HeatTransferCoefficient = 0.5L; }, lineBridge},
        {"line bridge's share", [](TSmallHouseRun& h) { LineBridgeOf(h).ApportionRatio = 50; }, lineBridge},
        {"border of a line bridge's wall",
         [](TSmallHouseRun& h) { h.house.Wall->Border = TBorderType::btGaikiTujinaiKukan; }, lineBridge},
        {"window given a paper screen", [](TSmallHouseRun& h) { h.house.Window->Shelter = TSolarShelterType::ssShoji; }},
        {"window given a shutter", [](TSmallHouseRun& h) { h.house.Window->IsShutter = true; }},
        {"window given storm shutters", [](TSmallHouseRun& h) { h.house.Window->IsAmado = true; }},
        {"window opening into a windbreak porch", [](TSmallHouseRun& h) { h.house.Window->IsWindbreakRoom = true; }},
        {"construction's layer thicker", [](TSmallHouseRun& h) { h.TimberLayer(0, 2).Thickness = 120; }, timberWall},
        {"layer's λ edited in its list",
         [](TSmallHouseRun& h) { dynamic_cast<TConductionMaterial&>(*h.lists.Wall.GetMaterial("グラスウール")).ConductionCoefficient = 0.05L; },
         timberWall},
        {"layer outside the ventilation layer made an ordinary one",
         [](TSmallHouseRun& h) {
             auto& layers = h.TimberWall().ChildList[0]->ChildList;
             layers[0] = TSmallHouseRun::Layer<TConductionMaterial>("合板", 9);
         },
         timberWall},
        {"ventilation layer's emissivity",
         [](TSmallHouseRun& h) { dynamic_cast<TRadiationRatioMaterial&>(h.TimberLayer(1, 1)).RadiationRatio = 0.1L; },
         timberWall},
        {"layer's resistance reduced", [](TSmallHouseRun& h) { h.TimberLayer(0, 2).IsReductionRatio = true; }, timberWall},
        {"layer's reduction ratio", [](TSmallHouseRun& h) { h.TimberLayer(0, 2).ReductionRatio = 0.5L; },
         reducedInsulation},
        {"hollow layer made airtight",
         [](TSmallHouseRun& h) { dynamic_cast<THollowLayerMaterial&>(h.TimberLayer(1, 4)).IsAirtight = true; },
         hollowLayer},
        {"sections' ratios", [](TSmallHouseRun& h) { h.TimberWall().AreaCoefficient = {90, 10}; }, timberWall},
        {"layer added",
         [](TSmallHouseRun& h) {
             h.TimberWall().ChildList[0]->ChildList.push_back(TSmallHouseRun::Layer<TConductionMaterial>("グラスウール", 50));
         },
         timberWall},
        {"layer removed", [](TSmallHouseRun& h) { h.TimberWall().ChildList[1]->ChildList.pop_back(); }, timberWall},
        {"layer moved to the next section, the layers in the same order",
         [](TSmallHouseRun& h) {
             auto& first = h.TimberWall().ChildList[0]->ChildList;
             auto& second = h.TimberWall().ChildList[1]->ChildList;
             // The same layers in the same order, with only the section boundary moved.
             second.insert(second.begin(), std::move(first.back()));
             first.pop_back();
         },
         [](TSmallHouseRun& h) {
             h.house.Wall->MaterialName = "軸組壁";
             h.TimberWall().ChildList[0]->ChildList.push_back(TSmallHouseRun::Layer<TConductionMaterial>("グラスウール", 100));
         }},
        {"construction replaced by another of the same name",
         [](TSmallHouseRun& h) {
             // A new object under the old name, with 50 mm of insulation instead of 100.
             h.lists.Wall.Remove("軸組壁");
             h.lists.Wall.Add(TSmallHouseRun::MakeTimberWall(50));
         },
         timberWall},
        {"wall given a ventilation layer behind it, which changes its outer surface",
         [](TSmallHouseRun& h) {
             h.building.IsWallVentiLayer = true;
             h.house.Wall->IsVentiLayer = true;
         },
         timberWall},
        {"single layer's thickness", [](TSmallHouseRun& h) { h.house.Wall->Thickness = 50; }, insulationWall},
        {"single layer given a wood bridge", woodBridged, insulationWall},
        {"wood bridge's share", [](TSmallHouseRun& h) { h.house.Wall->WoodHeatBridgeCoefficient = 30; }, woodBridged},
        {"wood bridge's material",
         [](TSmallHouseRun& h) { h.house.Wall->WoodHeatBridgeMaterial = "合板"; }, woodBridged},
        {"window shaded by eaves",
         [](TSmallHouseRun& h) {
             h.house.Window->IsEaves = true;
             h.house.Window->EavesUpperHeight = 0.3L;
             h.house.Window->EavesLength = 0.9L;
         }},
    };
    for (const Case& c : cases) {
        // Two fresh houses: "first" is changed before it is ever calculated, while "again" is
        // calculated, then changed, then calculated again.
        TSmallHouseRun again;
        TSmallHouseRun first;
        if (c.before) {
            c.before(again);
            c.before(first);
        }
        // A first calculation keeps nothing from any before it; the calculation again finds what
        // its own first one kept.
        c.change(first);
        // Clears what any earlier case kept, so "first" is a true first calculation.
        ForgetKeptResults();
        const std::string expected = first.Calculate();
        const std::string before = again.Calculate();
        c.change(again);
        // The change must alter the result, or a second run that ignored it would still pass.
        EXPECT_NE(expected, before) << c.what;
        EXPECT_EQ(again.Calculate(), expected) << c.what;
    }
}
