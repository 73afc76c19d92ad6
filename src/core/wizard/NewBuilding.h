#pragma once

#include "base/Extended.h"
#include "model/PartKind.h"
#include "wizard/BuildingPointsToSize.h"
#include "wizard/PlanOutline.h"

#include <string>
#include <vector>

namespace kalvora {

class TBuilding;

// One storey as the new-building wizard collects it: its title, outline, typed sizes and height.
struct TWizardStorey {
    std::string Title;
    TGridOutline Points;
    std::vector<TBuildingSize> Sizes;
    Extended Height = 2.4L;
    // The height was typed for this storey; until then it is the height of the storey below.
    bool IsHeightTyped = false;
};

// The title proposed for a storey added at `index` (from 0): 「2階」 for the second storey, or the
// next free 「n階」 when that title is taken by another storey.
std::string NewStoreyTitle(const std::vector<TWizardStorey>& storeys, std::size_t index);

// Every storey above the first whose height was not typed takes the height of the storey below,
// so a height typed once serves the storeys above it.
void FollowStoreyHeights(std::vector<TWizardStorey>& storeys);

struct TWizardInsulation {
    bool IsRoofInsulation = false;       // 屋根断熱 instead of 天井断熱
    bool IsFundationInsulation = false;  // 基礎断熱 instead of 床断熱
    TDirectionType PlanDirection = TDirectionType::dtN; // the compass direction of the top of the plan
};

// Replaces the building's parts by one group per storey: walls along every outline edge, the
// floor or foundation under the lowest storey, the ceiling or roof over the highest, and a floor
// (or ceiling or roof) for the area by which a storey overhangs the one below (or above).
// Returns each storey's horizontal area, rounded as an area. Throws EConvertError when an outline
// point has no coordinate; build into a building of your own, so a failure leaves nothing behind.
std::vector<Extended> GenerateStoreyParts(TBuilding& building, const std::vector<TWizardStorey>& storeys,
                                          const TWizardInsulation& insulation);

} // namespace kalvora
