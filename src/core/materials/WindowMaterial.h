#pragma once

#include "materials/HeatTransferMaterial.h"
#include "model/CalculationRun.h"

#include <array>
#include <string>
#include <string_view>

namespace kalvora {

// The frame of a window entry. A window whose η comes from its glass is corrected by the frame
// factor of its frame kind; "not considered" leaves η as the glass gives it and is what every
// entry written before frames were known means. The ordinals are stored in files.
enum class TWindowFrameKindType : int { wfkNotConsidered, wfkWoodenResin, wfkMetal };
inline constexpr int kWindowFrameKindCount = 3;

struct TWindowFrameKindInfo {
    std::string_view Name;      // as the user reads it
    std::string_view ShortName; // in a list's narrow column
    Extended Factor;            // the frame factor of the national method
};
// The one table of frame kinds and their factors, in ordinal order.
extern const std::array<TWindowFrameKindInfo, kWindowFrameKindCount> WindowFrameKinds;
inline const TWindowFrameKindInfo& WindowFrameKindInfo(TWindowFrameKindType kind)
{
    return WindowFrameKinds[static_cast<std::size_t>(kind)];
}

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
    TWindowFrameKindType FrameKind = TWindowFrameKindType::wfkNotConsidered;
    // The entry Insulation stood for in its list (nullptr: none), as the calculation run that
    // looked it up found it (calc/CalcSupport WindowTypeInsulation). Not copied.
    mutable TRunValue<TMaterial*> RunInsulation;
    // The same look-up kept from one calculation to the next (see TKeptLookup). Not copied.
    mutable TKeptLookup KeptInsulation;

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
