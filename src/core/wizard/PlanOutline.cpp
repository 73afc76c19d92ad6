/*
 * Grid geometry for the wizard's plan sketch. It snaps pixels to grid lines, normalises an outline
 * to every grid point or only its corners, and measures it. It also lists the intervals that need
 * typed lengths, with the pixel position of each input field. TOutlineDrag moves corners, keeping
 * only the saved outline and the dragged point between Begin, MoveTo and End; it normalises
 * through ExpandOutline, which MinimizeOutline also builds on.
 */
#include "wizard/PlanOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalvora {

std::int32_t RoundHalfEven(Extended value)
{
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    const Extended r = std::nearbyint(value);
    // Values at or beyond the int32 limits saturate to the nearer limit rather than reaching the
    // cast. A NaN fails both tests and yields the minimum.
    if (!(r > std::numeric_limits<std::int32_t>::min()) || !(r < std::numeric_limits<std::int32_t>::max()))
        return r > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

std::int32_t SnapToGrid(Extended p, Extended step)
{
    if (step == 0)
        return 0;
    // Rounds twice: first to a grid index, then index times step to a whole pixel. For step 10, p
    // 37 gives 40, and p 25 gives 20 because 2.5 rounds to even.
    return RoundHalfEven(step * RoundHalfEven(p / step));
}

std::int32_t GridIndexAt(Extended c, Extended step)
{
    if (step == 0)
        return 0;
    const std::int32_t n = RoundHalfEven(c / step);
    // Overrides the even rounding at an exact half: c 25 with step 10 gives n 2, and 30−25 ≤ 25−20
    // moves the result to 3.
    if (step * (n + 1) - c <= c - step * n)
        return n + 1;
    return n;
}

namespace {

bool SameLine(const TGridPoint& a, const TGridPoint& b, const TGridPoint& c)
{
    return (a.X == b.X && b.X == c.X) || (a.Y == b.Y && b.Y == c.Y);
}

void AppendSide(TGridOutline& out, const TGridPoint& from, const TGridPoint& to)
{
    out.push_back(from);
    if (from.X == to.X) {
        const int dir = to.Y > from.Y ? 1 : -1;
        // The second test skips the loop when the two points coincide; otherwise y would step away
        // from to.Y and never meet it.
        for (std::int32_t y = from.Y + dir; y != to.Y && from.Y != to.Y; y += dir)
            out.push_back({from.X, y});
    } else if (from.Y == to.Y) {
        const int dir = to.X > from.X ? 1 : -1;
        for (std::int32_t x = from.X + dir; x != to.X; x += dir)
            out.push_back({x, from.Y});
    }
}

} // namespace

TGridOutline ExpandOutline(const TGridOutline& outline)
{
    TGridOutline out;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i)
        AppendSide(out, outline[i], outline[(i + 1) % n]);
    // Walks backwards and keeps each point's first occurrence, so an erase never shifts an index
    // still to be visited.
    for (size_t i = out.size(); i-- > 0;) {
        const auto first = std::find(out.begin(), out.end(), out[i]);
        if (static_cast<size_t>(first - out.begin()) != i)
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

TGridOutline MinimizeOutline(const TGridOutline& outline)
{
    TGridOutline out = ExpandOutline(outline);
    if (out.size() < 3)
        return out;
    // From the back, drops every inner point whose current neighbours share its x or its y.
    for (size_t i = out.size() - 2; i >= 1; --i) {
        if (i + 1 < out.size() && SameLine(out[i - 1], out[i], out[i + 1]))
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        if (i == 1)
            break;
    }
    // The last point is tested with the first as its neighbour; the first point itself is never
    // tested.
    if (out.size() >= 3 && SameLine(out[out.size() - 2], out.back(), out.front()))
        out.pop_back();
    return out;
}

TGridOutline RotateToTopLeft(const TGridOutline& outline)
{
    if (outline.empty())
        return outline;
    size_t start = 0;
    for (size_t i = 1; i < outline.size(); ++i) {
        const TGridPoint& p = outline[i];
        const TGridPoint& s = outline[start];
        if (p.X < s.X || (p.X == s.X && p.Y < s.Y))
            start = i;
    }
    TGridOutline out;
    for (size_t i = 0; i < outline.size(); ++i)
        out.push_back(outline[(start + i) % outline.size()]);
    return out;
}

namespace {

// (largest − smallest) of one grid coordinate, in metres.
template <typename Coordinate>
Extended OutlineExtent(const TGridOutline& outline, Extended gridSpacing, Coordinate coordinate)
{
    if (outline.empty())
        return 0;
    const auto [lo, hi] = std::minmax_element(outline.begin(), outline.end(), [&](const TGridPoint& a, const TGridPoint& b) {
        return coordinate(a) < coordinate(b);
    });
    // Example: x from 2 to 7 with a spacing of 0.5 gives 2.5.
    return (coordinate(*hi) - coordinate(*lo)) * gridSpacing;
}

} // namespace

Extended OutlineWidth(const TGridOutline& outline, Extended gridSpacing)
{
    return OutlineExtent(outline, gridSpacing, [](const TGridPoint& p) { return p.X; });
}

Extended OutlineHeight(const TGridOutline& outline, Extended gridSpacing)
{
    return OutlineExtent(outline, gridSpacing, [](const TGridPoint& p) { return p.Y; });
}

namespace {

struct Interval {
    std::int32_t P1 = 0, P2 = 0;
    std::int32_t LabelRow = 0; // grid row (or column) of the side the interval was met on
    // Set when the side ran toward smaller indices; only the vertical sizes read it, to shift
    // their field.
    bool Decreasing = false;
};

// The intervals between the changes of one coordinate along the outline. `along` reads the
// coordinate that changes (x for horizontal intervals), `across` the other one.
template <typename Along, typename Across>
std::vector<Interval> OutlineIntervals(const TGridOutline& outline, Along along, Across across)
{
    std::vector<Interval> list;
    auto add = [&](const TGridPoint& from, const TGridPoint& to) {
        Interval iv;
        iv.P1 = std::min(along(from), along(to));
        iv.P2 = std::max(along(from), along(to));
        // A diagonal side changes both coordinates, so it yields an interval on each axis. It is
        // labelled at the rounded middle of its other coordinate.
        iv.LabelRow = RoundHalfEven((across(from) + across(to)) / 2.0L);
        iv.Decreasing = along(to) < along(from);
        // A repeated interval keeps the label row and direction of the side met first.
        for (const Interval& listed : list)
            if (listed.P1 == iv.P1 && listed.P2 == iv.P2)
                return;
        list.push_back(iv);
    };
    const size_t n = outline.size();
    for (size_t j = 1; j < n; ++j)
        if (along(outline[j]) != along(outline[j - 1]))
            add(outline[j - 1], outline[j]);
    if (n > 1 && along(outline[n - 1]) != along(outline[0]))
        add(outline[n - 1], outline[0]);

    // An interval that a chain of the others spans from its start to its end adds nothing.
    std::vector<Interval> kept;
    // Spreads from P1 over the other intervals that start at a reached index and end no later than
    // P2; reaching P2 exactly marks the interval composed. With 0–2, 2–5 and 0–5, the 0–5 interval
    // is dropped. The test runs against the full list, not against kept.
    for (size_t k = 0; k < list.size(); ++k) {
        std::vector<std::int32_t> reached = {list[k].P1};
        bool composed = false;
        for (size_t r = 0; r < reached.size() && !composed; ++r)
            for (size_t o = 0; o < list.size(); ++o) {
                if (o == k || list[o].P1 != reached[r] || list[o].P2 > list[k].P2)
                    continue;
                if (list[o].P2 == list[k].P2) {
                    composed = true;
                    break;
                }
                if (std::find(reached.begin(), reached.end(), list[o].P2) == reached.end())
                    reached.push_back(list[o].P2);
            }
        if (!composed)
            kept.push_back(list[k]);
    }
    return kept;
}

} // namespace

std::vector<TBuildingSize> OutlineSizes(const TGridOutline& outline, Extended gridSpacing, Extended scale,
                                        std::int32_t story)
{
    // Pixels per grid cell. Example: P1 0, P2 4 and f 50 put EditLeft at 2·50 − 20.5 = 79.5, which
    // rounds to the even value 80.
    const Extended f = gridSpacing * scale;
    std::vector<TBuildingSize> sizes;
    const auto x = [](const TGridPoint& p) { return p.X; };
    const auto y = [](const TGridPoint& p) { return p.Y; };
    for (const Interval& iv : OutlineIntervals(outline, x, y)) {
        TBuildingSize size;
        size.P1 = iv.P1;
        size.P2 = iv.P2;
        size.Size = (iv.P2 - iv.P1) * gridSpacing;
        size.Kind = TBuildingSizeKind::bsYoko;
        size.EditLeft = RoundHalfEven((iv.P1 + iv.P2) / 2.0L * f - 20.5L);
        size.EditTop = RoundHalfEven(iv.LabelRow * f - 10.5L);
        size.Story = story;
        sizes.push_back(size);
    }
    std::int32_t maxX = 0;
    for (const TGridPoint& p : outline)
        maxX = std::max(maxX, p.X);
    for (const Interval& iv : OutlineIntervals(outline, y, x)) {
        TBuildingSize size;
        size.P1 = iv.P1;
        size.P2 = iv.P2;
        size.Size = (iv.P2 - iv.P1) * gridSpacing;
        size.Kind = TBuildingSizeKind::bsTate;
        size.EditTop = RoundHalfEven((iv.P1 + iv.P2) / 2.0L * f - 10.5L);
        // Vertical fields stand in one column 20 pixels right of the outline's largest x; those
        // met on a side running upward move 51 pixels further.
        size.EditLeft = RoundHalfEven(maxX * f + 20) + (iv.Decreasing ? 51 : 0);
        size.Story = story;
        sizes.push_back(size);
    }
    return sizes;
}

bool TOutlineDrag::Begin(const TGridOutline& outline, TGridPoint at)
{
    FSaved = outline;
    // Only an exact outline point starts a drag, but FSaved is overwritten either way.
    FDragging = std::find(outline.begin(), outline.end(), at) != outline.end();
    if (FDragging)
        FDragPoint = at;
    return FDragging;
}

bool TOutlineDrag::MoveTo(TGridOutline& outline, TGridPoint to, bool minimize)
{
    if (!FDragging || to == FDragPoint)
        return false;
    // The dragged point is found by value (first match). Once a normalisation has merged it away,
    // the search fails.
    const auto it = std::find(outline.begin(), outline.end(), FDragPoint);
    if (it == outline.end())
        return false;
    *it = to;
    FDragPoint = to;
    // Normalising drops a point that now repeats another, so moving onto a neighbour merges the
    // two.
    outline = minimize ? MinimizeOutline(outline) : ExpandOutline(outline);
    return true;
}

void TOutlineDrag::End(TGridOutline& outline, bool minimize)
{
    if (!FDragging)
        return;
    FDragging = false;
    outline = MinimizeOutline(outline);
    // Example: dragging a rectangle's corner onto its neighbour leaves three corners, so the
    // outline from Begin comes back.
    if (outline.size() <= 3)
        outline = FSaved;
    outline = minimize ? MinimizeOutline(outline) : ExpandOutline(outline);
}

} // namespace kalvora
