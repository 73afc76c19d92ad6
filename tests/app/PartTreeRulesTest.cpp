/*
 * Checks the pure rules behind the part tree, with no window or tree model involved. It covers
 * which add commands each selected kind offers with easy add mode off and on, which of those adds
 * land beside the selection rather than beneath it, and whether a dragged kind may be dropped onto
 * a target. Offered turns a command-state set into a string of letters, so one table row can
 * compare a whole set at once.
 */
#include "tree/PartTreeRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace kalvora;
using namespace kalvora::app;
using K = TPartKindType;

namespace {

// The add commands offered, as a string of letters in PartAddKinds order:
// G group, W wall, N window, D door, C ceiling, R roof, F floor, L line thermal bridge,
// O earth-floor perimeter, K foundation wall, U old-method foundation.
std::string Offered(K selected, bool easy)
{
    // Index i names PartAddKinds[i], so these eleven letters must keep the same order and count as
    // that array.
    const char letters[] = "GWNDCRFLOKU";
    const TPartCommandStates states = GetPartCommandStates(selected, easy);
    std::string offered;
    // Letters are appended in PartAddKinds order, so expected strings must follow that order too.
    // For example, a wall with easy mode off yields window, door and line bridge, which gives
    // "NDL".
    for (size_t i = 0; i < std::size(PartAddKinds); ++i) {
        if (states.CanAdd(PartAddKinds[i]))
            offered += letters[i];
    }
    return offered;
}

} // namespace

TEST(PartTreeRules, AddCommandsOfferedPerSelectedKind)
{
    struct Row {
        K selected;
        const char* easyOff;
        const char* easyOn;
    };
    // The easy-on column is the easy-off set plus the siblings. For example, a wall goes from
    // "NDL" to "WNDCRFLOU", which adds W, C, R, F, O and U beside it. A building and a group offer
    // the same set in both modes.
    const Row rows[] = {
        {K::pkBuilding, "GWCRFOU", "GWCRFOU"},
        {K::pkPartGroup, "GWCRFOU", "GWCRFOU"},
        {K::pkWall, "NDL", "WNDCRFLOU"},
        {K::pkRoof, "NDL", "WNDCRFLOU"},
        {K::pkFloor, "L", "WCRFLOU"},
        {K::pkUnfloor, "", "WCRFOU"},
        {K::pkWindow, "", "ND"},
        {K::pkDoor, "", "ND"},
        {K::pkLineHeatTransfer, "", "L"},
        {K::pkUnfloorOuter, "K", "WCRFOKU"},
        {K::pkUnfloorWall, "", "K"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Offered(row.selected, false), row.easyOff) << GetPartKindName(row.selected);
        EXPECT_EQ(Offered(row.selected, true), row.easyOn) << GetPartKindName(row.selected);
    }
    // The root offers no copy, delete or move in either mode, while a wall offers all four.
    const TPartCommandStates building = GetPartCommandStates(K::pkBuilding, true);
    EXPECT_FALSE(building.Copy || building.Delete || building.Up || building.Down);
    const TPartCommandStates wall = GetPartCommandStates(K::pkWall, false);
    EXPECT_TRUE(wall.Copy && wall.Delete && wall.Up && wall.Down);
}

TEST(PartTreeRules, EveryOfferedSiblingIsPlacedBesideTheSelection)
{
    // With easy mode on, what the table adds on top of the children is exactly what goes beside.
    for (K selected : PartAddKinds) {
        // The easy-off states hold the children only, and easy mode adds the siblings on top of
        // them.
        const TPartCommandStates off = GetPartCommandStates(selected, false);
        const TPartCommandStates on = GetPartCommandStates(selected, true);
        for (K added : PartAddKinds) {
            // A kind offered only in easy mode must be added beside the selection.
            if (on.CanAdd(added) && !off.CanAdd(added)) {
                EXPECT_TRUE(AddsAsSibling(selected, added)) << GetPartKindName(selected) << " + " << GetPartKindName(added);
            }
            // A kind offered with easy mode off is always added beneath the selection.
            if (off.CanAdd(added)) {
                EXPECT_FALSE(AddsAsSibling(selected, added)) << GetPartKindName(selected) << " + " << GetPartKindName(added);
            }
        }
    }
    // A foundation wall added to a foundation wall goes beside it, while a group added to a group
    // nests inside it.
    EXPECT_TRUE(AddsAsSibling(K::pkUnfloorWall, K::pkUnfloorWall));
    EXPECT_FALSE(AddsAsSibling(K::pkPartGroup, K::pkPartGroup));
}

TEST(PartTreeRules, DropAcceptance)
{
    struct Row {
        K dragged;
        K target;
        bool targetIsOwner;
        bool accepted;
    };
    // targetIsOwner says whether the target already owns the dragged part. That is accepted only
    // for a part group, where the drop moves the part to the end. The same case is refused for the
    // building, a wall, a floor and a perimeter.
    const Row rows[] = {
        {K::pkWall, K::pkPartGroup, false, true},
        {K::pkWall, K::pkPartGroup, true, true},   // onto its own group: moves it to the end
        {K::pkWall, K::pkBuilding, false, true},
        {K::pkWall, K::pkBuilding, true, false},
        {K::pkPartGroup, K::pkPartGroup, false, true},
        {K::pkWall, K::pkWall, false, false},
        {K::pkWindow, K::pkWall, false, true},
        {K::pkWindow, K::pkWall, true, false},
        {K::pkDoor, K::pkRoof, false, true},
        {K::pkWindow, K::pkFloor, false, false},
        {K::pkWindow, K::pkPartGroup, false, false},
        {K::pkLineHeatTransfer, K::pkFloor, false, true},
        {K::pkLineHeatTransfer, K::pkFloor, true, false},
        {K::pkUnfloorWall, K::pkUnfloorOuter, false, true},
        {K::pkUnfloorWall, K::pkUnfloorOuter, true, false},
        {K::pkUnfloorWall, K::pkWall, false, false},
        {K::pkBuilding, K::pkPartGroup, false, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AcceptsDrop(row.dragged, row.target, row.targetIsOwner), row.accepted)
            << GetPartKindName(row.dragged) << " onto " << GetPartKindName(row.target) << " owner " << row.targetIsOwner;
}
