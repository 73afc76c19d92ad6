#include "materials/HeatTransferMaterial.h"

namespace kalvora {

Extended THeatTransferMaterial::HeatResistance() const
{
    return 1 / FHeatTransferCoefficient;
}

Extended THeatTransferMaterial::HeatTransferCoefficient() const
{
    return FHeatTransferCoefficient;
}

void THeatTransferMaterial::SetHeatTransferCoefficient(Extended value)
{
    FHeatTransferCoefficient = value;
}

void THeatTransferMaterial::Assign(const TMaterial& source)
{
    TMaterial::Assign(source);
    if (dynamic_cast<const THeatTransferMaterial*>(&source))
        FHeatTransferCoefficient = source.HeatTransferCoefficient();
}

} // namespace kalvora
