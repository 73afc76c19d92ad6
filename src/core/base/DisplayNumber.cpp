#include "base/DisplayNumber.h"

#include "base/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kalvora {

namespace {

constexpr std::uint64_t kWholePowersOfTen[16] = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
    1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
    100000000000000ULL, 1000000000000000ULL,
};

// `fixed` (the value × 10^decimals, rounded) as the fixed text; zero never carries a minus sign.
void WriteFixed(std::uint64_t fixed, int decimals, bool negative, std::string& out)
{
    char buffer[40];
    char* end = buffer + sizeof buffer;
    char* p = end;
    negative = negative && fixed != 0;
    for (int i = 0; i < decimals; ++i, fixed /= 10)
        *--p = static_cast<char>('0' + fixed % 10);
    if (decimals > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + fixed % 10);
        fixed /= 10;
    } while (fixed != 0);
    if (negative)
        *--p = '-';
    out.assign(p, end);
}

// FormatFixed for the values results hold: a value that is itself the nearest Extended value of
// its 15 significant digits (as every rounded result is) has those digits followed by zeros as
// its 18 significant digits, since it lies within 1E-19 of them; so they are rounded here in whole
// numbers, as the general path rounds the digit text. False for any other value and beyond four
// decimals.
bool TryFormatFixedDigits(Extended value, int decimals, std::string& out)
{
    const Extended magnitude = std::fabs(value);
    Extended whole;
    int scale;
    if (decimals > 4 || !number_text::TryDigits15(magnitude, whole, scale) ||
        whole / number_text::kExactPowersOfTen[scale] != magnitude)
        return false;
    // Below 2^53, so the double in between is exact and its conversion keeps the FPU's mode.
    const auto digits = static_cast<std::uint64_t>(static_cast<double>(whole));
    std::uint64_t fixed; // the value × 10^decimals, rounded half up at its first dropped digit
    if (scale <= decimals) {
        fixed = digits * kWholePowersOfTen[decimals - scale];
    } else {
        const int dropped = scale - decimals;
        if (dropped > 15) {
            fixed = 0; // at most 10^15, below half of the first dropped place
        } else {
            const std::uint64_t unit = kWholePowersOfTen[dropped];
            fixed = digits / unit + (digits % unit >= unit / 2 ? 1 : 0);
        }
    }
    WriteFixed(fixed, decimals, value < 0, out);
    return true;
}

// FormatFixed for any other value below 1E15 (sums of results, say): the 18-digit text lies
// within 5E-18 of the value, relatively, and |value| × 10^decimals, one rounded product, within
// 2^-64 of the exact product. So unless the product lies near a half (much nearer than a margin of
// 2^-52 of itself), the text rounds at the shown place to the product's nearest whole number.
// False near a half and beyond four decimals.
bool TryFormatFixedProduct(Extended value, int decimals, std::string& out)
{
    const Extended magnitude = std::fabs(value);
    if (decimals > 4 || !(magnitude < 1E15L))
        return false;
    const Extended product = magnitude * number_text::kExactPowersOfTen[decimals];
    const Extended whole = number_text::NearestWhole(product);
    if (std::fabs(product - whole) > 0.5L - product * 0x1p-52L)
        return false;
    WriteFixed(static_cast<std::uint64_t>(whole), decimals, value < 0, out);
    return true;
}

} // namespace

std::string FormatFixed(Extended value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    std::string fast;
    if (TryFormatFixedDigits(value, decimals, fast) || TryFormatFixedProduct(value, decimals, fast))
        return fast;
    return display_number::FormatFixedThroughText(value, decimals);
}

std::string display_number::FormatFixedThroughText(Extended value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Beyond 15 digits a fixed form would run to hundreds of digits and say nothing more.
    if (std::fabs(value) >= 1e15L)
        return FloatToText(value);

    // 18 significant digits: d.ddddddddddddddddde±x
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    const bool negative = buffer[0] == '-';
    const char* p = buffer + (negative ? 1 : 0);
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // Digit i of `digits` has the place value 10^(exponent - i). Shift so that the integer part and
    // `decimals` fraction digits form one string, then round at its end.
    const int integerDigits = exponent + 1; // may be <= 0
    std::string fixed;
    if (integerDigits <= 0)
        fixed = std::string(static_cast<size_t>(-integerDigits), '0') + digits;
    else
        fixed = digits;
    int intLen = integerDigits > 0 ? integerDigits : 0;
    if (static_cast<int>(fixed.size()) < intLen + decimals + 1)
        fixed.append(static_cast<size_t>(intLen + decimals + 1 - static_cast<int>(fixed.size())), '0');
    const bool roundUp = fixed[static_cast<size_t>(intLen + decimals)] >= '5';
    fixed.resize(static_cast<size_t>(intLen + decimals));
    if (roundUp) {
        int i = static_cast<int>(fixed.size()) - 1;
        for (; i >= 0; --i) {
            if (fixed[static_cast<size_t>(i)] == '9') {
                fixed[static_cast<size_t>(i)] = '0';
            } else {
                ++fixed[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            fixed.insert(fixed.begin(), '1');
            ++intLen;
        }
    }
    std::string intPart = fixed.substr(0, static_cast<size_t>(intLen));
    std::string fracPart = fixed.substr(static_cast<size_t>(intLen));
    if (intPart.empty())
        intPart = "0";
    const bool isZero = intPart.find_first_not_of('0') == std::string::npos &&
                        fracPart.find_first_not_of('0') == std::string::npos;
    std::string result = (negative && !isZero) ? "-" : "";
    result += intPart;
    if (decimals > 0)
        result += "." + fracPart;
    return result;
}

} // namespace kalvora
