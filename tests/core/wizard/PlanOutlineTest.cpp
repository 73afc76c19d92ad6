/*
 * Tests the new-building wizard's grid outline helpers and storey generation: snapping pixel
 * positions to grid cells with half-even rounding, expanding an outline to every grid point on its
 * straight sides and reducing it back to corners, dragging a corner, placing dimension labels, and
 * building each storey's parts with an overhang floor, ceiling or roof where storeys differ in
 * size. kRectangle is a 10 by 7 cell outline with corners from (2,2) to (12,9) and is shared by
 * most cases.
 */
#include "model/Building.h"
#include "model/Part.h"
#include "wizard/NewBuilding.h"
#include "wizard/PlanOutline.h"

#include <gtest/gtest.h>

namespace kalvora {
namespace {

const TGridOutline kRectangle = {{2, 2}, {12, 2}, {12, 9}, {2, 9}};

TEST(PlanOutlineTest, GridSnappingAndHalfwayPixels)
{
    // With 36 px cells, 50/36 ≈ 1.39 snaps to 36 and 55/36 ≈ 1.53 to 72; a zero cell size gives 0.
    EXPECT_EQ(SnapToGrid(50, 36), 36);
    EXPECT_EQ(SnapToGrid(55, 36), 72);
    EXPECT_EQ(SnapToGrid(55, 0), 0);
    EXPECT_EQ(GridIndexAt(18, 36), 1); // exactly halfway: the higher index
    EXPECT_EQ(GridIndexAt(54, 36), 2);
    EXPECT_EQ(GridIndexAt(17, 36), 0);
    EXPECT_EQ(GridIndexAt(17, 0), 0);
    // Ties go to the even integer: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(RoundHalfEven(2.5L), 2);
    EXPECT_EQ(RoundHalfEven(3.5L), 4);
}

TEST(PlanOutlineTest, ExpandAndMinimize)
{
    // Width is the cell span times the cell size: (12 − 2) × 0.9 = 9 m.
    EXPECT_EQ(OutlineWidth(kRectangle, 0.9L), 10 * 0.9L);
    EXPECT_EQ(OutlineHeight(kRectangle, 0.9L), 7 * 0.9L);
    EXPECT_EQ(OutlineWidth(kRectangle, 0), 0);
    EXPECT_EQ(OutlineWidth({}, 0.9L), 0);

    const TGridOutline expanded = ExpandOutline(kRectangle);
    // 34 is the perimeter 2 × (10 + 7): one point per unit step along each side.
    EXPECT_EQ(expanded.size(), 34u);
    EXPECT_EQ(MinimizeOutline(expanded), kRectangle);

    // A diagonal side adds no points; the corner stays.
    const TGridOutline skewed = {{2, 2}, {12, 2}, {12, 10}, {2, 9}};
    // 10 points along the top, 8 down the right side, only the end corner of the diagonal, then 7
    // up the left side.
    EXPECT_EQ(ExpandOutline(skewed).size(), 10u + 8u + 1u + 7u);
    EXPECT_EQ(MinimizeOutline(skewed), skewed);

    // The list is rotated to start at the top-left point (2,2), keeping the point order.
    EXPECT_EQ(RotateToTopLeft({{12, 2}, {12, 9}, {2, 9}, {2, 2}}), kRectangle);
}

TEST(PlanOutlineTest, DraggingACorner)
{
    struct {
        TGridPoint to;
        TGridOutline expected;
    } cases[] = {
        {{12, 10}, {{2, 2}, {12, 2}, {12, 10}, {2, 9}}}, // the lower side becomes diagonal
        {{2, 9}, kRectangle},                            // only three points left: the drag is undone
    };
    for (const auto& c : cases) {
        TGridOutline outline = kRectangle;
        TOutlineDrag drag;
        // Begin succeeds on the corner (12,9); below it fails on the interior point (5,5).
        ASSERT_TRUE(drag.Begin(outline, {12, 9}));
        // Dropping the corner onto (2,9) would leave three distinct points, so End restores the
        // rectangle.
        drag.MoveTo(outline, c.to, true);
        drag.End(outline, true);
        EXPECT_EQ(outline, c.expected);
    }
    TOutlineDrag drag;
    EXPECT_FALSE(drag.Begin(kRectangle, {5, 5}));
}

TEST(PlanOutlineTest, SizesOfAnOutline)
{
    // 0.9 m grid drawn at 40 px/m: 36 px a cell.
    const auto rect = OutlineSizes(kRectangle, 0.9L, 40, 0);
    ASSERT_EQ(rect.size(), 2u);
    EXPECT_EQ(rect[0].Kind, TBuildingSizeKind::bsYoko);
    EXPECT_EQ(rect[0].P1, 2);
    EXPECT_EQ(rect[0].P2, 12);
    EXPECT_EQ(rect[0].Size, 10 * 0.9L);
    // The top label is centred at 7 cells × 36 px = 252; 252 − 20.5 = 231.5 rounds half-even to
    // 232, and 72 − 10.5 = 61.5 to 62.
    EXPECT_EQ(rect[0].EditLeft, RoundHalfEven(7 * 36.0L - 20.5L));
    EXPECT_EQ(rect[0].EditTop, RoundHalfEven(2 * 36.0L - 10.5L));
    EXPECT_EQ(rect[1].Kind, TBuildingSizeKind::bsTate);
    EXPECT_EQ(rect[1].P1, 2);
    EXPECT_EQ(rect[1].P2, 9);
    // The depth label sits 20 px right of the right side: 12 × 36 + 20 = 452.
    EXPECT_EQ(rect[1].EditLeft, RoundHalfEven(12 * 36.0L + 20));

    // An L gives the two partial widths and depths; the overall ones are composed of them.
    const TGridOutline l = {{0, 0}, {6, 0}, {6, 2}, {3, 2}, {3, 4}, {0, 4}};
    const auto sizes = OutlineSizes(l, 1, 10, 1);
    std::vector<std::pair<std::int32_t, std::int32_t>> yoko, tate;
    for (const auto& s : sizes)
        (s.Kind == TBuildingSizeKind::bsYoko ? yoko : tate).push_back({s.P1, s.P2});
    // The step at x = 3 and y = 2 splits each direction into two spans.
    EXPECT_EQ(yoko, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 6}, {0, 3}}));
    EXPECT_EQ(tate, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2}, {2, 4}}));
}

TEST(NewBuildingTest, StoreysWithOverhangs)
{
    // At 0.91 m cells, 70 cells give 57.967 → 57.97 m² and the 35-cell upper storey 28.9835 →
    // 28.98 m², so the overhang is 28.99 rather than the unrounded 28.98.
    TWizardStorey lower{"1階", kRectangle, OutlineSizes(kRectangle, 0.91L, 40, 0), 2.4L};
    TWizardStorey same = lower;
    same.Title = "2階";
    const TGridOutline small = {{2, 2}, {7, 2}, {7, 9}, {2, 9}};
    TWizardStorey smaller{"2階", small, OutlineSizes(small, 0.91L, 40, 1), 2.4L};

    struct {
        std::vector<TWizardStorey> storeys;
        bool roof;
        std::vector<std::pair<int, std::string>> extras; // storey index and "kind title area"
    } cases[] = {
        {{lower}, false, {}},
        {{lower, same}, false, {}},
        {{lower, smaller}, false, {{0, "天井 28.99"}}}, // 57.97 − 28.98: areas rounded before the difference
        {{lower, smaller}, true, {{0, "屋根 28.99"}}},
        {{smaller, lower}, false, {{1, "床 28.99"}}},
    };
    for (const auto& c : cases) {
        TBuilding building;
        // A wall created beforehand shows that generation replaces the building's parts: the count
        // must equal the storey count.
        building.CreatePart(TPartKindType::pkWall); // replaced
        TWizardInsulation insulation;
        insulation.IsRoofInsulation = c.roof;
        GenerateStoreyParts(building, c.storeys, insulation);
        ASSERT_EQ(building.PartCount(), static_cast<int>(c.storeys.size()));
        std::vector<std::pair<int, std::string>> extras;
        for (int s = 0; s < building.PartCount(); ++s)
            for (const auto& child : building.GetPart(s)->PartList)
                if (!child->Title.empty() && child->PartKind != TPartKindType::pkWall)
                    extras.push_back({s, child->Title + " " + static_cast<const TPart&>(*child).AreaText});
        EXPECT_EQ(extras, c.extras) << c.storeys.size() << " storeys";
        // Bottom under the lowest storey, top over the highest, both in one group for one storey.
        EXPECT_EQ(building.GetPart(0)->GetPart(4)->PartKind, TPartKindType::pkFloor);
        const TBasePart& top = *building.GetPart(building.PartCount() - 1);
        // The top storey's roof or ceiling is its last part, or the one before it when the top
        // storey also received an overhang floor, as in the smaller-under-larger case.
        const TBasePart& last = *top.GetPart(top.PartCount() - 1 - (c.extras.size() && c.extras[0].first == building.PartCount() - 1));
        EXPECT_EQ(last.PartKind, c.roof ? TPartKindType::pkRoof : TPartKindType::pkCeiling);
    }
}

} // namespace
} // namespace kalvora
