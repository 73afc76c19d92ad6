#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

using namespace kalvora;

namespace {

// N by its definition: the value written with 15 significant digits and read back.
Extended NormalizeThroughText(Extended value)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    Extended back = 0;
    std::from_chars(buffer, written.ptr, back, std::chars_format::scientific);
    return back;
}

} // namespace

// The calculation normalises on every rounding, so N takes a shortcut past the text for ordinary
// magnitudes; it must agree with the text form bit for bit.
TEST(Normalize15, AgreesWithTheTextFormBitForBit)
{
    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> exponent(-14, 16);
    int checked = 0;
    for (int i = 0; i < 40000; ++i) {
        // random magnitudes, and decimals with few digits as results carry them (sums, products)
        const Extended a = static_cast<Extended>(unit(random)) * std::pow(10.0L, exponent(random));
        const Extended decimal = std::round(static_cast<Extended>(unit(random)) * 1E6L) / 1000 * 0.034L;
        const Extended neighbour = std::nextafter(decimal, 1E30L);
        for (const Extended v : {a, -a, decimal, neighbour, a * 3, decimal / 7}) {
            ASSERT_EQ(Normalize15(v), NormalizeThroughText(v)) << static_cast<double>(v);
            ++checked;
        }
    }
    for (const Extended v : {12.345L, 2.675L, 2.85L, 0.125L, 1E-12L, 1E15L, 999999999999999.5L, 0.30000000000000004L,
                             99999999999999.95L, 1.0000000000000005L, 0.0000000000125L})
        EXPECT_EQ(Normalize15(v), NormalizeThroughText(v)) << static_cast<double>(v);
    EXPECT_GT(checked, 0);
}
