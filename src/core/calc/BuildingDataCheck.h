#pragma once

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;

// Checks that the building's input is complete and plausible before a calculation. Stops at the
// first problem with an EPartError naming the part.
class TBuildingDataCheck {
public:
    void SetBuilding(TBuilding* building) { FBuilding = building; }
    void SetAllMaterialDB(TAllMaterialDatabase* allMaterialDB) { FAllMaterialDB = allMaterialDB; }

    void CheckData();

private:
    TBuilding* FBuilding = nullptr;
    TAllMaterialDatabase* FAllMaterialDB = nullptr;
};

} // namespace kalvora
