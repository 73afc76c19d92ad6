/*
 * Points a starting calculation at its U-value store (shared or its own, emptied) and reads the
 * building's envelope area.
 */
#include "calc/EnergyCalc.h"

#include "model/Building.h"

namespace kalvora {

void TEnergyCalc::StartConstructionValues()
{
    if (FSharedConstructionValues) {
        FValues = FSharedConstructionValues;
    } else {
        FConstructionValues.Clear();
        FValues = &FConstructionValues;
    }
}

Extended TEnergyCalc::GetOuterArea() const
{
    return FBuilding->OuterArea();
}

} // namespace kalvora
