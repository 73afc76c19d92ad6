#pragma once

#include "base/Extended.h"

#include <string>
#include <vector>

namespace kalvora {

class TBuilding;

// Short advice after a UA calculation: openings that are large or lose more than half of the heat,
// floors whose insulation is below the recommended value of the region, then the usual cautions.
// Reads the U values that the UA calculation stored in the parts.
class TBuildingAnalysis {
public:
    void SetBuilding(const TBuilding* building) { FBuilding = building; }
    // Share of the heat loss through windows and doors (0 to 1), computed by the caller.
    void SetWindowHeatLossRatio(Extended ratio) { FWindowHeatLossRatio = ratio; }

    void Analyze();
    const std::vector<std::string>& AnalysisMessage() const { return FAnalysisMessage; }

private:
    void AddLine(const std::string& line);
    void AddHeading(const std::string& heading);

    std::vector<std::string> FAnalysisMessage;
    const TBuilding* FBuilding = nullptr;
    Extended FWindowHeatLossRatio = 0;
};

} // namespace kalvora
