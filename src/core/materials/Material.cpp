/*
 * Gives the base defaults each material class can override: R 0, U as 1/R rounded, η from U, and
 * insulation by the category text.
 */
#include "materials/Material.h"

#include "model/PartRoundOffUtils.h"

namespace kalvora {

Extended TMaterial::HeatResistance() const
{
    return 0;
}

Extended TMaterial::HeatTransferCoefficient() const
{
    const Extended r = HeatResistance();
    if (r == 0)
        return 0;
    // Example: R 2.5 gives U 0.4, and InsolationHeatCoefficient then gives 0.4 × 0.034 = 0.0136,
    // which is 0.014 at three decimals.
    return PartRoundOff(TBuildingDataType::dtHeatTransferCoefficient, 1 / r);
}

void TMaterial::SetHeatTransferCoefficient(Extended)
{
}

Extended TMaterial::InsolationHeatCoefficient() const
{
    return PartRoundOff(TBuildingDataType::dtInsolationHeatCoefficient, HeatTransferCoefficient() * 0.034L);
}

bool TMaterial::IsInsulator() const
{
    return Category.find("断熱材") != std::string::npos;
}

void TMaterial::Assign(const TMaterial& source)
{
    Title = source.Title;
    Category = source.Category;
    FCapacitySpecificHeat = source.FCapacitySpecificHeat;
}

} // namespace kalvora
