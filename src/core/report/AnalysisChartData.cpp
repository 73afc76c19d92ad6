/*
 * Turns the heat loss and area that the last calculation stored per part kind into chart series.
 * One pass over the six categories sums each kind's stored value and keeps only positive sums. The
 * same pass collects the total loss and the windows-and-doors loss for the ratio. The opening pie
 * is then built from the outer area the caller passes in.
 */
#include "report/AnalysisChartData.h"

#include "model/Building.h"

namespace kalvora {

namespace {

using K = TPartKindType;
using D = TBuildingDataType;

struct TCategoryDef {
    // Kinds holds one or two part kinds and KindCount says how many are in use; a count of 2 marks
    // the windows-and-doors category.
    const char* Label;
    K Kinds[2];
    int KindCount;
    TChartColour Colour;
};

// The ceiling is drawn a little redder in the heat-loss charts than in the area chart, as the
// documents users compare these charts with have it.
const TCategoryDef Categories[] = {
    {"外壁", {K::pkWall}, 1, {255, 192, 0}},
    {"窓・ドア", {K::pkWindow, K::pkDoor}, 2, {91, 155, 213}},
    {"天井", {K::pkCeiling}, 1, {250, 100, 49}},
    {"屋根", {K::pkRoof}, 1, {112, 173, 71}},
    {"床", {K::pkFloor}, 1, {158, 72, 14}},
    {"土間床等", {K::pkUnfloor}, 1, {169, 169, 169}},
};
const TChartColour AreaCeilingColour{237, 125, 49};
const TChartColour OtherColour{211, 211, 211};

Extended Sum(const TBuilding& building, const TCategoryDef& category, D data)
{
    Extended sum = 0;
    for (int i = 0; i < category.KindCount; ++i)
        sum += building.GetPartKindData(category.Kinds[i], data);
    return sum;
}

} // namespace

TAnalysisChartData MakeAnalysisChartData(const TBuilding& building, Extended outerArea)
{
    TAnalysisChartData data;
    Extended totalHeatLoss = 0;
    Extended openingHeatLoss = 0;
    for (const TCategoryDef& category : Categories) {
        const Extended heatLoss = Sum(building, category, D::dtHeatLoss);
        totalHeatLoss += heatLoss;
        // Only the windows-and-doors entry has two kinds, so this picks its loss. The total still
        // counts every category, including those left out of the chart.
        if (category.KindCount == 2)
            openingHeatLoss = heatLoss;
        // A zero or negative sum gets no slice, but it is still in the total.
        if (heatLoss > 0)
            data.HeatLoss.push_back({category.Label, heatLoss, category.Colour});
        const Extended area = Sum(building, category, D::dtArea);
        if (area > 0) {
            const bool ceiling = category.Kinds[0] == K::pkCeiling;
            data.Area.push_back({category.Label, area, ceiling ? AreaCeilingColour : category.Colour});
        }
    }
    if (openingHeatLoss > 0)
        data.WindowHeatLossRatio = openingHeatLoss / totalHeatLoss;
    const Extended openingArea =
        building.GetPartKindData(K::pkWindow, D::dtArea) + building.GetPartKindData(K::pkDoor, D::dtArea);
    // Both slices always appear; the second is the part of outerArea that the window and door area
    // does not cover.
    data.OpeningRatio = {{"開口部比率", openingArea, Categories[1].Colour},
                         {"その他", outerArea - openingArea, OtherColour}};
    return data;
}

} // namespace kalvora
