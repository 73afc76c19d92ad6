#pragma once

#include <vector>

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;
class TPlaneMaterial;

// Checks that the building's input is complete and plausible before a calculation: every value the
// calculation will take in, from the parts and from the list entries they name, lies within the
// physical range of its kind (model/PhysicalRange.h). Stops at the first problem with an EPartError
// naming the part (and the entry and value where one is out of range).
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
    // The constructions found complete so far (kept for the next check, which reuses its room).
    std::vector<const TPlaneMaterial*> FCompletePlanes;
};

} // namespace kalvora
