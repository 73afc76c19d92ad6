#pragma once

#include "base/Extended.h"
#include "model/PartKind.h"
#include "wizard/BuildingPointsToSize.h"
#include "wizard/PlanOutline.h"

#include <string>
#include <vector>

namespace kalvora {

class TBasePart;
class TBuilding;
class TPartGroup;

// A point of a storey's outline in metres.
struct TPointE {
    Extended X = 0;
    Extended Y = 0;
};

// Turns one storey of the wizard's sketch into parts: a group for the storey with one exterior wall
// per outline edge and, on request, the storey's ceiling or roof and its floor or foundation.
// Lengths and areas are written as formula texts, which the parts evaluate like typed formulas.
// Use once per storey: set the inputs, CreatePart, then optionally CreateBottom and CreateTop.
class TPointsToPart {
public:
    void SetBuildingPoints(const std::vector<TGridPoint>* points) { FBuildingPoints = points; }
    void SetBuildingSize(const std::vector<TBuildingSize>* sizes) { FBuildingSize = sizes; }
    void SetBuilding(TBuilding* building) { FBuilding = building; }
    void SetStoryHeight(Extended height) { FStoryHeight = height; }
    void SetStoryTitle(const std::string& title) { FFloorTitle = title; }
    void SetPlanDirection(TDirectionType direction) { FPlanDirection = direction; }
    void SetIsRoofInsulation(bool value) { FIsRoofInsulation = value; }
    void SetIsFundationInsulation(bool value) { FIsFundationInsulation = value; }
    void SetIsVentiLayer(bool value) { FIsVentiLayer = value; }

    // Creates the storey's group in the building and one wall per edge (edges 1 … n−1, then the
    // closing edge 0). Throws EConvertError when an outline point lies on a grid line without a
    // coordinate; the group exists by then, so the caller builds into a building it can throw away.
    void CreatePart();
    // The floor, or with foundation insulation an earth-floor perimeter with one foundation wall per
    // outline edge (in the order of the walls).
    void CreateBottom();
    // The ceiling, or with roof insulation a roof.
    void CreateTop();
    // The outline's polygon area in m².
    Extended HorizontalArea() const;

    TPartGroup* Group = nullptr;
    TBuildingPointsToSize PointsToSize;
    std::vector<TPointE> CoordinatePoints;

    // The text of edge `i` (from point i−1, or the last point for i = 0, to point i): straight edges
    // in number text, diagonal ones with three decimals.
    std::string EdgeLengthText(size_t i) const;
    // The facing direction of edge `i`, turned by the plan direction.
    TDirectionType EdgeDirection(size_t i) const;
    // The titles of the edges' parts in the order they are made (edges 1 … n−1, then 0): `prefix`
    // and the direction (1階南), numbered where one direction has several edges (1階南1, 1階南2).
    std::vector<std::string> EdgeTitles(const std::string& prefix) const;
    // Four points with axis-parallel sides in outline order.
    bool IsRectangle() const;
    // Width * depth for a rectangle, otherwise the polygon area with two decimals.
    std::string HorizontalAreaText() const;

private:
    void ComputeCoordinates();
    size_t PreviousIndex(size_t i) const;

    const std::vector<TGridPoint>* FBuildingPoints = nullptr;
    const std::vector<TBuildingSize>* FBuildingSize = nullptr;
    TBuilding* FBuilding = nullptr;
    Extended FStoryHeight = 0;
    std::string FFloorTitle;
    TDirectionType FPlanDirection = TDirectionType::dtN;
    bool FIsFundationInsulation = false;
    bool FIsRoofInsulation = false;
    bool FIsVentiLayer = false;
};

// The facing of an outline edge moving from grid point `from` to `to` on a plan whose top is north,
// then turned by the plan direction: the steps clockwise from north to it (dtNE one step, dtE two,
// …, dtNW seven, which is one step counter-clockwise); dtHorizontal turns nothing.
TDirectionType OutlineEdgeDirection(TGridPoint from, TGridPoint to, TDirectionType planDirection);

} // namespace kalvora
