#pragma once

#include "calc/EnergyCalc.h"
#include "calc/StandardInsolationHeatCoefficient.h"
#include "model/PartKind.h"

#include <array>

namespace kalvora {

class TBasePart;
class TPart;
class TGeneralPart;
class TWidthHeightMaterialPart;
class TWindowPart;
class TLineHeatTransferPart;

// ηAC (summer) or ηAH (winter): the insolation heat m = A × η × ν of every envelope part, summed
// and divided by the envelope area, × 100. η of opaque parts comes from their U (heat-bridge
// averages included), of windows from their glass corrected by the shading factor f; ν is the
// orientation coefficient of the region. The UA calculation must have run on the same building
// first: the heat-bridge averages it stores in the parts are read here.
//
// One object computes one season; set the other season and call Calc again for the other value.
// Every per-part value (η, f, eaves ratios, ν, m) is stored in the parts for the result views.
class TAverageInsolationHeatCoefficientCalc : public TEnergySavingStandardCalc {
public:
    void SetSeason(TSeasonType season) { FSeason = season; }
    TSeasonType Season() const { return FSeason; }

    // ηA of the season: summer rounded up, winter rounded down, to one decimal.
    Extended Calc() override;
    // Total insolation heat Σm of the last Calc (two decimals).
    Extended InsolationHeat() const { return FInsolationHeat; }

    // ν of a direction for the building's region and the season; horizontal surfaces take 1.0
    // (0 in region 8 in winter).
    Extended GetDirectionCoefficient(TDirectionType direction) const;

private:
    Extended CalcPartList(TBasePart& node);
    Extended CalcGeneralPart(TGeneralPart& part);
    Extended CalcWidthHeightMaterialPart(TWidthHeightMaterialPart& part);
    Extended WindowInsolationHeatCoefficient(TWindowPart& part);
    // The frame factor of the window entry the part names; 1 when its frame is not considered, for
    // a double window, or when the entry is missing.
    Extended WindowFrameFactor(const TWindowPart& part) const;
    Extended DoorInsolationHeatCoefficient(TWidthHeightMaterialPart& part);
    Extended CalcLineHeatTransferPart(TLineHeatTransferPart& part);
    Extended CalcInsolationCorrection(TPart& part, int windowGlassSpec = 0);
    Extended WindowStandardCoefficient(TWindowPart& part, int glassSpec);

    TSeasonType FSeason = TSeasonType::snSummer;
    std::array<Extended, 8> FDirectionCoefficient{};
    Extended FInsolationHeat = 0;
    TStandardInsolationHeatCoefficient StandardInsolationHeatCoefficient;
};

// Solar absorptance factor of a part whose absorptance the user entered: absorptance / 0.8 to two
// decimals (1.0 for the standard absorptance 0.8).
Extended GetSolarAbsorptionRateCoefficient(Extended solarAbsorptionRate);

} // namespace kalvora
