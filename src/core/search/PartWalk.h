#pragma once

#include "base/Extended.h"
#include "model/BasePart.h"
#include "model/PartTreeWalk.h"
#include "model/UnfloorPart.h"

#include <string>
#include <type_traits>
#include <vector>

namespace kalvora {

// True for the three foundation kinds, which share one list.
inline bool IsFoundationKind(TPartKindType kind)
{
    return kind == TPartKindType::pkUnfloor || kind == TPartKindType::pkUnfloorOuter ||
           kind == TPartKindType::pkUnfloorWall;
}

// Calls visit(name, thickness) for every insulation slot of a foundation part whose flag is on, in
// slot order: old method outside foundation, inside foundation, outside slab (the part's own
// MaterialName), inside slab; earth-floor perimeter inside slab, outside slab; foundation wall
// outside, inside. Other parts have no insulation slots. Works on const and non-const parts.
template <typename Part, typename Visit> void ForEachInsulationSlot(Part& part, Visit visit)
{
    using Unfloor = std::conditional_t<std::is_const_v<Part>, const TUnfloorPart, TUnfloorPart>;
    using Outer = std::conditional_t<std::is_const_v<Part>, const TUnfloorOuterPart, TUnfloorOuterPart>;
    using Wall = std::conditional_t<std::is_const_v<Part>, const TUnfloorWallPart, TUnfloorWallPart>;
    if (auto* u = dynamic_cast<Unfloor*>(&part)) {
        if (u->IsKisoOutMaterial)
            visit(u->KisoOutMaterial, u->KisoOutThickness);
        if (u->IsKisoInMaterial)
            visit(u->KisoInMaterial, u->KisoInThickness);
        if (u->IsTeibanOutMaterial)
            visit(u->MaterialName, u->Thickness);
        if (u->IsTeibanInMaterial)
            visit(u->TeibanInMaterial, u->TeibanInThickness);
    } else if (auto* o = dynamic_cast<Outer*>(&part)) {
        if (o->IsTeibanInMaterial)
            visit(o->TeibanInMaterial, o->TeibanInThickness);
        if (o->IsTeibanOutMaterial)
            visit(o->TeibanOutMaterial, o->TeibanOutThickness);
    } else if (auto* w = dynamic_cast<Wall*>(&part)) {
        if (w->IsKisoOutMaterial)
            visit(w->KisoOutMaterial, w->KisoOutThickness);
        if (w->IsKisoInMaterial)
            visit(w->KisoInMaterial, w->KisoInThickness);
    }
}

} // namespace kalvora
