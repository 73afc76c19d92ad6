#pragma once

#include "materials/LayerMaterial.h"

#include <memory>
#include <vector>

namespace kalvora {

// The U of a construction summed section by section: each section's U at three decimals, weighted
// by its area ratio; the sum at two decimals.
class TAverageHeatTransfer {
public:
    // Adds a section of resistance `r` covering `ratio` percent of the area, between the surface
    // resistances; false, adding nothing, when its total resistance is 0.
    bool AddSection(Extended r, Extended ratio, Extended out, Extended in);
    Extended Value() const;

private:
    Extended FSum = 0;
};

// A design specification in free form: parallel sections, each a stack of layers covering
// AreaCoefficient[i] percent of the part's area.
class TPlaneMaterial : public TMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::Plane; }
    TPlaneMaterial() = default;
    ~TPlaneMaterial() override;

    // The sections, owned, and the area ratio (percent) of each; always of equal length.
    std::vector<std::unique_ptr<TLayerMaterial>> ChildList;
    std::vector<Extended> AreaCoefficient;

    int Number() const { return static_cast<int>(ChildList.size()); }
    // Discards the sections and makes `n` new empty ones with ratio 0 (none when n <= 0).
    void SetNumber(int n);

    Extended MetalHeatBridgeCoefficient() const { return FMetalHeatBridgeCoefficient; }

    // A specification has no R or U of its own; its U depends on the part's surface resistances.
    Extended HeatResistance() const override;
    Extended HeatTransferCoefficient() const override;
    bool IsInsulator() const override;
    void Assign(const TMaterial& source) override;

    // The thickest section's thickness in mm; 0 without sections.
    virtual Extended Thickness() const;
    // Frees every section and empties both arrays.
    virtual void Clear();

    bool IsRadiationRatioMaterial() const;
    bool IsOutsideMaterial() const;

    // U of the construction for the given outside and inside surface resistances: each section's
    // U at three decimals, weighted by its area ratio, the sum at two decimals. A section whose
    // total resistance is 0 raises EZeroDivide.
    Extended GetAverageHeatTransferCoefficient(Extended OutHeatTransferResistance,
                                               Extended InHeatTransferResistance) const;

private:
    Extended FMetalHeatBridgeCoefficient = 1.0L;
};

} // namespace kalvora
