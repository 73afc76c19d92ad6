/*
 * Turns the formula texts of building parts into rounded areas and lengths, and implements the
 * part classes that hold them: plain parts, general parts (walls and the like) with their
 * openings, doors, windows and line heat-transfer parts. Areas are rounded off and lengths rounded
 * down. Each part keeps a TFormulaValue per formula and evaluates it through one evaluator per
 * thread. A general part's net area is its gross area minus the areas of its child parts. Openings
 * and line parts read their orientation and other values from the general part that owns them,
 * when there is one. Assign copies fields down the class chain, ending in TBasePart::Assign.
 */
#include "model/Part.h"

#include "model/PartCast.h"
#include "model/PartRoundOffUtils.h"

#include <typeinfo>

namespace kalvora {

namespace {

// Area rounding, passed to TFormulaValue as its `finish` step and applied to a door's or window's
// width × height.
Extended RoundArea(Extended value)
{
    return PartRoundOff(TBuildingDataType::dtArea, value);
}

// Lengths are rounded down, not off, so a length never comes out larger than its formula gives.
Extended RoundLength(Extended value)
{
    return PartRoundDown(TBuildingDataType::dtLength, value);
}

// The evaluator the parts' formulas go through. It keeps nothing from one formula to the next, so
// the parts of a thread share one instead of each carrying its own.
TExpression& PartFormulaEvaluator()
{
    thread_local TExpression evaluator;
    return evaluator;
}

} // namespace

// Checks one formula without a part: false when it is too long or does not evaluate. A too-long
// formula leaves `value` untouched. A fresh evaluator and a fresh TFormulaValue are used, so
// nothing is remembered between calls.
bool EvaluatePartFormula(std::string_view formula, bool isArea, Extended& value)
{
    if (IsFormulaInputTooLong(formula, isArea))
        return false;
    TExpression expression;
    TFormulaValue evaluated;
    bool isError = false;
    value = evaluated.Evaluate(expression, std::string(formula), isArea, isArea ? RoundArea : RoundLength, isError);
    return !isError;
}

// ---- TPart ------------------------------------------------------------------------------------

TPart::TPart(TBasePart* owner) : TBasePart(owner) {}

// FAreaValue evaluates AreaText again only when the text has changed since the last call. A bad
// formula is reported as an EPartError naming the part kind and title.
Extended TPart::FormulaArea() const
{
    bool isError = false;
    const Extended area = FAreaValue.Evaluate(PartFormulaEvaluator(), AreaText, true, RoundArea, isError);
    if (isError)
        throw EPartError("[" + GetPartKindName(PartKind) + "]" + Title + "の面積が正しくありません", this);
    return area;
}

// `value` is the caller's cache for this one formula (LineLength passes FLineLengthValue), so each
// formula of a part needs its own TFormulaValue.
Extended TPart::LengthOf(const std::string& formula, TFormulaValue& value) const
{
    bool isError = false;
    const Extended length = value.Evaluate(PartFormulaEvaluator(), formula, false, RoundLength, isError);
    if (isError)
        throw EPartError(Title + "の計算式が正しくありません", this);
    return length;
}

// A plain part's area is its formula. General parts override this with the net area.
Extended TPart::Area() const
{
    return FormulaArea();
}

Extended TPart::OuterArea() const
{
    return Area();
}

TDirectionType TPart::Direction() const
{
    return FDirection;
}

void TPart::Assign(const TBasePart& source)
{
    // Fields are copied only from another TPart that is not this one. TBasePart::Assign below runs
    // in every case.
    if (const auto* part = dynamic_cast<const TPart*>(&source); part != nullptr && part != this) {
        // The kind tells the class in the calculation's dispatch, so it is copied only between
        // parts of the same class.
        if (typeid(*part) == typeid(*this))
            PartKind = part->PartKind;
        // The effective orientation: a copied opening takes its wall's orientation with it.
        FDirection = part->Direction();
        Inclination = part->Inclination;
        MaterialName = part->MaterialName;
        Thickness = part->Thickness;
        AreaText = part->AreaText;
        IsEaves = part->IsEaves;
        EavesLength = part->EavesLength;
        EavesUpperHeight = part->EavesUpperHeight;
        EavesUpperHeightWinter = part->EavesUpperHeightWinter;
        IsSeasonEavesUpperHeight = part->IsSeasonEavesUpperHeight;
        IsSolarAbsorptionRate = part->IsSolarAbsorptionRate;
        SolarAbsorptionRate = part->SolarAbsorptionRate;
    }
    TBasePart::Assign(source);
}

// ---- TGeneralPart -----------------------------------------------------------------------------

TGeneralPart::TGeneralPart(TBasePart* owner) : TPart(owner)
{
    PartKind = TPartKindType::pkWall;
}

// Net area, kept for the current run once worked out. A child that is a door or window counts with
// OpeningArea; any other child counts with its own Area. When the gross and opening totals equal
// those of the last success, the stored net area is returned without rounding or checking again.
Extended TGeneralPart::Area() const
{
    if (FRunNetArea.IsCurrent())
        return FRunNetArea.Value;
    Extended openings = 0;
    for (const auto& child : PartList) {
        const auto* opening = PartCast<TWidthHeightMaterialPart>(child.get());
        openings += opening ? opening->OpeningArea() : child->Area();
    }
    // Rounded net area. For example, gross 10 with openings 12.5 gives -2.5, which throws. A throw
    // leaves FNetAreaGross, FNetAreaOpenings and FNetArea as they were, so the next call works the
    // area out again.
    const Extended gross = GrossArea();
    if (gross == FNetAreaGross && openings == FNetAreaOpenings)
        return FRunNetArea.Keep(FNetArea);
    const Extended area = PartRoundOff(TBuildingDataType::dtArea, gross - openings);
    if (area < 0) {
        std::string message = GetPartKindName(PartKind);
        if (Direction() != TDirectionType::dtHorizontal)
            message += "(" + GetDirectionName(Direction()) + ")";
        if (!Title.empty())
            message += "[" + Title + "]";
        message += " 面積がマイナスです";
        throw EPartError(message, this);
    }
    FNetAreaGross = gross;
    FNetAreaOpenings = openings;
    FNetArea = area;
    return FRunNetArea.Keep(area);
}

// The outer area is the gross area, openings included.
Extended TGeneralPart::OuterArea() const
{
    return GrossArea();
}

void TGeneralPart::Assign(const TBasePart& source)
{
    // Only the heat-bridge, border and ventilation-layer fields are copied here. TPart::Assign
    // copies the rest.
    if (const auto* part = dynamic_cast<const TGeneralPart*>(&source); part != nullptr && part != this) {
        IsWoodHeatBridge = part->IsWoodHeatBridge;
        WoodHeatBridgeCoefficient = part->WoodHeatBridgeCoefficient;
        WoodHeatBridgeMaterial = part->WoodHeatBridgeMaterial;
        IsMetalHeatBridge = part->IsMetalHeatBridge;
        MetalHeatBridgeLineHeatTransferCoefficient = part->MetalHeatBridgeLineHeatTransferCoefficient;
        MetalHeatBridgeLength = part->MetalHeatBridgeLength;
        MetalHeatBridgeCorrectionHeatTransferCoefficient = part->MetalHeatBridgeCorrectionHeatTransferCoefficient;
        MetalHeatBridgeIndex = part->MetalHeatBridgeIndex;
        IsStructureHeatBridge = part->IsStructureHeatBridge;
        StructureHeatBridgeLineHeatTransferCoefficient = part->StructureHeatBridgeLineHeatTransferCoefficient;
        StructureHeatBridgeLength = part->StructureHeatBridgeLength;
        StructureHeatBridgeIndex = part->StructureHeatBridgeIndex;
        Border = part->Border;
        IsVentiLayer = part->IsVentiLayer;
    }
    TPart::Assign(source);
}

// Only windows and doors can be added under a general part. Any other kind gives nullptr and adds
// nothing. The opening takes the wall's inclination.
TBasePart* TGeneralPart::AddPart(TPartKindType kind)
{
    std::unique_ptr<TPart> opening;
    if (kind == TPartKindType::pkWindow)
        opening = std::make_unique<TWindowPart>(this);
    else if (kind == TPartKindType::pkDoor)
        opening = std::make_unique<TWidthHeightMaterialPart>(this);
    else
        return nullptr;
    opening->PartKind = kind;
    opening->Inclination = Inclination;
    return TBasePart::AddPart(std::move(opening));
}

// ---- TWidthHeightMaterialPart ------------------------------------------------------------------

TWidthHeightMaterialPart::TWidthHeightMaterialPart(TBasePart* owner) : TPart(owner)
{
    PartKind = TPartKindType::pkDoor;
}

// Keeps the rounded width × height together with the width and height it came from, so that a
// later reader can tell whether the kept area still matches Width and Height.
void TWidthHeightMaterialPart::RememberArea() const
{
    FArea = RoundArea(Width * Height);
    FAreaWidth = Width;
    FAreaHeight = Height;
    FHasArea = true;
}

void TWidthHeightMaterialPart::Assign(const TBasePart& source)
{
    if (const auto* part = dynamic_cast<const TWidthHeightMaterialPart*>(&source); part != nullptr && part != this) {
        Width = part->Width;
        Height = part->Height;
        IsWindbreakRoom = part->IsWindbreakRoom;
    }
    TPart::Assign(source);
}

// An opening under a general part faces the way its owner faces. An opening under any other owner
// uses its own stored direction.
TDirectionType TWidthHeightMaterialPart::Direction() const
{
    if (const auto* owner = PartCast<TGeneralPart>(Owner))
        return owner->Direction();
    return TPart::Direction();
}

// A door counts as an attachment member only through a windbreak room.
bool TWidthHeightMaterialPart::IsAttachmentMember() const
{
    return IsWindbreakRoom;
}

// ---- TWindowPart ------------------------------------------------------------------------------

TWindowPart::TWindowPart(TBasePart* owner) : TWidthHeightMaterialPart(owner)
{
    PartKind = TPartKindType::pkWindow;
}

void TWindowPart::Assign(const TBasePart& source)
{
    if (const auto* part = dynamic_cast<const TWindowPart*>(&source); part != nullptr && part != this) {
        GlassKind = part->GlassKind;
        Shelter = part->Shelter;
        IsShutter = part->IsShutter;
        IsAmado = part->IsAmado;
        IsWinterOutBlindOpen = part->IsWinterOutBlindOpen;
        IsInputShadeCoefficient = part->IsInputShadeCoefficient;
        SummerShadeCoefficient = part->SummerShadeCoefficient;
        WinterShadeCoefficient = part->WinterShadeCoefficient;
    }
    TWidthHeightMaterialPart::Assign(source);
}

// A window with a shutter, amado or shoji counts as an attachment member even without a windbreak
// room.
bool TWindowPart::IsAttachmentMember() const
{
    if (IsShutter || IsAmado || Shelter == TSolarShelterType::ssShoji)
        return true;
    return IsWindbreakRoom;
}

// ---- TLineHeatTransferPart ----------------------------------------------------------------------

TLineHeatTransferPart::TLineHeatTransferPart(TBasePart* owner) : TPart(owner)
{
    PartKind = TPartKindType::pkLineHeatTransfer;
}

void TLineHeatTransferPart::Assign(const TBasePart& source)
{
    if (const auto* part = dynamic_cast<const TLineHeatTransferPart*>(&source); part != nullptr && part != this) {
        HeatTransferCoefficient = part->HeatTransferCoefficient;
        LineLengthStr = part->LineLengthStr;
        ApportionRatio = part->ApportionRatio;
    }
    TPart::Assign(source);
}

// nullptr when the owner is missing or is not a general part. Each Owner… accessor below then
// gives its default: open air, 0 or false.
const TGeneralPart* TLineHeatTransferPart::GeneralOwner() const
{
    return PartCast<TGeneralPart>(Owner);
}

TDirectionType TLineHeatTransferPart::Direction() const
{
    if (const auto* owner = GeneralOwner())
        return owner->Direction();
    return TPart::Direction();
}

Extended TLineHeatTransferPart::LineLength() const
{
    return LengthOf(LineLengthStr, FLineLengthValue);
}

TBorderType TLineHeatTransferPart::Border() const
{
    const auto* owner = GeneralOwner();
    return owner != nullptr ? owner->Border : TBorderType::btOpenAir;
}

// Calls the owner's Area, so a negative net area on the owner throws from here too.
Extended TLineHeatTransferPart::OwnerArea() const
{
    const auto* owner = GeneralOwner();
    return owner != nullptr ? owner->Area() : 0;
}

bool TLineHeatTransferPart::OwnerIsEaves() const
{
    const auto* owner = GeneralOwner();
    return owner != nullptr && owner->IsEaves;
}

Extended TLineHeatTransferPart::OwnerEavesLength() const
{
    const auto* owner = GeneralOwner();
    return owner != nullptr ? owner->EavesLength : 0;
}

Extended TLineHeatTransferPart::OwnerEavesUpperHeight() const
{
    const auto* owner = GeneralOwner();
    return owner != nullptr ? owner->EavesUpperHeight : 0;
}

Extended TLineHeatTransferPart::OwnerEavesUpperHeightWinter() const
{
    const auto* owner = GeneralOwner();
    return owner != nullptr ? owner->EavesUpperHeightWinter : 0;
}

bool TLineHeatTransferPart::OwnerIsSeasonEavesUpperHeight() const
{
    const auto* owner = GeneralOwner();
    return owner != nullptr && owner->IsSeasonEavesUpperHeight;
}

// ---- surface resistances ----------------------------------------------------------------------

void GetSurfaceHeatResistance(const TPart& part, Extended& out, Extended& in)
{
    // Only general parts have surface resistances, chosen by kind, border and ventilation layer.
    // Any other part gets 0 for both sides.
    if (const auto* general = PartCast<TGeneralPart>(&part)) {
        GetSurfaceHeatResistance(general->PartKind, general->Border, general->IsVentiLayer, out, in);
        return;
    }
    out = 0;
    in = 0;
}

} // namespace kalvora
