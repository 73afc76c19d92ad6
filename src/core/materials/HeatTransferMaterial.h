#pragma once

#include "materials/Material.h"

namespace kalvora {

// A material given by its U value (W/m²K): doors, and U-given entries of the other lists.
class THeatTransferMaterial : public TMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::HeatTransfer; }
    // 1 / U, not rounded; U = 0 raises EZeroDivide.
    Extended HeatResistance() const override;
    Extended HeatTransferCoefficient() const override;
    void SetHeatTransferCoefficient(Extended value) override;
    // Stores the source's U as its own reader gives it (a double window's combined U).
    void Assign(const TMaterial& source) override;

private:
    Extended FHeatTransferCoefficient = 0;
};

} // namespace kalvora
