#include "model/PartRoundOffUtils.h"

#include "base/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kalvora {

namespace {

// 1 / 10^n for the decimals used here; each is the quotient of two exact values, rounded once.
constexpr Extended kStep[4] = {1 / 1.0L, 1 / 10.0L, 1 / 100.0L, 1 / 1000.0L};

// std::trunc without switching the rounding mode of the floating-point unit, which costs more than
// the rest of a rounding: the nearest whole number of |value|, one less when that lies above it,
// with the sign of `value` (so -0.3 gives -0 as std::trunc does). From 2^63 on every value is whole.
Extended WholePart(Extended value)
{
    const Extended magnitude = std::fabs(value);
    if (!(magnitude < 0x1p63L))
        return value;
    Extended whole = number_text::NearestWhole(magnitude);
    if (whole > magnitude)
        whole -= 1;
    return std::signbit(value) ? -whole : whole;
}

} // namespace

Extended part_round_off::RoundOffExtended(TBuildingDataType dataType, Extended value)
{
    const int n = RoundOffDecimals(dataType);
    Extended v = Normalize15(value);
    if (n >= 0 && std::isfinite(v)) {
        const Extended p = kStep[n];
        Extended q = v / p;
        q = v >= 0 ? q + 0.5L : q - 0.5L;
        v = WholePart(q) * p;
    }
    return Normalize15(v);
}

namespace {

// The last roundings near a half, by value and decimals. A calculation meets the same few of them
// in every run (a layer of 45 mm at λ 0.04 is 1.125 m²K/W each time), and the path near a half
// costs several times a look at its slot. The result is a function of these two alone, so a
// kept one is what working it out again gives.
struct TNearHalfRounding {
    Extended Value = 0;
    int Decimals = -1; // none kept
    Extended Result = 0;
};
constexpr std::size_t kNearHalfSlots = 64;
thread_local TNearHalfRounding nearHalfRoundings[kNearHalfSlots];

std::size_t NearHalfSlot(const Extended& value, int decimals)
{
    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&mantissa, &value, sizeof mantissa);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + sizeof mantissa, sizeof signAndExponent);
    const std::uint64_t mixed =
        (mantissa ^ (mantissa >> 32) ^ (std::uint64_t{signAndExponent} << 3) ^ static_cast<std::uint64_t>(decimals)) *
        0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(mixed >> 58) % kNearHalfSlots;
}

} // namespace

Extended part_round_off::RoundOffNearHalf(TBuildingDataType dataType, Extended value)
{
    const int n = RoundOffDecimals(dataType);
    if (n < 0 || !(std::fabs(value) < 1E10L))
        return RoundOffExtended(dataType, value);
    TNearHalfRounding& kept = nearHalfRoundings[NearHalfSlot(value, n)];
    if (kept.Decimals == n && SameExtended(kept.Value, value))
        return kept.Result;
    const Extended v = Normalize15(value);
    const Extended q = v / kStep[n];
    const Extended result = WholePart(v >= 0 ? q + 0.5L : q - 0.5L) / number_text::kExactPowersOfTen[n];
    kept = {value, n, result};
    return result;
}

Extended part_round_off::RoundUpExtended(TBuildingDataType dataType, Extended value)
{
    Extended v = Normalize15(value);
    const int n = RoundUpDecimals(dataType);
    const Extended scale = n >= 0 ? number_text::kExactPowersOfTen[n] : 0;
    if (scale != 0 && std::isfinite(v)) {
        const Extended a = Normalize15(v * scale);
        Extended k = WholePart(a);
        if (a - k > 0)
            k += 1;
        v = k / scale;
    }
    return Normalize15(v);
}

Extended part_round_off::RoundDownExtended(TBuildingDataType dataType, Extended value)
{
    Extended v = Normalize15(value);
    const int n = RoundDownDecimals(dataType);
    const Extended scale = n >= 0 ? number_text::kExactPowersOfTen[n] : 0;
    if (scale != 0 && std::isfinite(v)) {
        const Extended a = Normalize15(v * scale);
        v = WholePart(a) / scale;
    }
    return Normalize15(v);
}

} // namespace kalvora
