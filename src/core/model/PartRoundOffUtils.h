#pragma once

#include "base/Extended.h"
#include "base/NumberText.h"
#include "model/PartKind.h"

#include <cmath>

namespace kalvora {

// The rounding rules of every stored or shown result. Each applies the 15-digit normalisation N to
// its argument and to its result; the steps between are extended arithmetic, so ties resolve the
// way that arithmetic resolves them (2.85 at one decimal goes down).

namespace part_round_off {

inline constexpr int kDecimals[kBuildingDataTypeCount] = {
    2,  // dtArea
    2,  // dtHeatLoss
    3,  // dtInsolationHeatQuantitySummer
    3,  // dtInsolationHeatQuantityWinter
    2,  // dtHeatTransferCoefficient
    3,  // dtInsolationHeatCoefficient
    3,  // dtHeatResistance
    2,  // dtEavesCoefficient
    3,  // dtInsolationHeatQuantity
    2,  // dtTotalInsolationHeatQuantity
    1,  // dtTotalHeatLoss
    -1, // dtAverageInsolationHeatCoefficient
    2,  // dtLength
    3,  // dtConductionCoefficient
    3,  // dtThickness
    2,  // dtSolarAbsorptionRateCoefficient
};

// PartRoundOff without its three divisions. N(value) differs from the value by at most half a unit
// of its 15th digit (relative 5E-15), and the extended path rounds N(value) × 10^decimals half away
// from zero exactly (its own errors stay below 1E-18 relative, and the digits N keeps below the
// rounding position are a whole multiple of their last unit away from one half unless they are
// exactly one half). So wherever value × 10^decimals lies further from a half than N and this
// product can move it, both give its nearest whole number. Near a half, ties among them, the
// extended path decides as its arithmetic does. The result is that whole number times the step,
// at most 13 significant digits, whose N is the whole number divided by the exact power of ten,
// correctly rounded: one division here. False near a half, from 1E10 on and for what is not a
// number.
inline bool TryRoundOffDirect(Extended value, int decimals, Extended& result)
{
    const Extended magnitude = std::fabs(value);
    if (!(magnitude < 1E10L))
        return false;
    const Extended scaled = magnitude * number_text::kExactPowersOfTen[decimals];
    const Extended whole = number_text::NearestWhole(scaled);
    if (!(std::fabs(std::fabs(scaled - whole) - 0.5L) > scaled * 1E-14L))
        return false;
    const Extended rounded = whole / number_text::kExactPowersOfTen[decimals];
    // -0 rounds to +0 as on the extended path, where it counts as not negative.
    result = value < 0 ? -rounded : rounded;
    return true;
}

// The rule step by step in extended arithmetic.
Extended RoundOffExtended(TBuildingDataType dataType, Extended value);

// What TryRoundOffDirect leaves: the extended path up to its whole number of steps k, then k over
// the exact power of ten instead of the last N. Below 1E10, k has at most 14 digits and k times
// the step lies within 2^-63 of k / 10^decimals, relative, far closer than half a unit of the 15th
// digit: N of it is that decimal read back, k / 10^decimals correctly rounded. The rest (from 1E10
// on, what is not a number) takes the extended path. The last results are kept by value and
// decimals (per thread).
Extended RoundOffNearHalf(TBuildingDataType dataType, Extended value);

// Rounding up or down to a whole number of steps (`scale` = 10^decimals) without the three
// normalisations. The extended path takes N(N(value) × scale), each N within 5E-15 of its argument,
// so the two lie within about 1E-14 of value × scale, relative; wherever that product is further
// than 2E-14 from a whole number, both have the same next whole number up and down. The result is
// that whole number of steps, whose N is the whole number divided by the power of ten, correctly
// rounded. Only for positive values below 1E10 (a zero result then keeps the sign of the extended
// path); false there near a whole number, where the extended path decides.
inline bool TryRoundToStepDirect(Extended value, int decimals, bool up, Extended& result)
{
    if (!(value > 0 && value < 1E10L))
        return false;
    const Extended scale = number_text::kExactPowersOfTen[decimals];
    const Extended scaled = value * scale;
    Extended whole = number_text::NearestWhole(scaled);
    if (!(std::fabs(scaled - whole) > scaled * 2E-14L))
        return false;
    if (up && whole < scaled)
        whole += 1;
    else if (!up && whole > scaled)
        whole -= 1;
    result = whole / scale;
    return true;
}

// PartRoundUp and PartRoundDown step by step in extended arithmetic.
Extended RoundUpExtended(TBuildingDataType dataType, Extended value);
Extended RoundDownExtended(TBuildingDataType dataType, Extended value);

// Decimals of PartRoundUp and PartRoundDown for a data type; -1 where they only normalise.
constexpr int RoundUpDecimals(TBuildingDataType dataType)
{
    return dataType == TBuildingDataType::dtHeatTransferCoefficient               ? 2
           : dataType == TBuildingDataType::dtAverageInsolationHeatCoefficient ? 1
                                                                                 : -1;
}
constexpr int RoundDownDecimals(TBuildingDataType dataType)
{
    return dataType == TBuildingDataType::dtAverageInsolationHeatCoefficient ? 1
           : dataType == TBuildingDataType::dtLength                        ? 2
                                                                              : -1;
}

} // namespace part_round_off

// Decimals of PartRoundOff for a data type; -1 where it only normalises.
inline int RoundOffDecimals(TBuildingDataType dataType)
{
    const int i = static_cast<int>(dataType);
    return i >= 0 && i < kBuildingDataTypeCount ? part_round_off::kDecimals[i] : -1;
}

// Half away from zero at the data type's decimals; types without decimals are only normalised.
// Inline, as it runs several times for every part.
inline Extended PartRoundOff(TBuildingDataType dataType, Extended value)
{
    const int n = RoundOffDecimals(dataType);
    if (Extended rounded; n >= 0 && part_round_off::TryRoundOffDirect(value, n, rounded))
        return rounded;
    return part_round_off::RoundOffNearHalf(dataType, value);
}

// Upward at 2 decimals for U, 1 decimal for ηA; other types only normalised.
inline Extended PartRoundUp(TBuildingDataType dataType, Extended value)
{
    const int n = part_round_off::RoundUpDecimals(dataType);
    if (Extended rounded; n >= 0 && part_round_off::TryRoundToStepDirect(value, n, true, rounded))
        return rounded;
    return part_round_off::RoundUpExtended(dataType, value);
}
// Toward zero at 1 decimal for ηA, 2 decimals for lengths; other types only normalised.
inline Extended PartRoundDown(TBuildingDataType dataType, Extended value)
{
    const int n = part_round_off::RoundDownDecimals(dataType);
    if (Extended rounded; n >= 0 && part_round_off::TryRoundToStepDirect(value, n, false, rounded))
        return rounded;
    return part_round_off::RoundDownExtended(dataType, value);
}

} // namespace kalvora
