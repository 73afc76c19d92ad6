#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kalvora {

class TBasePart;
class TUnfloorPart;

// Methods of the national rules that were announced with a last day of use. The dates live here
// and nowhere else; a result is judged by the day it is calculated on, not by the program's age.

// The old foundation method (基礎・土間床, the earth-floor perimeter and the foundation wall
// evaluated together) may be used up to and including this day.
inline constexpr std::chrono::year_month_day kOldUnfloorMethodLastDay{std::chrono::year{2026}, std::chrono::month{10},
                                                                      std::chrono::day{31}};

// Whether the old foundation method is no longer accepted on `day`.
bool IsOldUnfloorMethodRetired(std::chrono::year_month_day day);

// The old-method foundation parts below `node`, in tree order.
std::vector<const TUnfloorPart*> OldUnfloorParts(const TBasePart& node);

// How a part is named in the notice: its groups and title, or the kind name when it has neither.
std::string RetiredPartName(const TBasePart& part);

// The notice a result shows when the building holds old-method foundations, naming them, for a
// calculation on `day`; empty when there are none. Before the last day it says that the method
// ends then, afterwards that it has ended.
std::string OldUnfloorMethodNotice(const TBasePart& building, std::chrono::year_month_day day);

} // namespace kalvora
