#pragma once

#include "materials/HeatTransferMaterial.h"

#include <string>

namespace kalvora {

// An entry of the window list. As a window specification (IsSpecification) it pairs the insulation
// entry named by Insulation with the glass named by GlassKind, and may prescribe a size.
class TWindowMaterial : public THeatTransferMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::Window; }
    bool IsSpecification = false;
    std::string Insulation;
    std::string GlassKind;
    bool IsSize = false;
    Extended Width = 0;  // m
    Extended Height = 0; // m

    void Assign(const TMaterial& source) override;
};

// A double window made of two entries of the window list, outside and inside.
class TDoubleWindowMaterial : public TWindowMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::DoubleWindow; }
    std::string OutsideWindow;
    std::string InsideWindow;
    Extended OutsideWindowHeatTransfer = 0;
    Extended InsideWindowHeatTransfer = 0;

    // 1 / (1/Uo + 1/Ui − 0.17 + 0.173), not rounded; 0 on any arithmetic fault.
    Extended HeatTransferCoefficient() const override;
    void Assign(const TMaterial& source) override;
};

} // namespace kalvora
