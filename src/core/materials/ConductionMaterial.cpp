/*
 * Works out the thermal resistance of single layers. A conduction layer's R comes from its
 * thickness and λ and is kept between calls until one of its four inputs changes. The sealed air
 * layer, the dummy and the hollow layer return fixed values. Each Assign lets the base class copy
 * the shared fields, then copies its own fields only when the source is of its class.
 */
#include "materials/ConductionMaterial.h"

#include "base/Errors.h"
#include "materials/MaterialCast.h"
#include "model/PartRoundOffUtils.h"

namespace kalvora {

Extended TConductionMaterial::HeatResistance() const
{
    // This check runs before the kept value is looked at, and a λ of 0 is never stored there, so
    // every call with λ 0 raises.
    if (ConductionCoefficient == 0)
        throw EZeroDivide("「" + Title + "」の熱伝導率が 0 のため熱抵抗を計算できません");
    TKeptResistance& kept = FKeptResistance;
    // The kept value counts only when all four inputs match what it was worked out from, so
    // changing Thickness, λ, the flag or the ratio makes the next call work R out again.
    if (kept.IsKept && kept.IsReductionRatio == IsReductionRatio && SameExtended(kept.Thickness, Thickness) &&
        SameExtended(kept.ConductionCoefficient, ConductionCoefficient) &&
        SameExtended(kept.ReductionRatio, ReductionRatio))
        return kept.Resistance;
    kept.Resistance = Resistance(Thickness, ConductionCoefficient, IsReductionRatio, ReductionRatio);
    kept.Thickness = Thickness;
    kept.ConductionCoefficient = ConductionCoefficient;
    kept.IsReductionRatio = IsReductionRatio;
    kept.ReductionRatio = ReductionRatio;
    kept.IsKept = true;
    return kept.Resistance;
}

Extended TConductionMaterial::Resistance(Extended thickness, Extended conductionCoefficient, bool isReductionRatio,
                                         Extended reductionRatio)
{
    // Example: 100 mm at λ 0.05 gives 0.1 / 0.05 = 2, and with the reduction at 0.9 this becomes
    // 1.8 before rounding.
    Extended r = (thickness / 1000) / conductionCoefficient;
    if (isReductionRatio)
        r = r * reductionRatio;
    return PartRoundOff(TBuildingDataType::dtHeatResistance, r);
}

Extended TConductionMaterial::HeatTransferCoefficient() const
{
    // Returning here before R is asked for gives 0 for a layer without thickness even when its λ
    // is 0 and HeatResistance would raise.
    if (Thickness == 0)
        return 0;
    return TMaterial::HeatTransferCoefficient();
}

void TConductionMaterial::Assign(const TMaterial& source)
{
    TMaterial::Assign(source);
    if (auto* s = MaterialCast<const TConductionMaterial>(&source)) {
        Thickness = s->Thickness;
        ConductionCoefficient = s->ConductionCoefficient;
        IsReductionRatio = s->IsReductionRatio;
        ReductionRatio = s->ReductionRatio;
    }
}

TRadiationRatioMaterial::TRadiationRatioMaterial()
{
    Title = "<通気層>";
}

void TRadiationRatioMaterial::Assign(const TMaterial& source)
{
    TConductionMaterial::Assign(source);
    if (auto* s = MaterialCast<const TRadiationRatioMaterial>(&source))
        RadiationRatio = s->RadiationRatio;
}

Extended TAirLayerMaterial::HeatResistance() const
{
    return kResistance;
}

Extended TDummyMaterial::HeatResistance() const
{
    return 0;
}

Extended THollowLayerMaterial::HeatResistance() const
{
    return ResistanceOf(IsAirtight);
}

void THollowLayerMaterial::Assign(const TMaterial& source)
{
    TConductionMaterial::Assign(source);
    if (auto* s = MaterialCast<const THollowLayerMaterial>(&source))
        IsAirtight = s->IsAirtight;
}

} // namespace kalvora
