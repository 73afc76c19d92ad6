/*
 * Tests two wizard conversions: grid-line interval sizes summed into coordinates, and a storey
 * outline of grid points turned into wall, floor/foundation and ceiling/roof parts of a building,
 * plus the titling of newly added storeys. The Build helper sets up a TPointsToPart with a
 * building, outline, sizes, storey height, title, plan direction and insulation flags, then calls
 * CreatePart, CreateBottom and CreateTop in that order. The group's children follow that order:
 * walls in outline order, then the bottom part, then the top part.
 */
#include "base/Errors.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"
#include "wizard/BuildingPointsToSize.h"
#include "wizard/NewBuilding.h"
#include "wizard/PointsToPart.h"

#include <gtest/gtest.h>

namespace kalvora {
namespace {

using K = TBuildingSizeKind;

// Builds one interval: P1 and P2 are the grid lines at its ends, Size is the distance between
// them, and Kind picks the axis it measures.
TBuildingSize Size(std::int32_t p1, std::int32_t p2, Extended size, K kind)
{
    TBuildingSize s;
    s.P1 = p1;
    s.P2 = p2;
    s.Size = size;
    s.Kind = kind;
    return s;
}

TEST(BuildingPointsToSizeTest, GridLinesGetTheSumOfTheIntervalsOnTheWay)
{
    // The last interval is given from its right end only and is placed by subtraction; the second
    // interval starting at 3 is never followed (only the first of a kind and start is).
    const std::vector<TBuildingSize> sizes = {
        Size(0, 3, 2.73L, K::bsYoko), Size(3, 7, 3.64L, K::bsYoko), Size(3, 5, 9.0L, K::bsYoko),
        Size(2, 6, 5.0L, K::bsTate), Size(6, 9, 1.82L, K::bsTate), Size(8, 9, 0.91L, K::bsTate),
    };
    TBuildingPointsToSize converter;
    converter.SetPoints(&sizes);
    EXPECT_EQ(converter.GetSizeYoko(0), 0);
    EXPECT_EQ(converter.GetSizeYoko(3), 2.73L);
    EXPECT_EQ(converter.GetSizeYoko(7), 2.73L + 3.64L);
    EXPECT_EQ(converter.GetSizeYoko(5), 2.73L + 9.0L); // placed in the pass, from its known start
    EXPECT_EQ(converter.GetSizeTate(2), 0);
    EXPECT_EQ(converter.GetSizeTate(6), 5.0L);
    EXPECT_EQ(converter.GetSizeTate(9), 5.0L + 1.82L);
    EXPECT_EQ(converter.GetSizeTate(8), 5.0L + 1.82L - 0.91L); // the subtraction case
    EXPECT_EQ(converter.MinX, 0);
    EXPECT_EQ(converter.MaxX, 7);
}

TEST(BuildingPointsToSizeTest, MissingAxisOrUnreachedLineIsAClearError)
{
    const std::vector<TBuildingSize> onlyX = {Size(0, 3, 2.73L, K::bsYoko)};
    TBuildingPointsToSize converter;
    // With no Tate interval, the Tate axis cannot be placed at all, so SetPoints itself throws.
    EXPECT_THROW(converter.SetPoints(&onlyX), EConvertError);

    const std::vector<TBuildingSize> sizes = {Size(0, 3, 2.73L, K::bsYoko), Size(0, 2, 1.0L, K::bsTate)};
    converter.SetPoints(&sizes);
    EXPECT_THROW(converter.GetSizeYoko(5), EConvertError);
    EXPECT_THROW(converter.GetSizeTate(1), EConvertError);

    // A degenerate interval that ends where it starts must not hang the chain.
    const std::vector<TBuildingSize> loop = {Size(0, 0, 1.0L, K::bsYoko), Size(0, 1, 1.0L, K::bsTate)};
    converter.SetPoints(&loop);
    EXPECT_EQ(converter.GetSizeYoko(0), 1.0L);
}

// One storey's outline, as grid points in drawing order, and the intervals that place those grid
// lines.
struct Storey {
    std::vector<TGridPoint> points;
    std::vector<TBuildingSize> sizes;
};

Storey Rectangle()
{
    return {{{2, 2}, {12, 2}, {12, 9}, {2, 9}}, {Size(2, 12, 9.1L, K::bsYoko), Size(2, 9, 6.37L, K::bsTate)}};
}

struct Built {
    TBuilding building;
    TPointsToPart converter;
};

// The flags choose the shape of the result: roof makes the top part a roof instead of a ceiling,
// and foundation makes the bottom an earth-floor perimeter instead of a floor.
void Build(Built& b, const Storey& storey, TDirectionType plan, bool roof, bool foundation)
{
    b.converter.SetBuilding(&b.building);
    b.converter.SetBuildingPoints(&storey.points);
    b.converter.SetBuildingSize(&storey.sizes);
    b.converter.SetStoryHeight(2.4L);
    b.converter.SetStoryTitle("1階");
    b.converter.SetPlanDirection(plan);
    b.converter.SetIsRoofInsulation(roof);
    b.converter.SetIsFundationInsulation(foundation);
    b.converter.CreatePart();
    b.converter.CreateBottom();
    b.converter.CreateTop();
}

// Collects "title area" for wall children only, skipping the floor and top parts. The static_cast
// depends on every pkWall child being a TGeneralPart.
std::vector<std::string> WallTexts(const TBasePart& group)
{
    std::vector<std::string> texts;
    for (const auto& child : group.PartList)
        if (child->PartKind == TPartKindType::pkWall) {
            const auto& wall = static_cast<const TGeneralPart&>(*child);
            texts.push_back(wall.Title + " " + wall.AreaText);
        }
    return texts;
}

TEST(PointsToPartTest, RectangleGivesFourWallsAFloorAndACeiling)
{
    const Storey storey = Rectangle();
    Built b;
    Build(b, storey, TDirectionType::dtN, false, false);
    ASSERT_EQ(b.building.PartCount(), 1);
    const TBasePart& group = *b.building.GetPart(0);
    EXPECT_EQ(group.Title, "1階");
    // Each wall title is the storey title plus the direction name, and its area is edge length
    // times the 2.4 storey height.
    EXPECT_EQ(WallTexts(group), (std::vector<std::string>{"1階北 9.1 * 2.4", "1階東 6.37 * 2.4",
                                                          "1階南 9.1 * 2.4", "1階西 6.37 * 2.4"}));
    // Four walls, then the bottom part at index 4, then the top part at index 5.
    ASSERT_EQ(group.PartCount(), 6);
    EXPECT_EQ(group.GetPart(4)->PartKind, TPartKindType::pkFloor);
    EXPECT_EQ(static_cast<const TPart*>(group.GetPart(4))->AreaText, "9.1 * 6.37");
    EXPECT_EQ(group.GetPart(5)->PartKind, TPartKindType::pkCeiling);
    EXPECT_EQ(static_cast<const TPart*>(group.GetPart(5))->AreaText, "9.1 * 6.37");
    EXPECT_EQ(b.converter.HorizontalArea(), 9.1L * 6.37L);
}

TEST(PointsToPartTest, PlanTurnedToNorthEastTurnsEveryWall)
{
    const Storey storey = Rectangle();
    Built b;
    // Both flags are set here, so index 4 holds the foundation and index 5 the roof.
    Build(b, storey, TDirectionType::dtNE, true, true);
    const TBasePart& group = *b.building.GetPart(0);
    std::vector<TDirectionType> directions;
    for (int i = 0; i < 4; ++i)
        directions.push_back(static_cast<const TPart*>(group.GetPart(i))->Direction());
    EXPECT_EQ(directions, (std::vector<TDirectionType>{TDirectionType::dtNE, TDirectionType::dtSE,
                                                       TDirectionType::dtSW, TDirectionType::dtNW}));
    // The foundation is an earth-floor perimeter with a foundation wall below each wall.
    const auto* foundation = static_cast<const TUnfloorOuterPart*>(group.GetPart(4));
    ASSERT_EQ(foundation->PartKind, TPartKindType::pkUnfloorOuter);
    EXPECT_EQ(foundation->AreaText, "9.1 * 6.37");
    ASSERT_EQ(foundation->PartCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& wall = static_cast<const TUnfloorWallPart&>(*foundation->GetPart(i));
        EXPECT_EQ(wall.PartKind, TPartKindType::pkUnfloorWall);
        EXPECT_EQ(wall.Direction(), directions[static_cast<std::size_t>(i)]);
        EXPECT_EQ(wall.Title, "基礎" + GetDirectionName(directions[static_cast<std::size_t>(i)]));
        // Foundation walls keep the outline order, so their lengths alternate 9.1 (north/south
        // edges) and 6.37 (east/west edges).
        EXPECT_EQ(wall.Length, i % 2 ? 6.37L : 9.1L);
        EXPECT_EQ(wall.Border, TBorderType::btOpenAir);
    }
    EXPECT_EQ(group.GetPart(5)->PartKind, TPartKindType::pkRoof);
}

// The top of the plan may face any of the eight directions: every edge turns with it.
TEST(PointsToPartTest, EveryPlanDirectionTurnsTheEdges)
{
    using D = TDirectionType;
    const TGridPoint left{0, 0}, right{4, 0}; // the top edge of a plan, drawn facing up
    const struct {
        D plan;
        D top;
    } cases[] = {{D::dtN, D::dtN},   {D::dtNE, D::dtNE}, {D::dtE, D::dtE},   {D::dtSE, D::dtSE},
                 {D::dtS, D::dtS},   {D::dtSW, D::dtSW}, {D::dtW, D::dtW},   {D::dtNW, D::dtNW},
                 {D::dtHorizontal, D::dtN}};
    for (const auto& c : cases) {
        EXPECT_EQ(OutlineEdgeDirection(left, right, c.plan), c.top) << static_cast<int>(c.plan);
        // The opposite edge faces the opposite way.
        EXPECT_EQ(static_cast<int>(OutlineEdgeDirection(right, left, c.plan)), (static_cast<int>(c.top) + 3) % 8 + 1)
            << static_cast<int>(c.plan);
    }
}

TEST(PointsToPartTest, LShapeAndDiagonalEdges)
{
    // An L: 6 × 4 m with a 3 × 2 m notch at the south-east corner.
    const Storey l = {{{0, 0}, {6, 0}, {6, 2}, {3, 2}, {3, 4}, {0, 4}},
                      {Size(0, 3, 3.0L, K::bsYoko), Size(3, 6, 3.0L, K::bsYoko), Size(0, 2, 2.0L, K::bsTate),
                       Size(2, 4, 2.0L, K::bsTate)}};
    Built b;
    Build(b, l, TDirectionType::dtN, false, false);
    const TBasePart& group = *b.building.GetPart(0);
    // Two walls face south and two east: each gets a title of its own.
    EXPECT_EQ(WallTexts(group), (std::vector<std::string>{"1階北 6 * 2.4", "1階東1 2 * 2.4", "1階南1 3 * 2.4",
                                                          "1階東2 2 * 2.4", "1階南2 3 * 2.4", "1階西 4 * 2.4"}));
    EXPECT_FALSE(b.converter.IsRectangle());
    // The floor is index 6, after six walls. The outline is not a rectangle, so the area text is a
    // single figure: 6*4 - 3*2 = 18, written with two decimals.
    EXPECT_EQ(static_cast<const TPart*>(group.GetPart(6))->AreaText, "18.00");
    Built f;
    Build(f, l, TDirectionType::dtN, false, true);
    std::vector<std::string> foundationTitles;
    for (const auto& wall : f.building.GetPart(0)->GetPart(6)->PartList)
        foundationTitles.push_back(wall->Title);
    // Foundation walls follow the same numbering as the storey walls.
    EXPECT_EQ(foundationTitles, (std::vector<std::string>{"基礎北", "基礎東1", "基礎南1", "基礎東2", "基礎南2", "基礎西"}));

    // A corner cut by a 0.9 × 0.9 m diagonal.
    const Storey cut = {{{0, 0}, {4, 0}, {5, 1}, {5, 4}, {0, 4}},
                        {Size(0, 4, 3.64L, K::bsYoko), Size(4, 5, 0.9L, K::bsYoko), Size(0, 1, 0.9L, K::bsTate),
                         Size(1, 4, 2.73L, K::bsTate)}};
    Built d;
    Build(d, cut, TDirectionType::dtN, false, false);
    const auto* diagonal = static_cast<const TPart*>(d.building.GetPart(0)->GetPart(1));
    // The cut edge runs from (4,0) to (5,1), i.e. 0.9 m on each axis. Its length is sqrt(0.81 +
    // 0.81) ≈ 1.2728, shown as 1.273.
    EXPECT_EQ(diagonal->AreaText, "1.273 * 2.4");
    EXPECT_EQ(diagonal->Direction(), TDirectionType::dtNE);
}

TEST(NewBuildingTest, AddedStoreyIsTitledByItsPlace)
{
    std::vector<TWizardStorey> storeys(1);
    storeys[0].Title = "1階";
    EXPECT_EQ(NewStoreyTitle(storeys, 1), "2階");
    storeys.push_back({});
    storeys[1].Title = "2階";
    // The expectations fit a search that starts at number index+1 and steps up past taken titles.
    // Here 2階 is taken, so the result is 3階.
    EXPECT_EQ(NewStoreyTitle(storeys, 1), "3階"); // inserted between: the next title not taken
    EXPECT_EQ(NewStoreyTitle(storeys, 2), "3階");
    storeys[0].Title = "地下";
    // With 1階 renamed to 地下, number 1 is free again.
    EXPECT_EQ(NewStoreyTitle(storeys, 0), "1階");
}

TEST(PointsToPartTest, OutlinePointWithoutCoordinateFails)
{
    const Storey storey = {{{2, 2}, {12, 2}, {12, 9}, {2, 9}}, {Size(2, 10, 9.1L, K::bsYoko), Size(2, 9, 6.37L, K::bsTate)}};
    Built b;
    b.converter.SetBuilding(&b.building);
    b.converter.SetBuildingPoints(&storey.points);
    b.converter.SetBuildingSize(&storey.sizes);
    EXPECT_THROW(b.converter.CreatePart(), EConvertError);
}

} // namespace
} // namespace kalvora
