#pragma once

#include "materials/Material.h"

#include <memory>
#include <vector>

namespace kalvora {

// A section's resistance summed layer by layer, outside to inside: the ordinary layers, and the
// layers outside a ventilation layer, which count only through the two corrections they give.
struct TSectionResistance {
    Extended Inner = 0;
    Extended Outer = 0;
    Extended Emissivity = 0; // of the last ventilation layer
    bool IsVentilated = false;

    void AddLayer(Extended r) { Inner = Inner + r; }
    void AddOutsideLayer(Extended r)
    {
        Outer = Outer + r;
        IsVentilated = true;
    }
    void AddVentilationLayer(Extended emissivity)
    {
        Emissivity = emissivity;
        IsVentilated = true;
    }
    // The section's resistance at three decimals.
    Extended Total() const;
};

// One section of a design specification: a named stack of layers, outside to inside as listed.
class TLayerMaterial : public TMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::Layer; }
    TLayerMaterial() = default;
    ~TLayerMaterial() override;

    // The layers, owned; in practice conduction-family materials.
    std::vector<std::unique_ptr<TMaterial>> ChildList;

    // Frees every layer, last to first.
    void ClearChildList();

    // Sum of the ordinary layers plus the ventilation-layer corrections, each at three decimals.
    Extended HeatResistance() const override;
    bool IsInsulator() const override;
    // Deep copy of the layers, each as a new material of the same class.
    void Assign(const TMaterial& source) override;

    // Sum of the layers' thicknesses in mm, not rounded.
    Extended Thickness() const;
    // Some ventilation layer has an emissivity above 0.
    bool IsRadiationRatioMaterial() const;
    // Emissivity of the first ventilation layer at three decimals; 0 without one.
    Extended RadiationRatio() const;
    // Some layer is a ventilation layer or lies outside one.
    bool IsOutsideMaterial() const;
    // Resistance of the layers outside the ventilation layer, at three decimals.
    Extended OutSideHeatResistance() const;

private:
    Extended OutsideLayersResistance() const;
};

} // namespace kalvora
