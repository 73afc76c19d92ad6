#pragma once

#include <vector>

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;
class TPlaneMaterial;

// Checks that the building's input is complete and plausible before a calculation. Stops at the
// first problem with an EPartError naming the part.
class TBuildingDataCheck {
public:
    void SetBuilding(TBuilding* building) { FBuilding = building; }
    void SetAllMaterialDB(TAllMaterialDatabase* allMaterialDB) { FAllMaterialDB = allMaterialDB; }
    // Constructions whose layers are known to be in their lists (as the refresh before the check
    // found them): their layers are not looked up again.
    // The list must outlive the check.
    void SetListedPlanes(const std::vector<const TPlaneMaterial*>* planes) { FListedPlanes = planes; }

    void CheckData();

private:
    TBuilding* FBuilding = nullptr;
    TAllMaterialDatabase* FAllMaterialDB = nullptr;
    const std::vector<const TPlaneMaterial*>* FListedPlanes = nullptr;
};

} // namespace kalvora
