/*
 * Tests the average insolation heat coefficient calculation, ηAC in summer and ηAH in winter, on
 * small hand-built houses. StandardArea serves as the region. Each test builds parts under the
 * building, runs the calculation for a season, and checks both the result and the values stored in
 * each part (η, f, ν, L1, L2, m). The worked tests trace the hand arithmetic step by step with
 * each rounding. BothSeasonsTest compares one CalcBothSeasons walk, which may keep a part's
 * results from the previous walk, against two one-season walks on a fresh house, value by value
 * and error by error.
 */
#include "calc/AverageInsolationHeatCoefficientCalc.h"

#include "core/calc/SmallHouse.h"
#include "materials/WindowMaterial.h"
#include "model/PartCast.h"
#include "model/PartRoundOffUtils.h"
#include "model/PartTreeWalk.h"
#include "model/UnfloorPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace kalvora;
using K = TPartKindType;
using D = TDirectionType;
using S = TSeasonType;

namespace {

// Adds a material of type T under `title` to `list` and returns it, so the caller can set its
// values in one expression.
template <typename T>
T& Add(TMaterialDatabase& list, const std::string& title)
{
    return kalvora::testing::AddMaterial<T>(list, title);
}

// A small material set: U-valued wall, ceiling and door entries and a few glasses.
class InsolationCalcTest : public ::testing::Test {
protected:
    // The lists are attached to `set` first, so that each entry added below is found when the
    // calculation is given `set`.
    void SetUp() override
    {
        lists.Attach(set);
        Add<THeatTransferMaterial>(lists.Wall, "壁U0.5").SetHeatTransferCoefficient(0.5L);
        Add<THeatTransferMaterial>(lists.Ceiling, "天井U0.2").SetHeatTransferCoefficient(0.2L);
        Add<THeatTransferMaterial>(lists.Door, "ドアU2.33").SetHeatTransferCoefficient(2.33L);
        // A class 2 glass with an η for each shading device (none, shoji, outside blind). The
        // single glass is class 1 with only its no-shading η, and 区分なし keeps class 0 and takes the
        // defaults in the shading tests.
        auto& pair = Add<TWindowGlassMaterial>(lists.WindowGlass, "複層");
        pair.GlassSpec = 2;
        pair.NotSolarShelter = 0.79L;
        pair.ShojiSolarShelter = 0.49L;
        pair.OutBlindSolarShelter = 0.17L;
        auto& single = Add<TWindowGlassMaterial>(lists.WindowGlass, "単板");
        single.GlassSpec = 1;
        single.NotSolarShelter = 0.88L;
        auto& unknown = Add<TWindowGlassMaterial>(lists.WindowGlass, "区分なし");
        unknown.NotSolarShelter = 0.6L;
        // The double glass names its two members by title, so they must exist in the same glass
        // list; editing a member changes its η, as the kept-results test checks.
        auto& doubleGlass = Add<TDoubleWindowGlassMaterial>(lists.WindowGlass, "二重");
        doubleGlass.OutsideWindow = "単板";
        doubleGlass.InsideWindow = "複層";
        doubleGlass.WindowFrame = TWindowFrameType::wfResin;

        // The worked results assume this place and StandardArea 6; tests that need another region
        // change StandardArea themselves.
        building.Prefecture = "東京都";
        building.City = "千代田区";
        building.StandardArea = 6;
    }

    // A wall of the U 0.5 entry; the area is given as text and parsed by the calculation.
    TGeneralPart& AddWall(TBasePart& owner, const char* area, D direction)
    {
        auto& wall = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkWall, &owner));
        wall.AreaText = area;
        wall.MaterialName = "壁U0.5";
        wall.SetDirection(direction);
        return wall;
    }
    // The window is added as a child of the wall and has no MaterialName, so no frame factor
    // applies until a test sets one.
    TWindowPart& AddWindow(TGeneralPart& wall, const char* glass, Extended width, Extended height)
    {
        auto& window = dynamic_cast<TWindowPart&>(*wall.AddPart(K::pkWindow));
        window.GlassKind = glass;
        window.Width = width;
        window.Height = height;
        return window;
    }

    // The small house of the calculation tests, with this fixture's materials.
    void AddSmallHouse()
    {
        // Points wall and window at the small house's parts; tests that call this more than once
        // clear the building first so that only one house is walked.
        const kalvora::testing::TSmallHouse house = kalvora::testing::BuildSmallHouse(building);
        wall = house.Wall;
        window = house.Window;
    }

    // Sets building, materials and season before every run, so a second call with the other season
    // recalculates the same parts; the worked test shows that the other season's stored fields
    // stay.
    Extended Calc(S season)
    {
        calc.SetBuilding(&building);
        calc.SetAllMaterialDB(&set);
        calc.SetSeason(season);
        return calc.Calc();
    }

    // Returns an empty text when the calculation succeeds; only EPartError is caught.
    std::string ErrorOf(S season)
    {
        try {
            Calc(season);
        } catch (const EPartError& e) {
            return e.what();
        }
        return "";
    }

    TMaterialLists lists;
    TAllMaterialDatabase set;
    TBuilding building;
    // One calculation object serves every Calc call, so InsolationHeat and Area belong to the last
    // run.
    TAverageInsolationHeatCoefficientCalc calc;
    // Null until AddSmallHouse or a test sets it; the tests dereference it only after that.
    TGeneralPart* wall = nullptr;
    TWindowPart* window = nullptr;
};

} // namespace

TEST_F(InsolationCalcTest, SmallHouseInRegionSixWorkedByHand)
{
    AddSmallHouse();
    // Summer, ν(S) = 0.434, horizontal 1:
    //   wall    η = 0.034 × 0.5 = 0.017, m = 26.96 × 0.017 × 0.434 = 0.19891… → 0.199
    //   window  f = 0.790 (region 6, double, S), η = 0.79 × 0.79 = 0.6241 → 0.624,
    //           m = 3.04 × 0.434 × 0.624 = 0.82328… → 0.823
    //   ceiling η = 0.0068 → 0.007, m = 40 × 0.007 = 0.28; floor 0
    //   Σ 1.302 → 1.30; ηAC = 1.30 / 110 × 100 = 1.18… rounded up → 1.2
    EXPECT_EQ(Calc(S::snSummer), 1.2L);
    // Σm before it is divided by the area; Area is the envelope area, here 110.
    EXPECT_EQ(calc.InsolationHeat(), 1.3L);
    EXPECT_EQ(calc.Area(), 110);
    EXPECT_EQ(wall->InsolationHeatCoefficient, 0.017L);
    EXPECT_EQ(wall->DirectionCoefficientSummer, 0.434L);
    EXPECT_EQ(wall->InsolationHeatQuantitySummer, 0.199L);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.79L);
    EXPECT_EQ(window->FSummer, 0.79L);
    EXPECT_EQ(window->InsolationHeatCoefficientSummer, 0.624L);
    EXPECT_EQ(window->InsolationHeatQuantitySummer, 0.823L);
    // The shortcut flag is set even for a window without eaves; only an entered shade coefficient
    // clears it, as WindowFactorsByShadingInput shows.
    EXPECT_TRUE(window->IsEavesCalcShortCut);
    // 20 is the cap of the eaves ratio, as the ratio check in
    // EavesFactorsFollowEveryChangeOfTheirInputs applies it.
    EXPECT_EQ(window->L1, 20);
    EXPECT_EQ(window->PartHeight, 1.8L);

    // Winter, ν(S) = 0.936: wall 0.42898… → 0.429; window f = 0.870, η 0.6873 → 0.687,
    // m = 3.04 × 0.936 × 0.687 = 1.95481… → 1.955; ceiling 0.28. Σ 2.664 → 2.66;
    // ηAH = 2.66 / 110 × 100 = 2.418… rounded down → 2.4
    EXPECT_EQ(Calc(S::snWinter), 2.4L);
    EXPECT_EQ(calc.InsolationHeat(), 2.66L);
    EXPECT_EQ(window->FWinter, 0.87L);
    EXPECT_EQ(window->InsolationHeatQuantityWinter, 1.955L);
    EXPECT_EQ(wall->InsolationHeatQuantityWinter, 0.429L);
    EXPECT_EQ(wall->InsolationHeatQuantitySummer, 0.199L); // the summer results stay
}

TEST_F(InsolationCalcTest, WindowFactorsByShadingInput)
{
    // Region 5 for this table of cases, which picks the default factors the "table" and "double"
    // cases expect.
    building.StandardArea = 5;
    wall = &AddWall(building, "30", D::dtS);
    struct Case {
        const char* name;
        const char* glass;
        bool isEaves;
        Extended y1, z;
        bool isShade;
        Extended shade;
        Extended fSummer, fWinter;
    } cases[] = {
        // 0.01 × (24 + 9 × (0.6 + 1.2) / 0.6) = 0.51; winter 0.01 × (5 + 20 × 1.8 / 0.6) = 0.65
        {"eaves", "複層", true, 0.2L, 0.6L, false, 1, 0.51L, 0.65L},
        // 0.1 m below the head: 0.01 × (24 + 9 × 1.1 / 0.6) × 1.1 / 1.2 = 0.37125 → 0.371;
        // winter 0.01 × (5 + 20 × 1.1 / 0.6) × 1.1 / 1.2 = 0.381944… → 0.382
        {"eaves below the head", "複層", true, -0.1L, 0.6L, false, 1, 0.371L, 0.382L},
        // no eaves, glass class 0: the defaults
        {"class 0", "区分なし", false, 0, 0, false, 1, 0.93L, 0.51L},
        // no eaves, single glass: region 5, class 1, S
        {"table", "単板", false, 0, 0, false, 1, 0.863L, 0.93L},
        // entered coefficient: 0.801 × 0.6 = 0.4806 → 0.481; 0.875 × 0.6 = 0.525
        {"entered", "複層", true, 0.2L, 0, true, 0.6L, 0.481L, 0.525L},
        // entered coefficient with glass class 0: the defaults, not scaled
        {"entered class 0", "区分なし", false, 0, 0, true, 0.5L, 0.93L, 0.51L},
        // double window glass: the better member class (2)
        {"double", "二重", false, 0, 0, false, 1, 0.801L, 0.875L},
    };
    // Each case clears the wall's children and adds a new window, so no earlier case's values stay
    // in it; the same wall and region serve every case.
    for (const Case& c : cases) {
        wall->ClearPartList();
        window = &AddWindow(*wall, c.glass, 1, 1.2L);
        window->IsEaves = c.isEaves;
        window->EavesUpperHeight = c.y1;
        window->EavesLength = c.z;
        window->IsInputShadeCoefficient = c.isShade;
        window->SummerShadeCoefficient = c.shade;
        window->WinterShadeCoefficient = c.shade;
        // Summer and winter run separately, and each writes only its season's factor, so FSummer
        // is read before the winter run.
        Calc(S::snSummer);
        EXPECT_EQ(window->FSummer, c.fSummer) << c.name;
        Calc(S::snWinter);
        EXPECT_EQ(window->FWinter, c.fWinter) << c.name;
        // The shortcut flag follows the shading input alone: it is cleared exactly when a shade
        // coefficient is entered.
        EXPECT_EQ(window->IsEavesCalcShortCut, !c.isShade) << c.name;
    }
    // After the last case, the double glass, SummerStandardInsolationHeatCoefficien is left at 0.
    EXPECT_EQ(window->SummerStandardInsolationHeatCoefficien, 0);
}

TEST_F(InsolationCalcTest, GlassEtaByShadingDevice)
{
    wall = &AddWall(building, "30", D::dtN);
    window = &AddWindow(*wall, "複層", 1, 1);
    // With shoji the glass's shoji η (0.49) replaces its plain η (0.79).
    window->Shelter = TSolarShelterType::ssShoji;
    Calc(S::snSummer);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.49L);
    // An outside blind's η holds in both seasons until the blind is marked open in winter, and
    // opening it leaves summer unchanged.
    window->Shelter = TSolarShelterType::ssOutBlind;
    Calc(S::snSummer);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.17L);
    Calc(S::snWinter);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.17L);
    window->IsWinterOutBlindOpen = true; // the blind is opened in winter only
    Calc(S::snWinter);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.79L);
    Calc(S::snSummer);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.17L);

    // double glass: 0.88 × 0.79 × 1.06 / 0.72 from the member entries
    window->GlassKind = "二重";
    // No shading device, so the plain η of each member enters the product.
    window->Shelter = TSolarShelterType::ssNot;
    Calc(S::snSummer);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.88L * 0.79L * 1.06L / 0.72L);
}

TEST_F(InsolationCalcTest, FrameFactorOfWindowsByFrameSeasonAndEaves)
{
    // A south window of 2.0 × 1.5 m in region 6 with double glazing of η 0.79 (class 2).
    // f without eaves: the default of region 6, class 2, S: 0.790 summer, 0.870 winter.
    // f with eaves y1 0.3, Zy 0.9: summer 0.01 × (24 + 9 × 2.4 / 0.9) = 0.48,
    //                              winter 0.01 × (5 + 20 × 2.4 / 0.9) = 0.58333 → 0.583.
    // η = glass η × frame factor (not rounded); the season's η = f × η at three decimals.
    const struct {
        TWindowFrameKindType frame;
        bool eaves;
        Extended eta, etaSummer, etaWinter;
    } cases[] = {
        {TWindowFrameKindType::wfkNotConsidered, false, 0.79L, 0.624L, 0.687L},     // 0.6241, 0.6873
        {TWindowFrameKindType::wfkNotConsidered, true, 0.79L, 0.379L, 0.461L},      // 0.3792, 0.46057
        {TWindowFrameKindType::wfkWoodenResin, false, 0.5688L, 0.449L, 0.495L},     // 0.449352, 0.494856
        {TWindowFrameKindType::wfkWoodenResin, true, 0.5688L, 0.273L, 0.332L},      // 0.273024, 0.3316104
        {TWindowFrameKindType::wfkMetal, false, 0.632L, 0.499L, 0.550L},            // 0.49928, 0.54984
        {TWindowFrameKindType::wfkMetal, true, 0.632L, 0.303L, 0.368L},             // 0.30336, 0.368456
    };
    // One window entry whose frame kind the loop changes; the window reaches it through
    // MaterialName, so each change reaches the next calculation.
    auto& entry = Add<TWindowMaterial>(lists.Window, "樹脂窓");
    entry.SetHeatTransferCoefficient(2.33L);
    wall = &AddWall(building, "30", D::dtS);
    window = &AddWindow(*wall, "複層", 2.0L, 1.5L);
    window->MaterialName = "樹脂窓";
    // The same window is calculated for each frame kind with and without eaves; f does not depend
    // on the frame, only η does.
    for (const auto& c : cases) {
        const std::string name = std::string(WindowFrameKindInfo(c.frame).Name) + (c.eaves ? " 日よけ" : "");
        entry.FrameKind = c.frame;
        window->IsEaves = c.eaves;
        window->EavesUpperHeight = 0.3L;
        window->EavesLength = 0.9L;
        Calc(S::snSummer);
        EXPECT_EQ(window->FSummer, c.eaves ? 0.48L : 0.79L) << name;
        EXPECT_EQ(window->InsolationHeatCoefficientSummer, c.etaSummer) << name;
        Calc(S::snWinter);
        EXPECT_EQ(window->FWinter, c.eaves ? 0.583L : 0.87L) << name;
        EXPECT_EQ(window->InsolationHeatCoefficientWinter, c.etaWinter) << name;
        // η is exactly the glass η times the frame factor, with no rounding.
        EXPECT_EQ(window->InsolationHeatCoefficient, 0.79L * WindowFrameKindInfo(c.frame).Factor) << name;
        // The listed η is the hand product, so it is compared only near the stored value.
        EXPECT_NEAR(static_cast<double>(window->InsolationHeatCoefficient), static_cast<double>(c.eta), 1e-12) << name;
        EXPECT_EQ(window->GlassInsolationHeatCoefficient, 0.79L) << name;
        EXPECT_EQ(window->WindowFrameFactor, WindowFrameKindInfo(c.frame).Factor) << name;
    }
    // m of the last case, winter: 3.0 × ν(S) 0.936 × 0.368 = 1.033344 → 1.033.
    EXPECT_EQ(window->InsolationHeatQuantityWinter, 1.033L);

    // A double window glass keeps its own frame rule: no second factor.
    window->GlassKind = "二重";
    // The eaves are turned off so that only the glass decides the factors from here on.
    window->IsEaves = false;
    Calc(S::snSummer);
    EXPECT_EQ(window->WindowFrameFactor, 1);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.88L * 0.79L * 1.06L / 0.72L);
    // Nor does a double window entry, nor an entry the list does not hold.
    window->GlassKind = "複層";
    // A double window entry with a frame kind still leaves the glass η unchanged; so does a
    // MaterialName with no entry in the list.
    auto& doubleEntry = Add<TDoubleWindowMaterial>(lists.Window, "二重窓");
    doubleEntry.FrameKind = TWindowFrameKindType::wfkWoodenResin;
    window->MaterialName = "二重窓";
    Calc(S::snSummer);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.79L);
    window->MaterialName = "無い窓";
    Calc(S::snSummer);
    EXPECT_EQ(window->InsolationHeatCoefficient, 0.79L);
}

TEST_F(InsolationCalcTest, RegionEightHasNoHeatingSeasonGain)
{
    // Region 8 has no heating-season gain: the winter result, Σm and each window's winter m are 0.
    building.StandardArea = 8;
    AddSmallHouse();
    EXPECT_EQ(Calc(S::snWinter), 0);
    EXPECT_EQ(calc.InsolationHeat(), 0);
    EXPECT_EQ(window->InsolationHeatQuantityWinter, 0);
    EXPECT_EQ(window->FWinter, 0.51L); // no default factor in winter
    // Summer still has a positive result in region 8.
    EXPECT_GT(Calc(S::snSummer), 0);
}

TEST_F(InsolationCalcTest, BordersThatGainInsolation)
{
    wall = &AddWall(building, "10", D::dtE);
    auto& attic = AddWall(building, "10", D::dtE);
    // A btKoyaura wall gains as an outside wall does. A btYukaura wall gains nothing, though its
    // east direction coefficient (0.512 in summer) is still stored.
    attic.Border = TBorderType::btKoyaura;
    auto& under = AddWall(building, "10", D::dtE);
    under.Border = TBorderType::btYukaura;
    auto& floor = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkFloor, &building));
    floor.AreaText = "10";
    floor.Border = TBorderType::btOpenAir;
    floor.MaterialName = "壁U0.5"; // not in the floor list: floors are never looked up
    Calc(S::snSummer);
    // 10 × 0.017 × 0.512 = 0.08704 → 0.087
    EXPECT_EQ(wall->InsolationHeatQuantitySummer, 0.087L);
    EXPECT_EQ(attic.InsolationHeatQuantitySummer, 0.087L);
    EXPECT_EQ(under.InsolationHeatQuantitySummer, 0);
    EXPECT_EQ(under.DirectionCoefficientSummer, 0.512L);
    // A floor to the open air gains nothing, and its η stays 0, because floors are never looked
    // up.
    EXPECT_EQ(floor.InsolationHeatQuantitySummer, 0);
    EXPECT_EQ(floor.InsolationHeatCoefficient, 0);
}

TEST_F(InsolationCalcTest, DoorsLineBridgesAbsorptanceAndHeatBridges)
{
    wall = &AddWall(building, "30", D::dtS);
    auto& door = dynamic_cast<TWidthHeightMaterialPart&>(*wall->AddPart(K::pkDoor));
    door.MaterialName = "ドアU2.33";
    door.Width = 1;
    door.Height = 2;
    door.IsEaves = true; // a door with eaves keeps f = 1.0
    door.EavesUpperHeight = 0.1L;
    door.EavesLength = 0.5L;
    // A line bridge under the wall, with half its length apportioned to it.
    auto& bridge = dynamic_cast<TLineHeatTransferPart&>(*CreatePartOfKind(K::pkLineHeatTransfer, wall));
    bridge.HeatTransferCoefficient = 0.5L;
    bridge.LineLengthStr = "10";
    bridge.ApportionRatio = 50;
    auto& painted = AddWall(building, "10", D::dtS);
    painted.IsSolarAbsorptionRate = true;
    painted.SolarAbsorptionRate = 0.6L;
    auto& steel = AddWall(building, "10", D::dtS);
    steel.IsMetalHeatBridge = true;
    steel.MetalHeatBridgeAverageHeatTransferCoefficient = 0.8L; // as the UA calculation stored it

    Calc(S::snSummer);
    // door η = 0.034 × 2.33 = 0.07922 → 0.079; m = 2 × 0.434 × 0.079 = 0.068572 → 0.069
    EXPECT_EQ(door.InsolationHeatCoefficient, 0.079L);
    EXPECT_EQ(door.FSummer, 1);
    // L1 = 0.1 / 0.5 = 0.2 and L2 = (0.1 + 2) / 0.5 = 4.2 are stored even though the door's f
    // stays 1.
    EXPECT_EQ(door.L1, 0.2L);
    EXPECT_EQ(door.L2, 4.2L);
    EXPECT_EQ(door.InsolationHeatQuantitySummer, 0.069L);
    // bridge η = 0.034 × 0.5 = 0.017; m = 10 × 0.017 × 0.434 × 50 / 100 = 0.036889 → 0.037
    EXPECT_EQ(bridge.InsolationHeatCoefficient, 0.017L);
    EXPECT_EQ(bridge.InsolationHeatQuantitySummer, 0.037L);
    // absorptance 0.6: factor 0.75, η = 0.017 × 0.75 = 0.01275 → 0.013
    EXPECT_EQ(painted.InsolationHeatCoefficient, 0.013L);
    // Written as 75 × (1 / 100) so that the expected value is formed the same way as the stored
    // one; a literal 0.75 may differ in the last place.
    EXPECT_EQ(painted.SolarAbsorptionRateCoefficient, 75 * (1 / 100.0L));
    // metal heat bridge: η = 0.034 × 0.8 = 0.0272 → 0.027
    EXPECT_EQ(steel.InsolationHeatCoefficient, 0.027L);
}

TEST_F(InsolationCalcTest, WallEavesShadeItsBridgesAndWinterTakesItsOwnEavesHeight)
{
    wall = &AddWall(building, "20", D::dtS);
    wall->IsEaves = true;
    wall->EavesLength = 0.5L;
    wall->EavesUpperHeight = 0.3L;
    wall->EavesUpperHeightWinter = 0.1L;
    // The wall has a winter eaves height of its own, which its L1 and L2 take in winter.
    wall->IsSeasonEavesUpperHeight = true;
    wall->PartHeight = 2.5L;
    window = &AddWindow(*wall, "複層", 1, 1.2L);
    window->IsEaves = true;
    window->EavesLength = 0.5L;
    window->EavesUpperHeight = 0.3L;
    window->EavesUpperHeightWinter = 0.1L;
    window->IsSeasonEavesUpperHeight = true;
    auto& bridge = dynamic_cast<TLineHeatTransferPart&>(*CreatePartOfKind(K::pkLineHeatTransfer, wall));
    bridge.HeatTransferCoefficient = 0.6L;
    bridge.LineLengthStr = "10";

    // The wall's f stays 1 with eaves, but L1 and L2 are stored for it as for a window.
    Calc(S::snSummer);
    // wall: f 1.0, η = 0.034 × 0.5 = 0.017, m = 18.8 × 0.017 × 0.434 = 0.1387… → 0.139;
    // L1 = 0.3 / 0.5, L2 = (0.3 + 2.5) / 0.5
    EXPECT_EQ(wall->FSummer, 1);
    EXPECT_EQ(wall->InsolationHeatCoefficientSummer, 0.034L * 0.5L);
    EXPECT_EQ(wall->InsolationHeatQuantitySummer, 0.139L);
    EXPECT_EQ(wall->L1, 0.6L);
    EXPECT_EQ(wall->L2, 5.6L);
    // bridge under the eaves: η = 1.0 × 0.0204 → 0.020, m = 10 × 0.020 × 0.434 = 0.0868 → 0.087
    EXPECT_EQ(bridge.InsolationHeatCoefficientSummer, 0.02L);
    EXPECT_EQ(bridge.InsolationHeatCoefficient, 0.02L);
    EXPECT_EQ(bridge.InsolationHeatQuantitySummer, 0.087L);
    // window: 0.01 × (24 + 9 × (0.9 + 1.2) / 0.5) = 0.618
    EXPECT_EQ(window->FSummer, 0.618L);

    Calc(S::snWinter);
    // the winter eaves height 0.1: 0.01 × (5 + 20 × (0.3 + 1.2) / 0.5) = 0.65 (0.3 would give 0.72)
    EXPECT_EQ(window->FWinter, 0.65L);
    EXPECT_EQ(window->L1, 0.2L);
    EXPECT_EQ(window->L2, 2.6L);
    // The wall's winter ratios use its own winter height: 0.1 / 0.5 = 0.2 and (0.1 + 2.5) / 0.5 =
    // 5.2.
    EXPECT_EQ(wall->L1, 0.2L);
    EXPECT_EQ(wall->L2, 5.2L);
    EXPECT_EQ(wall->FWinter, 1);
    // The bridge under the shaded wall has the same η in winter as in summer.
    EXPECT_EQ(bridge.InsolationHeatCoefficientWinter, 0.02L);
}

// A window's eaves factors are kept by their inputs: after each change of one input the window
// must carry what the formulas give for the new inputs, in both seasons.
TEST_F(InsolationCalcTest, EavesFactorsFollowEveryChangeOfTheirInputs)
{
    wall = &AddWall(building, "30", D::dtS);
    window = &AddWindow(*wall, "複層", 1, 1.2L);
    window->IsEaves = true;
    window->EavesUpperHeight = 0.2L;
    window->EavesLength = 0.6L;
    // Each step changes one input from the state the previous step left. A one-ulp change of the
    // eaves height must not be taken as unchanged, and the last step puts every input back, so
    // kept factors must also follow a change back.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"as built", [] {}},
        {"projection", [&] { window->EavesLength = 0.5L; }},
        {"eaves height by its last bit", [&] { window->EavesUpperHeight = std::nextafter(0.2L, 1.0L); }},
        {"window height", [&] { window->Height = 1.5L; }},
        {"winter eaves height", [&] {
             window->IsSeasonEavesUpperHeight = true;
             window->EavesUpperHeightWinter = 0.5L;
         }},
        {"direction", [&] { wall->SetDirection(D::dtE); }},
        {"region", [&] { building.StandardArea = 8; }},
        {"as built again", [&] {
             building.StandardArea = 6;
             wall->SetDirection(D::dtS);
             window->IsSeasonEavesUpperHeight = false;
             window->Height = 1.2L;
             window->EavesUpperHeight = 0.2L;
             window->EavesLength = 0.6L;
         }},
    };
    for (const auto& step : steps) {
        step.change();
        calc.SetBuilding(&building);
        calc.SetAllMaterialDB(&set);
        // One walk of both seasons per step, so results kept from the previous step are what is
        // being checked.
        calc.CalcBothSeasons();
        // Declared outside the season loop, so the ratio checks after it see winter's eaves
        // height.
        Extended y1 = 0;
        for (const S season : {S::snSummer, S::snWinter}) {
            y1 = window->IsSeasonEavesUpperHeight && season == S::snWinter ? window->EavesUpperHeightWinter
                                                                            : window->EavesUpperHeight;
            // The expected f is recomputed from the factor formula with the inputs now in force,
            // then rounded as the calculation stores it; a missing value would mean the inputs
            // gave no factor.
            const auto f = WindowEavesFactor(building.StandardArea, season, window->Direction(), y1, window->Height,
                                             window->EavesLength);
            ASSERT_TRUE(f.has_value()) << step.what;
            const Extended expected = PartRoundOff(TBuildingDataType::dtInsolationHeatQuantity, *f);
            EXPECT_TRUE(SameExtended(season == S::snSummer ? window->FSummer : window->FWinter, expected))
                << step.what << ", season " << static_cast<int>(season);
        }
        // The ratios of the last season, winter.
        const auto ratio = [&](Extended length) {
            // The ratios are rounded as eaves coefficients and capped at 20, the value the small
            // house's window shows.
            return std::min(PartRoundOff(TBuildingDataType::dtEavesCoefficient, length / window->EavesLength),
                            Extended{20});
        };
        EXPECT_TRUE(SameExtended(window->L1, ratio(y1))) << step.what;
        EXPECT_TRUE(SameExtended(window->L2, ratio(y1 + window->Height))) << step.what;
    }
}

TEST_F(InsolationCalcTest, EveryPartMessage)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* message;
    } cases[] = {
        {"glass", [&] { window->GlassKind = "不明"; }, "窓[W1]のガラス仕様(不明)が見つかりません"},
        {"height", [&] { window->Height = 0; }, "窓[W1]の高さが正しくありません"},
        {"projection", [&] { window->IsEaves = true; }, "窓[W1]の日よけの張出し寸法が正しくありません"},
        {"wall U", [&] { wall->MaterialName = "不明"; }, "外壁[南]の熱貫流率の計算が正しくありません"},
        {"wall eaves height", [&] { wall->IsEaves = true; wall->EavesLength = 1; },
         "外壁[南]の高さが正しくありません"},
        {"envelope area", [&] { building.ClearPartList(); }, "外皮面積が0です"},
    };
    // Each case starts from a fresh small house and breaks one input, so each message comes from
    // the one broken input alone.
    for (const Case& c : cases) {
        building.ClearPartList();
        AddSmallHouse();
        c.setUp();
        EXPECT_EQ(ErrorOf(S::snSummer), c.message) << c.name;
    }
}

namespace {

// Every value the insolation calculation stores in the parts, in tree order.
std::vector<Extended> StoredInsolationValues(TBuilding& building)
{
    std::vector<Extended> values;
    // Only TPart nodes add values; the building and any group add nothing, so the vector's order
    // is the tree walk's order and two houses built alike give vectors of the same length.
    ForEachPartBelow(building, [&](TBasePart& node) {
        auto* p = PartCast<TPart>(&node);
        if (p == nullptr)
            return;
        values.insert(values.end(),
                      {p->InsolationHeatCoefficient, p->InsolationHeatCoefficientSummer,
                       p->InsolationHeatCoefficientWinter, p->L1, p->L2, p->F1Summer, p->F1Winter, p->F2Summer,
                       p->F2Winter, p->FSummer, p->FWinter, p->PartHeight, p->InsolationHeatQuantitySummer,
                       p->InsolationHeatQuantityWinter, p->DirectionCoefficientSummer,
                       p->DirectionCoefficientWinter, p->SolarAbsorptionRateCoefficient});
        // Windows also add their glass η, frame factor, shortcut flag and both standard
        // coefficients.
        if (auto* w = PartCast<TWindowPart>(p))
            values.insert(values.end(), {w->GlassInsolationHeatCoefficient, w->WindowFrameFactor,
                                         Extended(w->IsEavesCalcShortCut), w->SummerStandardInsolationHeatCoefficien,
                                         w->WinterStandardInsolationHeatCoefficien});
    });
    return values;
}

} // namespace

// A house with every kind of shading: the walk of both seasons must leave in the parts, to the
// bit, what a summer walk followed by a winter walk leaves, and fail as they fail.
class BothSeasonsTest : public InsolationCalcTest {
protected:
    // Fresh parts, each field at its default, so that no value of an earlier walk stays.
    void AddHouse(int region)
    {
        // Clearing first discards every earlier part, so the new house keeps nothing from an
        // earlier walk; material edits are not undone here.
        building.ClearPartList();
        building.StandardArea = region;
        auto& south = AddWall(building, "30", D::dtS);
        auto& seasonal = AddWindow(south, "複層", 1, 1.2L);
        seasonal.Title = "季節庇";
        seasonal.IsEaves = true;
        seasonal.EavesUpperHeight = 0.2L;
        seasonal.EavesLength = 0.6L;
        seasonal.IsSeasonEavesUpperHeight = true;
        seasonal.EavesUpperHeightWinter = 0.4L;
        auto& blind = AddWindow(south, "複層", 1.6L, 2);
        blind.Shelter = TSolarShelterType::ssOutBlind;
        blind.IsWinterOutBlindOpen = true;
        auto& entered = AddWindow(south, "複層", 0.8L, 0.9L);
        entered.IsEaves = true;
        entered.EavesLength = 0.3L;
        entered.IsInputShadeCoefficient = true;
        entered.SummerShadeCoefficient = 0.6L;
        entered.WinterShadeCoefficient = 0.7L;
        auto& doubleWindow = AddWindow(south, "二重", 1.2L, 1.1L);
        doubleWindow.Shelter = TSolarShelterType::ssShoji;
        AddWindow(south, "区分なし", 0.6L, 0.6L);
        auto& door = dynamic_cast<TWidthHeightMaterialPart&>(*south.AddPart(K::pkDoor));
        door.MaterialName = "ドアU2.33";
        door.Width = 0.9L;
        door.Height = 2;
        door.IsEaves = true;
        door.EavesUpperHeight = 0.1L;
        door.EavesUpperHeightWinter = 0.6L; // not used: one height for both seasons
        door.EavesLength = 0.5L;

        auto& east = AddWall(building, "20", D::dtE);
        east.IsEaves = true;
        east.EavesLength = 0.5L;
        east.EavesUpperHeight = 0.3L;
        east.EavesUpperHeightWinter = 0.9L; // not used: one height for both seasons
        east.PartHeight = 2.5L;
        east.IsSolarAbsorptionRate = true;
        east.SolarAbsorptionRate = 0.6L;
        auto& shaded = dynamic_cast<TLineHeatTransferPart&>(*CreatePartOfKind(K::pkLineHeatTransfer, &east));
        shaded.HeatTransferCoefficient = 0.6L;
        shaded.LineLengthStr = "10";
        shaded.SolarAbsorptionRate = 0.6L; // not entered
        auto& under = AddWall(building, "10", D::dtN);
        under.Border = TBorderType::btYukaura;
        auto& hidden = dynamic_cast<TLineHeatTransferPart&>(*CreatePartOfKind(K::pkLineHeatTransfer, &under));
        hidden.HeatTransferCoefficient = 0.6L;
        hidden.LineLengthStr = "4";

        // A group between the building and its parts, so the walks reach parts two levels down.
        auto& storey = *CreatePartOfKind(K::pkPartGroup, &building);
        auto& west = AddWall(storey, "25", D::dtW);
        auto& eaves = AddWindow(west, "単板", 1.7L, 1.1L);
        eaves.Title = "西窓";
        eaves.IsEaves = true;
        eaves.EavesUpperHeight = 0.25L;
        eaves.EavesLength = 0.45L;
        auto& ceiling = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkCeiling, &storey));
        ceiling.AreaText = "40";
        ceiling.MaterialName = "天井U0.2";
        dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkFloor, &storey)).AreaText = "40";

        // Eaves on a wall with no openings or bridges, with its own winter height.
        auto& eavesOnly = AddWall(building, "15", D::dtNE);
        eavesOnly.IsEaves = true;
        eavesOnly.EavesLength = 0.4L;
        eavesOnly.EavesUpperHeight = 0.2L;
        eavesOnly.IsSeasonEavesUpperHeight = true;
        eavesOnly.EavesUpperHeightWinter = 0.3L;
        eavesOnly.PartHeight = 2.4L;
    }

    // The part values, ηA and Σm of both seasons after two walks, one a season.
    std::pair<std::vector<Extended>, std::array<Extended, 4>> TwoWalks()
    {
        // Summer's result and Σm are read before the winter run makes winter the current result.
        const Extended summer = Calc(S::snSummer);
        const Extended summerHeat = calc.InsolationHeat();
        const Extended winter = Calc(S::snWinter);
        return {StoredInsolationValues(building), {summer, summerHeat, winter, calc.InsolationHeat()}};
    }
    std::pair<std::vector<Extended>, std::array<Extended, 4>> OneWalk()
    {
        calc.SetBuilding(&building);
        calc.SetAllMaterialDB(&set);
        // Summer is set first, so the check below shows that the walk leaves the season at winter
        // whatever was set.
        calc.SetSeason(S::snSummer);
        calc.CalcBothSeasons();
        EXPECT_EQ(calc.Season(), S::snWinter);
        // After the walk the current result is the winter one.
        EXPECT_TRUE(SameExtended(calc.CalcResult(), calc.CalcResult(S::snWinter)));
        return {StoredInsolationValues(building),
                {calc.CalcResult(S::snSummer), calc.InsolationHeat(S::snSummer), calc.CalcResult(S::snWinter),
                 calc.InsolationHeat(S::snWinter)}};
    }
    std::string OneWalkError()
    {
        try {
            OneWalk();
        } catch (const EPartError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(BothSeasonsTest, OneWalkStoresWhatTwoWalksStore)
{
    // Three regions, among them 8, which has no winter gain.
    for (const int region : {6, 1, 8}) {
        AddHouse(region);
        const auto [values, results] = TwoWalks();
        // A fresh house for the one walk, so nothing from the two walks can be kept.
        AddHouse(region);
        const auto [oneWalkValues, oneWalkResults] = OneWalk();
        ASSERT_EQ(oneWalkValues.size(), values.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(SameExtended(oneWalkValues[i], values[i]))
                << "region " << region << ", value " << i << ": " << static_cast<double>(oneWalkValues[i])
                << " against " << static_cast<double>(values[i]);
        for (size_t i = 0; i < results.size(); ++i)
            EXPECT_TRUE(SameExtended(oneWalkResults[i], results[i])) << "region " << region << ", result " << i;
    }
}

TEST_F(BothSeasonsTest, FailsWithTheErrorOfTheSeasonWalkThatWouldFailFirst)
{
    // A winter eaves height that cannot be divided by the projection fails only in winter.
    auto breakWinter = [this] {
        // The seasonal window is the south wall's first child.
        auto& seasonal = dynamic_cast<TWindowPart&>(*building.PartList[0]->PartList[0]);
        // In winter, 1E4930 over the 1E-3 projection overflows, while summer's 1E-4 over 1E-3 is
        // 0.1, so only the winter walk fails.
        seasonal.EavesUpperHeightWinter = 1E4930L;
        seasonal.EavesLength = 1E-3L;
        seasonal.EavesUpperHeight = 1E-4L;
    };
    AddHouse(6);
    breakWinter();
    EXPECT_EQ(ErrorOf(S::snSummer), "");
    const std::string winterError = ErrorOf(S::snWinter);
    EXPECT_EQ(winterError, "窓[季節庇]の日よけの張出し寸法が正しくありません");
    AddHouse(6);
    breakWinter();
    // The one walk must report winter's error, since the summer walk alone passes.
    EXPECT_EQ(OneWalkError(), winterError);

    // A later part that fails in summer fails first.
    auto breakSummerLater = [&] {
        breakWinter();
        // The west window is the first child of the west wall, which is the first child of the
        // group, the building's fourth child; its unknown glass fails in summer.
        dynamic_cast<TWindowPart&>(*building.PartList[3]->PartList[0]->PartList[0]).GlassKind = "不明";
    };
    AddHouse(6);
    breakSummerLater();
    EXPECT_EQ(ErrorOf(S::snSummer), "窓[西窓]のガラス仕様(不明)が見つかりません");
    AddHouse(6);
    breakSummerLater();
    // A summer failure of a later part wins over a winter failure of an earlier part: errors come
    // in the order of the season walks, not the tree order.
    EXPECT_EQ(OneWalkError(), "窓[西窓]のガラス仕様(不明)が見つかりません");
}

// A walk of both seasons takes a part's results from the last walk when the part's inputs are the
// same (windows, walls, doors, thermal bridges). Calculated again after any one input has changed, it must store what a first calculation of
// the changed house stores: two one-season walks, which keep nothing.
TEST_F(BothSeasonsTest, KeptResultsFollowEveryChangeOfTheirInputs)
{
    // The south wall's children in the order AddHouse adds them: 0 seasonal eaves, 1 blind, 2
    // entered coefficients, 3 double, 4 no class, 5 door.
    auto southWindow = [this](size_t i) -> TWindowPart& {
        return dynamic_cast<TWindowPart&>(*building.PartList[0]->PartList[i]);
    };
    auto glass = [this](const char* name) -> TWindowGlassMaterial& {
        return dynamic_cast<TWindowGlassMaterial&>(*lists.WindowGlass.GetMaterial(name));
    };
    struct Change {
        const char* what;
        std::function<void()> change;
    };
    // The east wall is the building's second child and the north-east wall its fifth; the bridge
    // is the east wall's first child.
    auto east = [this]() -> TGeneralPart& { return dynamic_cast<TGeneralPart&>(*building.PartList[1]); };
    auto northEast = [this]() -> TGeneralPart& { return dynamic_cast<TGeneralPart&>(*building.PartList[4]); };
    auto bridge = [&]() -> TLineHeatTransferPart& {
        return dynamic_cast<TLineHeatTransferPart&>(*east().PartList[0]);
    };
    auto door = [&]() -> TWidthHeightMaterialPart& {
        return dynamic_cast<TWidthHeightMaterialPart&>(*building.PartList[0]->PartList[5]);
    };
    // Window 0 has eaves with a winter height, 1 an outside blind opened in winter, 2 entered
    // shading coefficients, 3 a double glass, 4 a glass of no class; the west window has eaves. The
    // east wall has eaves, an absorptance and a bridge; the north-east wall has eaves alone; the door
    // has eaves.
    const Change changes[] = {
        {"region", [&] { building.StandardArea = 5; }},
        {"direction", [&] { dynamic_cast<TGeneralPart&>(*building.PartList[0]).SetDirection(D::dtSE); }},
        {"width", [&] { southWindow(0).Width = 1.5L; }},
        {"height", [&] { southWindow(0).Height = 1.3L; }},
        {"eaves height", [&] { southWindow(0).EavesUpperHeight = 0.25L; }},
        {"winter eaves height", [&] { southWindow(0).EavesUpperHeightWinter = 0.5L; }},
        {"one eaves height for both seasons", [&] { southWindow(0).IsSeasonEavesUpperHeight = false; }},
        {"eaves projection", [&] { southWindow(0).EavesLength = 0.7L; }},
        {"eaves taken away",
         [&] { dynamic_cast<TWindowPart&>(*building.PartList[3]->PartList[0]->PartList[0]).IsEaves = false; }},
        {"eaves added",
         [&] {
             southWindow(1).IsEaves = true;
             southWindow(1).EavesLength = 0.5L;
         }},
        {"shoji for the blind", [&] { southWindow(1).Shelter = TSolarShelterType::ssShoji; }},
        {"blind closed in winter", [&] { southWindow(1).IsWinterOutBlindOpen = false; }},
        {"summer shading coefficient", [&] { southWindow(2).SummerShadeCoefficient = 0.5L; }},
        {"winter shading coefficient", [&] { southWindow(2).WinterShadeCoefficient = 0.8L; }},
        {"shading coefficients no longer entered", [&] { southWindow(2).IsInputShadeCoefficient = false; }},
        {"other glass", [&] { southWindow(0).GlassKind = "単板"; }},
        {"glass's η edited", [&] { glass("複層").NotSolarShelter = 0.8L; }},
        {"glass's η with shoji edited", [&] { glass("複層").ShojiSolarShelter = 0.5L; }},
        {"glass's η with a blind edited", [&] { glass("複層").OutBlindSolarShelter = 0.18L; }},
        {"glass's class edited", [&] { glass("区分なし").GlassSpec = 2; }},
        {"member of a double glass edited", [&] { glass("単板").NotSolarShelter = 0.86L; }},
        {"window type with a frame factor",
         [&] {
             // Each change runs twice per pass, once for each path, so the entry is added on the
             // first run only.
             if (lists.Window.GetMaterial("木製枠") == nullptr)
                 Add<TWindowMaterial>(lists.Window, "木製枠").FrameKind = TWindowFrameKindType::wfkWoodenResin;
             southWindow(1).MaterialName = "木製枠";
         }},
        {"wall's construction edited", [&] { lists.Wall.GetMaterial("壁U0.5")->SetHeatTransferCoefficient(0.6L); }},
        {"wall's metal bridges averaged",
         [&] {
             east().IsMetalHeatBridge = true;
             east().MetalHeatBridgeAverageHeatTransferCoefficient = 0.7L;
         }},
        {"wall's structure bridges averaged",
         [&] {
             east().IsStructureHeatBridge = true;
             east().StructureHeatBridgeAverageHeatTransferCoefficient = 0.8L;
         }},
        {"wall's area", [&] { east().AreaText = "22"; }},
        {"wall's absorptance", [&] { east().SolarAbsorptionRate = 0.7L; }},
        {"wall's absorptance no longer entered", [&] { east().IsSolarAbsorptionRate = false; }},
        {"wall's height", [&] { northEast().PartHeight = 2.0L; }},
        {"wall's eaves projection", [&] { northEast().EavesLength = 0.6L; }},
        {"wall's eaves height in winter", [&] { northEast().EavesUpperHeightWinter = 0.6L; }},
        {"wall's one eaves height for both seasons", [&] { northEast().IsSeasonEavesUpperHeight = false; }},
        {"shaded wall's eaves projection", [&] { east().EavesLength = 0.6L; }},
        {"shaded wall's eaves height of its own in winter", [&] { east().IsSeasonEavesUpperHeight = true; }},
        {"wall faces the space under the floor", [&] { east().Border = TBorderType::btYukaura; }},
        {"wall becomes a ceiling",
         [&] {
             // Changing PartKind in place makes the same part be treated as a ceiling and looked
             // up in the ceiling list.
             east().PartKind = K::pkCeiling;
             east().MaterialName = "天井U0.2";
         }},
        {"bridge's ψ", [&] { bridge().HeatTransferCoefficient = 0.7L; }},
        {"bridge's length", [&] { bridge().LineLengthStr = "12"; }},
        {"bridge's share", [&] { bridge().ApportionRatio = 50; }},
        {"bridge's absorptance entered", [&] { bridge().IsSolarAbsorptionRate = true; }},
        {"door's construction edited", [&] { lists.Door.GetMaterial("ドアU2.33")->SetHeatTransferCoefficient(2.5L); }},
        {"door's width", [&] { door().Width = 1.0L; }},
        {"door's height", [&] { door().Height = 2.1L; }},
        {"door's height, its area the same",
         [&] {
             // 0.9 × 2 and 2.1 × 0.8571428 are nearly equal, so the area barely moves while the
             // height changes; the kept results must still follow the height.
             door().Height = 2.1L;
             door().Width = 0.8571428L;
         }},
        {"door's eaves projection", [&] { door().EavesLength = 0.4L; }},
        {"door's eaves height", [&] { door().EavesUpperHeight = 0.2L; }},
        {"door's eaves height of its own in winter", [&] { door().IsSeasonEavesUpperHeight = true; }},
        {"door's absorptance",
         [&] {
             door().IsSolarAbsorptionRate = true;
             door().SolarAbsorptionRate = 0.6L;
         }},
    };
    // Material edits live in the shared lists, not in the house, so AddHouse does not undo them;
    // this puts back every entry a change edits.
    auto restoreGlasses = [&] {
        glass("複層").NotSolarShelter = 0.79L;
        glass("複層").ShojiSolarShelter = 0.49L;
        glass("複層").OutBlindSolarShelter = 0.17L;
        glass("区分なし").GlassSpec = 0;
        glass("単板").NotSolarShelter = 0.88L;
        lists.Wall.GetMaterial("壁U0.5")->SetHeatTransferCoefficient(0.5L);
        lists.Door.GetMaterial("ドアU2.33")->SetHeatTransferCoefficient(2.33L);
    };
    for (const Change& c : changes) {
        restoreGlasses();
        AddHouse(6);
        const auto unchanged = TwoWalks();
        c.change();
        const auto [values, results] = TwoWalks();
        // A change that left every stored value alone would prove nothing about kept results.
        EXPECT_NE(values, unchanged.first) << c.what << ": changes nothing";

        restoreGlasses();
        AddHouse(6);
        // A first walk on the unchanged house, so that the next walk may keep results; after the
        // change it must store what two one-season walks on the changed house stored.
        OneWalk();
        c.change();
        const auto [again, againResults] = OneWalk();
        ASSERT_EQ(again.size(), values.size()) << c.what;
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(SameExtended(again[i], values[i]))
                << c.what << ", value " << i << ": " << static_cast<double>(again[i]) << " against "
                << static_cast<double>(values[i]);
        for (size_t i = 0; i < results.size(); ++i)
            EXPECT_TRUE(SameExtended(againResults[i], results[i])) << c.what << ", result " << i;
    }
}

// Eaves without a projection are an error only once the part has eaves: a part calculated without
// them and then given them fails as a first calculation does.
TEST_F(BothSeasonsTest, KeptResultsFollowEavesAddedToAPart)
{
    const std::pair<const char*, std::function<TPart&()>> parts[] = {
        {"wall", [this]() -> TPart& { return dynamic_cast<TPart&>(*building.PartList[0]); }},
        {"door", [this]() -> TPart& { return dynamic_cast<TPart&>(*building.PartList[0]->PartList[5]); }},
    };
    for (const auto& [what, part] : parts) {
        AddHouse(6);
        // Starts with no eaves and no projection, which calculates without error.
        part().IsEaves = false;
        part().EavesLength = 0;
        OneWalk();
        // Turning eaves on must make the walk fail, even though results from the walk without
        // eaves are kept.
        part().IsEaves = true;
        const std::string error = OneWalkError();
        EXPECT_NE(error, "") << what;
        // The message must match the one a summer walk from scratch gives.
        EXPECT_EQ(error, ErrorOf(S::snSummer)) << what;
    }
}

TEST(SolarAbsorptionRateCoefficient, EnteredAbsorptanceOverTheStandard)
{
    // The entered absorptance is divided by 0.8, the value that gives 1, and rounded to two
    // decimals: 0.6 / 0.8 = 0.75 and 0.65 / 0.8 = 0.8125, which rounds to 0.81.
    EXPECT_EQ(GetSolarAbsorptionRateCoefficient(0.8L), 1);
    EXPECT_EQ(GetSolarAbsorptionRateCoefficient(0.6L), 75 * (1 / 100.0L));
    EXPECT_EQ(GetSolarAbsorptionRateCoefficient(0.65L), 81 * (1 / 100.0L)); // 0.8125 → 0.81
}
