#pragma once

#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <cassert>
#include <type_traits>

namespace kalvora {

// Kind dispatch for the hot loops of the calculation: the part factory (and every constructor)
// makes each kind of exactly one class, and a part copies its kind only from a part of its own
// class, so the kind tells the class as a dynamic_cast would, for the price of a comparison.

// Whether a node of `kind` is a T.
template <class T>
constexpr bool IsKindOf(TPartKindType kind)
{
    using K = TPartKindType;
    if constexpr (std::is_same_v<T, TUnfloorWallPart>)
        return kind == K::pkUnfloorWall;
    else if constexpr (std::is_same_v<T, TGeneralPart>)
        return kind == K::pkWall || kind == K::pkCeiling || kind == K::pkRoof || kind == K::pkFloor ||
               kind == K::pkUnfloorWall;
    else if constexpr (std::is_same_v<T, TWindowPart>)
        return kind == K::pkWindow;
    else if constexpr (std::is_same_v<T, TWidthHeightMaterialPart>)
        return kind == K::pkWindow || kind == K::pkDoor;
    else if constexpr (std::is_same_v<T, TLineHeatTransferPart>)
        return kind == K::pkLineHeatTransfer;
    else if constexpr (std::is_same_v<T, TUnfloorPart>)
        return kind == K::pkUnfloor;
    else if constexpr (std::is_same_v<T, TUnfloorOuterPart>)
        return kind == K::pkUnfloorOuter;
    else if constexpr (std::is_same_v<T, TPart>)
        return kind != K::pkBuilding && kind != K::pkPartGroup && kind != K::pkWindowGlass;
    else
        static_assert(sizeof(T) == 0, "no part kind is made of this class");
}

// The node as a T when its kind is one of T's; nullptr otherwise.
template <class T>
T* PartCast(TBasePart* part)
{
    T* result = part != nullptr && IsKindOf<T>(part->PartKind) ? static_cast<T*>(part) : nullptr;
    assert(result == dynamic_cast<T*>(part));
    return result;
}

template <class T>
const T* PartCast(const TBasePart* part)
{
    return PartCast<T>(const_cast<TBasePart*>(part));
}

} // namespace kalvora
