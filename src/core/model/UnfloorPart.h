#pragma once

#include "base/Extended.h"
#include "model/Part.h"
#include "model/PartKind.h"

#include <string>
#include <vector>

namespace kalvora {

// Foundation or earth floor, old method: the envelope area, the perimeters towards the outside air
// and towards a ventilated underfloor space, the foundation type and up to four insulation
// positions. The inherited MaterialName and Thickness are the outside slab insulation.
class TUnfloorPart : public TPart {
public:
    explicit TUnfloorPart(TBasePart* owner = nullptr);

    TUnfloorType UnfloorKind = TUnfloorType::utNunoKiso;
    bool IsKisoOutMaterial = false;
    bool IsKisoInMaterial = false;
    bool IsTeibanOutMaterial = false;
    bool IsTeibanInMaterial = false;
    std::string DesignMaterial;
    std::string OpenAirLengthStr = "0";
    std::string YukauraLengthStr = "0";
    std::string KisoOutMaterial;
    std::string KisoInMaterial;
    std::string TeibanInMaterial;
    Extended KisoOutThickness = 0;
    Extended KisoInThickness = 0;
    Extended TeibanInThickness = 0;
    Extended LeveeCrown = 0.4L;   // H1, m
    Extended TeibanHeight = 0;    // H2, m
    Extended KisoDepth = 0;       // W1, m
    Extended TeibanInWidth = 0;   // W2, m
    Extended TeibanOutWidth = 0;  // W3, m
    // Results of the foundation calculation.
    Extended R1 = 0;
    Extended R2 = 0;
    Extended R3 = 0;
    Extended R4 = 0;
    Extended H1 = 0;
    Extended H2 = 0;
    Extended W1 = 0;
    Extended W = 0;
    Extended OpenAirHeatLoss = 0;
    Extended YukauraHeatLoss = 0;
    Extended YukauraTemperatureDifferenceCoefficient = 0;

    void Assign(const TBasePart& source) override;

    // Perimeter formulas evaluated as typed, truncated to two decimals; an invalid formula throws
    // EPartError "<Title>の計算式が正しくありません".
    Extended OpenAirLength() const;
    Extended YukauraLength() const;
    // Whether the last foundation calculation found the foundation deeper than 1 m.
    bool IsFoundationDepth1mOver() const;

private:
    mutable TFormulaValue FOpenAirLengthValue;
    mutable TFormulaValue FYukauraLengthValue;
};

// Earth-floor perimeter, new method; its children are its foundation walls.
class TUnfloorOuterPart : public TPart {
public:
    explicit TUnfloorOuterPart(TBasePart* owner = nullptr);

    TUnfloorOuterType UnfloorKind = TUnfloorOuterType::uotNunoKiso;
    bool IsInputLineHeatTransfer = false;
    bool IsTeibanInMaterial = false;
    bool IsTeibanOutMaterial = false;
    Extended InputLineHeatTransfer = 0; // ψ, W/mK
    std::string DesignMaterial;
    std::string TeibanInMaterial;
    std::string TeibanOutMaterial;
    Extended TeibanInThickness = 0;
    Extended TeibanInWidth = 0;
    Extended TeibanOutThickness = 0;
    Extended TeibanOutWidth = 0;
    Extended TeibanHeight = 0;
    Extended KisoDepth = 0.3L;
    // Results per foundation wall child, and of the slab insulation.
    std::vector<Extended> WallHeatTransferCoefficient;
    std::vector<Extended> WallTemperatureDifferenceCoefficient;
    std::vector<Extended> WallHeatLoss;
    Extended TeibanInHeatResistance = 0;
    Extended TeibanOutHeatResistance = 0;

    // The earth-floor area plus the areas of the foundation walls below it.
    Extended OuterArea() const override;
    void Assign(const TBasePart& source) override;
};

// Foundation wall below an earth-floor perimeter part; MaterialName and Thickness are the wall's
// own material and thickness.
class TUnfloorWallPart : public TGeneralPart {
public:
    explicit TUnfloorWallPart(TBasePart* owner = nullptr);

    bool IsKisoOutMaterial = false;
    bool IsKisoInMaterial = false;
    // Results of the foundation calculation.
    bool IsUnfloorKindCalc = false;
    // The tables have no row for the wall's insulation: ψ is the one independent of the shape.
    bool IsUnfloorTableRowMissing = false;
    Extended LeveeCrown = 0.4L; // wall height, m
    Extended Length = 0;        // m
    std::string KisoOutMaterial;
    Extended KisoOutThickness = 0;
    std::string KisoInMaterial;
    Extended KisoInThickness = 0;
    // Results of the foundation calculation, with the two flags above.
    Extended KisoOutHeatResistance = 0;
    Extended KisoInHeatResistance = 0;

    // LeveeCrown × Length rounded to two decimals; negative throws EPartError
    // "基礎壁(<direction>)[<Title>] 面積がマイナスです".
    Extended Area() const override;
    Extended OuterArea() const override;
    void Assign(const TBasePart& source) override;
};

} // namespace kalvora
