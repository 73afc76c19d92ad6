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
#include <cstring>
#include <utility>

namespace kalvora {

namespace {

constexpr Extended kOpaqueInsolationFactor = 0.034L; // η = 0.034 × U of an opaque surface
constexpr Extended kMaxEavesRatio = 20;
constexpr TSeasonType kSeasons[2] = {TSeasonType::snSummer, TSeasonType::snWinter};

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

// The distance from the eaves to the head of the part in the season.
const Extended& EavesUpperHeight(const TPart& part, TSeasonType season)
{
    return part.IsSeasonEavesUpperHeight && season == TSeasonType::snWinter ? part.EavesUpperHeightWinter
                                                                              : part.EavesUpperHeight;
}

// Copies a value as it is stored, without loading it as a number (which is slow for an extended
// value on this kind of processor).
void CopyStored(Extended& to, const Extended& from)
{
    std::memcpy(&to, &from, sizeof(Extended));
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
    return DirectionCoefficient(FSeason, direction);
}

Extended TAverageInsolationHeatCoefficientCalc::DirectionCoefficient(TSeasonType season,
                                                                     TDirectionType direction) const
{
    if (direction == TDirectionType::dtHorizontal)
        return FBuilding->StandardArea == 8 && season == TSeasonType::snWinter ? 0 : 1.0L;
    const Extended* row = FDirectionCoefficients[SeasonIndex(season)];
    const int d = static_cast<int>(direction);
    return row != nullptr && d >= 1 && d <= 8 ? row[d - 1] : 0;
}

Extended TAverageInsolationHeatCoefficientCalc::Calc()
{
    Walk(FSeason, FSeason);
    FCalcResult = FSeasonResult[SeasonIndex(FSeason)];
    return FCalcResult;
}

void TAverageInsolationHeatCoefficientCalc::CalcBothSeasons()
{
    FSeason = TSeasonType::snWinter;
    Walk(TSeasonType::snSummer, TSeasonType::snWinter);
    FCalcResult = FSeasonResult[SeasonIndex(TSeasonType::snWinter)];
}

template <class Step>
void TAverageInsolationHeatCoefficientCalc::ForEachSeason(Step&& step)
{
    if (FFirstSeason == TSeasonType::snSummer)
        step(TSeasonType::snSummer);
    if (FLastSeason != TSeasonType::snWinter)
        return;
    if (FFirstSeason == TSeasonType::snWinter) {
        step(TSeasonType::snWinter);
        return;
    }
    // After a summer step: a winter error waits until the summer walk is through, and the winter
    // steps stop at the first, as a winter walk of its own would.
    if (FWinterError)
        return;
    try {
        step(TSeasonType::snWinter);
    } catch (...) {
        FWinterError = std::current_exception();
    }
}

void TAverageInsolationHeatCoefficientCalc::Walk(TSeasonType first, TSeasonType last)
{
    FFirstSeason = first;
    FLastSeason = last;
    FWinterError = nullptr;
    thread_local TEavesFactorTable eavesFactorTable;
    FEavesFactorTable = &eavesFactorTable;
    for (size_t s = 0; s < 2; ++s)
        FDirectionCoefficients[s] = StandardDirectionCoefficients(FBuilding->StandardArea, kSeasons[s]);

    StartConstructionValues();
    TSeasonValues list{};
    CalcPartList(*FBuilding, list);

    for (size_t s = SeasonIndex(first); s <= SeasonIndex(last); ++s) {
        const TSeasonType season = kSeasons[s];
        if (season == TSeasonType::snWinter && FWinterError)
            std::rethrow_exception(std::exchange(FWinterError, nullptr));
        Extended heat = 0;
        heat += list[s];
        FSeasonHeat[s] = PartRoundOff(TBuildingDataType::dtTotalInsolationHeatQuantity, heat);

        // Normally the UA calculation has refused a zero envelope area already; the same message
        // keeps a calculation run on its own from dividing by zero.
        FArea = FValues->HasPartValues() ? FValues->OuterArea() : GetOuterArea();
        if (FArea == 0)
            throw EPartError("外皮面積が0です", FBuilding);
        const Extended eta = FSeasonHeat[s] / FArea * 100;
        FSeasonResult[s] = season == TSeasonType::snSummer
                               ? PartRoundUp(TBuildingDataType::dtAverageInsolationHeatCoefficient, eta)
                               : PartRoundDown(TBuildingDataType::dtAverageInsolationHeatCoefficient, eta);
    }
}

void TAverageInsolationHeatCoefficientCalc::CalcPartList(TBasePart& node, TSeasonValues& total)
{
    for (const auto& child : node.PartList) {
        TBasePart& part = *child;
        if (auto* general = PartCast<TGeneralPart>(&part))
            CalcGeneralPart(*general, total);
        else if (auto* window = PartCast<TWindowPart>(&part))
            CalcWindowPart(*window, total);
        else if (auto* opening = PartCast<TWidthHeightMaterialPart>(&part))
            CalcDoorPart(*opening, total);
        else if (auto* line = PartCast<TLineHeatTransferPart>(&part))
            CalcLineHeatTransferPart(*line, total);
        if (!part.PartList.empty()) {
            TSeasonValues children{};
            CalcPartList(part, children);
            total[0] += children[0];
            total[1] += children[1];
        }
    }
}

// A part that does not face the open air (or the space under the eaves) gains no insolation: η 0,
// and m 0 in every season, still added to the total so that its sign comes out as before.
void TAverageInsolationHeatCoefficientCalc::StoreUnexposedPart(TPart& part, TDirectionType direction,
                                                               TSeasonValues& total)
{
    part.InsolationHeatCoefficient = 0;
    ForEachSeason([&](TSeasonType season) {
        const TSeasonFields fields = SeasonFields(part, season);
        fields.DirectionCoefficient = DirectionCoefficient(season, direction);
        fields.InsolationHeatQuantity = 0;
        total[SeasonIndex(season)] += 0;
    });
}

void TAverageInsolationHeatCoefficientCalc::CalcGeneralPart(TGeneralPart& part, TSeasonValues& total)
{
    const TDirectionType direction = part.Direction();
    if (part.Border != TBorderType::btOpenAir && part.Border != TBorderType::btKoyaura) {
        StoreUnexposedPart(part, direction, total);
        return;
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

    // η before the shading factor, the same in both seasons; without eaves it is rounded once.
    Extended eta = 0;
    bool isShaded = false;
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
        isShaded = part.IsEaves;
        if (!isShaded)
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

    ForEachSeason([&](TSeasonType season) {
        const TSeasonFields fields = SeasonFields(part, season);
        Extended seasonEta = eta;
        if (isShaded) {
            const Extended shaded = CalcInsolationCorrection(part, season) * eta;
            fields.InsolationHeatCoefficient = shaded;
            seasonEta = RoundInsolation(shaded);
        }
        const Extended nu = DirectionCoefficient(season, direction);
        part.InsolationHeatCoefficient = seasonEta;
        fields.DirectionCoefficient = nu;
        const Extended m = RoundInsolation(part.Area() * seasonEta * nu);
        fields.InsolationHeatQuantity = m;
        total[SeasonIndex(season)] += m;
    });
}

void TAverageInsolationHeatCoefficientCalc::CalcWindowPart(TWindowPart& part, TSeasonValues& total)
{
    const TDirectionType direction = part.Direction();
    auto* glass = MaterialCast<TWindowGlassMaterial>(WindowGlass(part, *FAllMaterialDB));
    if (glass == nullptr)
        RaisePartError(part, "]のガラス仕様(" + part.GlassKind + ")が見つかりません");

    // The glass's class and the frame factor do not depend on the season. A double window glass
    // has its own frame rule (factor 1) and is classed by its better member glass; the two member
    // glasses are looked up afresh, as their η may have changed since the double glass was defined.
    auto* doubleGlass = MaterialCast<TDoubleWindowGlassMaterial>(glass);
    TWindowGlassMaterial* outside = nullptr;
    TWindowGlassMaterial* inside = nullptr;
    int glassSpec = glass->GlassSpec;
    Extended frameFactor = 1.0L;
    if (doubleGlass != nullptr) {
        outside = MaterialCast<TWindowGlassMaterial>(
            FindPartMaterial(*FAllMaterialDB, TPartKindType::pkWindowGlass, doubleGlass->OutsideWindow));
        inside = MaterialCast<TWindowGlassMaterial>(
            FindPartMaterial(*FAllMaterialDB, TPartKindType::pkWindowGlass, doubleGlass->InsideWindow));
        glassSpec = outside != nullptr && inside != nullptr ? std::max(outside->GlassSpec, inside->GlassSpec) : 0;
    } else {
        frameFactor = WindowFrameFactor(part);
    }
    part.WindowFrameFactor = frameFactor;

    ForEachSeason([&](TSeasonType season) {
        const bool blindOpen = season == TSeasonType::snWinter && part.IsWinterOutBlindOpen;
        Extended eta;
        if (doubleGlass != nullptr) {
            if (outside != nullptr)
                doubleGlass->OutsideInsolationHeatCoefficient =
                    part.Shelter == TSolarShelterType::ssOutBlind && !blindOpen ? outside->OutBlindSolarShelter
                                                                                 : outside->NotSolarShelter;
            if (inside != nullptr)
                doubleGlass->InsideInsolationHeatCoefficient =
                    part.Shelter == TSolarShelterType::ssShoji ? inside->ShojiSolarShelter : inside->NotSolarShelter;
            eta = doubleGlass->InsolationHeatCoefficient();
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
        }
        // The frame factor acts on the glass's η before the shading factor.
        part.GlassInsolationHeatCoefficient = eta;
        eta = eta * frameFactor;
        part.InsolationHeatCoefficient = eta;

        const TSeasonFields fields = SeasonFields(part, season);
        const Extended shaded = RoundInsolation(CalcWindowCorrection(part, season, direction, glassSpec) * eta);
        fields.InsolationHeatCoefficient = shaded;
        const Extended nu = DirectionCoefficient(season, direction);
        fields.DirectionCoefficient = nu;
        const Extended m = RoundInsolation(part.Area() * nu * shaded);
        fields.InsolationHeatQuantity = m;
        total[SeasonIndex(season)] += m;
    });
}

Extended TAverageInsolationHeatCoefficientCalc::WindowFrameFactor(const TWindowPart& part) const
{
    const auto* entry =
        MaterialCast<const TWindowMaterial>(PartMaterial(part, *FAllMaterialDB));
    if (entry == nullptr || MaterialCast<const TDoubleWindowMaterial>(entry) != nullptr)
        return 1.0L;
    return WindowFrameKindInfo(entry->FrameKind).Factor;
}

void TAverageInsolationHeatCoefficientCalc::CalcDoorPart(TWidthHeightMaterialPart& part, TSeasonValues& total)
{
    const TDirectionType direction = part.Direction();
    // The door's own U, not the U corrected for a windbreak porch.
    TMaterial* material = PartMaterial(part, *FAllMaterialDB);
    if (material == nullptr)
        RaisePartError(part, "]の[" + part.MaterialName + "]が登録されていません");
    Extended eta = kOpaqueInsolationFactor * material->HeatTransferCoefficient();
    ApplySolarAbsorptionRate(part, eta);
    eta = RoundInsolation(eta);
    part.InsolationHeatCoefficient = eta;

    ForEachSeason([&](TSeasonType season) {
        const TSeasonFields fields = SeasonFields(part, season);
        Extended seasonEta = eta;
        if (part.IsEaves) {
            seasonEta = RoundInsolation(CalcInsolationCorrection(part, season) * eta);
            fields.InsolationHeatCoefficient = seasonEta;
        }
        const Extended nu = DirectionCoefficient(season, direction);
        fields.DirectionCoefficient = nu;
        const Extended m = RoundInsolation(part.Area() * nu * seasonEta);
        fields.InsolationHeatQuantity = m;
        total[SeasonIndex(season)] += m;
    });
}

void TAverageInsolationHeatCoefficientCalc::CalcLineHeatTransferPart(TLineHeatTransferPart& part,
                                                                     TSeasonValues& total)
{
    const TDirectionType direction = part.Direction();
    const TBorderType border = part.Border();
    if (border != TBorderType::btOpenAir && border != TBorderType::btKoyaura) {
        StoreUnexposedPart(part, direction, total);
        return;
    }

    Extended eta = kOpaqueInsolationFactor * part.HeatTransferCoefficient;
    ApplySolarAbsorptionRate(part, eta);
    // A bridge in a shaded surface is shaded like that surface; otherwise η is rounded once.
    auto* shadingOwner = part.OwnerIsEaves() ? PartCast<TGeneralPart>(part.Owner) : nullptr;
    if (shadingOwner == nullptr)
        eta = RoundInsolation(eta);

    ForEachSeason([&](TSeasonType season) {
        const TSeasonFields fields = SeasonFields(part, season);
        Extended seasonEta = eta;
        if (shadingOwner != nullptr) {
            const Extended shaded = RoundInsolation(CalcInsolationCorrection(*shadingOwner, season) * eta);
            fields.InsolationHeatCoefficient = shaded;
            seasonEta = RoundInsolation(shaded);
        }
        part.InsolationHeatCoefficient = seasonEta;
        const Extended nu = DirectionCoefficient(season, direction);
        fields.DirectionCoefficient = nu;
        const Extended m = RoundInsolation(part.LineLength() * seasonEta * nu * part.ApportionRatio / 100);
        fields.InsolationHeatQuantity = m;
        total[SeasonIndex(season)] += m;
    });
}

// The winter step right after the summer step of the same part finds the eaves ratios of the same
// heights in place, unless the eaves height has a winter value of its own.
bool TAverageInsolationHeatCoefficientCalc::AreEavesRatiosInPlace(const TPart& part, TSeasonType season) const
{
    return season == TSeasonType::snWinter && FFirstSeason == TSeasonType::snSummer &&
           !(part.IsEaves && part.IsSeasonEavesUpperHeight);
}

// The eaves ratios L1 = y1 / Zy and L2 = (y1 + h) / Zy of a part for the season (20 without
// eaves), and the check of its height.
void TAverageInsolationHeatCoefficientCalc::SetEavesRatios(TPart& part, TSeasonType season, Extended height)
{
    const bool inPlace = AreEavesRatiosInPlace(part, season);
    if (!inPlace && part.IsEaves) {
        const Extended y1 = EavesUpperHeight(part, season);
        const Extended z = part.EavesLength;
        if (z == 0 || !std::isfinite(y1 / z) || !std::isfinite((y1 + height) / z))
            RaisePartError(part, "]の日よけの張出し寸法が正しくありません");
        part.L1 = std::min(PartRoundOff(TBuildingDataType::dtEavesCoefficient, y1 / z), kMaxEavesRatio);
        part.L2 = std::min(PartRoundOff(TBuildingDataType::dtEavesCoefficient, (y1 + height) / z), kMaxEavesRatio);
    } else if (!inPlace) {
        part.L1 = kMaxEavesRatio;
        part.L2 = kMaxEavesRatio;
    }
}

// The factor f of an opaque part for the season, stored in the part's season field: 1.0, with the
// eaves ratios of a part with eaves.
Extended TAverageInsolationHeatCoefficientCalc::CalcInsolationCorrection(TPart& part, TSeasonType season)
{
    Extended height = part.PartHeight;
    if (auto* opening = PartCast<TWidthHeightMaterialPart>(&part)) {
        height = opening->Height;
        part.PartHeight = height;
    }
    SetEavesRatios(part, season, height);
    if (part.IsEaves && height <= 0)
        RaisePartError(part, "]の高さが正しくありません");
    const TSeasonFields fields = SeasonFields(part, season);
    fields.F1 = 0;
    fields.F2 = 0;
    fields.F = 1.0L;
    return 1.0L;
}

// The factor f of a window for the season, stored in the part's season field: an entered shading
// coefficient, the eaves formulas, or the default of the glass class `glassSpec`.
Extended TAverageInsolationHeatCoefficientCalc::CalcWindowCorrection(TWindowPart& window, TSeasonType season,
                                                                     TDirectionType direction, int glassSpec)
{
    const bool winter = season == TSeasonType::snWinter;
    const TSeasonFields fields = SeasonFields(window, season);
    const Extended height = window.Height;
    window.PartHeight = height;

    if (window.IsInputShadeCoefficient) {
        fields.F1 = 0;
        fields.F2 = 0;
        const Extended c = GetStandardInsolationHeatCoefficient(FBuilding->StandardArea, glassSpec, season, direction);
        (winter ? window.WinterStandardInsolationHeatCoefficien : window.SummerStandardInsolationHeatCoefficien) = c;
        const Extended shade = winter ? window.WinterShadeCoefficient : window.SummerShadeCoefficient;
        const Extended f = c == 0 ? DefaultWindowFactor(season) : RoundInsolation(c * shade);
        fields.F = f;
        window.IsEavesCalcShortCut = false;
        return f;
    }

    Extended f;
    if (window.IsEaves) {
        f = WindowEavesFactors(window, season, direction, height);
    } else {
        SetEavesRatios(window, season, height);
        if (height <= 0)
            RaisePartError(window, "]の高さが正しくありません");
        // A default factor is an insolation value already: it stands as it is rounded.
        f = GetStandardInsolationHeatCoefficient(FBuilding->StandardArea, glassSpec, season, direction);
        if (f == 0)
            f = DefaultWindowFactor(season);
    }
    fields.F1 = 0;
    fields.F2 = 0;
    fields.F = f;
    window.IsEavesCalcShortCut = true;
    return f;
}

// The eaves ratios of a window with eaves and its rounded factor f for the season. Both depend on
// nothing but the region, the season, the direction and the three lengths; once worked out they
// are kept by these inputs, so that windows alike and the same window calculated again take them
// as they were found.
Extended TAverageInsolationHeatCoefficientCalc::WindowEavesFactors(TWindowPart& window, TSeasonType season,
                                                                   TDirectionType direction, Extended height)
{
    // The lengths and the kept ratios are copied as they are stored.
    TEavesInputs inputs{FBuilding->StandardArea, season, direction};
    CopyStored(inputs.Y1, EavesUpperHeight(window, season));
    CopyStored(inputs.Height, window.Height);
    CopyStored(inputs.Length, window.EavesLength);
    if (const TEavesFactors* kept = FEavesFactorTable->Find(inputs)) {
        if (!AreEavesRatiosInPlace(window, season)) {
            CopyStored(window.L1, kept->L1);
            CopyStored(window.L2, kept->L2);
        }
        return kept->F;
    }

    SetEavesRatios(window, season, height);
    if (height <= 0)
        RaisePartError(window, "]の高さが正しくありません");
    const auto eaves = WindowEavesFactor(inputs.Region, season, direction, inputs.Y1, height, inputs.Length);
    if (!eaves)
        RaisePartError(window, "]の日よけの張出し寸法が正しくありません");
    if (!std::isfinite(*eaves))
        RaisePartError(window, "]の設定が正しくありません");
    const Extended f = RoundInsolation(*eaves);
    FEavesFactorTable->Keep(inputs, {window.L1, window.L2, f});
    return f;
}

} // namespace kalvora
