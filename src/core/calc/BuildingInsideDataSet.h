#pragma once

#include <vector>

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;
class TPlaneMaterial;
class TBasePart;

// Brings the values the parts take from their materials up to date before a calculation: layer
// conductivities of the design specifications, thicknesses, opening orientations, ventilation
// layers, window glass and size, opening heights and foundation specifications. Parts whose
// materials are not found are left as they are.
//
// These are the values the calculation works with; a part keeps what its file stored until a
// calculation (or an edit of that part) refreshes it, so opening and saving a building gives its
// file back as it was.
class TBuildingInsideDataSet {
public:
    void SetBuilding(TBuilding* building) { FBuilding = building; }
    void SetAllMaterialDB(TAllMaterialDatabase* allMaterialDB) { FAllMaterialDB = allMaterialDB; }

    void SetData();
    // What one part takes from its construction only (thickness, window glass and size, foundation
    // specification), for a part that was given another construction: nothing else changes, in
    // this part or any other.
    void SetPartData(TBasePart& part);
    // The constructions SetData refreshed whose every layer other than a placeholder is in their
    // list: the check that follows need not look their layers up again.
    const std::vector<const TPlaneMaterial*>& ListedPlanes() const { return FListedPlanes; }

private:
    void RefreshPart(TBasePart& node);
    void TakeConstruction(TBasePart& node);

    TBuilding* FBuilding = nullptr;
    TAllMaterialDatabase* FAllMaterialDB = nullptr;
    std::vector<const TPlaneMaterial*> FListedPlanes;
    std::vector<const TPlaneMaterial*> FRefreshed; // each construction is refreshed once per run
};

} // namespace kalvora
