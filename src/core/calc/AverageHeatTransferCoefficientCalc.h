#pragma once

#include "calc/EnergyCalc.h"
#include "model/PartHeatLoss.h"

#include <stdexcept>

namespace kalvora {

class TBasePart;
class TGeneralPart;
class TUnfloorWallPart;
class TWidthHeightMaterialPart;
class TLineHeatTransferPart;

// UA: the envelope's total heat loss per kelvin divided by its area, rounded up to two decimals.
// Writes U, H and the heat loss of every envelope part into the part on the way.
class TAverageHeatTransferCoefficientCalc : public TEnergySavingStandardCalc {
public:
    Extended Calc() override;

    // Total heat loss of the last calculation, W/K (one decimal).
    Extended HeatLoss() const { return FHeatLoss; }

private:
    // Adds the heat loss of every part below `node` to FHeatLoss, in tree order.
    void CalcPartList(TBasePart& node);
    Extended CalcGeneralPart(TGeneralPart& part);
    Extended CalcWidthHeightMaterialPart(TWidthHeightMaterialPart& part);
    Extended CalcLineHeatTransferPart(TLineHeatTransferPart& part);

    Extended FHeatLoss = 0;
};

// The heat loss step of an opaque part: its temperature difference coefficient, the heat loss of
// its thermal bridges and its own, from its U and net area. A bridge that gives no finite number
// throws EHeatBridgeError, whose text the message naming the part ends with.
TOpaqueLossOutputs OpaqueHeatLoss(const TOpaqueLossInputs& inputs);

// The U and heat loss step of a window or door: the U of its list entry with the attached members
// or the windbreak porch, rounded, times its area. Throws ECalcMathError when that gives no number.
TOpeningLossOutputs OpeningHeatLoss(const TOpeningLossInputs& inputs);

class EHeatBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// U of an opaque part from its construction and its surface resistances, taking the U of a design
// specification from `values` when given. Throws EPartError naming the part when the construction
// cannot give one (missing material, zero conductivity).
Extended GetPartHeatTransferCoefficient(TGeneralPart& part, TAllMaterialDatabase& allMaterialDB,
                                        TConstructionValues* values = nullptr);

// U of a foundation wall: its own material and the insulation on either face, in series with the
// wall's surface resistances, rounded to two decimals. A material missing from the foundation list
// throws EPartError "<Title>(基礎壁)の材料[<name>]が見つかりません".
Extended GetUnfloorWallHeatTransferCoefficient(TUnfloorWallPart& part, TAllMaterialDatabase& allMaterialDB);

} // namespace kalvora
