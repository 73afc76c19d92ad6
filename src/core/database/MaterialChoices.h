#pragma once

#include "database/MaterialDatabase.h"

#include <string>
#include <vector>

namespace kalvora {

// The names a part's selectors offer from its kind's material list, in the order they are offered.

// Every entry in list order (doors, glass).
std::vector<std::string> AllMaterialChoices(const TMaterialDatabase& list);
// Walls, ceilings, roofs, floors: the design specifications first, then the other entries except
// placeholder layers, each in list order.
std::vector<std::string> PlaneDesignChoices(const TMaterialDatabase& list);
// Windows: the window specifications first, then the other windows, each in list order; entries
// that are not windows are left out.
std::vector<std::string> WindowDesignChoices(const TMaterialDatabase& list);
// The timber of a simple wood heat bridge: the entries filed under "木質系".
std::vector<std::string> TimberChoices(const TMaterialDatabase& list);
// Foundations: the foundation specifications.
std::vector<std::string> UnfloorDesignChoices(const TMaterialDatabase& list);
// Foundations: everything that is not a foundation specification (insulation of the layers).
std::vector<std::string> UnfloorInsulationChoices(const TMaterialDatabase& list);
// Foundation walls: the body material, neither a foundation specification nor a placeholder layer.
std::vector<std::string> UnfloorWallBodyChoices(const TMaterialDatabase& list);

} // namespace kalvora
