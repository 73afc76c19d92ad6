#include "calc/BuildingInsideDataSet.h"

#include "calc/CalcSupport.h"
#include "calc/ConstructionRefresh.h"
#include "database/AllMaterialDatabase.h"
#include "database/MaterialDatabase.h"
#include "materials/MaterialCast.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/KeptResults.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/PartTreeWalk.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <vector>

namespace kalvora {

namespace {

void CopyDesignMaterial(TUnfloorPart& part, const TUnfloorDesignMaterial& design)
{
    // The outside slab insulation is the part's own material: what the part found under its old
    // name no longer stands for it.
    part.RunMaterial.Forget();
    part.IsKisoOutMaterial = design.IsKisoOutMaterial;
    part.KisoOutMaterial = design.KisoOutMaterial;
    part.KisoOutThickness = design.KisoOutThickness;
    part.IsTeibanOutMaterial = design.IsTeibanOutMaterial;
    part.MaterialName = design.TeibanOutMaterial;
    part.Thickness = design.TeibanOutThickness;
    part.IsTeibanInMaterial = design.IsTeibanInMaterial;
    part.TeibanInMaterial = design.TeibanInMaterial;
    part.TeibanInThickness = design.TeibanInThickness;
    part.IsKisoInMaterial = design.IsKisoInMaterial;
    part.KisoInMaterial = design.KisoInMaterial;
    part.KisoInThickness = design.KisoInThickness;
    part.LeveeCrown = design.LeveeCrown;
    part.TeibanHeight = design.TeibanHeight;
    part.KisoDepth = design.KisoDepth;
    part.TeibanInWidth = design.TeibanInWidth;
    part.TeibanOutWidth = design.TeibanOutWidth;
}

// A window set up from a window type (窓仕様) takes its glass and, where the type fixes it, its size.
void TakeWindowSpecification(TWindowPart& window, TAllMaterialDatabase& db)
{
    auto* material = MaterialCast<TWindowMaterial>(PartMaterial(window, db));
    if (!material || !material->IsSpecification)
        return;
    window.GlassKind = material->GlassKind;
    window.RunGlass.Forget();
    if (material->IsSize) {
        window.Width = material->Width;
        window.Height = material->Height;
    }
}

} // namespace

void TBuildingInsideDataSet::SetData()
{
    // The constructions the building's walls, floors, ceilings and roofs use are given the
    // conductivities of their lists, each once, before a part reads its thickness. Only these are
    // read by the calculation; the rest of the set is refreshed when it is loaded.
    FRefreshed.clear();
    FListedPlanes.clear();

    // One walk over the tree, each node taking every step in turn: a step reads only the node's
    // own fields, the list entries it names and its owner's orientation, which no step changes,
    // so this gives what a walk per step gives and visits each part once. (Refreshing one
    // construction changes no other list entry.)
    ForEachPartBelow(*FBuilding, [this](TBasePart& node) { RefreshPart(node); });
}

void TBuildingInsideDataSet::SetPartData(TBasePart& part)
{
    FRefreshed.clear();
    FListedPlanes.clear();
    TakeConstruction(part);
}

void TBuildingInsideDataSet::RefreshPart(TBasePart& node)
{
    TakeConstruction(node);
    const TBuilding& building = *FBuilding;
    if (auto* part = PartCast<TGeneralPart>(&node)) {
        if (part->PartKind == TPartKindType::pkWall && !building.IsWallVentiLayer)
            part->IsVentiLayer = false;
        if (part->PartKind == TPartKindType::pkRoof && !building.IsRoofVentiLayer)
            part->IsVentiLayer = false;
    }
    if (auto* opening = PartCast<TWidthHeightMaterialPart>(&node)) {
        if (auto* owner = PartCast<TGeneralPart>(opening->Owner))
            opening->SetDirection(owner->Direction());
        opening->PartHeight = opening->Height;
    }
}

void TBuildingInsideDataSet::TakePlane(TGeneralPart& part, TPlaneMaterial& plane)
{
    // Foundation walls take their materials from the foundation list, which has no constructions
    // of layers to refresh.
    if (part.PartKind == TPartKindType::pkUnfloorWall) {
        part.Thickness = plane.Thickness();
        return;
    }
    auto refreshed = std::find_if(FRefreshed.begin(), FRefreshed.end(),
                                  [&plane](const TRefreshed& r) { return r.Plane == &plane; });
    if (refreshed == FRefreshed.end()) {
        const TMaterialDatabase& list = *PartMaterialList(*FAllMaterialDB, part.PartKind);
        if (TKeptRefreshes::OfThisThread().Refresh(FRefreshed.size(), part.PartKind, list, plane))
            FListedPlanes.push_back(&plane);
        refreshed = FRefreshed.insert(FRefreshed.end(), {&plane, plane.Thickness()});
    }
    CopyExtended(part.Thickness, refreshed->Thickness);
}

void TBuildingInsideDataSet::TakeConstruction(TBasePart& node)
{
    TAllMaterialDatabase& db = *FAllMaterialDB;
    if (auto* part = PartCast<TGeneralPart>(&node))
        if (auto* plane = MaterialCast<TPlaneMaterial>(PartMaterial(*part, db)))
            TakePlane(*part, *plane);
    if (auto* window = PartCast<TWindowPart>(&node))
        TakeWindowSpecification(*window, db);
    if (auto* part = PartCast<TUnfloorPart>(&node); part && !part->DesignMaterial.empty())
        if (auto* design = MaterialCast<TUnfloorDesignMaterial>(
                FindPartMaterial(db, TPartKindType::pkUnfloor, part->DesignMaterial)))
            CopyDesignMaterial(*part, *design);
}

} // namespace kalvora
