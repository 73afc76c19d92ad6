/*
 * Stores U as given and derives R as its unrounded reciprocal.
 */
#include "materials/HeatTransferMaterial.h"

#include "base/Errors.h"
#include "materials/MaterialCast.h"

namespace kalvora {

Extended THeatTransferMaterial::HeatResistance() const
{
    if (FHeatTransferCoefficient == 0)
        throw EZeroDivide("「" + Title + "」の熱貫流率が 0 のため熱抵抗を計算できません");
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
    // U is read through the source's own virtual, so a derived source can hand over a U that it
    // works out rather than stores.
    if (MaterialCast<const THeatTransferMaterial>(&source))
        FHeatTransferCoefficient = source.HeatTransferCoefficient();
}

} // namespace kalvora
