/*
 * Tests the wizard helpers that find a wall specification's insulation layer, decide whether a
 * changed insulation or thickness needs a new specification name, derive a renamed copy with
 * another insulation, and write the wizard's chosen materials into a building's parts.
 * FillWallList builds a material list holding a free-form plane specification and a guided
 * multiple-layer one, both with GW16K 100 mm. UpdatePlaneMaterialConduction is called again after
 * each list change, as the derivation test does after inserting a copy, before that copy's layers
 * and heat transfer are read back. SetMaterial is run twice on one building to show that a second
 * call picks up a changed thickness.
 */
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/MultipleMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"
#include "wizard/BuildingPartMaterial.h"

#include <gtest/gtest.h>

namespace kalvora {
namespace {

// Builds one conduction layer; list entries are given thickness 0, while layers inside a
// specification carry real thicknesses in mm such as 12.5 or 100.
std::unique_ptr<TConductionMaterial> Conduction(const std::string& title, Extended thickness, Extended lambda,
                                                const std::string& category = "")
{
    auto m = std::make_unique<TConductionMaterial>();
    m->Title = title;
    m->Thickness = thickness;
    m->ConductionCoefficient = lambda;
    m->Category = category;
    return m;
}

// A wall list with one free-form and one guided specification, each insulated with GW16K 100 mm.
void FillWallList(TMaterialDatabase& list)
{
    list.Add(Conduction("せっこうボード", 0, 0.221L, "非木質系壁材・下地材"));
    list.Add(Conduction("GW16K", 0, 0.045L, "繊維系断熱材"));
    list.Add(Conduction("GW24K", 0, 0.038L, "繊維系断熱材"));
    auto plane = std::make_unique<TPlaneMaterial>();
    plane->Title = "外壁A";
    // One area part, weighted 100 by AreaCoefficient[0], so both layers go into ChildList[0].
    plane->SetNumber(1);
    plane->AreaCoefficient[0] = 100;
    plane->ChildList[0]->ChildList.push_back(Conduction("せっこうボード", 12.5L, 0.221L));
    plane->ChildList[0]->ChildList.push_back(Conduction("GW16K", 100, 0.045L));
    list.Add(std::move(plane));
    auto guided = std::make_unique<TMultipleMaterial>();
    guided->Title = "外壁B";
    guided->OuterInsulation = Conduction("GW16K", 100, 0.045L);
    guided->InnerPanelMaterial = Conduction("せっこうボード", 12.5L, 0.221L);
    list.Add(std::move(guided));
    // The list's GW24K entry has lambda 0.038, the value later expected on a derived layer.
    UpdatePlaneMaterialConduction(TPartKindType::pkWall, list);
}

TEST(BuildingPartMaterialTest, InsulationLayerAndNewNameDecision)
{
    TMaterialDatabase list;
    FillWallList(list);
    const auto& plane = static_cast<const TPlaneMaterial&>(*list.GetMaterial("外壁A"));
    const auto& guided = static_cast<const TPlaneMaterial&>(*list.GetMaterial("外壁B"));
    // ASSERT first, because the next line dereferences the result.
    ASSERT_NE(SpecificationInsulationLayer(plane, list), nullptr);
    EXPECT_EQ(SpecificationInsulationLayer(plane, list)->Title, "GW16K");
    EXPECT_EQ(SpecificationInsulationLayer(guided, list)->Title, "GW16K"); // external when no filled one

    // Thickness is passed as text, so the decision compares strings, not numbers.
    struct {
        const char* insulation;
        const char* thickness;
        bool needsNewName;
    } cases[] = {
        {"GW16K", "100", false},
        {"GW16K", "100.0", true}, // compared as text
        {"GW16K", "120", true},
        {"GW24K", "100", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpecificationNeedsNewName(plane, list, c.insulation, c.thickness), c.needsNewName)
            << c.insulation << " " << c.thickness;

    // An empty specification has no insulation layer and never asks for a new name, whatever
    // insulation is chosen.
    TPlaneMaterial bare;
    EXPECT_EQ(SpecificationInsulationLayer(bare, list), nullptr);
    EXPECT_FALSE(SpecificationNeedsNewName(bare, list, "GW24K", "50"));
}

TEST(BuildingPartMaterialTest, DerivedSpecificationChangesOnlyTheCopy)
{
    TMaterialDatabase list;
    FillWallList(list);
    // Both the free-form and the guided specification must derive the same way.
    for (const char* name : {"外壁A", "外壁B"}) {
        const auto& chosen = static_cast<const TPlaneMaterial&>(*list.GetMaterial(name));
        auto made = DeriveSpecification(chosen, list, std::string(name) + "改", "GW24K", 120);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->Title, std::string(name) + "改");
        // The copy keeps the dynamic type of its source, not just the TPlaneMaterial base.
        EXPECT_EQ(typeid(*made), typeid(chosen));
        TPlaneMaterial* derived = made.get();
        // The copy is inserted and the list refreshed before its insulation layer is read.
        list.Insert(0, std::move(made));
        UpdatePlaneMaterialConduction(TPartKindType::pkWall, list);
        const auto* layer = dynamic_cast<const TConductionMaterial*>(SpecificationInsulationLayer(*derived, list));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->Title, "GW24K");
        EXPECT_EQ(layer->Thickness, 120);
        EXPECT_EQ(layer->ConductionCoefficient, 0.038L);
        // The derived construction is better insulated than the one it came from.
        EXPECT_LT(derived->GetAverageHeatTransferCoefficient(0.04L, 0.11L),
                  chosen.GetAverageHeatTransferCoefficient(0.04L, 0.11L));
        // The source specification in the list still has GW16K, so the derivation changed only the
        // copy.
        EXPECT_EQ(SpecificationInsulationLayer(chosen, list)->Title, "GW16K");
    }
}

TEST(BuildingPartMaterialTest, SetMaterialWritesEveryGeneratedPart)
{
    TBuilding building;
    TBasePart* storey = building.CreatePart(TPartKindType::pkPartGroup);
    auto* wall = static_cast<TGeneralPart*>(storey->CreatePart(TPartKindType::pkWall));
    // The heat bridge is set beforehand so the test can show that SetMaterial clears both flag and
    // coefficient.
    wall->IsWoodHeatBridge = true;
    wall->WoodHeatBridgeCoefficient = 17;
    auto* floor = static_cast<TGeneralPart*>(storey->CreatePart(TPartKindType::pkFloor));
    auto* foundation = static_cast<TUnfloorPart*>(storey->CreatePart(TPartKindType::pkUnfloor));
    auto* perimeter = storey->CreatePart(TPartKindType::pkUnfloorOuter);
    auto* foundationWall = static_cast<TUnfloorWallPart*>(perimeter->CreatePart(TPartKindType::pkUnfloorWall));
    TBasePart* upper = building.CreatePart(TPartKindType::pkPartGroup);
    auto* roof = static_cast<TGeneralPart*>(upper->CreatePart(TPartKindType::pkRoof));

    TBuildingPartMaterial choice;
    choice.Building = &building;
    choice.WallInsulation = "外壁A";
    choice.WallThickness = 112.5L;
    choice.RoofInsulation = "屋根A";
    choice.RoofThickness = 200;
    choice.UnfloorInsulation = "XPS3種";
    choice.UnfloorThickness = 0; // chosen insulation without thickness: not applied
    choice.SetMaterial();

    EXPECT_EQ(wall->MaterialName, "外壁A");
    EXPECT_EQ(wall->Thickness, 112.5L);
    EXPECT_FALSE(wall->IsWoodHeatBridge);
    EXPECT_EQ(wall->WoodHeatBridgeCoefficient, 0);
    EXPECT_EQ(floor->MaterialName, ""); // an overhang floor under foundation insulation
    EXPECT_EQ(floor->Thickness, 0);
    EXPECT_EQ(roof->MaterialName, "屋根A");
    EXPECT_EQ(foundation->KisoOutMaterial, "XPS3種");
    // The name is written even with thickness 0, but the flag stays off.
    EXPECT_FALSE(foundation->IsKisoOutMaterial);
    EXPECT_EQ(foundationWall->KisoOutMaterial, "XPS3種");
    EXPECT_FALSE(foundationWall->IsKisoOutMaterial);

    // Re-running with a nonzero thickness switches the flag on for both the foundation and its
    // wall.
    choice.UnfloorThickness = 50;
    choice.SetMaterial();
    EXPECT_TRUE(foundation->IsKisoOutMaterial);
    EXPECT_EQ(foundation->KisoOutThickness, 50);
    EXPECT_TRUE(foundationWall->IsKisoOutMaterial);
    EXPECT_EQ(foundationWall->KisoOutThickness, 50);
    EXPECT_EQ(foundationWall->MaterialName, "コンクリート"); // the wall's own body is left alone
}

} // namespace
} // namespace kalvora
