#include "calc/AverageInsolationHeatCoefficientCalc.h"

#include "calc/AverageHeatTransferCoefficientCalc.h"
#include "calc/CalcSupport.h"
#include "calc/SimpleRound.h"
#include "materials/MaterialCast.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/PartRoundOffUtils.h"

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {

constexpr Extended kOpaqueInsolationFactor = 0.034L; // η = 0.034 × U of an opaque surface
constexpr Extended kMaxEavesRatio = 20;

Extended RoundInsolation(Extended value)
{
    return PartRoundOff(TBuildingDataType::dtInsolationHeatQuantity, value);
}

[[noreturn]] void RaisePartError(const TBasePart& part, std::string_view tail)
{
    throw EPartError(PartMessage(part, tail), &part);
}

// The summer or winter variant of a part's result fields.
struct TSeasonFields {
    Extended& DirectionCoefficient;
    Extended& InsolationHeatQuantity;
    Extended& InsolationHeatCoefficient;
    Extended& F;
    Extended& F1;
    Extended& F2;
};

TSeasonFields SeasonFields(TPart& part, TSeasonType season)
{
    if (season == TSeasonType::snWinter)
        return {part.DirectionCoefficientWinter, part.InsolationHeatQuantityWinter,
                part.InsolationHeatCoefficientWinter, part.FWinter, part.F1Winter, part.F2Winter};
    return {part.DirectionCoefficientSummer, part.InsolationHeatQuantitySummer,
            part.InsolationHeatCoefficientSummer, part.FSummer, part.F1Summer, part.F2Summer};
}

// The entered absorptance scales the insolation of the standard absorptance 0.8.
void ApplySolarAbsorptionRate(TPart& part, Extended& eta)
{
    if (!part.IsSolarAbsorptionRate)
        return;
    part.SolarAbsorptionRateCoefficient = GetSolarAbsorptionRateCoefficient(part.SolarAbsorptionRate);
    eta = eta * part.SolarAbsorptionRateCoefficient;
}

} // namespace

Extended GetSolarAbsorptionRateCoefficient(Extended solarAbsorptionRate)
{
    return SimpleRoundTo(solarAbsorptionRate / 0.8L, 2);
}

Extended TAverageInsolationHeatCoefficientCalc::GetDirectionCoefficient(TDirectionType direction) const
{
    if (direction == TDirectionType::dtHorizontal)
        return FBuilding->StandardArea == 8 && FSeason == TSeasonType::snWinter ? 0 : 1.0L;
    const int d = static_cast<int>(direction);
    return d >= 1 && d <= 8 ? FDirectionCoefficient[static_cast<size_t>(d - 1)] : 0;
}

Extended TAverageInsolationHeatCoefficientCalc::Calc()
{
    const int region = FBuilding->StandardArea;
    for (int d = 1; d <= 8; ++d)
        FDirectionCoefficient[static_cast<size_t>(d - 1)] =
            GetStandardDirectionCoefficient(region, FSeason, static_cast<TDirectionType>(d));
    StandardInsolationHeatCoefficient = TStandardInsolationHeatCoefficient();
    StandardInsolationHeatCoefficient.SetStandardArea(region);
    StandardInsolationHeatCoefficient.SetSeason(FSeason);

    StartConstructionValues();
    FInsolationHeat = 0;
    FInsolationHeat += CalcPartList(*FBuilding);
    FInsolationHeat = PartRoundOff(TBuildingDataType::dtTotalInsolationHeatQuantity, FInsolationHeat);

    // Normally the UA calculation has refused a zero envelope area already; the same message keeps
    // a calculation run on its own from dividing by zero.
    FArea = FValues->HasPartValues() ? FValues->OuterArea() : GetOuterArea();
    if (FArea == 0)
        throw EPartError("外皮面積が0です", FBuilding);
    const Extended eta = FInsolationHeat / FArea * 100;
    FCalcResult = FSeason == TSeasonType::snSummer
                      ? PartRoundUp(TBuildingDataType::dtAverageInsolationHeatCoefficient, eta)
                      : PartRoundDown(TBuildingDataType::dtAverageInsolationHeatCoefficient, eta);
    return FCalcResult;
}

Extended TAverageInsolationHeatCoefficientCalc::CalcPartList(TBasePart& node)
{
    Extended total = 0;
    for (const auto& child : node.PartList) {
        TBasePart& part = *child;
        if (auto* general = PartCast<TGeneralPart>(&part))
            total += CalcGeneralPart(*general);
        else if (auto* opening = PartCast<TWidthHeightMaterialPart>(&part))
            total += CalcWidthHeightMaterialPart(*opening);
        else if (auto* line = PartCast<TLineHeatTransferPart>(&part))
            total += CalcLineHeatTransferPart(*line);
        if (!part.PartList.empty())
            total += CalcPartList(part);
    }
    return total;
}

Extended TAverageInsolationHeatCoefficientCalc::CalcGeneralPart(TGeneralPart& part)
{
    const TSeasonFields season = SeasonFields(part, FSeason);
    const Extended nu = GetDirectionCoefficient(part.Direction());
    if (part.Border != TBorderType::btOpenAir && part.Border != TBorderType::btKoyaura) {
        part.InsolationHeatCoefficient = 0;
        season.DirectionCoefficient = nu;
        season.InsolationHeatQuantity = 0;
        return 0;
    }

    auto heatTransferCoefficient = [&]() -> Extended {
        if (FValues->HasPartValues())
            return part.HeatTransferCoefficient;
        try {
            return GetPartHeatTransferCoefficient(part, *FAllMaterialDB, FValues);
        } catch (const std::exception&) {
            RaisePartError(part, "]の熱貫流率の計算が正しくありません");
        }
    };

    Extended eta = 0;
    switch (part.PartKind) {
    case TPartKindType::pkWall:
    case TPartKindType::pkCeiling:
    case TPartKindType::pkRoof: {
        Extended u = heatTransferCoefficient();
        if (part.IsMetalHeatBridge)
            u = part.MetalHeatBridgeAverageHeatTransferCoefficient;
        else if (part.IsStructureHeatBridge)
            u = part.StructureHeatBridgeAverageHeatTransferCoefficient;
        eta = kOpaqueInsolationFactor * u;
        ApplySolarAbsorptionRate(part, eta);
        if (part.IsEaves) {
            const Extended f = CalcInsolationCorrection(part);
            season.InsolationHeatCoefficient = f * eta;
            eta = season.InsolationHeatCoefficient;
        }
        eta = RoundInsolation(eta);
        break;
    }
    case TPartKindType::pkUnfloorWall:
        eta = kOpaqueInsolationFactor * heatTransferCoefficient();
        ApplySolarAbsorptionRate(part, eta);
        eta = RoundInsolation(eta);
        break;
    default: // floors gain nothing
        eta = 0;
        break;
    }

    part.InsolationHeatCoefficient = eta;
    season.DirectionCoefficient = nu;
    season.InsolationHeatQuantity = RoundInsolation(part.Area() * eta * nu);
    return season.InsolationHeatQuantity;
}

Extended TAverageInsolationHeatCoefficientCalc::CalcWidthHeightMaterialPart(TWidthHeightMaterialPart& part)
{
    const Extended nu = GetDirectionCoefficient(part.Direction());
    Extended eta;
    if (auto* window = PartCast<TWindowPart>(&part))
        eta = WindowInsolationHeatCoefficient(*window);
    else
        eta = DoorInsolationHeatCoefficient(part);
    const TSeasonFields season = SeasonFields(part, FSeason);
    season.DirectionCoefficient = nu;
    season.InsolationHeatQuantity = RoundInsolation(part.Area() * nu * eta);
    return season.InsolationHeatQuantity;
}

Extended TAverageInsolationHeatCoefficientCalc::WindowInsolationHeatCoefficient(TWindowPart& part)
{
    auto* glass = MaterialCast<TWindowGlassMaterial>(WindowGlass(part, *FAllMaterialDB));
    if (glass == nullptr)
        RaisePartError(part, "]のガラス仕様(" + part.GlassKind + ")が見つかりません");

    const bool winter = FSeason == TSeasonType::snWinter;
    const bool blindOpen = winter && part.IsWinterOutBlindOpen;
    Extended eta;
    int glassSpec = glass->GlassSpec;
    part.WindowFrameFactor = 1.0L;
    if (auto* doubleGlass = MaterialCast<TDoubleWindowGlassMaterial>(glass)) {
        // The two member glasses are looked up afresh: their η may have changed since the double
        // glass was defined.
        auto* outside = MaterialCast<TWindowGlassMaterial>(
            FindPartMaterial(*FAllMaterialDB, TPartKindType::pkWindowGlass, doubleGlass->OutsideWindow));
        auto* inside = MaterialCast<TWindowGlassMaterial>(
            FindPartMaterial(*FAllMaterialDB, TPartKindType::pkWindowGlass, doubleGlass->InsideWindow));
        if (outside != nullptr)
            doubleGlass->OutsideInsolationHeatCoefficient =
                part.Shelter == TSolarShelterType::ssOutBlind && !blindOpen ? outside->OutBlindSolarShelter
                                                                             : outside->NotSolarShelter;
        if (inside != nullptr)
            doubleGlass->InsideInsolationHeatCoefficient =
                part.Shelter == TSolarShelterType::ssShoji ? inside->ShojiSolarShelter : inside->NotSolarShelter;
        eta = doubleGlass->InsolationHeatCoefficient();
        // A double window is classed by its better member glass.
        glassSpec = outside != nullptr && inside != nullptr ? std::max(outside->GlassSpec, inside->GlassSpec) : 0;
    } else {
        switch (part.Shelter) {
        case TSolarShelterType::ssShoji:
            eta = glass->ShojiSolarShelter;
            break;
        case TSolarShelterType::ssOutBlind:
            eta = blindOpen ? glass->NotSolarShelter : glass->OutBlindSolarShelter;
            break;
        default:
            eta = glass->NotSolarShelter;
            break;
        }
        part.WindowFrameFactor = WindowFrameFactor(part);
    }
    // The frame factor acts on the glass's η before the shading factor; a double window glass
    // has its own frame rule and is left alone.
    part.GlassInsolationHeatCoefficient = eta;
    eta = eta * part.WindowFrameFactor;
    part.InsolationHeatCoefficient = eta;

    const Extended f = CalcInsolationCorrection(part, glassSpec);
    const TSeasonFields season = SeasonFields(part, FSeason);
    season.InsolationHeatCoefficient = RoundInsolation(f * eta);
    return season.InsolationHeatCoefficient;
}

Extended TAverageInsolationHeatCoefficientCalc::WindowFrameFactor(const TWindowPart& part) const
{
    const auto* entry =
        MaterialCast<const TWindowMaterial>(PartMaterial(part, *FAllMaterialDB));
    if (entry == nullptr || MaterialCast<const TDoubleWindowMaterial>(entry) != nullptr)
        return 1.0L;
    return WindowFrameKindInfo(entry->FrameKind).Factor;
}

Extended TAverageInsolationHeatCoefficientCalc::DoorInsolationHeatCoefficient(TWidthHeightMaterialPart& part)
{
    // The door's own U, not the U corrected for a windbreak porch.
    TMaterial* material = PartMaterial(part, *FAllMaterialDB);
    if (material == nullptr)
        RaisePartError(part, "]の[" + part.MaterialName + "]が登録されていません");
    Extended eta = kOpaqueInsolationFactor * material->HeatTransferCoefficient();
    ApplySolarAbsorptionRate(part, eta);
    eta = RoundInsolation(eta);
    part.InsolationHeatCoefficient = eta;
    if (part.IsEaves) {
        const Extended f = CalcInsolationCorrection(part);
        const TSeasonFields season = SeasonFields(part, FSeason);
        season.InsolationHeatCoefficient = RoundInsolation(f * eta);
        eta = season.InsolationHeatCoefficient;
    }
    return eta;
}

Extended TAverageInsolationHeatCoefficientCalc::CalcLineHeatTransferPart(TLineHeatTransferPart& part)
{
    const TSeasonFields season = SeasonFields(part, FSeason);
    const Extended nu = GetDirectionCoefficient(part.Direction());
    const TBorderType border = part.Border();
    if (border != TBorderType::btOpenAir && border != TBorderType::btKoyaura) {
        part.InsolationHeatCoefficient = 0;
        season.DirectionCoefficient = nu;
        season.InsolationHeatQuantity = 0;
        return 0;
    }

    Extended eta = kOpaqueInsolationFactor * part.HeatTransferCoefficient;
    ApplySolarAbsorptionRate(part, eta);
    if (part.OwnerIsEaves()) {
        // A bridge in a shaded surface is shaded like that surface.
        auto& owner = *PartCast<TGeneralPart>(part.Owner);
        CalcInsolationCorrection(owner);
        season.InsolationHeatCoefficient = RoundInsolation(SeasonFields(owner, FSeason).F * eta);
        eta = season.InsolationHeatCoefficient;
    }
    eta = RoundInsolation(eta);
    part.InsolationHeatCoefficient = eta;

    season.DirectionCoefficient = nu;
    season.InsolationHeatQuantity = RoundInsolation(part.LineLength() * eta * nu * part.ApportionRatio / 100);
    return season.InsolationHeatQuantity;
}

Extended TAverageInsolationHeatCoefficientCalc::WindowStandardCoefficient(TWindowPart& part, int glassSpec)
{
    StandardInsolationHeatCoefficient.SetGlassSpec(glassSpec);
    StandardInsolationHeatCoefficient.SetDirection(part.Direction());
    return StandardInsolationHeatCoefficient.Coefficient();
}

// The factor f of a part for the season, stored in the part's season field: an entered shading
// coefficient, the eaves formulas, or the default of the glass class for a window; 1.0 for any
// other part. `windowGlassSpec` is the glass class of a window.
Extended TAverageInsolationHeatCoefficientCalc::CalcInsolationCorrection(TPart& part, int windowGlassSpec)
{
    const bool winter = FSeason == TSeasonType::snWinter;
    const TSeasonFields season = SeasonFields(part, FSeason);
    const Extended y1 = part.IsSeasonEavesUpperHeight && winter ? part.EavesUpperHeightWinter
                                                                : part.EavesUpperHeight;
    const Extended z = part.EavesLength;
    if (auto* opening = PartCast<TWidthHeightMaterialPart>(&part))
        part.PartHeight = opening->Height;
    auto* window = PartCast<TWindowPart>(&part);

    if (window != nullptr && window->IsInputShadeCoefficient) {
        season.F1 = 0;
        season.F2 = 0;
        const Extended c = WindowStandardCoefficient(*window, windowGlassSpec);
        (winter ? window->WinterStandardInsolationHeatCoefficien
                : window->SummerStandardInsolationHeatCoefficien) = c;
        const Extended shade = winter ? window->WinterShadeCoefficient : window->SummerShadeCoefficient;
        season.F = c == 0 ? DefaultWindowFactor(FSeason) : RoundInsolation(c * shade);
        window->IsEavesCalcShortCut = false;
        return season.F;
    }

    if (part.IsEaves) {
        if (z == 0 || !std::isfinite(y1 / z) || !std::isfinite((y1 + part.PartHeight) / z))
            RaisePartError(part, "]の日よけの張出し寸法が正しくありません");
        part.L1 = std::min(PartRoundOff(TBuildingDataType::dtEavesCoefficient, y1 / z), kMaxEavesRatio);
        part.L2 = std::min(PartRoundOff(TBuildingDataType::dtEavesCoefficient, (y1 + part.PartHeight) / z),
                           kMaxEavesRatio);
    } else {
        part.L1 = kMaxEavesRatio;
        part.L2 = kMaxEavesRatio;
    }

    if ((window != nullptr || part.IsEaves) && part.PartHeight <= 0)
        RaisePartError(part, "]の高さが正しくありません");

    season.F1 = 0;
    season.F2 = 0;
    if (window == nullptr) {
        season.F = 1.0L;
        return season.F;
    }

    Extended f;
    if (window->IsEaves) {
        const auto factor = WindowEavesFactor(FBuilding->StandardArea, FSeason, window->Direction(), y1,
                                              window->PartHeight, z);
        if (!factor)
            RaisePartError(part, "]の日よけの張出し寸法が正しくありません");
        f = *factor;
    } else {
        f = WindowStandardCoefficient(*window, windowGlassSpec);
        if (f == 0)
            f = DefaultWindowFactor(FSeason);
    }
    if (!std::isfinite(f))
        RaisePartError(part, "]の設定が正しくありません");
    season.F = RoundInsolation(f);
    window->IsEavesCalcShortCut = true;
    return season.F;
}

} // namespace kalvora
