#pragma once

#include "base/Extended.h"

#include <vector>

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;
class TPlaneMaterial;
class TBasePart;
class TGeneralPart;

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
    void TakePlane(TGeneralPart& part, TPlaneMaterial& plane);

    TBuilding* FBuilding = nullptr;
    TAllMaterialDatabase* FAllMaterialDB = nullptr;
    std::vector<const TPlaneMaterial*> FListedPlanes;
    // Each construction is refreshed once per run; its thickness, which no part changes, is worked
    // out then for every part that uses it.
    struct TRefreshed {
        const TPlaneMaterial* Plane = nullptr;
        Extended Thickness = 0;
    };
    std::vector<TRefreshed> FRefreshed;
};

} // namespace kalvora
