#pragma once

#include "materials/HeatTransferMaterial.h"

#include <array>
#include <string>
#include <string_view>

namespace kalvora {

// Frame material of a double window; the ordinals are stored in files.
enum class TWindowFrameType : int { wfWooden, wfResin, wfElse };
inline constexpr int kWindowFrameCount = 3;
extern const std::array<std::string_view, kWindowFrameCount> WindowFrameNames; // "木製建具", "樹脂製建具", "その他"

// An entry of the glass list: η of the glass alone and with a paper screen or an external blind
// (the three shading types in order).
class TWindowGlassMaterial : public THeatTransferMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::WindowGlass; }
    std::string GlassKindDivision; // class for the insolation correction tables; empty = simplified method
    int GlassSpec = 0;             // panes: 0 none, 1 single, 2 double, 3 triple or more
    Extended NotSolarShelter = 0;
    Extended ShojiSolarShelter = 0;
    Extended OutBlindSolarShelter = 0;

    // η of the glass alone.
    Extended InsolationHeatCoefficient() const override;
    void Assign(const TMaterial& source) override;
};

// The glass of a double window: two glasses of the list and the frame material.
class TDoubleWindowGlassMaterial : public TWindowGlassMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::DoubleWindowGlass; }
    std::string OutsideWindow;
    std::string InsideWindow;
    Extended OutsideInsolationHeatCoefficient = 0;
    Extended InsideInsolationHeatCoefficient = 0;
    TWindowFrameType WindowFrame = TWindowFrameType::wfWooden;

    // ηo × ηi × 1.06 / f with f 0.72 for wooden and resin frames, 0.80 otherwise; not rounded.
    Extended InsolationHeatCoefficient() const override;
    void Assign(const TMaterial& source) override;
};

} // namespace kalvora
