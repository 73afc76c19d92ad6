/*
 * Decides, for each part kind in the tree, which add commands are enabled, whether a new part goes
 * beside or below the selection, and which nodes accept a dragged part. All three are pure
 * functions of part kinds. GetPartCommandStates first enables every add command in PartAddKinds
 * and then clears bits per selected kind. With easy add off it also clears the sibling kinds that
 * AddsAsSibling would accept.
 */
#include "tree/PartTreeRules.h"

#include <initializer_list>

namespace kalvora::app {

namespace {

using K = TPartKindType;

// Linear scan of the list. An empty list always yields false.
bool IsOneOf(K kind, std::initializer_list<K> kinds)
{
    for (K k : kinds) {
        if (k == kind)
            return true;
    }
    return false;
}

// The kinds that may stand side by side at the level of a storey or group.
constexpr std::initializer_list<K> SurfaceKinds = {K::pkWall,  K::pkCeiling, K::pkRoof,
                                                   K::pkFloor, K::pkUnfloor, K::pkUnfloorOuter};

// Clears the add bit at each kind's ordinal. The ordinal must be below kPartKindCount, or
// std::bitset::reset throws std::out_of_range.
void Disable(TPartCommandStates& states, std::initializer_list<K> kinds)
{
    for (K kind : kinds)
        states.Add.reset(static_cast<int>(kind));
}

} // namespace

// Example: a window selected on a wall, then a door added, gives true, so the door goes into the
// wall beside the window. A wall selected and a window added gives false, so the window goes below
// the wall.
bool AddsAsSibling(K selected, K added)
{
    if (IsOneOf(selected, {K::pkWall, K::pkCeiling, K::pkRoof, K::pkFloor, K::pkUnfloor, K::pkUnfloorOuter}))
        return IsOneOf(added, SurfaceKinds);
    if (IsOneOf(selected, {K::pkWindow, K::pkDoor}))
        return IsOneOf(added, {K::pkWindow, K::pkDoor});
    if (selected == K::pkLineHeatTransfer)
        return added == K::pkLineHeatTransfer;
    if (selected == K::pkUnfloorWall)
        return added == K::pkUnfloorWall;
    return false;
}

// Example: with pkWindow selected, every kind except window and door is cleared. Easy add on
// leaves Window and Door enabled; easy add off leaves no add command at all.
TPartCommandStates GetPartCommandStates(K selected, bool isEasyPartAdd)
{
    TPartCommandStates states;
    for (K kind : PartAddKinds)
        states.Add.set(static_cast<int>(kind));
    // Captures states and the flag by reference, so each case clears sibling kinds only when easy
    // add is off.
    auto unlessEasy = [&](std::initializer_list<K> kinds) {
        if (!isEasyPartAdd)
            Disable(states, kinds);
    };
    switch (selected) {
    case K::pkBuilding:
        // The building is the root, so it can't be copied, deleted or moved.
        states.Copy = states.Delete = states.Up = states.Down = false;
        Disable(states, {K::pkWindow, K::pkDoor, K::pkLineHeatTransfer, K::pkUnfloorWall});
        break;
    case K::pkPartGroup:
        Disable(states, {K::pkWindow, K::pkDoor, K::pkLineHeatTransfer, K::pkUnfloorWall});
        break;
    case K::pkWall:
    case K::pkCeiling:
    case K::pkRoof:
        Disable(states, {K::pkPartGroup, K::pkUnfloorWall});
        unlessEasy(SurfaceKinds);
        break;
    case K::pkFloor:
        Disable(states, {K::pkPartGroup, K::pkUnfloorWall, K::pkWindow, K::pkDoor});
        unlessEasy(SurfaceKinds);
        break;
    case K::pkUnfloor:
        Disable(states, {K::pkPartGroup, K::pkUnfloorWall, K::pkWindow, K::pkDoor, K::pkLineHeatTransfer});
        unlessEasy(SurfaceKinds);
        break;
    case K::pkWindow:
    case K::pkDoor:
        Disable(states, {K::pkPartGroup, K::pkWall, K::pkCeiling, K::pkRoof, K::pkFloor, K::pkUnfloor,
                         K::pkLineHeatTransfer, K::pkUnfloorOuter, K::pkUnfloorWall});
        unlessEasy({K::pkWindow, K::pkDoor});
        break;
    case K::pkLineHeatTransfer:
        Disable(states, {K::pkPartGroup, K::pkWall, K::pkWindow, K::pkDoor, K::pkCeiling, K::pkRoof, K::pkFloor,
                         K::pkUnfloor, K::pkUnfloorOuter, K::pkUnfloorWall});
        unlessEasy({K::pkLineHeatTransfer});
        break;
    case K::pkUnfloorOuter:
        Disable(states, {K::pkPartGroup, K::pkWindow, K::pkDoor, K::pkLineHeatTransfer});
        unlessEasy(SurfaceKinds);
        break;
    case K::pkUnfloorWall:
        Disable(states, {K::pkPartGroup, K::pkWindow, K::pkDoor, K::pkLineHeatTransfer, K::pkWall, K::pkCeiling,
                         K::pkRoof, K::pkFloor, K::pkUnfloor, K::pkUnfloorOuter});
        unlessEasy({K::pkUnfloorWall});
        break;
    case K::pkWindowGlass:
        // Nothing is cleared here, so every add command in PartAddKinds stays enabled.
        break;
    }
    return states;
}

// The target's kind decides, and targetIsOwner rules out dropping a part back onto its owner.
// Example: a wall dragged onto a group is accepted even when targetIsOwner is true, but onto the
// building only when it is false.
bool AcceptsDrop(K dragged, K target, bool targetIsOwner)
{
    if (IsOneOf(dragged, {K::pkPartGroup, K::pkWall, K::pkCeiling, K::pkRoof, K::pkFloor, K::pkUnfloor,
                          K::pkUnfloorOuter})) {
        if (target == K::pkPartGroup)
            return true;
        return target == K::pkBuilding && !targetIsOwner;
    }
    if (IsOneOf(dragged, {K::pkWindow, K::pkDoor}))
        return IsOneOf(target, {K::pkWall, K::pkCeiling, K::pkRoof}) && !targetIsOwner;
    if (dragged == K::pkLineHeatTransfer)
        return IsOneOf(target, {K::pkWall, K::pkCeiling, K::pkRoof, K::pkFloor}) && !targetIsOwner;
    if (dragged == K::pkUnfloorWall)
        return target == K::pkUnfloorOuter && !targetIsOwner;
    return false;
}

} // namespace kalvora::app
