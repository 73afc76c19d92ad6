#pragma once

#include "base/Extended.h"

#include <cstddef>
#include <vector>

namespace kalvora {

class TBuilding;
class TAllMaterialDatabase;
class TPlaneMaterial;

// The U values of design specifications worked out during one calculation, by specification and
// surface resistances: the parts of one construction share them. Specifications do not change
// while a calculation runs; each calculation starts with none.
//
// Once the UA step of a run has gone through the whole tree, every general part holds its own U
// and the envelope area is known; the steps after it read them here rather than work them out
// again. Parts, lists and areas do not change between the steps of one run.
class TConstructionValues {
public:
    void Clear()
    {
        FEntries.clear();
        FHasPartValues = false;
        FNextKeptSlot = 0;
    }
    // The U of `plane` between the surface resistances `out` and `in`, worked out on first use.
    Extended PlaneHeatTransferCoefficient(const TPlaneMaterial& plane, const Extended& out, const Extended& in);

    // The slot of the thread's kept construction U values for the next U the run works out.
    std::size_t NextKeptSlot() { return FNextKeptSlot++; }

    // Called by a UA step that has finished: each general part's HeatTransferCoefficient is its U.
    void SetPartValues(Extended outerArea)
    {
        FHasPartValues = true;
        FOuterArea = outerArea;
    }
    bool HasPartValues() const { return FHasPartValues; }
    // The envelope area of the finished UA step.
    Extended OuterArea() const { return FOuterArea; }

private:
    struct TEntry {
        const TPlaneMaterial* Plane;
        Extended Out;
        Extended In;
        Extended U;
    };
    std::vector<TEntry> FEntries;
    bool FHasPartValues = false;
    Extended FOuterArea = 0;
    std::size_t FNextKeptSlot = 0;
};

// Base of every energy calculation: the building whose part tree is calculated and the material
// lists its parts refer to. Neither is owned; both must outlive the calculation object.
class TEnergyCalc {
public:
    virtual ~TEnergyCalc() = default;

    void SetBuilding(TBuilding* building) { FBuilding = building; }
    void SetAllMaterialDB(TAllMaterialDatabase* allMaterialDB) { FAllMaterialDB = allMaterialDB; }
    // U values shared with the other calculations of one run, which clears them when it starts;
    // without them each Calc starts with none of its own.
    void SetConstructionValues(TConstructionValues* values) { FSharedConstructionValues = values; }

    virtual Extended Calc() = 0;

protected:
    // The building's envelope area (sum of the parts' outer areas), unrounded.
    Extended GetOuterArea() const;

    TBuilding* FBuilding = nullptr;
    TAllMaterialDatabase* FAllMaterialDB = nullptr;
    // Points FValues at the U values a starting Calc works with: the shared ones, or its own emptied.
    void StartConstructionValues();
    TConstructionValues* FValues = nullptr;

private:
    TConstructionValues FConstructionValues;
    TConstructionValues* FSharedConstructionValues = nullptr;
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
