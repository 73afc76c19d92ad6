/*
 * Implements the three foundation part kinds: the old-method foundation, the new-method perimeter
 * and the foundation walls below it. Each constructor sets its part kind. Each Assign copies its
 * own fields only when the source is of the same class and is not itself, and in every case goes
 * on to the base Assign for the inherited fields. The perimeter's outer area adds its children's
 * areas to its own. A wall's area is rounded and throws when negative, so that error can surface
 * through the perimeter too.
 */
#include "model/UnfloorPart.h"

#include "model/PartRoundOffUtils.h"

namespace kalvora {

namespace {

// Old-method foundations and new-method foundation walls carry the same outside and inside
// foundation-wall insulation fields; both copies take them through here.
template <typename To, typename From>
void CopyFoundationWallInsulation(To& to, const From& from)
{
    to.IsKisoOutMaterial = from.IsKisoOutMaterial;
    to.KisoOutMaterial = from.KisoOutMaterial;
    to.KisoOutThickness = from.KisoOutThickness;
    to.IsKisoInMaterial = from.IsKisoInMaterial;
    to.KisoInMaterial = from.KisoInMaterial;
    to.KisoInThickness = from.KisoInThickness;
}

} // namespace

// ---- TUnfloorPart -----------------------------------------------------------------------------

TUnfloorPart::TUnfloorPart(TBasePart* owner) : TPart(owner)
{
    PartKind = TPartKindType::pkUnfloor;
}

void TUnfloorPart::Assign(const TBasePart& source)
{
    // The self check keeps a part from copying onto itself; a source of another class skips these
    // fields but still reaches TPart::Assign below.
    if (const auto* part = dynamic_cast<const TUnfloorPart*>(&source); part != nullptr && part != this) {
        DesignMaterial = part->DesignMaterial;
        UnfloorKind = part->UnfloorKind;
        OpenAirLengthStr = part->OpenAirLengthStr;
        YukauraLengthStr = part->YukauraLengthStr;
        // Outside and inside foundation-wall insulation go through the shared helper, so both
        // foundation kinds copy the same six fields.
        CopyFoundationWallInsulation(*this, *part);
        IsTeibanOutMaterial = part->IsTeibanOutMaterial;
        IsTeibanInMaterial = part->IsTeibanInMaterial;
        TeibanInMaterial = part->TeibanInMaterial;
        TeibanInThickness = part->TeibanInThickness;
        KisoDepth = part->KisoDepth;
        LeveeCrown = part->LeveeCrown;
        TeibanInWidth = part->TeibanInWidth;
        TeibanOutWidth = part->TeibanOutWidth;
        TeibanHeight = part->TeibanHeight;
    }
    TPart::Assign(source);
}

Extended TUnfloorPart::OpenAirLength() const
{
    // The const method passes its mutable per-formula field, which LengthOf may write to while the
    // part itself stays const.
    return LengthOf(OpenAirLengthStr, FOpenAirLengthValue);
}

Extended TUnfloorPart::YukauraLength() const
{
    return LengthOf(YukauraLengthStr, FYukauraLengthValue);
}

bool TUnfloorPart::IsFoundationDepth1mOver() const
{
    // A strip foundation is tested on the calculated bottom level H2, which lies below zero: -1.2
    // counts as deeper than 1 m, -1 exactly does not. Every other kind is tested on the insulation
    // depth W1, again strictly above 1.
    if (UnfloorKind == TUnfloorType::utNunoKiso)
        return H2 < -1;
    return W1 > 1;
}

// ---- TUnfloorOuterPart ------------------------------------------------------------------------

TUnfloorOuterPart::TUnfloorOuterPart(TBasePart* owner) : TPart(owner)
{
    PartKind = TPartKindType::pkUnfloorOuter;
}

Extended TUnfloorOuterPart::OuterArea() const
{
    // Starts from the perimeter's own area and adds each direct child's Area. For example, a 10 m²
    // slab with walls of 4.8 and 2.4 m² gives 17.2. A wall with a negative area throws from here.
    Extended area = Area();
    for (const auto& wall : PartList)
        area += wall->Area();
    return area;
}

void TUnfloorOuterPart::Assign(const TBasePart& source)
{
    // The perimeter copies its entered ψ, its slab insulation inside and outside, and its sizes;
    // the foundation walls are its children.
    if (const auto* part = dynamic_cast<const TUnfloorOuterPart*>(&source); part != nullptr && part != this) {
        IsInputLineHeatTransfer = part->IsInputLineHeatTransfer;
        InputLineHeatTransfer = part->InputLineHeatTransfer;
        DesignMaterial = part->DesignMaterial;
        UnfloorKind = part->UnfloorKind;
        IsTeibanInMaterial = part->IsTeibanInMaterial;
        TeibanInMaterial = part->TeibanInMaterial;
        TeibanInThickness = part->TeibanInThickness;
        TeibanInWidth = part->TeibanInWidth;
        IsTeibanOutMaterial = part->IsTeibanOutMaterial;
        TeibanOutMaterial = part->TeibanOutMaterial;
        TeibanOutThickness = part->TeibanOutThickness;
        TeibanOutWidth = part->TeibanOutWidth;
        TeibanHeight = part->TeibanHeight;
        KisoDepth = part->KisoDepth;
    }
    TPart::Assign(source);
}

// ---- TUnfloorWallPart -------------------------------------------------------------------------

TUnfloorWallPart::TUnfloorWallPart(TBasePart* owner) : TGeneralPart(owner)
{
    PartKind = TPartKindType::pkUnfloorWall;
    // Defaults for a new wall. The breakdown divides Thickness by 1000 to show metres, so 120 is
    // in millimetres.
    MaterialName = "コンクリート";
    Thickness = 120;
}

Extended TUnfloorWallPart::Area() const
{
    // Half away from zero at two decimals: a 0.4 m wall along 12.345 m gives 4.938, stored as
    // 4.94. The product is negative only when exactly one factor is.
    const Extended area = PartRoundOff(TBuildingDataType::dtArea, LeveeCrown * Length);
    if (area < 0) {
        // The orientation is always named here, "水平" included.
        std::string message = GetPartKindName(TPartKindType::pkUnfloorWall) + "(" + GetDirectionName(Direction()) + ")";
        if (!Title.empty())
            message += "[" + Title + "]";
        message += " 面積がマイナスです";
        throw EPartError(message, this);
    }
    return area;
}

Extended TUnfloorWallPart::OuterArea() const
{
    // A wall's outer area is its own rounded area, with the same negative-area error.
    return Area();
}

void TUnfloorWallPart::Assign(const TBasePart& source)
{
    if (const auto* part = dynamic_cast<const TUnfloorWallPart*>(&source); part != nullptr && part != this) {
        // Only height, length and the foundation-wall insulation are the wall's own; material and
        // thickness pass through TGeneralPart::Assign.
        LeveeCrown = part->LeveeCrown;
        Length = part->Length;
        CopyFoundationWallInsulation(*this, *part);
    }
    TGeneralPart::Assign(source);
}

} // namespace kalvora
