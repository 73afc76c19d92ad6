#pragma once

#include "base/Extended.h"
#include "calc/StandardCalculation.h"

#include <optional>
#include <string>
#include <vector>

namespace kalvora {

class TAllMaterialDatabase;
class TBasePart;
class TBuilding;
class TCityDatabase;
class TUnfloorOuterPart;
class TUnfloorPart;

// Turning an old-method foundation (基礎・土間床) into the method that is still accepted: an
// earth-floor perimeter part (土間外周) with one foundation wall (基礎壁) per perimeter length it
// carries. What maps one to one moves over (title, area, kind, heights, depth, slab and wall
// insulation with thickness and width, the lengths by what they border on); what the old part does
// not hold, or holds in a form the new method cannot take, is said in plain words.

// The outcome for one old part.
struct TUnfloorConversion {
    std::string PartName;                  // as the retired-method notice names it
    std::optional<Extended> PsiBefore;     // ψ of the old part; nothing when it does not calculate
    std::vector<std::string> WallNames;    // the foundation walls made, in order
    std::vector<std::optional<Extended>> WallPsiAfter; // ψ of each wall
    std::vector<std::string> NotCarriedOver;
};

struct TUnfloorConversionReport {
    std::vector<TUnfloorConversion> Parts;
    // UA of the building before and after; nothing (with the reason) when it does not calculate.
    std::optional<TStandardCalcResult> Before, After;
    std::string BeforeError, AfterError;
};

// Replaces `part` in its owner's list, at its place, by the new-method perimeter with its walls;
// `notCarriedOver` receives what could not be moved over. Returns the new part.
TUnfloorOuterPart& ConvertUnfloorPart(TUnfloorPart& part, std::vector<std::string>& notCarriedOver);

// Converts every old-method part below `building`, or only `only` when given, and reports ψ of each
// part and the building's results before and after (worked out on copies: the building itself only
// changes by the conversion).
TUnfloorConversionReport ConvertOldUnfloorParts(TBuilding& building, TAllMaterialDatabase& allMaterialDB,
                                                TCityDatabase& cityDatabase, const TUnfloorPart* only = nullptr);

// The report as the user reads it, one line each.
std::vector<std::string> UnfloorConversionReportLines(const TUnfloorConversionReport& report);

} // namespace kalvora
