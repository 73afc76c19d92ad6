/*
 * Tests the thermal material classes. Single layers turn thickness and conductivity into a
 * resistance rounded as stored. Sections (TLayerMaterial) add their layers, with fixed or
 * corrected rules for air, hollow and ventilation layers. Planes average their sections by area
 * share, given outside and inside surface resistances. TMultipleMaterial builds its sections from
 * named components and can rebuild them, reusing sections that did not change; a rebuild must
 * match a first build. Window, door and underfloor design materials, the factory by name and deep
 * cloning are checked as well.
 */
#include "base/Errors.h"
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/MaterialUtils.h"
#include "materials/MultipleMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

namespace kalvora {
namespace {

// Thickness is in millimetres: 100 with λ 0.038 gives 0.1 / 0.038. T lets the same helper make
// outside, air or dummy layers.
template <typename T = TConductionMaterial>
std::unique_ptr<T> Layer(const std::string& title, Extended thickness, Extended lambda)
{
    auto layer = std::make_unique<T>();
    layer->Title = title;
    layer->Thickness = thickness;
    layer->ConductionCoefficient = lambda;
    return layer;
}

// Builds a ventilation layer whose radiation ratio is the given emissivity. Its conductivity stays
// 0, which a section must accept without dividing.
std::unique_ptr<TRadiationRatioMaterial> Venti(Extended emissivity)
{
    auto venti = std::make_unique<TRadiationRatioMaterial>();
    venti->Thickness = emissivity;
    venti->RadiationRatio = emissivity;
    return venti;
}

TEST(ConductionMaterialTest, ResistanceAndTransferAreRoundedAsStored)
{
    auto insulation = Layer("GW16K", 100, 0.038L);
    // 0.1 / 0.038 = 2.6316, stored rounded to three places as 2.632. The transfer coefficient 1 /
    // 2.632 = 0.3799 rounds to two places as 0.38.
    EXPECT_EQ(insulation->HeatResistance(), 2.632L);
    EXPECT_EQ(insulation->HeatTransferCoefficient(), 0.38L);

    // The layer keeps its last resistance; a change of any value it comes from is seen.
    insulation->IsReductionRatio = true;
    // With the reduction on and the default ratio 0.9, 2.6316 × 0.9 = 2.3684 gives 2.368; reducing
    // the rounded 2.632 would give 2.369. So the ratio is applied before rounding. 1 / 2.368 =
    // 0.422 gives 0.42.
    EXPECT_EQ(insulation->HeatResistance(), 2.368L);
    EXPECT_EQ(insulation->HeatTransferCoefficient(), 0.42L);
    insulation->ReductionRatio = 0.8L;
    // 2.6316 × 0.8 = 2.1053 gives 2.105.
    EXPECT_EQ(insulation->HeatResistance(), 2.105L);
    insulation->ConductionCoefficient = 0.05L;
    // 0.1 / 0.05 = 2, times 0.8 gives 1.6, so the stored value follows each changed input.
    EXPECT_EQ(insulation->HeatResistance(), 1.6L);

    // A zero thickness gives zero resistance and zero transfer, rather than dividing by a zero
    // resistance.
    insulation->Thickness = 0;
    EXPECT_EQ(insulation->HeatResistance(), 0);
    EXPECT_EQ(insulation->HeatTransferCoefficient(), 0);
}

TEST(ConductionMaterialTest, ZeroConductivityOrUIsAnErrorNotInfinity)
{
    auto layer = Layer("未設定", 100, 0);
    // λ 0 with a thickness raises EZeroDivide instead of returning infinity. With no thickness the
    // resistance still throws, while the transfer coefficient is 0.
    EXPECT_THROW(layer->HeatResistance(), EZeroDivide);
    EXPECT_THROW(layer->HeatTransferCoefficient(), EZeroDivide);
    layer->Thickness = 0;
    EXPECT_THROW(layer->HeatResistance(), EZeroDivide);
    EXPECT_EQ(layer->HeatTransferCoefficient(), 0);
    // A heat-transfer material with no coefficient set cannot give a resistance, which is the
    // reciprocal of that coefficient, but its η is 0.
    THeatTransferMaterial door;
    EXPECT_THROW(door.HeatResistance(), EZeroDivide);
    EXPECT_EQ(door.InsolationHeatCoefficient(), 0);

    TLayerMaterial section;
    section.ChildList.push_back(Layer("A", 10, 0.1L));
    section.ChildList.push_back(Venti(0.9L)); // never divides: λ 0 is its normal state
    // A gives 0.01 / 0.1 = 0.1, and the ventilation layer adds nothing.
    EXPECT_EQ(section.HeatResistance(), 0.1L);
    section.ChildList.push_back(Layer("未設定", 10, 0));
    // One layer of zero conductivity makes the whole section throw.
    EXPECT_THROW(section.HeatResistance(), EZeroDivide);

    TPlaneMaterial plane;
    plane.SetNumber(1);
    plane.AreaCoefficient[0] = 100;
    // A section with no layers and zero surface resistances has no resistance at all, so the area
    // average throws.
    EXPECT_THROW(plane.GetAverageHeatTransferCoefficient(0, 0), EZeroDivide);
}

TEST(ConductionMaterialTest, SpecialLayersHaveFixedResistances)
{
    THollowLayerMaterial hollow;
    // These layers ignore thickness and conductivity. The hollow layer gives 0.07, or 0.15 when
    // airtight.
    EXPECT_EQ(hollow.HeatResistance(), 0.07L);
    hollow.IsAirtight = true;
    EXPECT_EQ(hollow.HeatResistance(), 0.15L);
    EXPECT_EQ(TDummyMaterial().HeatResistance(), 0);
    EXPECT_EQ(TAirLayerMaterial().HeatResistance(), 0.09L);
    // A default ventilation layer carries the title that CreateMaterialByName matches exactly.
    EXPECT_EQ(TRadiationRatioMaterial().Title, "<通気層>");
}

TEST(ConductionMaterialTest, InsulatorByCategory)
{
    TMaterial material;
    material.Category = "高性能断熱材A";
    // The answer comes from the category text alone: the first category counts as insulation and
    // the second does not.
    EXPECT_TRUE(material.IsInsulator());
    material.Category = "断熱";
    EXPECT_FALSE(material.IsInsulator());
}

TEST(LayerMaterialTest, SectionSumsRoundedLayersAndThicknesses)
{
    TLayerMaterial section;
    section.ChildList.push_back(Layer("せっこうボード", 12.5L, 0.221L));
    section.ChildList.push_back(Layer("GW16K", 100, 0.038L));
    auto air = Layer<TAirLayerMaterial>("空気層(面材で密閉されたもの)", 9, 0);
    section.ChildList.push_back(std::move(air));
    // 0.0125 / 0.221 = 0.0566 gives 0.057. Adding 2.632 and the air layer's fixed 0.09 gives
    // 2.779, each layer rounded before the sum.
    EXPECT_EQ(section.HeatResistance(), 2.779L);
    // The air layer's 9 mm counts in the thickness: 12.5 + 100 + 9.
    EXPECT_EQ(section.Thickness(), 121.5L);
    // 1 / 2.779 = 0.3598 gives 0.36, with no surface resistances added.
    EXPECT_EQ(section.HeatTransferCoefficient(), 0.36L);
}

TEST(LayerMaterialTest, VentilationLayerAloneAddsNothing)
{
    TLayerMaterial section;
    section.ChildList.push_back(Layer("合板", 12, 0.16L));
    section.ChildList.push_back(Venti(0.9L));
    section.ChildList.push_back(Layer("GW16K", 100, 0.038L));
    EXPECT_EQ(section.HeatResistance(), 2.707L); // 0.075 + 2.632
    // The section reports its ventilation layer and takes that layer's radiation ratio. With no
    // TOutsideMaterial layer, its outside resistance is 0.
    EXPECT_TRUE(section.IsRadiationRatioMaterial());
    EXPECT_TRUE(section.IsOutsideMaterial());
    EXPECT_EQ(section.OutSideHeatResistance(), 0);
    EXPECT_EQ(section.RadiationRatio(), 0.9L);
}

TEST(LayerMaterialTest, LayersOutsideTheVentilationLayerCountThroughCorrections)
{
    struct Case {
        Extended emissivity;
        Extended expected;
    };
    // The outside layer's 0.1 is not simply added. 2.749 and 2.657 exceed the insulation's 2.632
    // by 0.117 and 0.025, so a lower emissivity adds more.
    for (const Case& c : {Case{0.1L, 2.749L}, Case{0.9L, 2.657L}}) {
        TLayerMaterial section;
        section.ChildList.push_back(Layer<TOutsideMaterial>("サイディング", 10, 0.1L));
        section.ChildList.push_back(Venti(c.emissivity));
        section.ChildList.push_back(Layer("GW16K", 100, 0.038L));
        EXPECT_EQ(section.HeatResistance(), c.expected) << "ε " << static_cast<double>(c.emissivity);
        // The outside layer's own resistance is reported apart from the section total.
        EXPECT_EQ(section.OutSideHeatResistance(), 0.1L);
    }
}

TEST(PlaneMaterialTest, AverageOfOneSection)
{
    TPlaneMaterial plane;
    plane.SetNumber(1);
    plane.AreaCoefficient[0] = 100;
    plane.ChildList[0]->ChildList.push_back(Layer("GW16K", 100, 0.038L));
    // 2.632 + 0.04 + 0.11 = 2.782, and 1 / 2.782 = 0.359 gives 0.36, with the one section covering
    // 100 % of the area.
    EXPECT_EQ(plane.GetAverageHeatTransferCoefficient(0.04L, 0.11L), 0.36L);
    // A plane has no coefficient of its own; only the average, given surface resistances, carries
    // a value.
    EXPECT_EQ(plane.HeatTransferCoefficient(), 0);
    EXPECT_EQ(plane.InsolationHeatCoefficient(), 0);
    // With no sections the average is 0 instead of an error, unlike a section that has no layers.
    EXPECT_EQ(TPlaneMaterial().GetAverageHeatTransferCoefficient(0.04L, 0.11L), 0);
}

TEST(PlaneMaterialTest, ThicknessIsTheThickestSection)
{
    TPlaneMaterial plane;
    plane.SetNumber(2);
    plane.ChildList[0]->ChildList.push_back(Layer("A", 120, 0.1L));
    plane.ChildList[1]->ChildList.push_back(Layer("B", 100, 0.1L));
    plane.ChildList[1]->ChildList.push_back(Layer("C", 50, 0.1L));
    // Thickness is the thickest section, 100 + 50 = 150 against 120, not a total over all
    // sections.
    EXPECT_EQ(plane.Thickness(), 150);
}

// Components are given λ 0; the test below fills them from the list by title. The pillar ratio is
// a percentage of the area.
std::unique_ptr<TMultipleMaterial> GuidedWall(Extended pillarRatio)
{
    auto wall = std::make_unique<TMultipleMaterial>();
    wall->Title = "充填断熱の壁";
    wall->InnerInsulation = Layer("GW16K", 105, 0);
    wall->InnerPillarMaterial = Layer("天然木材", 105, 0);
    wall->InnerPanelMaterial = Layer("せっこうボード", 12.5L, 0);
    wall->InnerPillarAreaRatio = pillarRatio;
    return wall;
}

TEST(MultipleMaterialTest, GuidedWallTakesConductivitiesFromItsList)
{
    TMaterialDatabase list;
    list.Add(GuidedWall(17));
    list.Add(Layer("GW16K", 0, 0.038L));
    list.Add(Layer("天然木材", 0, 0.12L));
    list.Add(Layer("せっこうボード", 0, 0.221L));
    // Fills each component's conductivity from the list entry with the same title and builds the
    // sections.
    UpdatePlaneMaterialConduction(TPartKindType::pkWall, list);

    auto& wall = dynamic_cast<TMultipleMaterial&>(*list.GetItems(0));
    ASSERT_EQ(wall.Number(), 2);
    EXPECT_EQ(wall.ChildList[0]->Title, "充填断熱");
    // 100 − 17 = 83 % for the insulated section and 17 % for the pillars.
    EXPECT_EQ(wall.AreaCoefficient[0], 83);
    EXPECT_EQ(wall.ChildList[1]->Title, "柱");
    EXPECT_EQ(wall.AreaCoefficient[1], 17);
    EXPECT_EQ(wall.ChildList[0]->HeatResistance(), 2.82L); // 2.763 + 0.057
    EXPECT_EQ(wall.ChildList[1]->HeatResistance(), 0.932L); // 0.875 + 0.057
    // U1 = 1 / (2.82 + 0.22) = 0.329 and U2 = 1 / (0.932 + 0.22) = 0.868. Then 0.83 × 0.329 + 0.17
    // × 0.868 = 0.421 gives 0.42.
    EXPECT_EQ(wall.GetAverageHeatTransferCoefficient(0.11L, 0.11L), 0.42L);

    wall.InnerPillarAreaRatio = 0;
    // With no framing share, the rebuild drops the pillar section and gives the insulated one the
    // full 100 %.
    wall.CreatePlaneMaterial(false);
    ASSERT_EQ(wall.Number(), 1);
    EXPECT_EQ(wall.AreaCoefficient[0], 100);
}

std::vector<std::string> LayerTitles(const TLayerMaterial& section)
{
    std::vector<std::string> titles;
    for (const auto& layer : section.ChildList)
        titles.push_back(layer->Title);
    return titles;
}

TEST(MultipleMaterialTest, ComponentOrderOutsideInOrReversedForFloors)
{
    auto wall = GuidedWall(10);
    wall->OuterInsulation = Layer("XPS", 50, 0.028L);
    wall->StructuralPlywood = Layer("合板", 9, 0.16L);
    wall->InnerPlywood = Layer("下地", 9, 0.16L);
    // The order from outside in is outer insulation, structural plywood, the inner layer
    // (insulation or pillar), inner plywood and panel.
    const std::vector<std::string> outsideIn{"XPS", "合板", "GW16K", "下地", "せっこうボード"};

    wall->CreatePlaneMaterial(false);
    EXPECT_EQ(LayerTitles(*wall->ChildList[0]), outsideIn);
    std::vector<std::string> pillar = outsideIn;
    // The pillar section differs only in its inner layer.
    pillar[2] = "天然木材";
    EXPECT_EQ(LayerTitles(*wall->ChildList[1]), pillar);

    // true reverses the order. The thickness 105 + 50 + 9 + 9 + 12.5 = 185.5 is the same in either
    // order.
    wall->CreatePlaneMaterial(true);
    EXPECT_EQ(LayerTitles(*wall->ChildList[0]), std::vector<std::string>(outsideIn.rbegin(), outsideIn.rend()));
    EXPECT_EQ(wall->Thickness(), 105 + 50 + 9 + 9 + 12.5L);
}

TEST(MultipleMaterialTest, ExternalInsulationOnlyCarriesTheReduction)
{
    TMultipleMaterial wall;
    wall.OuterInsulation = Layer("XPS", 50, 0.028L);
    wall.IsReductionRatio = true;
    wall.CreatePlaneMaterial(false);
    ASSERT_EQ(wall.Number(), 1);
    // With external insulation only, there is a single section at 100 %.
    EXPECT_EQ(wall.ChildList[0]->Title, "外張断熱");
    EXPECT_EQ(wall.AreaCoefficient[0], 100);
    ASSERT_EQ(wall.ChildList[0]->ChildList.size(), 1u);
    auto& layer = dynamic_cast<TConductionMaterial&>(*wall.ChildList[0]->ChildList[0]);
    // The wall's reduction flag passes to the layer, with the ratio left at its default of 0.9.
    EXPECT_TRUE(layer.IsReductionRatio);
    EXPECT_EQ(layer.ReductionRatio, 0.9L);
    EXPECT_EQ(wall.Thickness(), 50);
    EXPECT_EQ(wall.ChildList[0]->Thickness(), 50);
}

// Everything a section and its layers hold, as text.
std::string DescribeSections(const TPlaneMaterial& plane)
{
    std::ostringstream text;
    for (std::size_t i = 0; i < plane.ChildList.size(); ++i) {
        const TLayerMaterial& section = *plane.ChildList[i];
        text << section.Title << '|' << section.Category << '|' << static_cast<double>(plane.AreaCoefficient[i]) << ':';
        for (const auto& layer : section.ChildList) {
            // A layer that is not a TConductionMaterial would throw std::bad_cast here and fail
            // the test. Numbers are streamed as double.
            const auto& c = dynamic_cast<const TConductionMaterial&>(*layer);
            text << ' ' << static_cast<int>(c.Class()) << '/' << c.Title << '/' << c.Category << '/'
                 << static_cast<double>(c.Thickness) << '/' << static_cast<double>(c.ConductionCoefficient) << '/'
                 << c.IsReductionRatio << '/' << static_cast<double>(c.ReductionRatio) << '/'
                 << static_cast<double>(c.CapacitySpecificHeat());
            if (const auto* venti = dynamic_cast<const TRadiationRatioMaterial*>(&c))
                text << '/' << static_cast<double>(venti->RadiationRatio);
        }
        text << '\n';
    }
    return text.str();
}

// The calculation rebuilds a guided construction every time it uses it; sections that already are
// what the rebuild makes are kept rather than made anew. Whatever changed since the last build (a
// component, the framing share, the order, a layer of the sections edited in place), the result
// must be exactly that of a construction built for the first time.
TEST(MultipleMaterialTest, RebuildingGivesWhatAFirstBuildGives)
{
    struct Case {
        const char* what;
        void (*change)(TMultipleMaterial&);
        bool isReverse;
    };
    // Each case changes one input between the first build and the rebuild; isReverse asks the
    // rebuild for the reversed order.
    const Case cases[] = {
        {"nothing", [](TMultipleMaterial&) {}, false},
        {"the order", [](TMultipleMaterial&) {}, true},
        {"a component's thickness", [](TMultipleMaterial& w) { w.InnerInsulation->Thickness = 120; }, false},
        {"a component's name", [](TMultipleMaterial& w) { w.InnerPanelMaterial->Title = "合板"; }, false},
        {"the framing share", [](TMultipleMaterial& w) { w.InnerPillarAreaRatio = 20; }, false},
        {"no framing", [](TMultipleMaterial& w) { w.InnerPillarAreaRatio = 0; }, false},
        {"the reduction", [](TMultipleMaterial& w) { w.ReductionRatio = 0.8L; }, false},
        {"a ventilation layer", [](TMultipleMaterial& w) { w.StructuralMaterial = Venti(0.9L); }, false},
        {"a layer's conductivity", [](TMultipleMaterial& w) {
             dynamic_cast<TConductionMaterial&>(*w.ChildList[0]->ChildList[1]).ConductionCoefficient = 0.5L; }, false},
        {"a layer's category", [](TMultipleMaterial& w) { w.ChildList[1]->ChildList[0]->Category = "断熱材"; }, false},
        {"a layer's thickness", [](TMultipleMaterial& w) {
             dynamic_cast<TConductionMaterial&>(*w.ChildList[1]->ChildList[2]).Thickness = 1; }, false},
        {"a layer replaced", [](TMultipleMaterial& w) { w.ChildList[0]->ChildList[2] = Layer<TDummyMaterial>("XPS", 50, 0); }, false},
        {"a section's title", [](TMultipleMaterial& w) { w.ChildList[1]->Title = "間柱"; }, false},
        {"a section's ratio", [](TMultipleMaterial& w) { w.AreaCoefficient[0] = 50; }, false},
    };
    for (const Case& c : cases) {
        auto wall = GuidedWall(17);
        wall->OuterInsulation = Layer("XPS", 50, 0.028L);
        wall->IsReductionRatio = true;
        // The conductivities can only be set after this first build, because the layers exist only
        // inside its sections.
        wall->CreatePlaneMaterial(false);
        for (const auto& section : wall->ChildList)
            for (const auto& layer : section->ChildList)
                dynamic_cast<TConductionMaterial&>(*layer).ConductionCoefficient = 0.04L; // as the list gives
        c.change(*wall);
        // The outermost layer is remembered before the rebuild, to see whether an unchanged
        // section is reused as the same object.
        const TMaterial* outermost = wall->ChildList[0]->ChildList[0].get();
        wall->CreatePlaneMaterial(c.isReverse);
        if (std::string_view(c.what) == "nothing")
            EXPECT_EQ(wall->ChildList[0]->ChildList[0].get(), outermost) << "kept as it was";

        TMultipleMaterial first;
        // Assign copies components but not sections, so first builds all of its sections anew from
        // the changed components.
        first.Assign(*wall);
        first.CreatePlaneMaterial(c.isReverse);
        // Comparing the full description catches any field the rebuild left as it was, such as an
        // edited λ or category.
        EXPECT_EQ(DescribeSections(*wall), DescribeSections(first)) << c.what;
    }
}

TEST(MultipleMaterialTest, AssignCopiesComponentsButNotSections)
{
    auto wall = GuidedWall(17);
    wall->InnerMethod = TWoodHeatBridgeType::wbZairaiFloorYukabariNeda;
    wall->CreatePlaneMaterial(false);
    TMultipleMaterial copy;
    // Assign copies the components as new objects and leaves the copy with no sections.
    copy.Assign(*wall);
    EXPECT_EQ(copy.Number(), 0);
    ASSERT_TRUE(copy.InnerInsulation && copy.InnerPillarMaterial && copy.InnerPanelMaterial);
    EXPECT_NE(copy.InnerInsulation.get(), wall->InnerInsulation.get());
    EXPECT_EQ(copy.InnerInsulation->Thickness, 105);
    EXPECT_EQ(copy.InnerPillarAreaRatio, 17);
    EXPECT_EQ(copy.InnerMethod, TWoodHeatBridgeType::wbZairaiFloorYukabariNeda);
    // A component missing on the source stays missing in the copy.
    EXPECT_FALSE(copy.OuterInsulation);
    EXPECT_EQ(copy.Title, wall->Title);
}

TEST(WindowMaterialTest, DoubleWindowCombinesItsMembers)
{
    TDoubleWindowMaterial window;
    window.OutsideWindowHeatTransfer = 4.65L;
    window.InsideWindowHeatTransfer = 2.33L;
    EXPECT_NEAR(static_cast<double>(window.HeatTransferCoefficient()), 1.5450259668319595, 1e-13);

    THeatTransferMaterial plain;
    // Assign into the base class carries over the combined coefficient, not the members.
    plain.Assign(window);
    EXPECT_EQ(plain.HeatTransferCoefficient(), window.HeatTransferCoefficient());

    window.InsideWindowHeatTransfer = 0;
    // A zero member gives 0 instead of an error.
    EXPECT_EQ(window.HeatTransferCoefficient(), 0);
}

TEST(WindowMaterialTest, DoubleGlassUsesTheFrameFactor)
{
    TDoubleWindowGlassMaterial glass;
    glass.OutsideInsolationHeatCoefficient = 0.79L;
    glass.InsideInsolationHeatCoefficient = 0.79L;
    glass.WindowFrame = TWindowFrameType::wfResin;
    // The two expected values differ by a factor of exactly 0.9, which is what the change of frame
    // does.
    EXPECT_NEAR(static_cast<double>(glass.InsolationHeatCoefficient()), 0.9188138888888889, 1e-13);
    glass.WindowFrame = TWindowFrameType::wfElse;
    EXPECT_NEAR(static_cast<double>(glass.InsolationHeatCoefficient()), 0.8269325, 1e-13);
}

TEST(WindowMaterialTest, DoorEtaFollowsTheOpaqueRule)
{
    THeatTransferMaterial door;
    door.SetHeatTransferCoefficient(2.33L);
    EXPECT_EQ(door.InsolationHeatCoefficient(), 0.079L);
    // The resistance is the exact reciprocal of the coefficient set, not rounded like a layer's.
    EXPECT_EQ(door.HeatResistance(), 1 / 2.33L);
}

TEST(UnfloorDesignMaterialTest, InitializeAndAssign)
{
    TUnfloorDesignMaterial fresh;
    EXPECT_EQ(fresh.LeveeCrown, 0);
    // The constructor leaves the heights at 0; Initialize sets each of them to 0.4.
    fresh.Initialize();
    EXPECT_EQ(fresh.LeveeCrown, 0.4L);
    EXPECT_EQ(fresh.TeibanHeight, 0.4L);
    EXPECT_EQ(fresh.KisoDepth, 0.4L);

    TUnfloorDesignMaterial source;
    source.Title = "べた基礎";
    source.Category = "基礎";
    source.UnfloorKind = TUnfloorType::utBetakiso;
    source.IsTeibanOutMaterial = true;
    source.TeibanOutMaterial = "XPS";
    source.TeibanOutThickness = 30;
    source.TeibanOutWidth = 0.9L;
    source.KisoInThickness = 50;
    TUnfloorDesignMaterial copy;
    // Assign copies the title, category, kind and the insulation inputs.
    copy.Assign(source);
    EXPECT_EQ(copy.Title, "べた基礎");
    EXPECT_EQ(copy.Category, "基礎");
    EXPECT_EQ(copy.UnfloorKind, TUnfloorType::utBetakiso);
    EXPECT_TRUE(copy.IsTeibanOutMaterial);
    EXPECT_EQ(copy.TeibanOutMaterial, "XPS");
    EXPECT_EQ(copy.TeibanOutThickness, 30);
    EXPECT_EQ(copy.TeibanOutWidth, 0.9L);
    EXPECT_EQ(copy.KisoInThickness, 50);
}

TEST(MaterialFactoryTest, ClassByName)
{
    // A longer air-layer title still makes an air layer. The bare word, which is a prefix of it,
    // makes a plain conduction layer.
    EXPECT_EQ(typeid(*CreateMaterialByName("空気層(面材で密閉されたもの)2")), typeid(TAirLayerMaterial));
    // An empty name makes a dummy layer.
    EXPECT_EQ(typeid(*CreateMaterialByName("")), typeid(TDummyMaterial));
    EXPECT_EQ(typeid(*CreateMaterialByName("<通気層>")), typeid(TRadiationRatioMaterial));
    // The ventilation title must match exactly: one trailing space gives a plain conduction layer.
    EXPECT_EQ(typeid(*CreateMaterialByName("<通気層> ")), typeid(TConductionMaterial));
    EXPECT_EQ(typeid(*CreateMaterialByName("空気層")), typeid(TConductionMaterial));
    // The name becomes the title.
    EXPECT_EQ(CreateMaterialByName("GW16K")->Title, "GW16K");
}

TEST(MaterialFactoryTest, CloneKeepsTheExactClassOfEveryMaterial)
{
    std::vector<std::unique_ptr<TMaterial>> all;
    all.push_back(std::make_unique<TAirLayerMaterial>());
    all.push_back(std::make_unique<THollowLayerMaterial>());
    all.push_back(std::make_unique<TDummyMaterial>());
    all.push_back(std::make_unique<TOutsideMaterial>());
    all.push_back(std::make_unique<TRadiationRatioMaterial>());
    all.push_back(std::make_unique<TConductionMaterial>());
    all.push_back(std::make_unique<TDoubleWindowMaterial>());
    all.push_back(std::make_unique<TWindowMaterial>());
    all.push_back(std::make_unique<TDoubleWindowGlassMaterial>());
    all.push_back(std::make_unique<TWindowGlassMaterial>());
    all.push_back(std::make_unique<THeatTransferMaterial>());
    all.push_back(std::make_unique<TLayerMaterial>());
    all.push_back(std::make_unique<TMultipleMaterial>());
    all.push_back(std::make_unique<TUnfloorDesignMaterial>());
    all.push_back(std::make_unique<TPlaneMaterial>());
    // Each clone must keep the exact dynamic class and the title.
    for (const auto& material : all) {
        material->Title = "名前";
        auto copy = CloneMaterial(*material);
        ASSERT_TRUE(copy) << typeid(*material).name();
        EXPECT_EQ(typeid(*copy), typeid(*material));
        EXPECT_EQ(copy->Title, "名前");
    }
    struct TStranger : TMaterial {};
    // A class CloneMaterial does not know gives a null pointer, not a copy cut down to TMaterial.
    EXPECT_FALSE(CloneMaterial(TStranger()));
}

TEST(MaterialFactoryTest, CloneOfASpecificationIsDeep)
{
    TPlaneMaterial plane;
    plane.SetNumber(1);
    plane.AreaCoefficient[0] = 100;
    plane.ChildList[0]->Title = "一般部";
    plane.ChildList[0]->ChildList.push_back(Layer<TOutsideMaterial>("サイディング", 15, 0.17L));
    plane.ChildList[0]->ChildList.push_back(Venti(0.9L));
    auto hollow = std::make_unique<THollowLayerMaterial>();
    hollow->IsAirtight = true;
    plane.ChildList[0]->ChildList.push_back(std::move(hollow));

    auto copy = CloneMaterial(plane);
    auto& clone = dynamic_cast<TPlaneMaterial&>(*copy);
    ASSERT_EQ(clone.Number(), 1);
    EXPECT_EQ(clone.AreaCoefficient[0], 100);
    EXPECT_EQ(clone.ChildList[0]->Title, "一般部");
    const auto& layers = clone.ChildList[0]->ChildList;
    ASSERT_EQ(layers.size(), 3u);
    // The layers are new objects of the same classes, so changing the clone cannot reach the
    // original.
    EXPECT_NE(layers[0].get(), plane.ChildList[0]->ChildList[0].get());
    EXPECT_EQ(typeid(*layers[0]), typeid(TOutsideMaterial));
    EXPECT_EQ(dynamic_cast<TRadiationRatioMaterial&>(*layers[1]).RadiationRatio, 0.9L);
    EXPECT_TRUE(dynamic_cast<THollowLayerMaterial&>(*layers[2]).IsAirtight);
    // The copied outside, ventilation and airtight hollow layers give the same section resistance.
    EXPECT_EQ(clone.ChildList[0]->HeatResistance(), plane.ChildList[0]->HeatResistance());
}

} // namespace
} // namespace kalvora
