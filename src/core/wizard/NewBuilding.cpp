/*
 * Builds a building's parts from the wizard's storeys and keeps storey titles and heights in step
 * while the wizard edits them. GenerateStoreyParts runs one TPointsToPart per storey, bottom to
 * top. It then compares the rounded areas of neighbouring storeys to add overhang parts. The other
 * two functions only read or adjust the storey list.
 */
#include "wizard/NewBuilding.h"

#include "base/NumberText.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartRoundOffUtils.h"
#include "wizard/PointsToPart.h"

#include <algorithm>

namespace kalvora {

namespace {

void AddOverhang(TBasePart& group, TPartKindType kind, const std::string& title, Extended area)
{
    auto* part = static_cast<TPart*>(group.CreatePart(kind));
    part->Title = title;
    part->AreaText = FloatToText(PartRoundOff(TBuildingDataType::dtArea, area));
}

} // namespace

std::vector<Extended> GenerateStoreyParts(TBuilding& building, const std::vector<TWizardStorey>& storeys,
                                          const TWizardInsulation& insulation)
{
    building.ClearPartList();
    std::vector<Extended> areas;
    std::vector<TBasePart*> groups;
    for (size_t s = 0; s < storeys.size(); ++s) {
        const TWizardStorey& storey = storeys[s];
        TPointsToPart converter;
        converter.SetBuilding(&building);
        converter.SetBuildingPoints(&storey.Points);
        converter.SetBuildingSize(&storey.Sizes);
        converter.SetStoryHeight(storey.Height);
        converter.SetStoryTitle(storey.Title);
        converter.SetIsRoofInsulation(insulation.IsRoofInsulation);
        converter.SetIsFundationInsulation(insulation.IsFundationInsulation);
        converter.SetPlanDirection(insulation.PlanDirection);
        converter.CreatePart();
        // A single storey is both first and last, so it gets both its bottom and its top.
        if (s == 0)
            converter.CreateBottom();
        if (s + 1 == storeys.size())
            converter.CreateTop();
        groups.push_back(converter.Group);
        // HorizontalArea reads the coordinates that CreatePart computed, so it must come after it.
        // The area is rounded before the comparison below.
        areas.push_back(PartRoundOff(TBuildingDataType::dtArea, converter.HorizontalArea()));
    }
    for (size_t s = 1; s < storeys.size(); ++s) {
        // Example: areas 50 and 60 give the upper storey a floor of 10. Areas 60 and 50 give the
        // lower storey a ceiling (or roof) of 10. Equal areas add nothing.
        if (areas[s] > areas[s - 1])
            AddOverhang(*groups[s], TPartKindType::pkFloor, "床", areas[s] - areas[s - 1]);
        else if (areas[s - 1] > areas[s])
            AddOverhang(*groups[s - 1], insulation.IsRoofInsulation ? TPartKindType::pkRoof : TPartKindType::pkCeiling,
                        insulation.IsRoofInsulation ? "屋根" : "天井", areas[s - 1] - areas[s]);
    }
    return areas;
}

std::string NewStoreyTitle(const std::vector<TWizardStorey>& storeys, std::size_t index)
{
    // Counts up from index+1 until no storey holds the title, so index 1 yields 2階, or 3階 when 2階
    // is taken.
    for (std::size_t n = index + 1;; ++n) {
        const std::string title = std::to_string(n) + "階";
        if (std::none_of(storeys.begin(), storeys.end(), [&](const TWizardStorey& s) { return s.Title == title; }))
            return title;
    }
}

void FollowStoreyHeights(std::vector<TWizardStorey>& storeys)
{
    // Runs bottom-up so a height set in this loop passes on: a typed 3.0 followed by two untyped
    // storeys leaves all three at 3.0.
    for (std::size_t s = 1; s < storeys.size(); ++s)
        if (!storeys[s].IsHeightTyped)
            storeys[s].Height = storeys[s - 1].Height;
}

} // namespace kalvora
