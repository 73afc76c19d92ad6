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
#include "model/KeptResults.h"
#include "model/PartRoundOffUtils.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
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

const Extended kZero = 0;
const Extended kOne = 1.0L;

// ν of a direction in the region and season: `row` is the region's table of the season (nullptr
// outside the regions); horizontal surfaces take 1.0 (0 in region 8 in winter). The value as it is
// kept, to be copied.
const Extended& RegionDirectionCoefficient(int region, const Extended* row, TSeasonType season,
                                           TDirectionType direction)
{
    if (direction == TDirectionType::dtHorizontal)
        return region == 8 && season == TSeasonType::snWinter ? kZero : kOne;
    const int d = static_cast<int>(direction);
    return row != nullptr && d >= 1 && d <= 8 ? row[d - 1] : kZero;
}

} // namespace

// What the insolation step of a window reads, and nothing else. The glass's η of each season is
// the one its shading calls for (worked out from the member glasses for a double window glass).
struct TWindowInsolationInputs {
    std::int32_t Region = 0;
    std::int32_t GlassSpec = 0;
    TDirectionType Direction = TDirectionType::dtHorizontal;
    bool IsInputShadeCoefficient = false;
    bool IsEaves = false;
    bool IsSeasonEavesUpperHeight = false;
    bool Unused = false; // leaves no padding bytes
    std::array<TStoredExtended, 2> GlassEta{}; // summer, winter
    TStoredExtended FrameFactor;
    TStoredExtended Area;
    TStoredExtended Height;
    TStoredExtended SummerShadeCoefficient;
    TStoredExtended WinterShadeCoefficient;
    TStoredExtended EavesLength;
    TStoredExtended EavesUpperHeight;
    TStoredExtended EavesUpperHeightWinter;
};

// What the step of one season works out for the window. The glass's η and ν are taken from the
// inputs when they are stored, not kept.
struct TWindowSeasonOutputs {
    TStoredExtended Eta; // InsolationHeatCoefficient: the glass's η times the frame factor
    // The eaves ratios; with entered shading coefficients L1 holds the default factor instead and
    // L2 is not stored.
    TStoredExtended L1;
    TStoredExtended L2;
    TStoredExtended F;
    TStoredExtended ShadedEta; // InsolationHeatCoefficient of the season: f × η, rounded
    TStoredExtended M;
};

struct TWindowInsolationOutputs {
    std::array<TWindowSeasonOutputs, 2> Seasons{}; // summer, winter
};

namespace {

TWindowInsolationInputs WindowInsolationInputs(const TWindowPart& part, int region, int glassSpec,
                                               const Extended& frameFactor)
{
    using TIn = TWindowInsolationInputs;
    TIn inputs;
    TSmallInputs small;
    small.Put<offsetof(TIn, Region)>(region);
    small.Put<offsetof(TIn, GlassSpec)>(glassSpec);
    small.Put<offsetof(TIn, Direction)>(part.Direction());
    small.Put<offsetof(TIn, IsInputShadeCoefficient)>(part.IsInputShadeCoefficient);
    small.Put<offsetof(TIn, IsEaves)>(part.IsEaves);
    small.Put<offsetof(TIn, IsSeasonEavesUpperHeight)>(part.IsSeasonEavesUpperHeight);
    small.StoreTo(inputs);
    inputs.FrameFactor = TStoredExtended::Of(frameFactor);
    inputs.Area = TStoredExtended::Of(part.StoredOpeningArea());
    inputs.Height = TStoredExtended::Of(part.Height);
    inputs.SummerShadeCoefficient = TStoredExtended::Of(part.SummerShadeCoefficient);
    inputs.WinterShadeCoefficient = TStoredExtended::Of(part.WinterShadeCoefficient);
    inputs.EavesLength = TStoredExtended::Of(part.EavesLength);
    inputs.EavesUpperHeight = TStoredExtended::Of(part.EavesUpperHeight);
    inputs.EavesUpperHeightWinter = TStoredExtended::Of(part.EavesUpperHeightWinter);
    return inputs;
}

// The eaves ratios of a part with eaves: L1 = y1 / Zy and L2 = (y1 + h) / Zy, rounded, at most 20;
// false when the projection does not allow them.
bool EavesRatios(Extended y1, Extended height, Extended z, Extended& l1, Extended& l2)
{
    if (z == 0 || !std::isfinite(y1 / z) || !std::isfinite((y1 + height) / z))
        return false;
    l1 = std::min(PartRoundOff(TBuildingDataType::dtEavesCoefficient, y1 / z), kMaxEavesRatio);
    l2 = std::min(PartRoundOff(TBuildingDataType::dtEavesCoefficient, (y1 + height) / z), kMaxEavesRatio);
    return true;
}

constexpr const char* kEavesLengthError = "]の日よけの張出し寸法が正しくありません";
constexpr const char* kHeightError = "]の高さが正しくありません";

// A window's factor f in the season: an entered shading coefficient, the eaves formulas, or the
// default of its glass class. Stores it with the ratios or the default factor in `out`.
const char* WindowFactor(const TWindowInsolationInputs& in, TSeasonType season, TEavesFactorTable& eavesTable,
                         TWindowSeasonOutputs& out, Extended& f)
{
    const bool winter = season == TSeasonType::snWinter;
    if (in.IsInputShadeCoefficient) {
        const Extended c = GetStandardInsolationHeatCoefficient(in.Region, in.GlassSpec, season, in.Direction);
        out.L1.Set(c);
        const Extended shade = (winter ? in.WinterShadeCoefficient : in.SummerShadeCoefficient).Value();
        f = c == 0 ? DefaultWindowFactor(season) : RoundInsolation(c * shade);
        return nullptr;
    }

    const Extended height = in.Height.Value();
    if (!in.IsEaves) {
        out.L1.Set(kMaxEavesRatio);
        out.L2.Set(kMaxEavesRatio);
        if (height <= 0)
            return kHeightError;
        // A default factor is an insolation value already: it stands as it is rounded.
        f = GetStandardInsolationHeatCoefficient(in.Region, in.GlassSpec, season, in.Direction);
        if (f == 0)
            f = DefaultWindowFactor(season);
        return nullptr;
    }

    // The eaves ratios and factor depend on nothing but the region, the season, the direction and
    // the three lengths: windows alike share them.
    TEavesInputs eaves{in.Region, season, in.Direction};
    (in.IsSeasonEavesUpperHeight && winter ? in.EavesUpperHeightWinter : in.EavesUpperHeight).StoreTo(eaves.Y1);
    in.Height.StoreTo(eaves.Height);
    in.EavesLength.StoreTo(eaves.Length);
    if (const TEavesFactors* kept = eavesTable.Find(eaves)) {
        out.L1 = TStoredExtended::Of(kept->L1);
        out.L2 = TStoredExtended::Of(kept->L2);
        f = kept->F;
        return nullptr;
    }
    Extended l1 = 0;
    Extended l2 = 0;
    if (!EavesRatios(eaves.Y1, height, eaves.Length, l1, l2))
        return kEavesLengthError;
    out.L1.Set(l1);
    out.L2.Set(l2);
    if (height <= 0)
        return kHeightError;
    const auto factor = WindowEavesFactor(in.Region, season, in.Direction, eaves.Y1, height, eaves.Length);
    if (!factor)
        return kEavesLengthError;
    if (!std::isfinite(*factor))
        return "]の設定が正しくありません";
    f = RoundInsolation(*factor);
    eavesTable.Keep(eaves, {l1, l2, f});
    return nullptr;
}

const Extended& WindowNu(const TWindowInsolationInputs& in, TSeasonType season, const TRegionTables& tables)
{
    return RegionDirectionCoefficient(in.Region, tables.DirectionRows[season == TSeasonType::snWinter], season,
                                      in.Direction);
}

// The insolation of a window in a season, from its inputs alone: the tail of the error message
// when they do not allow it.
const char* WindowSeasonStep(const TWindowInsolationInputs& in, TSeasonType season, const TRegionTables& tables,
                             TWindowSeasonOutputs& out)
{
    // The frame factor acts on the glass's η before the shading factor.
    const Extended eta = in.GlassEta[season == TSeasonType::snWinter].Value() * in.FrameFactor.Value();
    out.Eta.Set(eta);
    Extended f = 0;
    if (const char* error = WindowFactor(in, season, *tables.EavesFactors, out, f))
        return error;
    out.F.Set(f);
    const Extended shaded = RoundInsolation(f * eta);
    out.ShadedEta.Set(shaded);
    const Extended nu = WindowNu(in, season, tables);
    out.M.Set(RoundInsolation(in.Area.Value() * nu * shaded));
    return nullptr;
}

void StoreWindowSeason(TWindowPart& part, const TWindowInsolationInputs& in, TSeasonType season,
                       const TRegionTables& tables, const TWindowSeasonOutputs& out)
{
    const TSeasonFields fields = SeasonFields(part, season);
    in.GlassEta[season == TSeasonType::snWinter].StoreTo(part.GlassInsolationHeatCoefficient);
    out.Eta.StoreTo(part.InsolationHeatCoefficient);
    in.Height.StoreTo(part.PartHeight);
    if (in.IsInputShadeCoefficient) {
        out.L1.StoreTo(season == TSeasonType::snWinter ? part.WinterStandardInsolationHeatCoefficien
                                                       : part.SummerStandardInsolationHeatCoefficien);
    } else {
        out.L1.StoreTo(part.L1);
        out.L2.StoreTo(part.L2);
    }
    part.IsEavesCalcShortCut = !in.IsInputShadeCoefficient;
    CopyExtended(fields.F1, kZero);
    CopyExtended(fields.F2, kZero);
    out.F.StoreTo(fields.F);
    out.ShadedEta.StoreTo(fields.InsolationHeatCoefficient);
    CopyExtended(fields.DirectionCoefficient, WindowNu(in, season, tables));
    out.M.StoreTo(fields.InsolationHeatQuantity);
}

// The steps a walk runs for a part, each a function of its inputs alone: Start works out what does
// not depend on the season (returning the part's η before any shading), Season the values of one
// season (returning the tail of the error message when the inputs do not allow them); StoreStart and
// StoreSeason write what they worked out into the part.
struct TWindowStep {
    using TPartType = TWindowPart;
    using TInputs = TWindowInsolationInputs;
    using TOutputs = TWindowInsolationOutputs;

    static Extended Start(const TInputs&, TOutputs&) { return 0; }
    static const char* Season(const TInputs& in, Extended, TSeasonType season, const TRegionTables& tables,
                              TWindowSeasonOutputs& out)
    {
        return WindowSeasonStep(in, season, tables, out);
    }
    static void StoreStart(TPartType&, const TInputs&, const TOutputs&) {}
    static void StoreSeason(TPartType& part, const TInputs& in, TSeasonType season, const TRegionTables& tables,
                            const TWindowSeasonOutputs& out)
    {
        StoreWindowSeason(part, in, season, tables, out);
    }
    static const TBasePart& ErrorPart(const TPartType& part) { return part; }
};

} // namespace

// What the shading of an opaque part reads: its height and its eaves (f is 1.0 for opaque parts;
// the eaves give only the ratios L1, L2 and the checks of the lengths). Its two flags stand among
// the small inputs of the step that holds it.
struct TOpaqueShadingFlags {
    bool IsEaves = false;
    bool IsSeasonUpperHeight = false;
};

struct TOpaqueShadingInputs {
    TStoredExtended Height;
    TStoredExtended Length;
    TStoredExtended UpperHeight;
    TStoredExtended UpperHeightWinter;
};

// Everything the step of one season stores into an opaque part, a door or a line thermal bridge.
struct TOpaqueSeasonOutputs {
    TStoredExtended ShadedEta; // the season's InsolationHeatCoefficient field (shaded parts)
    TStoredExtended Eta;       // InsolationHeatCoefficient
    TStoredExtended L1;        // the eaves ratios (shaded parts)
    TStoredExtended L2;
    TStoredExtended M; // ν, looked up from the inputs, is not kept
};

struct TOpaqueInsolationOutputs {
    TStoredExtended SolarAbsorptionRateCoefficient; // with an entered absorptance
    std::array<TOpaqueSeasonOutputs, 2> Seasons{};  // summer, winter
};

// What the insolation step of a wall, ceiling, roof or floor facing the open air reads.
struct TGeneralInsolationInputs {
    std::int32_t Region = 0;
    TDirectionType Direction = TDirectionType::dtHorizontal;
    TPartKindType Kind = TPartKindType::pkWall;
    bool IsSolarAbsorptionRate = false;
    TOpaqueShadingFlags ShadingFlags;
    bool Unused = false; // leaves no padding bytes
    TStoredExtended U; // the part's U, or the average with its heat bridges
    TStoredExtended Area;
    TStoredExtended SolarAbsorptionRate;
    TOpaqueShadingInputs Shading;
};

// What the insolation step of a door reads.
struct TDoorInsolationInputs {
    std::int32_t Region = 0;
    TDirectionType Direction = TDirectionType::dtHorizontal;
    bool IsSolarAbsorptionRate = false;
    TOpaqueShadingFlags ShadingFlags;
    bool Unused[5] = {}; // leaves no padding bytes
    TStoredExtended U; // the door's own U
    TStoredExtended Area;
    TStoredExtended SolarAbsorptionRate;
    TOpaqueShadingInputs Shading;
};

// What the insolation step of a line thermal bridge in a surface facing the open air reads. A bridge
// in a surface with eaves is shaded as that surface, whose shading it then reads (the flags of the
// surface say whether it has eaves: a bridge of a surface without them reads no shading).
struct TLineInsolationInputs {
    std::int32_t Region = 0;
    TDirectionType Direction = TDirectionType::dtHorizontal;
    std::int32_t ApportionRatio = 0;
    bool IsSolarAbsorptionRate = false;
    TOpaqueShadingFlags OwnerShadingFlags;
    bool Unused = false; // leaves no padding bytes
    TStoredExtended Psi;
    TStoredExtended Length;
    TStoredExtended SolarAbsorptionRate;
    TOpaqueShadingInputs OwnerShading;
};

// The results of the parts' insolation steps kept on a thread, by kind.
struct TKeptInsolationSteps {
    TKeptResults<TWindowInsolationInputs, TWindowInsolationOutputs> Windows;
    TKeptResults<TGeneralInsolationInputs, TOpaqueInsolationOutputs> GeneralParts;
    TKeptResults<TDoorInsolationInputs, TOpaqueInsolationOutputs> Doors;
    TKeptResults<TLineInsolationInputs, TOpaqueInsolationOutputs> Lines;

    void StartWalk()
    {
        Windows.StartWalk();
        GeneralParts.StartWalk();
        Doors.StartWalk();
        Lines.StartWalk();
    }
};

namespace {

const Extended kOpaqueShadingFactor = 1.0L;

// The shading's flags put among the small inputs at `At`, its values into `inputs`.
template <std::size_t At>
void GatherOpaqueShading(const TPart& part, const Extended& height, TSmallInputs& small,
                         TOpaqueShadingInputs& inputs)
{
    small.Put<At + offsetof(TOpaqueShadingFlags, IsEaves)>(part.IsEaves);
    small.Put<At + offsetof(TOpaqueShadingFlags, IsSeasonUpperHeight)>(part.IsSeasonEavesUpperHeight);
    inputs.Height = TStoredExtended::Of(height);
    inputs.Length = TStoredExtended::Of(part.EavesLength);
    inputs.UpperHeight = TStoredExtended::Of(part.EavesUpperHeight);
    inputs.UpperHeightWinter = TStoredExtended::Of(part.EavesUpperHeightWinter);
}

// The eaves ratios of an opaque part in the season (20 without eaves) and the check of its height.
const char* OpaqueShading(TOpaqueShadingFlags flags, const TOpaqueShadingInputs& in, TSeasonType season,
                          TOpaqueSeasonOutputs& out)
{
    const Extended height = in.Height.Value();
    Extended l1 = kMaxEavesRatio;
    Extended l2 = kMaxEavesRatio;
    if (flags.IsEaves) {
        const TStoredExtended& y1 =
            flags.IsSeasonUpperHeight && season == TSeasonType::snWinter ? in.UpperHeightWinter : in.UpperHeight;
        if (!EavesRatios(y1.Value(), height, in.Length.Value(), l1, l2))
            return kEavesLengthError;
    }
    out.L1.Set(l1);
    out.L2.Set(l2);
    if (flags.IsEaves && height <= 0)
        return kHeightError;
    return nullptr;
}

void StoreOpaqueShading(TPart& part, TSeasonType season, const TOpaqueSeasonOutputs& out)
{
    const TSeasonFields fields = SeasonFields(part, season);
    out.L1.StoreTo(part.L1);
    out.L2.StoreTo(part.L2);
    CopyExtended(fields.F1, kZero);
    CopyExtended(fields.F2, kZero);
    CopyExtended(fields.F, kOpaqueShadingFactor);
}

// η of an opaque surface of transmittance U: 0.034 × U, scaled by an entered absorptance.
Extended OpaqueEta(const TStoredExtended& u, bool isSolarAbsorptionRate, const TStoredExtended& rate,
                   TOpaqueInsolationOutputs& out)
{
    Extended eta = kOpaqueInsolationFactor * u.Value();
    if (isSolarAbsorptionRate) {
        const Extended coefficient = GetSolarAbsorptionRateCoefficient(rate.Value());
        out.SolarAbsorptionRateCoefficient.Set(coefficient);
        eta = eta * coefficient;
    }
    return eta;
}

const Extended& SeasonDirectionCoefficient(int region, TDirectionType direction, TSeasonType season,
                                    const TRegionTables& tables)
{
    return RegionDirectionCoefficient(region, tables.DirectionRows[season == TSeasonType::snWinter], season,
                                      direction);
}

// A season's results of an opaque part, a door or a bridge; `shading` is the part whose eaves shade
// it (itself, or a bridge's surface), or nullptr.
template <class Inputs>
void StoreOpaqueSeason(TPart& part, TPart* shading, const Inputs& in, TSeasonType season, const TRegionTables& tables,
                       const TOpaqueSeasonOutputs& out)
{
    const TSeasonFields fields = SeasonFields(part, season);
    if (shading != nullptr) {
        StoreOpaqueShading(*shading, season, out);
        out.ShadedEta.StoreTo(fields.InsolationHeatCoefficient);
    }
    out.Eta.StoreTo(part.InsolationHeatCoefficient);
    CopyExtended(fields.DirectionCoefficient, SeasonDirectionCoefficient(in.Region, in.Direction, season, tables));
    out.M.StoreTo(fields.InsolationHeatQuantity);
}

void StoreAbsorptance(TPart& part, bool isEntered, const TOpaqueInsolationOutputs& out)
{
    if (isEntered)
        out.SolarAbsorptionRateCoefficient.StoreTo(part.SolarAbsorptionRateCoefficient);
}

// The season's η and m of an opaque part, a door or a bridge.
const char* FinishOpaqueSeason(TOpaqueSeasonOutputs& out, const Extended& eta, Extended m)
{
    out.Eta.Set(eta);
    out.M.Set(m);
    return nullptr;
}

struct TGeneralStep {
    using TPartType = TGeneralPart;
    using TInputs = TGeneralInsolationInputs;
    using TOutputs = TOpaqueInsolationOutputs;

    // Walls, ceilings and roofs take η from U, shaded by their eaves; a wall below the floor takes
    // it unshaded; floors gain nothing.
    static bool IsFromU(const TInputs& in)
    {
        return in.Kind == TPartKindType::pkWall || in.Kind == TPartKindType::pkCeiling ||
               in.Kind == TPartKindType::pkRoof || in.Kind == TPartKindType::pkUnfloorWall;
    }
    static bool IsShaded(const TInputs& in)
    {
        return IsFromU(in) && in.Kind != TPartKindType::pkUnfloorWall && in.ShadingFlags.IsEaves;
    }
    // η before the shading factor, the same in both seasons; unshaded it is rounded once.
    static Extended Start(const TInputs& in, TOutputs& out)
    {
        if (!IsFromU(in))
            return 0;
        const Extended eta = OpaqueEta(in.U, in.IsSolarAbsorptionRate, in.SolarAbsorptionRate, out);
        return IsShaded(in) ? eta : RoundInsolation(eta);
    }
    static const char* Season(const TInputs& in, Extended eta, TSeasonType season, const TRegionTables& tables,
                              TOpaqueSeasonOutputs& out)
    {
        Extended seasonEta = eta;
        if (IsShaded(in)) {
            if (const char* error = OpaqueShading(in.ShadingFlags, in.Shading, season, out))
                return error;
            const Extended shaded = kOpaqueShadingFactor * eta;
            out.ShadedEta.Set(shaded);
            seasonEta = RoundInsolation(shaded);
        }
        const Extended nu = SeasonDirectionCoefficient(in.Region, in.Direction, season, tables);
        return FinishOpaqueSeason(out, seasonEta, RoundInsolation(in.Area.Value() * seasonEta * nu));
    }
    static void StoreStart(TPartType& part, const TInputs& in, const TOutputs& out)
    {
        StoreAbsorptance(part, IsFromU(in) && in.IsSolarAbsorptionRate, out);
    }
    static void StoreSeason(TPartType& part, const TInputs& in, TSeasonType season, const TRegionTables& tables,
                            const TOpaqueSeasonOutputs& out)
    {
        StoreOpaqueSeason(part, IsShaded(in) ? &part : nullptr, in, season, tables, out);
    }
    static const TBasePart& ErrorPart(const TPartType& part) { return part; }
};

struct TDoorStep {
    using TPartType = TWidthHeightMaterialPart;
    using TInputs = TDoorInsolationInputs;
    using TOutputs = TOpaqueInsolationOutputs;

    static Extended Start(const TInputs& in, TOutputs& out)
    {
        return RoundInsolation(OpaqueEta(in.U, in.IsSolarAbsorptionRate, in.SolarAbsorptionRate, out));
    }
    static const char* Season(const TInputs& in, Extended eta, TSeasonType season, const TRegionTables& tables,
                              TOpaqueSeasonOutputs& out)
    {
        Extended seasonEta = eta;
        if (in.ShadingFlags.IsEaves) {
            if (const char* error = OpaqueShading(in.ShadingFlags, in.Shading, season, out))
                return error;
            seasonEta = RoundInsolation(kOpaqueShadingFactor * eta);
            out.ShadedEta.Set(seasonEta);
        }
        const Extended nu = SeasonDirectionCoefficient(in.Region, in.Direction, season, tables);
        return FinishOpaqueSeason(out, eta, RoundInsolation(in.Area.Value() * nu * seasonEta));
    }
    static void StoreStart(TPartType& part, const TInputs& in, const TOutputs& out)
    {
        StoreAbsorptance(part, in.IsSolarAbsorptionRate, out);
    }
    static void StoreSeason(TPartType& part, const TInputs& in, TSeasonType season, const TRegionTables& tables,
                            const TOpaqueSeasonOutputs& out)
    {
        if (in.ShadingFlags.IsEaves)
            in.Shading.Height.StoreTo(part.PartHeight);
        StoreOpaqueSeason(part, in.ShadingFlags.IsEaves ? &part : nullptr, in, season, tables, out);
    }
    static const TBasePart& ErrorPart(const TPartType& part) { return part; }
};

struct TLineStep {
    using TPartType = TLineHeatTransferPart;
    using TInputs = TLineInsolationInputs;
    using TOutputs = TOpaqueInsolationOutputs;

    // A bridge is shaded when its surface has eaves.
    static bool IsShaded(const TInputs& in) { return in.OwnerShadingFlags.IsEaves; }
    // η of the bridge's ψ; unshaded it is rounded once.
    static Extended Start(const TInputs& in, TOutputs& out)
    {
        const Extended eta = OpaqueEta(in.Psi, in.IsSolarAbsorptionRate, in.SolarAbsorptionRate, out);
        return IsShaded(in) ? eta : RoundInsolation(eta);
    }
    static const char* Season(const TInputs& in, Extended eta, TSeasonType season, const TRegionTables& tables,
                              TOpaqueSeasonOutputs& out)
    {
        Extended seasonEta = eta;
        if (IsShaded(in)) {
            if (const char* error = OpaqueShading(in.OwnerShadingFlags, in.OwnerShading, season, out))
                return error;
            const Extended shaded = RoundInsolation(kOpaqueShadingFactor * eta);
            out.ShadedEta.Set(shaded);
            seasonEta = RoundInsolation(shaded);
        }
        const Extended nu = SeasonDirectionCoefficient(in.Region, in.Direction, season, tables);
        return FinishOpaqueSeason(out, seasonEta,
                                  RoundInsolation(in.Length.Value() * seasonEta * nu * in.ApportionRatio / 100));
    }
    static void StoreStart(TPartType& part, const TInputs& in, const TOutputs& out)
    {
        StoreAbsorptance(part, in.IsSolarAbsorptionRate, out);
    }
    // The surface's eaves ratios and factor are stored again, as its own step stored them.
    static void StoreSeason(TPartType& part, const TInputs& in, TSeasonType season, const TRegionTables& tables,
                            const TOpaqueSeasonOutputs& out)
    {
        StoreOpaqueSeason(part, IsShaded(in) ? &ShadingOwner(part) : nullptr, in, season, tables, out);
    }
    // Errors of the shading name the surface with the eaves.
    static const TBasePart& ErrorPart(const TPartType& part)
    {
        return part.OwnerIsEaves() ? ShadingOwner(part) : static_cast<const TBasePart&>(part);
    }
    static TGeneralPart& ShadingOwner(const TPartType& part) { return *PartCast<TGeneralPart>(part.Owner); }
};

// Whether kept outputs are what the steps give for the inputs now (they were kept for them).
template <class Step>
[[maybe_unused]] bool IsWhatStepGives(const typename Step::TInputs& in, const TRegionTables& tables,
                                      const typename Step::TOutputs& kept)
{
    // Fields the steps leave alone for these inputs stay as kept.
    typename Step::TOutputs fresh = kept;
    const Extended eta = Step::Start(in, fresh);
    for (const TSeasonType season : kSeasons)
        if (Step::Season(in, eta, season, tables, fresh.Seasons[season == TSeasonType::snWinter]) != nullptr)
            return false;
    return SameOutputs(fresh, kept);
}

// Whether every result the calculation stores in the part is a finite number.
bool HasFiniteResults(const TPart& part)
{
    const bool finite = AreFiniteStored(part.HeatTransferCoefficient, part.HeatLoss,
                                        part.InsolationHeatCoefficientSummer, part.InsolationHeatCoefficientWinter,
                                        part.InsolationHeatQuantitySummer, part.InsolationHeatQuantityWinter);
    if (const auto* unfloor = PartCast<TUnfloorPart>(&part))
        return finite && AreFiniteStored(unfloor->OpenAirHeatLoss, unfloor->YukauraHeatLoss);
    return finite;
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
    return RegionDirectionCoefficient(FBuilding->StandardArea, FRegionTables.DirectionRows[SeasonIndex(season)],
                                      season, direction);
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
    FFirstNotFinite = nullptr;
    thread_local TEavesFactorTable eavesFactorTable;
    FRegionTables.EavesFactors = &eavesFactorTable;
    for (size_t s = 0; s < 2; ++s)
        FRegionTables.DirectionRows[s] = StandardDirectionCoefficients(FBuilding->StandardArea, kSeasons[s]);
    thread_local TKeptInsolationSteps kept;
    kept.StartWalk();
    FKept = &kept;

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
        // The part's results are all stored now: nothing later in the walk changes them.
        if (FFirstNotFinite == nullptr)
            if (const auto* stored = PartCast<TPart>(&part); stored != nullptr && !HasFiniteResults(*stored))
                FFirstNotFinite = stored;
        if (!part.PartList.empty()) {
            TSeasonValues children{};
            CalcPartList(part, children);
            total[0] += children[0];
            total[1] += children[1];
        }
    }
}

// A part that does not face the open air (or the space under the eaves) gains no insolation: η 0,
// and m 0 in every season. Its m is not added to the total: a total starts at +0 and a sum with a
// +0 term is the other term unchanged, unless that is -0, which a sum starting at +0 never is.
void TAverageInsolationHeatCoefficientCalc::StoreUnexposedPart(TPart& part, TDirectionType direction)
{
    CopyExtended(part.InsolationHeatCoefficient, kZero);
    // Nothing here can fail: the seasons are those ForEachSeason takes, without its error handling.
    // After a winter error the winter steps stop.
    const int region = FBuilding->StandardArea;
    const size_t last = FFirstSeason == TSeasonType::snSummer && FWinterError ? 0 : SeasonIndex(FLastSeason);
    for (size_t s = SeasonIndex(FFirstSeason); s <= last; ++s) {
        const TSeasonFields fields = SeasonFields(part, kSeasons[s]);
        CopyExtended(fields.DirectionCoefficient,
                     RegionDirectionCoefficient(region, FRegionTables.DirectionRows[s], kSeasons[s], direction));
        CopyExtended(fields.InsolationHeatQuantity, kZero);
    }
}

void TAverageInsolationHeatCoefficientCalc::CalcGeneralPart(TGeneralPart& part, TSeasonValues& total)
{
    const TDirectionType direction = part.Direction();
    if (part.Border != TBorderType::btOpenAir && part.Border != TBorderType::btKoyaura) {
        StoreUnexposedPart(part, direction);
        return;
    }

    using TIn = TGeneralInsolationInputs;
    TIn inputs;
    TSmallInputs small;
    small.Put<offsetof(TIn, Region)>(FBuilding->StandardArea);
    small.Put<offsetof(TIn, Direction)>(direction);
    small.Put<offsetof(TIn, Kind)>(part.PartKind);
    small.Put<offsetof(TIn, IsSolarAbsorptionRate)>(part.IsSolarAbsorptionRate);
    GatherOpaqueShading<offsetof(TIn, ShadingFlags)>(part, part.PartHeight, small, inputs.Shading);
    small.StoreTo(inputs);
    if (TGeneralStep::IsFromU(inputs)) {
        Extended u = 0;
        if (FValues->HasPartValues()) {
            u = part.HeatTransferCoefficient;
        } else {
            try {
                u = GetPartHeatTransferCoefficient(part, *FAllMaterialDB, FValues);
            } catch (const std::exception&) {
                RaisePartError(part, "]の熱貫流率の計算が正しくありません");
            }
        }
        const bool takesBridges = inputs.Kind != TPartKindType::pkUnfloorWall;
        const Extended& averaged = takesBridges && part.IsMetalHeatBridge ? part.MetalHeatBridgeAverageHeatTransferCoefficient
                                   : takesBridges && part.IsStructureHeatBridge
                                       ? part.StructureHeatBridgeAverageHeatTransferCoefficient
                                       : u;
        inputs.U = TStoredExtended::Of(averaged);
    }
    inputs.SolarAbsorptionRate = TStoredExtended::Of(part.SolarAbsorptionRate);
    // The net area is asked for where the plain step asks for it: after the shading's checks.
    std::exception_ptr areaError;
    if (const Extended* keptArea = part.RunNetArea()) {
        inputs.Area = TStoredExtended::Of(*keptArea);
    } else {
        try {
            inputs.Area.Set(part.Area());
        } catch (...) {
            areaError = std::current_exception();
        }
    }
    RunStep<TGeneralStep>(part, inputs, areaError, FKept->GeneralParts, total);
}

void TAverageInsolationHeatCoefficientCalc::CalcWindowPart(TWindowPart& part, TSeasonValues& total)
{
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
    const Extended* frameFactor = &kOne;
    if (doubleGlass != nullptr) {
        outside = MaterialCast<TWindowGlassMaterial>(
            FindPartMaterial(*FAllMaterialDB, TPartKindType::pkWindowGlass, doubleGlass->OutsideWindow));
        inside = MaterialCast<TWindowGlassMaterial>(
            FindPartMaterial(*FAllMaterialDB, TPartKindType::pkWindowGlass, doubleGlass->InsideWindow));
        glassSpec = outside != nullptr && inside != nullptr ? std::max(outside->GlassSpec, inside->GlassSpec) : 0;
    } else {
        frameFactor = &WindowFrameFactor(part);
    }
    CopyExtended(part.WindowFrameFactor, *frameFactor);

    TWindowInsolationInputs inputs = WindowInsolationInputs(part, FBuilding->StandardArea, glassSpec, *frameFactor);
    if (doubleGlass != nullptr) {
        // The double glass's η is worked out from its members in each season, and it keeps them.
        ForEachSeason([&](TSeasonType season) {
            const bool blindOpen = season == TSeasonType::snWinter && part.IsWinterOutBlindOpen;
            if (outside != nullptr)
                doubleGlass->OutsideInsolationHeatCoefficient =
                    part.Shelter == TSolarShelterType::ssOutBlind && !blindOpen ? outside->OutBlindSolarShelter
                                                                                 : outside->NotSolarShelter;
            if (inside != nullptr)
                doubleGlass->InsideInsolationHeatCoefficient =
                    part.Shelter == TSolarShelterType::ssShoji ? inside->ShojiSolarShelter : inside->NotSolarShelter;
            inputs.GlassEta[SeasonIndex(season)].Set(doubleGlass->InsolationHeatCoefficient());
            TWindowSeasonOutputs outputs;
            WorkOutSeasonStep<TWindowStep>(part, inputs, 0, season, outputs);
            StoreSeasonStep<TWindowStep>(part, inputs, season, outputs, total);
        });
        return;
    }

    for (const TSeasonType season : kSeasons) {
        const bool blindOpen = season == TSeasonType::snWinter && part.IsWinterOutBlindOpen;
        const Extended& eta = part.Shelter == TSolarShelterType::ssShoji ? glass->ShojiSolarShelter
                              : part.Shelter == TSolarShelterType::ssOutBlind && !blindOpen
                                  ? glass->OutBlindSolarShelter
                                  : glass->NotSolarShelter;
        inputs.GlassEta[SeasonIndex(season)] = TStoredExtended::Of(eta);
    }
    RunStep<TWindowStep>(part, inputs, nullptr, FKept->Windows, total);
}

const Extended& TAverageInsolationHeatCoefficientCalc::WindowFrameFactor(const TWindowPart& part) const
{
    const auto* entry =
        MaterialCast<const TWindowMaterial>(PartMaterial(part, *FAllMaterialDB));
    if (entry == nullptr || MaterialCast<const TDoubleWindowMaterial>(entry) != nullptr)
        return kOne;
    return WindowFrameKindInfo(entry->FrameKind).Factor;
}

void TAverageInsolationHeatCoefficientCalc::CalcDoorPart(TWidthHeightMaterialPart& part, TSeasonValues& total)
{
    // The door's own U, not the U corrected for a windbreak porch.
    TMaterial* material = PartMaterial(part, *FAllMaterialDB);
    if (material == nullptr)
        RaisePartError(part, "]の[" + part.MaterialName + "]が登録されていません");
    using TIn = TDoorInsolationInputs;
    TIn inputs;
    TSmallInputs small;
    small.Put<offsetof(TIn, Region)>(FBuilding->StandardArea);
    small.Put<offsetof(TIn, Direction)>(part.Direction());
    small.Put<offsetof(TIn, IsSolarAbsorptionRate)>(part.IsSolarAbsorptionRate);
    GatherOpaqueShading<offsetof(TIn, ShadingFlags)>(part, part.Height, small, inputs.Shading);
    small.StoreTo(inputs);
    inputs.U.Set(material->HeatTransferCoefficient());
    inputs.Area = TStoredExtended::Of(part.StoredOpeningArea());
    inputs.SolarAbsorptionRate = TStoredExtended::Of(part.SolarAbsorptionRate);
    RunStep<TDoorStep>(part, inputs, nullptr, FKept->Doors, total);
}

void TAverageInsolationHeatCoefficientCalc::CalcLineHeatTransferPart(TLineHeatTransferPart& part,
                                                                     TSeasonValues& total)
{
    const TDirectionType direction = part.Direction();
    const TBorderType border = part.Border();
    if (border != TBorderType::btOpenAir && border != TBorderType::btKoyaura) {
        StoreUnexposedPart(part, direction);
        return;
    }

    using TIn = TLineInsolationInputs;
    TIn inputs;
    TSmallInputs small;
    small.Put<offsetof(TIn, Region)>(FBuilding->StandardArea);
    small.Put<offsetof(TIn, Direction)>(direction);
    small.Put<offsetof(TIn, ApportionRatio)>(part.ApportionRatio);
    small.Put<offsetof(TIn, IsSolarAbsorptionRate)>(part.IsSolarAbsorptionRate);
    // A bridge in a surface with eaves is shaded like that surface.
    if (auto* shadingOwner = part.OwnerIsEaves() ? PartCast<TGeneralPart>(part.Owner) : nullptr)
        GatherOpaqueShading<offsetof(TIn, OwnerShadingFlags)>(*shadingOwner, shadingOwner->PartHeight, small,
                                                              inputs.OwnerShading);
    small.StoreTo(inputs);
    inputs.Psi = TStoredExtended::Of(part.HeatTransferCoefficient);
    inputs.SolarAbsorptionRate = TStoredExtended::Of(part.SolarAbsorptionRate);
    // The length is asked for where the plain step asks for it: after the shading's checks.
    std::exception_ptr lengthError;
    try {
        inputs.Length.Set(part.LineLength());
    } catch (...) {
        lengthError = std::current_exception();
    }
    RunStep<TLineStep>(part, inputs, lengthError, FKept->Lines, total);
}

// A part's step in one season worked out, or its error raised. `sizeError` is what asking for the
// part's area or length raised, if anything: it comes after the shading's own errors.
template <class Step>
void TAverageInsolationHeatCoefficientCalc::WorkOutSeasonStep(typename Step::TPartType& part,
                                                              const typename Step::TInputs& inputs, Extended eta,
                                                              TSeasonType season, TSeasonOutputsOf<Step>& outputs,
                                                              const std::exception_ptr& sizeError)
{
    if (const char* error = Step::Season(inputs, eta, season, FRegionTables, outputs))
        RaisePartError(Step::ErrorPart(part), error);
    if (sizeError)
        std::rethrow_exception(sizeError);
}

// A season's results stored into the part and its m added to the season's total.
template <class Step>
void TAverageInsolationHeatCoefficientCalc::StoreSeasonStep(typename Step::TPartType& part,
                                                            const typename Step::TInputs& inputs, TSeasonType season,
                                                            const TSeasonOutputsOf<Step>& outputs, TSeasonValues& total)
{
    Step::StoreSeason(part, inputs, season, FRegionTables, outputs);
    total[SeasonIndex(season)] += outputs.M.Value();
}

// A part's steps in every season of the walk. A walk of both seasons takes the outputs kept in
// the part's slot (the next of its kind) when they were kept for the same inputs, and keeps its own
// once every season went through; a failing step keeps nothing.
template <class Step>
void TAverageInsolationHeatCoefficientCalc::RunStep(typename Step::TPartType& part,
                                                    const typename Step::TInputs& inputs,
                                                    const std::exception_ptr& sizeError,
                                                    TKeptResults<typename Step::TInputs, typename Step::TOutputs>& kept,
                                                    TSeasonValues& total)
{
    const size_t slot = kept.NextSlot();
    if (!IsKeepingWalk() || sizeError) {
        typename Step::TOutputs outputs;
        RunSeasonSteps<Step>(part, inputs, sizeError, outputs, total);
        return;
    }
    if (const typename Step::TOutputs* found = kept.Find(slot, inputs)) {
        assert(IsWhatStepGives<Step>(inputs, FRegionTables, *found));
        Step::StoreStart(part, inputs, *found);
        ForEachSeason([&](TSeasonType season) {
            StoreSeasonStep<Step>(part, inputs, season, found->Seasons[SeasonIndex(season)], total);
        });
        return;
    }
    if (RunSeasonSteps<Step>(part, inputs, sizeError, kept.Prepare(slot), total) == 2)
        kept.Keep(slot, inputs);
}

// The steps of every season of the walk worked out into `outputs` and stored; the number of seasons
// that went through. The seasons are stored once both are worked out, which spares the processor
// reading back values it has only just written.
template <class Step>
int TAverageInsolationHeatCoefficientCalc::RunSeasonSteps(typename Step::TPartType& part,
                                                          const typename Step::TInputs& inputs,
                                                          const std::exception_ptr& sizeError,
                                                          typename Step::TOutputs& outputs, TSeasonValues& total)
{
    const Extended eta = Step::Start(inputs, outputs);
    std::array<bool, 2> done{};
    ForEachSeason([&](TSeasonType season) {
        WorkOutSeasonStep<Step>(part, inputs, eta, season, outputs.Seasons[SeasonIndex(season)], sizeError);
        done[SeasonIndex(season)] = true;
    });
    Step::StoreStart(part, inputs, outputs);
    for (const TSeasonType season : kSeasons)
        if (done[SeasonIndex(season)])
            StoreSeasonStep<Step>(part, inputs, season, outputs.Seasons[SeasonIndex(season)], total);
    return done[0] + done[1];
}

} // namespace kalvora
