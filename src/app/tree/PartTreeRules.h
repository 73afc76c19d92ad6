#pragma once

#include "model/PartKind.h"

#include <bitset>

namespace kalvora::app {

// Which add commands the tree offers for the selected node, and whether it may be copied,
// deleted and moved.
struct TPartCommandStates {
    std::bitset<kPartKindCount> Add; // indexed by the ordinal of the kind the command adds
    bool Copy = true;
    bool Delete = true;
    bool Up = true;
    bool Down = true;

    bool CanAdd(TPartKindType kind) const { return Add.test(static_cast<int>(kind)); }
};

// The add commands of the tree, in the order they appear in menus and tool bars.
inline constexpr TPartKindType PartAddKinds[] = {
    TPartKindType::pkPartGroup, TPartKindType::pkWall,  TPartKindType::pkWindow,
    TPartKindType::pkDoor,      TPartKindType::pkCeiling, TPartKindType::pkRoof,
    TPartKindType::pkFloor,     TPartKindType::pkLineHeatTransfer, TPartKindType::pkUnfloorOuter,
    TPartKindType::pkUnfloorWall, TPartKindType::pkUnfloor,
};

// Command states for a selected node of kind `selected`. With easy add mode off the tree only
// offers children of the selected node; with it on it also offers the siblings that
// AddsAsSibling places beside it.
TPartCommandStates GetPartCommandStates(TPartKindType selected, bool isEasyPartAdd);

// True when a new part of kind `added` goes beside a selected node of kind `selected` (into the
// selected node's owner) rather than below it.
bool AddsAsSibling(TPartKindType selected, TPartKindType added);

// Whether a dragged part of kind `dragged` may be dropped onto a node of kind `target`;
// `targetIsOwner` tells whether the target already owns the dragged part. Cycles (a group onto
// itself or into its own subtree) are the caller's to refuse.
bool AcceptsDrop(TPartKindType dragged, TPartKindType target, bool targetIsOwner);

} // namespace kalvora::app
