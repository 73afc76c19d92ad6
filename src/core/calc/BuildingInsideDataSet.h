#pragma once

#include <vector>

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;
class TPlaneMaterial;

// Brings the values the parts take from their materials up to date before a calculation: layer
// conductivities of the design specifications, thicknesses, opening orientations, ventilation
// layers, window glass and size, opening heights and foundation specifications. Parts whose
// materials are not found are left as they are.
class TBuildingInsideDataSet {
public:
    void SetBuilding(TBuilding* building) { FBuilding = building; }
    void SetAllMaterialDB(TAllMaterialDatabase* allMaterialDB) { FAllMaterialDB = allMaterialDB; }

    void SetData();
    // The constructions SetData refreshed whose every layer other than a placeholder is in their
    // list: the check that follows need not look their layers up again.
    const std::vector<const TPlaneMaterial*>& ListedPlanes() const { return FListedPlanes; }

private:
    TBuilding* FBuilding = nullptr;
    TAllMaterialDatabase* FAllMaterialDB = nullptr;
    std::vector<const TPlaneMaterial*> FListedPlanes;
};

} // namespace kalvora
