#pragma once

#include "materials/Material.h"

namespace kalvora {

// A layer of given thickness (mm) and thermal conductivity λ (W/mK).
class TConductionMaterial : public TMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::Conduction; }
    Extended Thickness = 0;
    Extended ConductionCoefficient = 0;
    // Insulation crossed by furring: R is multiplied by ReductionRatio.
    bool IsReductionRatio = false;
    Extended ReductionRatio = 0.9L;

    // (Thickness / 1000) / λ, reduced when asked, at three decimals. λ = 0 raises EZeroDivide,
    // which the calculation reports for the part concerned.
    Extended HeatResistance() const override;
    // The same for other values (λ ≠ 0), without a material of their own.
    static Extended Resistance(Extended thickness, Extended conductionCoefficient, bool isReductionRatio,
                               Extended reductionRatio);
    // 0 for a layer without thickness.
    Extended HeatTransferCoefficient() const override;
    void Assign(const TMaterial& source) override;

private:
    // The last resistance worked out, kept with the four values it was worked out from: every
    // calculation asks each layer of the constructions it uses for it, several times.
    struct TKeptResistance {
        bool IsKept = false;
        bool IsReductionRatio = false;
        Extended Thickness = 0;
        Extended ConductionCoefficient = 0;
        Extended ReductionRatio = 0;
        Extended Resistance = 0;
    };
    mutable TKeptResistance FKeptResistance;
};

// The ventilation layer "<通気層>". Its number is the emissivity of the faces around it; a section
// uses it to correct the resistance of the layers outside it and never adds its own resistance.
class TRadiationRatioMaterial : public TConductionMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::RadiationRatio; }
    TRadiationRatioMaterial();
    Extended RadiationRatio = 0;
    void Assign(const TMaterial& source) override;
};

// A layer lying outside the ventilation layer (only ever created as a copy of an existing one).
class TOutsideMaterial : public TConductionMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::Outside; }
};

// An air layer sealed by boards: fixed R 0.09.
class TAirLayerMaterial : public TConductionMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::AirLayer; }
    static constexpr Extended kResistance = 0.09L;
    Extended HeatResistance() const override;
};

// Placeholder for an empty layer name: R 0.
class TDummyMaterial : public TConductionMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::Dummy; }
    Extended HeatResistance() const override;
};

// A hollow layer: R 0.15 when airtight, 0.07 otherwise.
class THollowLayerMaterial : public TConductionMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::HollowLayer; }
    bool IsAirtight = false;
    static constexpr Extended ResistanceOf(bool isAirtight) { return isAirtight ? 0.15L : 0.07L; }
    Extended HeatResistance() const override;
    void Assign(const TMaterial& source) override;
};

} // namespace kalvora
