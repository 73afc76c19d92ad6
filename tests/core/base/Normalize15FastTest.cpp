#include "base/NumberText.h"

#include "RandomBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace kalvora;

namespace {

// N by its definition: the value written with 15 significant digits and read back. The digits
// times or divided by an exact power of ten (up to 10^27) is one correctly rounded operation on
// exact numbers, which is what the reader gives, only faster; other exponents go through it.
Extended NormalizeThroughText(Extended value)
{
    static const auto kPowers = [] {
        std::array<Extended, 28> powers{1};
        for (std::size_t i = 1; i < powers.size(); ++i)
            powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    // d.dddddddddddddde±XX
    const char* end = written.ptr;
    const char* e = std::find(static_cast<const char*>(buffer), end, 'e');
    const int sign = buffer[0] == '-' ? 1 : 0;
    int exponent = 0;
    if (e - buffer == sign + 16 && std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent).ptr == end &&
        exponent >= -13 && exponent <= 41) {
        std::int64_t digits = buffer[sign] - '0';
        for (const char* p = buffer + sign + 2; p < e; ++p)
            digits = digits * 10 + (*p - '0');
        const int shift = exponent - 14;
        const Extended magnitude = shift >= 0 ? static_cast<Extended>(digits) * kPowers[shift]
                                              : static_cast<Extended>(digits) / kPowers[-shift];
        return sign ? -magnitude : magnitude;
    }
    Extended back = 0;
    std::from_chars(buffer, end, back, std::chars_format::scientific);
    return back;
}

// The number text of a finite, nonzero value by its rules, from the library's 15 significant
// digits: trailing zeros dropped, exponent form below 1E-4 and from 1E15 on.
std::string TextThroughLibrary(Extended value)
{
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const std::string sign = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= 15)
        return sign + digits[0] + (digits.size() > 1 ? "." + digits.substr(1) : "") + "E" + std::to_string(exponent);
    if (exponent < 0)
        return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= whole)
        return sign + digits + std::string(whole - digits.size(), '0');
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// Counts the values checked and stops at the first one where N leaves the text form. Every
// tenth value also goes through FloatToText, whose digits come from the same shortcut: its text
// must be the one the library's digits give, and read back as the text form of N (two different
// texts of 15 digits never read back alike).
struct Checker {
    std::int64_t checked = 0;

    bool operator()(Extended v)
    {
        ++checked;
        const Extended text = NormalizeThroughText(v);
        if (Normalize15(v) != text)
            return Fail("N", v);
        if (checked % 10 == 0 && std::isfinite(v) && TextToFloat(FloatToText(v)) != text)
            return Fail("FloatToText", v);
        if (checked % 10 == 0 && std::isfinite(v) && v != 0 && FloatToText(v) != TextThroughLibrary(v))
            return Fail("FloatToText's text", v);
        return true;
    }

    static bool Fail(const char* what, Extended v)
    {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 20);
        ADD_FAILURE() << what << "(" << std::string(buffer, end.ptr) << ") differs from the text form";
        return false;
    }
};

using Random = RandomBits;

} // namespace

// The calculation normalises on every rounding, so N takes a shortcut past the text for ordinary
// magnitudes; it must agree with the text form bit for bit. Ten million values: random mantissas
// over the whole range the shortcut covers and beyond it, decimals with few digits as results
// carry them, exact and near ties of the 16th digit, and the neighbours of every power of ten.
TEST(Normalize15, AgreesWithTheTextFormBitForBit)
{
    Checker check;
    Random random{20261212};
    Extended powerOfTen[15] = {1};
    for (int i = 1; i < 15; ++i)
        powerOfTen[i] = powerOfTen[i - 1] * 10;

    // Random 64-bit mantissas from 1E-14 to 1E17, either sign.
    for (int i = 0; i < 4'300'000; ++i) {
        const std::uint64_t bits = random() | (std::uint64_t{1} << 63);
        const Extended v = std::ldexp(static_cast<Extended>(bits), random.Below(105) - 47 - 63);
        ASSERT_TRUE(check(i % 2 == 0 ? v : -v));
    }

    // Decimals of up to 6 digits at every scale, their products and quotients, and the
    // neighbours one unit in the last place away: the values sums and products leave behind.
    for (int i = 0; i < 700'000; ++i) {
        const Extended a = random.Below(1'000'000) / powerOfTen[random.Below(15)];
        const Extended b = random.Below(1'000'000) / 1000.0L;
        for (const Extended v : {a, a * b, a * 0.034L, a / 7, std::nextafter(a, 1E30L), std::nextafter(a, 0.0L)})
            ASSERT_TRUE(check(v));
    }

    // Exact ties: a / 2^k for odd a whose decimal form a × 5^k / 10^k has exactly 16 significant
    // digits, the last of them a 5; with the neighbours on either side.
    int ties = 0;
    while (ties < 400'000) {
        const int k = 1 + random.Below(22);
        std::uint64_t fiveToK = 1;
        for (int j = 0; j < k; ++j)
            fiveToK *= 5;
        const std::uint64_t low = (1'000'000'000'000'000ULL + fiveToK - 1) / fiveToK;
        const std::uint64_t high = 10'000'000'000'000'000ULL / fiveToK;
        const std::uint64_t a = (low + random() % (high - low)) | 1;
        if (a >= high)
            continue;
        const Extended v = std::ldexp(static_cast<Extended>(a), -k);
        for (const Extended w : {v, std::nextafter(v, 0.0L), std::nextafter(v, 1E30L)})
            ASSERT_TRUE(check(w));
        ++ties;
    }
    // Around every power of ten and 1 - 5E-16 below it (where the digits carry over), a few
    // units in the last place either way.
    for (int e = -14; e <= 17; ++e) {
        const Extended power = std::pow(10.0L, e);
        for (const Extended centre : {power, power * (1 - 5E-16L), power * (1 - 5E-15L)}) {
            Extended up = centre;
            Extended down = centre;
            for (int step = 0; step < 2000; ++step) {
                ASSERT_TRUE(check(up));
                ASSERT_TRUE(check(down));
                up = std::nextafter(up, 1E30L);
                down = std::nextafter(down, 0.0L);
            }
        }
    }

    // Special values pass through.
    const Extended infinity = std::numeric_limits<Extended>::infinity();
    for (const Extended v : {0.0L, -0.0L, infinity, -infinity})
        EXPECT_EQ(Normalize15(v), v);
    EXPECT_TRUE(std::isnan(Normalize15(std::numeric_limits<Extended>::quiet_NaN())));
    EXPECT_GE(check.checked, 10'000'000);
}
