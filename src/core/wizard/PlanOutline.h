#pragma once

#include "base/Extended.h"
#include "wizard/BuildingPointsToSize.h"

#include <cstdint>
#include <vector>

namespace kalvora {

// A point of a storey's outline on the wizard's grid (grid y grows downward, north at the top).
struct TGridPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TGridPoint&, const TGridPoint&) = default;
};

using TGridOutline = std::vector<TGridPoint>;

// Whole pixels and grid indices are rounded to the nearest integer, halves to even.
std::int32_t RoundHalfEven(Extended value);

// The pixel of the grid line nearest to pixel `p` for a grid cell of `step` pixels; 0 for step 0.
std::int32_t SnapToGrid(Extended p, Extended step);
// The grid index nearest to pixel `c`; a pixel exactly halfway between two lines takes the higher.
std::int32_t GridIndexAt(Extended c, Extended step);

// Every grid point along the straight sides of the outline (diagonal sides keep only their start),
// with repeated points dropped.
TGridOutline ExpandOutline(const TGridOutline& outline);
// The outline reduced to its corners. The first point is kept even in the middle of a side.
TGridOutline MinimizeOutline(const TGridOutline& outline);
// The outline starting at its top-left point (smallest x, then smallest y), in the same order.
TGridOutline RotateToTopLeft(const TGridOutline& outline);

// Overall width and depth of the outline in metres; 0 for an empty outline.
Extended OutlineWidth(const TGridOutline& outline, Extended gridSpacing);
Extended OutlineHeight(const TGridOutline& outline, Extended gridSpacing);

// The intervals of a storey's outline to which the user gives real lengths, each with the grid
// length as its first value and the pixel position of its input field for a plan drawn with
// `gridSpacing` metres per cell and `scale` pixels per metre. Intervals that other intervals
// compose are left out.
std::vector<TBuildingSize> OutlineSizes(const TGridOutline& outline, Extended gridSpacing, Extended scale,
                                        std::int32_t story);

// Moving the corner points of an outline with the mouse: a drag that leaves three points or
// fewer is undone when the button is released.
class TOutlineDrag {
public:
    // Starts a drag when `at` is a point of `outline`; remembers the outline to fall back on.
    bool Begin(const TGridOutline& outline, TGridPoint at);
    // Moves the dragged point to `to` and normalises the outline; false when nothing moved (the same
    // point, or the dragged point was merged away by an earlier move).
    bool MoveTo(TGridOutline& outline, TGridPoint to, bool minimize);
    // Ends the drag: minimise, restore the starting outline if too few points are left, then
    // normalise by the flag.
    void End(TGridOutline& outline, bool minimize);

    bool IsDragging() const { return FDragging; }
    TGridPoint DragPoint() const { return FDragPoint; }

private:
    TGridOutline FSaved;
    TGridPoint FDragPoint;
    bool FDragging = false;
};

} // namespace kalvora
