#pragma once

#include "base/Extended.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace kalvora {

// Number text: the one way numbers are written to and read from files, settings and documents.
// General format with at most 15 significant digits, trailing zeros and point dropped, "." as the
// decimal point, exponent form ("5E-5", "1E15") for magnitudes below 1E-4 or from 1E15 on.
// Independent of the process locale.
std::string FloatToText(Extended value);
// The same text, written onto the end of `out`.
void AppendFloatText(std::string& out, Extended value);
// The same text, written at `out`, which has room for kMaxFloatTextLength characters; returns the
// end of what was written.
inline constexpr std::size_t kMaxFloatTextLength = 32;
char* WriteFloatText(char* out, Extended value);

// Reads number text: an optional sign, digits with an optional "." and an optional exponent,
// surrounding blanks allowed. Throws EConvertError naming the text when it does not convert.
Extended TextToFloat(std::string_view text);
bool TryTextToFloat(std::string_view text, Extended& value);
// The same for a text that ends at its first zero byte (an attribute of a parsed document): the
// usual number text is read without measuring the text first.
bool TryTextToFloat(const char* text, Extended& value);

// Decimal integers ("-12"); surrounding blanks allowed. Throws EConvertError otherwise.
std::string IntToText(std::int64_t value);
std::int64_t TextToInt(std::string_view text);
bool TryTextToInt(std::string_view text, std::int64_t& value);
int TextToInt32(std::string_view text);

// Flag text: written "-1" / "0"; read as any number (zero is false) or "True"/"False" in any case.
std::string BoolToText(bool value);
bool TextToBool(std::string_view text);
bool TryTextToBool(std::string_view text, bool& value);

// The parts of N (below): the shortcut past the text and the text form itself.
namespace number_text {

inline constexpr int kSignificantDigits = 15;

// 10^0 … 10^22: every one is exact in a double, so it loads faster than an Extended constant.
inline constexpr double kExactPowersOfTen[23] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// 10^-8 … 10^15 as the nearest doubles, the bounds of each decimal exponent the shortcut below takes.
inline constexpr double kPowersOfTenFromMinus8[24] = {
    1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,
    1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
};

// The nearest whole number of a value below 2^62. With a 64-bit mantissa, adding 2^63 leaves no
// bits for a fraction, so the sum is rounded to a whole number (ties to even) and the subtraction
// is exact; this is several times faster than the rounding instruction.
inline Extended NearestWhole(Extended value)
{
    if constexpr (std::numeric_limits<Extended>::digits == 64) {
        constexpr Extended kNoFraction = 0x1p63L;
        return (value + kNoFraction) - kNoFraction;
    } else {
        return std::rint(value);
    }
}

// The 15 significant digits of |v| as a whole number 1E14 … 1E15 (1E15 when rounding carries
// over) and the power of ten that scales them: |v| ≈ digits / 10^scale. Without text for the
// magnitudes results have: |v| × 10^k is brought into [1E14, 1E15) with an exact power of ten;
// that one product is off by at most 2^-15, so unless its fraction lies near one half, rounding
// it gives exactly the 15 significant digits the text would hold. False near a tie and outside
// these magnitudes, where the caller takes the text path.
inline bool TryDigits15(Extended magnitude, Extended& digits, int& scale)
{
    // The decimal exponent from the binary one of the nearest double: ⌊e × log10 2⌋ is the
    // decimal exponent or one below it, and one comparison with the next power of ten settles
    // which. A wrong guess (possible only right at a power of ten, whose negative powers are not
    // exact) leaves the product below outside its range, so the text decides there.
    const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(magnitude));
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
    if (binaryExponent < -26 || binaryExponent > 49) // outside [2^-26, 2^50), zero, infinities and NaN
        return false;
    int exponent = (binaryExponent * 78913) >> 18;
    exponent += magnitude >= kPowersOfTenFromMinus8[exponent + 9];
    if (exponent > 14)
        return false;
    scale = kSignificantDigits - 1 - exponent;
    const Extended product = magnitude * kExactPowersOfTen[scale];
    if (!(product >= 1E14L && product < 1E15L))
        return false;
    const Extended whole = NearestWhole(product);
    if (std::fabs(product - whole) > 0.5L - 0x1p-10L)
        return false;
    digits = whole;
    return true;
}

// N through the text form, for the values the shortcut leaves.
Extended Normalize15ThroughText(Extended value);

} // namespace number_text

// N(v): v written with 15 significant digits (nearest) and read back as the nearest extended value.
// It runs on every rounding of the calculation, so its usual path is inline and never writes text.
inline Extended Normalize15(Extended value)
{
    Extended digits;
    int scale;
    // The shortcut's range leaves out zero, infinities and NaN, which stay as they are.
    if (!number_text::TryDigits15(std::fabs(value), digits, scale))
        return !std::isfinite(value) || value == 0 ? value : number_text::Normalize15ThroughText(value);
    // One division by the same exact power reads the digits back as the nearest Extended value,
    // as the text reader would.
    const Extended magnitude = digits / number_text::kExactPowersOfTen[scale];
    return value < 0 ? -magnitude : magnitude;
}

} // namespace kalvora
