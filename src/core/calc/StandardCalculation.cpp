#include "calc/StandardCalculation.h"

#include "calc/AverageHeatTransferCoefficientCalc.h"
#include "calc/AverageInsolationHeatCoefficientCalc.h"
#include "calc/BuildingDataCheck.h"
#include "calc/BuildingInsideDataSet.h"
#include "calc/CalcSupport.h"
#include "database/CityDatabase.h"
#include "model/Building.h"
#include "model/CalculationRun.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/UnfloorPart.h"

#include <cmath>

namespace kalvora {

namespace {

void SetStandardRegion(TBuilding& building, TCityDatabase& cityDatabase)
{
    if (building.Prefecture.empty())
        throw EPartError("都道府県を選択してください", &building);
    if (building.City.empty())
        throw EPartError("市町村を選択してください", &building);
    const int region = cityDatabase.StandardRegion(building.Prefecture, building.City);
    // A city missing from the list would otherwise be calculated as region 0: no orientation
    // coefficients, no standard values, and a result that looks valid.
    if (region < 1 || region > 8)
        throw EPartError(building.Prefecture + " " + building.City +
                             "の地域区分が市町村一覧に見つかりません\r\n都道府県と市町村を選択し直してください",
                         &building);
    building.StandardArea = region;
}

bool IsFinite(std::initializer_list<Extended> values)
{
    for (const Extended value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// The working lists of the steps (constructions refreshed and checked, U values worked out) keep
// their room from one calculation to the next, so that calculating again allocates nothing. One
// set per thread; each run empties them before use.
struct TCalculationWorkspace {
    TBuildingInsideDataSet DataSet;
    TBuildingDataCheck Check;
    TConstructionValues ConstructionValues;
};

} // namespace

TStandardCalcResult RunStandardCalculation(TBuilding& building, TAllMaterialDatabase& allMaterialDB,
                                           TCityDatabase& cityDatabase)
{
    thread_local TCalculationWorkspace workspace;
    // The derived data finds each part's list entry; the later steps take it from the part.
    const TCalculationRun run;
    TBuildingInsideDataSet& dataSet = workspace.DataSet;
    dataSet.SetBuilding(&building);
    dataSet.SetAllMaterialDB(&allMaterialDB);
    dataSet.SetData();
    // From here on the parts and the lists stay as they are.

    TBuildingDataCheck& check = workspace.Check;
    check.SetBuilding(&building);
    check.SetAllMaterialDB(&allMaterialDB);
    check.SetListedPlanes(&dataSet.ListedPlanes());
    check.CheckData();

    SetStandardRegion(building, cityDatabase);

    // The constructions do not change from here on: UA and both seasons share their U values.
    TConstructionValues& constructionValues = workspace.ConstructionValues;
    constructionValues.Clear();
    TStandardCalcResult result;
    TAverageHeatTransferCoefficientCalc ua;
    ua.SetBuilding(&building);
    ua.SetAllMaterialDB(&allMaterialDB);
    ua.SetConstructionValues(&constructionValues);
    result.AverageHeatTransferCoefficient = ua.Calc();
    result.Area = ua.Area();
    result.HeatLoss = ua.HeatLoss();

    TAverageInsolationHeatCoefficientCalc insolation;
    insolation.SetBuilding(&building);
    insolation.SetAllMaterialDB(&allMaterialDB);
    insolation.SetConstructionValues(&constructionValues);
    insolation.CalcBothSeasons();
    result.AverageInsolationHeatCoefficientSummer = insolation.CalcResult(TSeasonType::snSummer);
    result.InsolationHeatSummer = insolation.InsolationHeat(TSeasonType::snSummer);
    result.AverageInsolationHeatCoefficientWinter = insolation.CalcResult(TSeasonType::snWinter);
    result.InsolationHeatWinter = insolation.InsolationHeat(TSeasonType::snWinter);

    // An overflow anywhere (huge sizes, a tiny conductivity) must never reach the judgement, where an
    // infinite or undefined value would compare as a pass: it is reported for the first part holding one.
    if (const TPart* part = insolation.FirstPartNotFinite())
        throw EPartError(PartMessage(*part, "]の計算結果が数値の範囲を超えています"), part);
    if (!IsFinite({result.AverageHeatTransferCoefficient, result.AverageInsolationHeatCoefficientSummer,
                   result.AverageInsolationHeatCoefficientWinter, result.Area, result.HeatLoss,
                   result.InsolationHeatSummer, result.InsolationHeatWinter}))
        throw EPartError("計算結果が数値の範囲を超えています", &building);
    return result;
}

TBuildingCalcText MakeBuildingCalcText(const TBuilding& building, const TStandardCalcResult& result)
{
    TBuildingCalcText text;
    text.SetBuilding(&building);
    text.SetAverageHeatTransferCoefficientData(result.AverageHeatTransferCoefficient);
    text.SetAverageInsolationHeatCoefficientSummerData(result.AverageInsolationHeatCoefficientSummer);
    text.SetAverageInsolationHeatCoefficientWinterData(result.AverageInsolationHeatCoefficientWinter);
    text.SetAreaData(result.Area);
    text.SetHeatLossData(result.HeatLoss);
    text.SetInsolationHeatSummerData(result.InsolationHeatSummer);
    text.SetInsolationHeatWinterData(result.InsolationHeatWinter);
    text.SetText();
    return text;
}

} // namespace kalvora
