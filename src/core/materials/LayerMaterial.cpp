/*
 * Sums a section's resistance by walking its owned layers in list order into a TSectionResistance.
 * A ventilation layer sets the emissivity, layers outside one go to the outer sum, and the rest go
 * to the inner sum. Total then adds two corrections to the inner sum. The other queries walk the
 * same list, and Assign rebuilds the list from deep copies.
 */
#include "materials/LayerMaterial.h"

#include "materials/ConductionMaterial.h"
#include "materials/MaterialCast.h"
#include "materials/MaterialUtils.h"
#include "model/PartRoundOffUtils.h"

namespace kalvora {

namespace {

Extended RoundResistance(Extended r)
{
    return PartRoundOff(TBuildingDataType::dtHeatResistance, r);
}

} // namespace

TLayerMaterial::~TLayerMaterial()
{
    ClearChildList();
}

void TLayerMaterial::ClearChildList()
{
    while (!ChildList.empty())
        ChildList.pop_back();
}

Extended TLayerMaterial::OutsideLayersResistance() const
{
    Extended ro = 0;
    for (const auto& layer : ChildList)
        if (MaterialCast<const TOutsideMaterial>(layer.get()))
            ro = ro + layer->HeatResistance();
    return ro;
}

Extended TSectionResistance::Total() const
{
    Extended r = Inner;
    if (IsVentilated) {
        // One correction for the radiation across the air gap, one for the shelter the outer
        // layers give.
        if (Emissivity > 0 && Outer > 0)
            r = r + RoundResistance((0.146L / (Emissivity + 0.65L) - 0.1L) * (0.4L / (Outer + 0.5L) + 0.25L));
        // This correction needs only outer layers, so it applies even when no ventilation layer
        // has an emissivity above 0; with Outer 0.5 it adds 0.3 − 0.1 / 0.65 ≈ 0.146.
        if (Outer > 0)
            r = r + RoundResistance(0.3L - 0.1L / (0.7L * Outer + 0.3L));
    }
    return RoundResistance(r);
}

Extended TLayerMaterial::HeatResistance() const
{
    TSectionResistance r;
    for (const auto& layer : ChildList) {
        if (auto* venti = MaterialCast<const TRadiationRatioMaterial>(layer.get()))
            r.AddVentilationLayer(venti->RadiationRatio);
        else if (MaterialCast<const TOutsideMaterial>(layer.get()))
            r.AddOutsideLayer(layer->HeatResistance());
        else
            r.AddLayer(layer->HeatResistance());
    }
    return r.Total();
}

bool TLayerMaterial::IsInsulator() const
{
    for (const auto& layer : ChildList)
        if (MaterialCast<const TConductionMaterial>(layer.get()) && layer->IsInsulator())
            return true;
    return false;
}

void TLayerMaterial::Assign(const TMaterial& source)
{
    TMaterial::Assign(source);
    // Returning on self-assignment keeps ClearChildList from freeing the very layers about to be
    // copied; a source of another class leaves the layers as they were.
    auto* s = MaterialCast<const TLayerMaterial>(&source);
    if (!s || s == this)
        return;
    ClearChildList();
    for (const auto& layer : s->ChildList) {
        // A layer whose class CloneMaterial cannot make is dropped, so the copy can have fewer
        // layers than the source.
        if (auto copy = CloneMaterial(*layer))
            ChildList.push_back(std::move(copy));
    }
}

Extended TLayerMaterial::Thickness() const
{
    Extended total = 0;
    for (const auto& layer : ChildList)
        if (auto* c = MaterialCast<const TConductionMaterial>(layer.get()))
            total = total + c->Thickness;
    return total;
}

bool TLayerMaterial::IsRadiationRatioMaterial() const
{
    for (const auto& layer : ChildList)
        if (auto* venti = MaterialCast<const TRadiationRatioMaterial>(layer.get()))
            if (venti->RadiationRatio > 0)
                return true;
    return false;
}

Extended TLayerMaterial::RadiationRatio() const
{
    for (const auto& layer : ChildList)
        if (auto* venti = MaterialCast<const TRadiationRatioMaterial>(layer.get()))
            return RoundResistance(venti->RadiationRatio);
    return 0;
}

bool TLayerMaterial::IsOutsideMaterial() const
{
    for (const auto& layer : ChildList)
        if (MaterialCast<const TOutsideMaterial>(layer.get()) ||
            MaterialCast<const TRadiationRatioMaterial>(layer.get()))
            return true;
    return false;
}

Extended TLayerMaterial::OutSideHeatResistance() const
{
    return RoundResistance(OutsideLayersResistance());
}

} // namespace kalvora
