#pragma once

#include "model/Building.h"
#include "model/PartKind.h"

#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// The spaces an opaque part may border, in the order they are offered: every building offers the
// first ones; a multi-family building (any form but hfSingle) adds the spaces beside other
// dwellings. A foundation wall offers the outside air and a ventilated underfloor space only.
std::vector<TBorderType> GetBorderChoices(TPartKindType kind, THouseFormType form);

// The area formula of a roof from its horizontal projection (a formula) and its pitch (rise per
// 10 of run): "(" + projection + ") / COS(ATAN(" + pitch + "/10))", both as typed. The evaluator
// works in degrees, so the formula gives the sloped area. A pitch that is not a number throws
// EConvertError "屋根勾配が正しくありません"; a projection that does not evaluate throws
// EConvertError "屋根の水平投射面積が正しくありません".
std::string MakeRoofAreaFormula(std::string_view projection, std::string_view pitch);

} // namespace kalvora
