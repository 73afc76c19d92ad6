#pragma once

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;

// Brings the values the parts take from their materials up to date before a calculation: layer
// conductivities of the design specifications, thicknesses, opening orientations, ventilation
// layers, window glass and size, opening heights and foundation specifications. Parts whose
// materials are not found are left as they are.
class TBuildingInsideDataSet {
public:
    void SetBuilding(TBuilding* building) { FBuilding = building; }
    void SetAllMaterialDB(TAllMaterialDatabase* allMaterialDB) { FAllMaterialDB = allMaterialDB; }

    void SetData();

private:
    TBuilding* FBuilding = nullptr;
    TAllMaterialDatabase* FAllMaterialDB = nullptr;
};

} // namespace kalvora
