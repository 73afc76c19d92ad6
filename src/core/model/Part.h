#pragma once

#include "base/Extended.h"
#include "model/BasePart.h"
#include "model/CalculationRun.h"
#include "model/Expression.h"
#include "model/PartKind.h"

#include <limits>
#include <string>
#include <string_view>

namespace kalvora {

class TMaterial;

// What a formula typed into a part gives, as the part will compute it: an area formula (`isArea`:
// prepared and rounded as areas are) or a length formula (evaluated as typed, truncated as lengths
// are). False when the formula does not evaluate or is too long to be read whole; an empty formula
// gives 0.
bool EvaluatePartFormula(std::string_view formula, bool isArea, Extended& value);

// An envelope part: a surface or line of the thermal envelope with its inputs (area formula,
// orientation, construction name, shading) and the results the calculations store in it.
//
// The fields of the part classes are laid out in the order the calculation reads them, not as the
// dialogs show them, so that each walk over a large building fetches a few neighbouring lines of
// memory per part: first what every step asks, then the inputs of the check and the shading, the
// results, what the derived data reads once per calculation, and last what only the dialogs and
// files use. Files, copies and undo go by name, never by this order.
class TPart : public TBasePart {
public:
    explicit TPart(TBasePart* owner = nullptr);

    // What the calculation run now open found for the part (nullptr: none), for its later steps:
    // the entry MaterialName stood for in the list of the part's kind and, for a window, the glass
    // entry its GlassKind stood for. They sit next to the part's kind, which every step reads
    // first.
    mutable TRunValue<TMaterial*> RunMaterial;
    mutable TRunValue<TMaterial*> RunGlass;

private:
    TDirectionType FDirection = TDirectionType::dtHorizontal;

public:
    // Inputs.
    bool IsSolarAbsorptionRate = false;
    bool IsEaves = false;
    bool IsSeasonEavesUpperHeight = false;

protected:
    // An opaque part's net area for the rest of the run: its openings do not change there.
    mutable TRunValue<Extended> FRunNetArea;

public:
    // The net area as the run keeps it once Area() has given it, to be copied as it is stored;
    // nullptr before, and for a part whose area the run does not keep.
    const Extended* RunNetArea() const { return FRunNetArea.IsCurrent() ? &FRunNetArea.Value : nullptr; }

    Extended Thickness = 0; // mm
    Extended SolarAbsorptionRate = 0.8L;
    Extended EavesLength = 0;
    Extended EavesUpperHeight = 0;
    Extended EavesUpperHeightWinter = 0;
    Extended Inclination = 0; // degrees from the horizontal

    // Results of the last calculation (not copied by Assign).
    // Side by side: the calculation tests these six of every part for finite values at once.
    Extended InsolationHeatCoefficientSummer = 0;
    Extended InsolationHeatCoefficientWinter = 0;
    Extended HeatTransferCoefficient = 0; // U; ψ for a line thermal bridge (an input there)
    Extended HeatLoss = 0;
    Extended InsolationHeatQuantitySummer = 0;
    Extended InsolationHeatQuantityWinter = 0;
    Extended L1 = 0;
    Extended L2 = 0;
    Extended F1Summer = 0;
    Extended F1Winter = 0;
    Extended F2Summer = 0;
    Extended F2Winter = 0;
    Extended FSummer = 0;
    Extended FWinter = 0;
    Extended PartHeight = 0;
    Extended InsolationHeatCoefficient = 0;
    Extended TemperatureDifferenceCoefficient = 0;
    Extended DirectionCoefficientSummer = 0;
    Extended DirectionCoefficientWinter = 0;
    Extended SolarAbsorptionRateCoefficient = 1.0L;

    // The look-ups of the run kept from one calculation to the next, for as long as the list and
    // the name stay as they were.
    mutable TKeptLookup KeptMaterial;
    mutable TKeptLookup KeptGlass;
    std::string MaterialName;
    std::string AreaText;

private:
    mutable TFormulaValue FAreaValue;

public:
    // The formula area rounded to two decimals; an invalid formula throws EPartError
    // "[<kind>]<Title>の面積が正しくありません".
    Extended Area() const override;
    Extended OuterArea() const override;
    void Assign(const TBasePart& source) override;

    // The effective orientation (openings and line thermal bridges follow their opaque owner).
    virtual TDirectionType Direction() const;
    void SetDirection(TDirectionType direction) { FDirection = direction; }
    // The part's own orientation, whatever its owner says.
    TDirectionType OwnDirection() const { return FDirection; }

protected:
    // The area of AreaText (operator signs replaced, half-width, rounded to two decimals).
    Extended FormulaArea() const;
    // A length formula evaluated as typed (kept in `value` until it changes), truncated to two
    // decimals; an invalid formula throws EPartError "<Title>の計算式が正しくありません".
    Extended LengthOf(const std::string& formula, TFormulaValue& value) const;
};

// Wall, ceiling, roof, floor (and, below, the foundation wall): an opaque part whose openings hang
// below it and are deducted from its area.
class TGeneralPart : public TPart {
public:
    explicit TGeneralPart(TBasePart* owner = nullptr);

    TBorderType Border = TBorderType::btOpenAir;
    bool IsVentiLayer = false;
    bool IsWoodHeatBridge = false;
    bool IsStructureHeatBridge = false;
    bool IsMetalHeatBridge = false;
    int StructureHeatBridgeIndex = -1;
    int MetalHeatBridgeIndex = -1;

private:
    // The last net area with the gross area and openings it was rounded from: the calculation asks
    // for it several times.
    mutable Extended FNetAreaGross = std::numeric_limits<Extended>::quiet_NaN();
    mutable Extended FNetAreaOpenings = 0;
    mutable Extended FNetArea = 0;

public:
    Extended StructureHeatBridgeHeatLoss = 0;
    Extended MetalHeatBridgeHeatLoss = 0;
    Extended StructureHeatBridgeAverageHeatTransferCoefficient = 0;
    Extended MetalHeatBridgeAverageHeatTransferCoefficient = 0;
    Extended StructureHeatBridgeLineHeatTransferCoefficient = 0;
    Extended StructureHeatBridgeLength = 0;
    Extended MetalHeatBridgeLineHeatTransferCoefficient = 0;
    Extended MetalHeatBridgeLength = 0;
    Extended MetalHeatBridgeCorrectionHeatTransferCoefficient = 0;
    Extended WoodHeatBridgeCoefficient = 0; // percent
    std::string WoodHeatBridgeMaterial = "天然木材";

    // Net area: the gross formula area less the children's areas, rounded to two decimals. A
    // negative result throws EPartError "<kind>(<direction>)[<Title>] 面積がマイナスです".
    Extended Area() const override;
    // Gross area, openings included.
    Extended OuterArea() const override;
    void Assign(const TBasePart& source) override;

    using TBasePart::AddPart;
    // Creates an opening below this part: pkWindow or pkDoor, with this part's inclination;
    // nullptr for any other kind.
    TBasePart* AddPart(TPartKindType kind);

protected:
    // The gross formula area.
    Extended GrossArea() const { return FormulaArea(); }
};

// Door, and base of the window: an opening sized by width × height.
class TWidthHeightMaterialPart : public TPart {
public:
    explicit TWidthHeightMaterialPart(TBasePart* owner = nullptr);

    Extended Width = 0;  // m
    Extended Height = 0; // m

private:
    // The area kept with the width and height it was rounded for.
    mutable Extended FAreaWidth = 0;
    mutable Extended FAreaHeight = 0;
    mutable Extended FArea = 0;
    mutable bool FHasArea = false;

public:
    bool IsWindbreakRoom = false;

    // Width × Height rounded to two decimals (AreaText is not used).
    Extended Area() const override { return OpeningArea(); }
    // The same without a virtual call: the calculation asks for it many times, the wall that
    // deducts its openings most of all. Kept for the width and height it was rounded for, which
    // are compared as they are stored, without loading them as numbers.
    Extended OpeningArea() const { return StoredOpeningArea(); }
    // The same where it is kept, to be copied as it is stored.
    const Extended& StoredOpeningArea() const
    {
        if (!FHasArea || !SameExtended(Width, FAreaWidth) || !SameExtended(Height, FAreaHeight))
            RememberArea();
        return FArea;
    }
    void Assign(const TBasePart& source) override;
    // The owner's orientation when the owner is an opaque part.
    TDirectionType Direction() const override;
    // True when an attached member changes the opening's heat transfer.
    virtual bool IsAttachmentMember() const;

private:
    void RememberArea() const;
};

class TWindowPart : public TWidthHeightMaterialPart {
public:
    explicit TWindowPart(TBasePart* owner = nullptr);

    TSolarShelterType Shelter = TSolarShelterType::ssNot;
    bool IsShutter = false;
    bool IsAmado = false;
    bool IsWinterOutBlindOpen = false;
    bool IsInputShadeCoefficient = false;
    // A result of the insolation calculation, like those below.
    bool IsEavesCalcShortCut = false;
    std::string GlassKind;
    Extended SummerShadeCoefficient = 1.0L;
    Extended WinterShadeCoefficient = 1.0L;
    // Results of the insolation calculation.
    // η of the glass alone and the frame factor it was multiplied by (1 when the window entry's
    // frame is not considered, or for double window glass).
    Extended GlassInsolationHeatCoefficient = 0;
    Extended WindowFrameFactor = 1.0L;
    Extended SummerStandardInsolationHeatCoefficien = 0;
    Extended WinterStandardInsolationHeatCoefficien = 0;

    void Assign(const TBasePart& source) override;
    bool IsAttachmentMember() const override;
};

// A linear thermal bridge, normally below the opaque part it belongs to; ψ is held in
// HeatTransferCoefficient.
class TLineHeatTransferPart : public TPart {
public:
    explicit TLineHeatTransferPart(TBasePart* owner = nullptr);

    int ApportionRatio = 100; // percent
    std::string LineLengthStr;

    void Assign(const TBasePart& source) override;
    TDirectionType Direction() const override;

    // The length formula evaluated as typed, truncated to two decimals; an invalid formula throws
    // EPartError "<Title>の計算式が正しくありません".
    Extended LineLength() const;
    // The owner's border when the owner is an opaque part, else btOpenAir.
    TBorderType Border() const;
    // The owner's values when the owner is an opaque part, else 0 or false.
    Extended OwnerArea() const;
    bool OwnerIsEaves() const;
    Extended OwnerEavesLength() const;
    Extended OwnerEavesUpperHeight() const;
    Extended OwnerEavesUpperHeightWinter() const;
    bool OwnerIsSeasonEavesUpperHeight() const;

private:
    const TGeneralPart* GeneralOwner() const;
    mutable TFormulaValue FLineLengthValue;
};

// Surface heat resistances (m²K/W) of a part from its kind, its border and its ventilation layer;
// parts that are not opaque give zeros.
void GetSurfaceHeatResistance(const TPart& part, Extended& out, Extended& in);

} // namespace kalvora
