#pragma once

#include "base/Extended.h"

#include <string>
#include <vector>

namespace kalvora {

class TBuilding;

// Every result of a standard calculation as the text the result dialog, the printed sheets and the
// command line show: region and city, UA, ηAC and ηAH with standard, judgement (◯/✕) and grade,
// the totals and the per-kind table. Set the building and the seven values, then call SetText.
class TBuildingCalcText {
public:
    void SetBuilding(const TBuilding* building) { FBuilding = building; }
    void SetAverageHeatTransferCoefficientData(Extended v) { FAverageHeatTransferCoefficientData = v; }
    void SetAverageInsolationHeatCoefficientSummerData(Extended v) { FAverageInsolationHeatCoefficientSummerData = v; }
    void SetAverageInsolationHeatCoefficientWinterData(Extended v) { FAverageInsolationHeatCoefficientWinterData = v; }
    void SetAreaData(Extended v) { FAreaData = v; }
    void SetHeatLossData(Extended v) { FHeatLossData = v; }
    void SetInsolationHeatSummerData(Extended v) { FInsolationHeatSummerData = v; }
    void SetInsolationHeatWinterData(Extended v) { FInsolationHeatWinterData = v; }

    // Fills the texts below. Throws when a room's floor-area formula is invalid.
    void SetText();

    std::string Region;
    std::string City;
    std::string AverageHeatTransferCoefficient;
    std::string AverageInsolationHeatCoefficientSummer;
    std::string AverageInsolationHeatCoefficientWinter;
    std::string StandardAverageHeatTransferCoefficient;
    std::string AverageHeatTransferCoefficientJudge;
    std::string AverageHeatTransferCoefficientGrade;
    std::string StandardAverageInsolationHeatCoefficientSummer;
    std::string AverageInsolationHeatCoefficientSummerJudge;
    std::string AverageInsolationHeatCoefficientSummerGrade;
    std::string HeatLoss;
    std::string SummerInsolationHeat;
    std::string WinterInsolationHeat;
    std::string OuterArea;
    std::string WallArea, WallHeatLoss, WallSummerInsolationHeat, WallWinterInsolationHeat;
    std::string WindowArea, WindowHeatLoss, WindowSummerInsolationHeat, WindowWinterInsolationHeat;
    std::string DoorArea, DoorHeatLoss, DoorSummerInsolationHeat, DoorWinterInsolationHeat;
    std::string CeilingArea, CeilingHeatLoss, CeilingSummerInsolationHeat, CeilingWinterInsolationHeat;
    std::string RoofArea, RoofHeatLoss, RoofSummerInsolationHeat, RoofWinterInsolationHeat;
    std::string FloorArea;
    std::string FloorHeatLoss;
    std::string UnfloorArea;
    std::string UnfloorHeatLoss;
    std::string UnfloorOuterArea;
    std::string UnfloorOuterHeatLoss;
    std::string UnfloorWallArea;
    std::string UnfloorWallHeatLoss;
    std::string UnfloorWallSummerInsolationHeat;
    std::string UnfloorWallWinterInsolationHeat;
    std::string RoomFloorArea;
    std::string ElseRoomFloorArea;
    std::string RoomFloorTotalArea;

    // Every text field with its name, in declaration order (listings such as the JSON output).
    struct TTextField {
        const char* Name;
        std::string TBuildingCalcText::*Member;
    };
    static const std::vector<TTextField>& TextFields();

private:
    const TBuilding* FBuilding = nullptr;
    Extended FAverageHeatTransferCoefficientData = 0;
    Extended FAverageInsolationHeatCoefficientSummerData = 0;
    Extended FAverageInsolationHeatCoefficientWinterData = 0;
    Extended FAreaData = 0;
    Extended FHeatLossData = 0;
    Extended FInsolationHeatSummerData = 0;
    Extended FInsolationHeatWinterData = 0;
};

} // namespace kalvora
