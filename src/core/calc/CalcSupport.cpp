/*
 * Helpers shared by the calculation steps. They build part messages, turn arithmetic faults into
 * ECalcMathError, and compute thermal resistances. They also find list entries for parts, window
 * glass and window-type insulation. Each lookup first asks the kept run value (IsCurrent), and
 * only otherwise searches the list and passes the result through Keep.
 */
#include "calc/CalcSupport.h"

#include "base/Errors.h"
#include "database/AllMaterialDatabase.h"
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/Material.h"
#include "materials/MaterialCast.h"
#include "materials/WindowMaterial.h"
#include "model/Part.h"

#include <cmath>

namespace kalvora {

// The bracket is opened but not closed here: a tail of "] has no material" gives "<kind>[<Title>]
// has no material".
std::string PartMessage(const TBasePart& part, std::string_view tail)
{
    std::string message = GetPartKindName(part.PartKind);
    message += '[';
    message += part.Title;
    message += tail;
    return message;
}

std::string PartTitleMessage(const TBasePart& part, std::string_view tail)
{
    std::string message = part.Title;
    message += '(';
    message += GetPartKindName(part.PartKind);
    message += ')';
    message += tail;
    return message;
}

void RaiseCalcMathError()
{
    throw ECalcMathError();
}

Extended MaterialResistance(const TMaterial& material)
{
    try {
        return CalcFinite(material.HeatResistance());
    } catch (const EZeroDivide&) {
        // A zero divide inside the material's own resistance becomes the same fault as a
        // non-finite result, so callers catch one type.
        throw ECalcMathError();
    }
}

Extended MaterialResistanceAt(const TMaterial& material, Extended thickness)
{
    // Anything that is not a conduction material also falls to its fixed resistance below.
    const auto* conduction = MaterialCast<const TConductionMaterial>(&material);
    // Air, hollow and placeholder layers have a fixed resistance whatever their thickness.
    if (!conduction || MaterialCast<const TAirLayerMaterial>(&material)
        || MaterialCast<const THollowLayerMaterial>(&material) || MaterialCast<const TDummyMaterial>(&material))
        return MaterialResistance(material);
    // The list's material is shared by every part that names it: evaluate its values at this
    // part's thickness without writing the thickness into the list.
    if (conduction->ConductionCoefficient == 0)
        throw ECalcMathError();
    // λ = 0 is refused above, so CalcFinite here only stops overflow or a non-finite reduction.
    return CalcFinite(TConductionMaterial::Resistance(thickness, conduction->ConductionCoefficient,
                                                      conduction->IsReductionRatio, conduction->ReductionRatio));
}

TMaterialDatabase* PartMaterialList(TAllMaterialDatabase& allMaterialDB, TPartKindType kind)
{
    return allMaterialDB.GetPartMaterialDB(kind);
}

TMaterial* FindPartMaterial(TAllMaterialDatabase& allMaterialDB, TPartKindType kind, const std::string& name)
{
    TMaterialDatabase* list = PartMaterialList(allMaterialDB, kind);
    // A kind with no list gives nullptr instead of failing.
    return list ? list->GetMaterial(name) : nullptr;
}

TMaterial* PartMaterial(const TPart& part, TAllMaterialDatabase& allMaterialDB)
{
    // A current kept value answers without touching the list, so repeated lookups in one run cost
    // one search.
    if (part.RunMaterial.IsCurrent())
        return part.RunMaterial.Value;
    const TMaterialDatabase* list = PartMaterialList(allMaterialDB, part.PartKind);
    // Found or not, the lookup goes through Keep, and Keep's return is the answer.
    return part.RunMaterial.Keep(list ? list->GetMaterial(part.MaterialName, part.KeptMaterial) : nullptr);
}

TMaterial* WindowGlass(const TWindowPart& window, TAllMaterialDatabase& allMaterialDB)
{
    if (window.RunGlass.IsCurrent())
        return window.RunGlass.Value;
    const TMaterialDatabase* list = PartMaterialList(allMaterialDB, TPartKindType::pkWindowGlass);
    return window.RunGlass.Keep(list ? list->GetMaterial(window.GlassKind, window.KeptGlass) : nullptr);
}

TMaterial* WindowTypeInsulation(const TWindowMaterial& type, const TMaterialDatabase& list)
{
    if (type.RunInsulation.IsCurrent())
        return type.RunInsulation.Value;
    // The caller passes the list, so there is no missing-list case here.
    return type.RunInsulation.Keep(list.GetMaterial(type.Insulation, type.KeptInsulation));
}

} // namespace kalvora
