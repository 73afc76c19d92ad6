#pragma once

#include "base/Extended.h"

#include <string>
#include <vector>

namespace kalvora {

class TBuilding;

struct TChartColour {
    int R = 0, G = 0, B = 0;
};

// One slice or bar of the result charts: a part-kind category with its sum and its colour.
struct TChartCategory {
    std::string Label;
    Extended Value = 0;
    TChartColour Colour;
};

// The data behind the graph dialog, read from the values the last calculation stored in the parts.
// Categories: walls, windows and doors together, ceilings, roofs, floors and old-method foundations
// (new-method perimeters and foundation walls are not a category). A category only appears when
// its sum is greater than 0.
struct TAnalysisChartData {
    std::vector<TChartCategory> HeatLoss; // W/K
    std::vector<TChartCategory> Area;     // m²
    // Heat loss of windows and doors over the sum of all six categories; 0 when they lose nothing.
    Extended WindowHeatLossRatio = 0;
    // The opening-ratio pie: always both slices, "開口部比率" (window + door area) and "その他".
    std::vector<TChartCategory> OpeningRatio;
};

// `outerArea` is the envelope area of the calculation.
TAnalysisChartData MakeAnalysisChartData(const TBuilding& building, Extended outerArea);

} // namespace kalvora
