#pragma once

#include "base/Extended.h"
#include "calc/BuildingCalcText.h"

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;
class TCityDatabase;

// The seven values of one standard calculation.
struct TStandardCalcResult {
    Extended AverageHeatTransferCoefficient = 0;         // UA, W/m²K
    Extended AverageInsolationHeatCoefficientSummer = 0; // ηAC
    Extended AverageInsolationHeatCoefficientWinter = 0; // ηAH
    Extended Area = 0;                                   // envelope area, m²
    Extended HeatLoss = 0;                               // total heat loss, W/K
    Extended InsolationHeatSummer = 0;                   // total insolation heat, cooling period
    Extended InsolationHeatWinter = 0;                   // total insolation heat, heating period
};

// The standard calculation of a building, as the main window and the command line run it:
// derived part data from the material lists, the input check, the climate region from the
// building's prefecture and city through the city list (stored in the building's StandardArea),
// UA, then ηAC and ηAH. Every per-part result is stored in the parts.
//
// Throws EPartError carrying the offending part (the building itself for the site) at the first
// problem; the values already written into the parts stay.
TStandardCalcResult RunStandardCalculation(TBuilding& building, TAllMaterialDatabase& allMaterialDB,
                                           TCityDatabase& cityDatabase);

// The display texts of a calculation's results.
TBuildingCalcText MakeBuildingCalcText(const TBuilding& building, const TStandardCalcResult& result);

} // namespace kalvora
