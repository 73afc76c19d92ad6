#pragma once

#include "base/Extended.h"

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;

// Base of every energy calculation: the building whose part tree is calculated and the material
// lists its parts refer to. Neither is owned; both must outlive the calculation object.
class TEnergyCalc {
public:
    virtual ~TEnergyCalc() = default;

    void SetBuilding(TBuilding* building) { FBuilding = building; }
    void SetAllMaterialDB(TAllMaterialDatabase* allMaterialDB) { FAllMaterialDB = allMaterialDB; }

    virtual Extended Calc() = 0;

protected:
    // The building's envelope area (sum of the parts' outer areas), unrounded.
    Extended GetOuterArea() const;

    TBuilding* FBuilding = nullptr;
    TAllMaterialDatabase* FAllMaterialDB = nullptr;
};

// A calculation of one value of the energy-saving standard over the envelope area.
class TEnergySavingStandardCalc : public TEnergyCalc {
public:
    // Envelope area used by the last calculation, m².
    Extended Area() const { return FArea; }
    // Result of the last Calc.
    Extended CalcResult() const { return FCalcResult; }

protected:
    Extended FArea = 0;
    Extended FCalcResult = 0;
};

} // namespace kalvora
