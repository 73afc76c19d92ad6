/*
 * Supports the new-building wizard in changing the insulation of design specifications and in
 * writing its choices into a generated building. InsulationLayer finds the layer to change;
 * SpecificationNeedsNewName uses it to decide whether the choice departs from the specification,
 * and DeriveSpecification applies the choice to a clone. ReadInsulationThickness checks the typed
 * thickness, and TBuildingPartMaterial::SetMaterial writes names and thicknesses into the parts of
 * the tree by kind.
 */
#include "wizard/BuildingPartMaterial.h"

#include "base/NumberText.h"
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/MaterialUtils.h"
#include "materials/MultipleMaterial.h"
#include "model/BasePart.h"
#include "model/Part.h"
#include "model/PartTreeWalk.h"
#include "model/UnfloorPart.h"

#include <cmath>

namespace kalvora {

namespace {

TMaterial* InsulationLayer(TPlaneMaterial& specification, const TMaterialDatabase& list)
{
    // Guided specifications: the inner insulation is taken when present, otherwise the outer one,
    // which may itself be null.
    if (auto* multiple = dynamic_cast<TMultipleMaterial*>(&specification)) {
        if (multiple->InnerInsulation)
            return multiple->InnerInsulation.get();
        return multiple->OuterInsulation.get();
    }
    for (const auto& section : specification.ChildList)
        for (const auto& layer : section->ChildList) {
            // Free-form layers are matched by title against the list, so a layer whose title the
            // list does not hold is never chosen.
            const TMaterial* named = list.GetMaterial(layer->Title);
            if (named && named->Category.find("断熱材") != std::string::npos)
                return layer.get();
        }
    return nullptr;
}

// The foundation insulation goes to the outside of the foundation: an old-method part or a wall.
template <class T>
void SetFoundationInsulation(T& foundation, const TBuildingPartMaterial& choice)
{
    foundation.KisoOutMaterial = choice.UnfloorInsulation;
    foundation.KisoOutThickness = choice.UnfloorThickness;
    // Name and thickness are written even when the flag ends up off, which happens for an empty
    // name or a thickness of 0 or less.
    foundation.IsKisoOutMaterial = !choice.UnfloorInsulation.empty() && choice.UnfloorThickness > 0;
}

void SetPartMaterials(TBasePart& node, const TBuildingPartMaterial& choice)
{
    // The static_casts below rely on each part kind being carried by its matching class.
    ForEachPartBelow(node, [&choice](TBasePart& child) {
        switch (child.PartKind) {
        case TPartKindType::pkWall:
        case TPartKindType::pkCeiling:
        case TPartKindType::pkRoof:
        case TPartKindType::pkFloor: {
            auto& part = static_cast<TGeneralPart&>(child);
            const TPartKindType kind = child.PartKind;
            part.MaterialName = kind == TPartKindType::pkWall      ? choice.WallInsulation
                                : kind == TPartKindType::pkCeiling ? choice.CeilingInsulation
                                : kind == TPartKindType::pkRoof    ? choice.RoofInsulation
                                                                   : choice.FloorInsulation;
            part.Thickness = kind == TPartKindType::pkWall      ? choice.WallThickness
                             : kind == TPartKindType::pkCeiling ? choice.CeilingThickness
                             : kind == TPartKindType::pkRoof    ? choice.RoofThickness
                                                                : choice.FloorThickness;
            // The framing heat bridge is switched off and its coefficient zeroed on every general
            // part.
            part.IsWoodHeatBridge = false;
            part.WoodHeatBridgeCoefficient = 0;
            break;
        }
        case TPartKindType::pkUnfloor:
            SetFoundationInsulation(static_cast<TUnfloorPart&>(child), choice);
            break;
        case TPartKindType::pkUnfloorWall:
            SetFoundationInsulation(static_cast<TUnfloorWallPart&>(child), choice);
            break;
        // Perimeters (pkUnfloorOuter) and all other kinds are left as they are.
        default:
            break;
        }
    });
}

} // namespace

TMaterial* SpecificationInsulationLayer(const TPlaneMaterial& specification, const TMaterialDatabase& list)
{
    // Shares the search with DeriveSpecification, which needs a writable layer of its clone; the
    // pointer returned here points into the specification passed in.
    return InsulationLayer(const_cast<TPlaneMaterial&>(specification), list);
}

bool SpecificationNeedsNewName(const TPlaneMaterial& specification, const TMaterialDatabase& list,
                               const std::string& insulationTitle, const std::string& thicknessText)
{
    const TMaterial* layer = SpecificationInsulationLayer(specification, list);
    // No insulation layer: there is nothing the choice could change.
    if (!layer)
        return false;
    if (insulationTitle != layer->Title)
        return true;
    const auto* conduction = dynamic_cast<const TConductionMaterial*>(layer);
    // A non-conduction layer with the same title never needs a new name; for a conduction layer,
    // "100" against a thickness of 100 is no change.
    return conduction && thicknessText != FloatToText(conduction->Thickness);
}

bool ReadInsulationThickness(const std::string& text, Extended& thickness)
{
    Extended value = 0;
    // Unparsable, infinite, NaN, zero or negative input is refused and `thickness` keeps its
    // value; "120" gives 120.
    if (!TryTextToFloat(text, value) || !std::isfinite(value) || value <= 0)
        return false;
    thickness = value;
    return true;
}

std::unique_ptr<TPlaneMaterial> DeriveSpecification(const TPlaneMaterial& specification, const TMaterialDatabase& list,
                                                    const std::string& newTitle, const std::string& insulationTitle,
                                                    Extended thickness)
{
    std::unique_ptr<TMaterial> copy = CloneMaterial(specification);
    auto* derived = dynamic_cast<TPlaneMaterial*>(copy.get());
    // A clone of another class, or one without an insulation layer, returns null and the clone is
    // freed by `copy`.
    if (!derived)
        return nullptr;
    // A guided copy has its components but no sections yet; the list builds them from the components
    // when it is refreshed, so changing the component is all it takes.
    TMaterial* layer = InsulationLayer(*derived, list);
    if (!layer)
        return nullptr;
    derived->Title = newTitle;
    layer->Title = insulationTitle;
    if (auto* conduction = dynamic_cast<TConductionMaterial*>(layer)) {
        conduction->Thickness = thickness;
        // The conductivity comes from the list only when it holds a conduction material of that
        // name; otherwise the layer keeps the clone's value.
        if (const auto* named = dynamic_cast<const TConductionMaterial*>(list.GetMaterial(insulationTitle)))
            conduction->ConductionCoefficient = named->ConductionCoefficient;
    }
    // Ownership passes from `copy` to the returned pointer of the derived class without making a
    // second clone.
    copy.release();
    return std::unique_ptr<TPlaneMaterial>(derived);
}

void TBuildingPartMaterial::SetMaterial()
{
    // With no building, nothing is written.
    if (Building)
        SetPartMaterials(*Building, *this);
}

} // namespace kalvora
