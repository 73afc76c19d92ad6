/*
 * Converts one storey's grid outline and typed sizes into wall, floor, ceiling, roof and
 * foundation parts. CreatePart maps every outline point to metres through TBuildingPointsToSize.
 * The edge helpers then turn consecutive points into lengths, facings and titles. CreateBottom and
 * CreateTop read the coordinates CreatePart stored, so they must follow it. Edges are made in the
 * order 1 … n−1, then 0.
 */
#include "wizard/PointsToPart.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <cmath>
#include <stdexcept>

namespace kalvora {

namespace {

// Compass directions in clockwise order, for turning the plan.
constexpr TDirectionType kClockwise[] = {
    TDirectionType::dtN, TDirectionType::dtNE, TDirectionType::dtE, TDirectionType::dtSE,
    TDirectionType::dtS, TDirectionType::dtSW, TDirectionType::dtW, TDirectionType::dtNW,
};

TDirectionType Turn(TDirectionType direction, int steps)
{
    for (int i = 0; i < 8; ++i)
        if (kClockwise[i] == direction)
            return kClockwise[(i + steps + 8) % 8];
    return direction;
}

} // namespace

TDirectionType OutlineEdgeDirection(TGridPoint from, TGridPoint to, TDirectionType planDirection)
{
    const int dx = (to.X > from.X) - (to.X < from.X);
    const int dy = (to.Y > from.Y) - (to.Y < from.Y);
    TDirectionType direction = TDirectionType::dtN;
    // Grid y grows downward, so for an outline running clockwise on screen every edge faces
    // outward. Rightward along the top faces north; downward on the right faces east.
    if (dx == 0)
        direction = dy > 0 ? TDirectionType::dtE : TDirectionType::dtW;
    else if (dy == 0)
        direction = dx > 0 ? TDirectionType::dtN : TDirectionType::dtS;
    else if (dx > 0)
        direction = dy > 0 ? TDirectionType::dtNE : TDirectionType::dtNW;
    else
        direction = dy > 0 ? TDirectionType::dtSE : TDirectionType::dtSW;

    // The plan's top faces `planDirection`: every facing turns by as many steps as that is from north.
    for (int steps = 0; steps < 8; ++steps)
        if (kClockwise[steps] == planDirection)
            return Turn(direction, steps);
    return direction;
}

size_t TPointsToPart::PreviousIndex(size_t i) const
{
    return i == 0 ? FBuildingPoints->size() - 1 : i - 1;
}

void TPointsToPart::ComputeCoordinates()
{
    // SetPoints must run before the lookups. A point on a grid line that no size reaches makes
    // GetSizeYoko or GetSizeTate throw.
    PointsToSize.SetPoints(FBuildingSize);
    CoordinatePoints.clear();
    for (const TGridPoint& point : *FBuildingPoints)
        CoordinatePoints.push_back({PointsToSize.GetSizeYoko(point.X), PointsToSize.GetSizeTate(point.Y)});
}

std::string TPointsToPart::EdgeLengthText(size_t i) const
{
    const size_t p = PreviousIndex(i);
    const TGridPoint& a = (*FBuildingPoints)[p];
    const TGridPoint& b = (*FBuildingPoints)[i];
    const TPointE& ra = CoordinatePoints[p];
    const TPointE& rb = CoordinatePoints[i];
    if (a.Y == b.Y)
        return FloatToText(std::fabs(rb.X - ra.X));
    if (a.X == b.X)
        return FloatToText(std::fabs(rb.Y - ra.Y));
    const Extended dx = rb.X - ra.X;
    const Extended dy = rb.Y - ra.Y;
    // Example: an edge from (0, 0) to (3, 4) metres gives 5 with three decimals.
    return FormatFixed(std::sqrt(dx * dx + dy * dy), 3);
}

TDirectionType TPointsToPart::EdgeDirection(size_t i) const
{
    if (!FBuildingPoints || FBuildingPoints->size() < 2)
        return TDirectionType::dtN;
    return OutlineEdgeDirection((*FBuildingPoints)[PreviousIndex(i)], (*FBuildingPoints)[i], FPlanDirection);
}

void TPointsToPart::CreatePart()
{
    if (!FBuilding)
        throw std::logic_error("TPointsToPart: no building");
    // The group is added before the outline is checked. An empty outline leaves an empty group,
    // and a throw from ComputeCoordinates leaves a group with no walls.
    Group = static_cast<TPartGroup*>(FBuilding->CreatePart(TPartKindType::pkPartGroup));
    Group->Title = FFloorTitle;
    if (!FBuildingPoints || FBuildingPoints->empty())
        return;
    ComputeCoordinates();

    const std::string heightText = FloatToText(FStoryHeight);
    const size_t n = FBuildingPoints->size();
    const std::vector<std::string> titles = EdgeTitles(FFloorTitle);
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = k % n; // edges 1 … n−1, then the closing edge 0
        auto* wall = static_cast<TGeneralPart*>(Group->CreatePart(TPartKindType::pkWall));
        wall->SetDirection(EdgeDirection(i));
        wall->AreaText = EdgeLengthText(i) + " * " + heightText;
        wall->IsVentiLayer = FIsVentiLayer;
        // For four points the walls come in edge order 1, 2, 3, 0. titles[k − 1] is the title
        // EdgeTitles made for that same edge.
        wall->Title = titles[k - 1];
    }
}

std::vector<std::string> TPointsToPart::EdgeTitles(const std::string& prefix) const
{
    const size_t n = FBuildingPoints ? FBuildingPoints->size() : 0;
    int edgesOf[kDirectionCount] = {};
    for (size_t i = 0; i < n; ++i)
        ++edgesOf[static_cast<int>(EdgeDirection(i))];
    int numbered[kDirectionCount] = {};
    std::vector<std::string> titles;
    for (size_t k = 1; k <= n; ++k) {
        const TDirectionType direction = EdgeDirection(k % n);
        const int d = static_cast<int>(direction);
        // Numbers run 1, 2, … per facing in making order.
        titles.push_back(prefix + GetDirectionName(direction) + (edgesOf[d] > 1 ? std::to_string(++numbered[d]) : ""));
    }
    return titles;
}

bool TPointsToPart::IsRectangle() const
{
    if (!FBuildingPoints || FBuildingPoints->size() != 4)
        return false;
    const auto& p = *FBuildingPoints;
    // Only a rectangle whose first side is horizontal passes. One listed from a vertical side
    // fails and gets the polygon area text.
    return p[0].X == p[3].X && p[0].Y == p[1].Y && p[1].X == p[2].X && p[2].Y == p[3].Y;
}

Extended TPointsToPart::HorizontalArea() const
{
    Extended sum = 0;
    const size_t n = CoordinatePoints.size();
    for (size_t k = 0; k < n; ++k) {
        const TPointE& a = CoordinatePoints[k];
        const TPointE& b = CoordinatePoints[(k + 1) % n];
        // Shoelace sum; the absolute value ignores orientation. Example: (0,0), (4,0), (4,3),
        // (0,3) sum to 0 + 12 + 12 + 0 = 24, giving 12. No coordinates give 0.
        sum += a.X * b.Y - b.X * a.Y;
    }
    return std::fabs(sum) / 2;
}

std::string TPointsToPart::HorizontalAreaText() const
{
    if (IsRectangle() && CoordinatePoints.size() == 4)
        return FloatToText(std::fabs(CoordinatePoints[1].X - CoordinatePoints[0].X)) + " * " +
               FloatToText(std::fabs(CoordinatePoints[2].Y - CoordinatePoints[1].Y));
    return FormatFixed(HorizontalArea(), 2);
}

void TPointsToPart::CreateTop()
{
    if (FIsRoofInsulation) {
        auto* roof = static_cast<TGeneralPart*>(Group->CreatePart(TPartKindType::pkRoof));
        roof->AreaText = HorizontalAreaText();
        roof->IsVentiLayer = FIsVentiLayer;
    } else {
        auto* ceiling = static_cast<TGeneralPart*>(Group->CreatePart(TPartKindType::pkCeiling));
        ceiling->AreaText = HorizontalAreaText();
    }
}

void TPointsToPart::CreateBottom()
{
    if (FIsFundationInsulation) {
        // The earth-floor perimeter with one foundation wall per outline edge, facing as the
        // edge's wall does (the method still accepted; the old combined one is retired).
        auto* foundation = static_cast<TUnfloorOuterPart*>(Group->CreatePart(TPartKindType::pkUnfloorOuter));
        foundation->AreaText = HorizontalAreaText();
        const size_t n = FBuildingPoints ? FBuildingPoints->size() : 0;
        const std::vector<std::string> titles = EdgeTitles("基礎");
        for (size_t k = 1; k <= n; ++k) {
            const size_t i = k % n;
            auto* wall = static_cast<TUnfloorWallPart*>(foundation->CreatePart(TPartKindType::pkUnfloorWall));
            wall->SetDirection(EdgeDirection(i));
            // The length is parsed back from the edge text, so a diagonal edge keeps that text's
            // three-decimal rounding.
            wall->Length = TextToFloat(EdgeLengthText(i));
            wall->Title = titles[k - 1];
        }
    } else {
        auto* floor = static_cast<TGeneralPart*>(Group->CreatePart(TPartKindType::pkFloor));
        floor->AreaText = HorizontalAreaText();
        floor->IsVentiLayer = FIsVentiLayer;
    }
}

} // namespace kalvora
