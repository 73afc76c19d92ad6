#include "calc/EnergyCalc.h"

#include "model/Building.h"

namespace kalvora {

Extended TEnergyCalc::GetOuterArea() const
{
    return FBuilding->OuterArea();
}

} // namespace kalvora
