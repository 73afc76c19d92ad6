#include "base/DisplayNumber.h"
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace kalvora;

TEST(FormatFixed, RoundsTheEighteenDigitTextHalfAwayFromZero)
{
    struct Case {
        Extended value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.87L, 2, "0.87"},      {0.4L, 2, "0.40"},        {2.675L, 2, "2.68"},
        {-2.675L, 2, "-2.68"},   {0.125L, 2, "0.13"},      {123.45L, 1, "123.5"},
        {2.85L, 1, "2.9"},       {9.995L, 2, "10.00"},     {0, 2, "0.00"},
        {-0.001L, 2, "0.00"},    {1234567.891L, 3, "1234567.891"}, {0.0005L, 3, "0.001"},
        {5, 0, "5"},             {0.00049L, 3, "0.000"},   {6.7L, 1, "6.7"},
        {1e-20L, 2, "0.00"},     {99.96L, 1, "100.0"},
        // Huge results (an area of 10^300) in exponent form, not as hundreds of digits.
        {999999999999999.4L, 2, "999999999999999.40"}, {1e15L, 2, "1E15"}, {1e300L, 2, "1E300"},
        {-4.2e301L, 1, "-4.2E301"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << (double)c.value;
}

// Rounded results and other ordinary values take shortcuts past the 18-digit text; they must show
// every value as the text does. Rounded values at every scale and their neighbours, ties at the
// shown place, negatives and carries, at zero to five decimals; then values of any mantissa.
TEST(FormatFixed, TheShortcutShowsWhatTheTextShows)
{
    std::uint64_t state = 20261213;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    Extended scale[12] = {1};
    for (int i = 1; i < 12; ++i)
        scale[i] = scale[i - 1] * 10;
    int checked = 0;
    for (int i = 0; i < 25'000; ++i) {
        const auto whole = static_cast<Extended>(static_cast<std::int64_t>(next() % 2'000'000'000) - 1'000'000'000);
        const Extended value = Normalize15(whole / scale[next() % 12]);
        for (const Extended v : {value, std::nextafter(value, 1E30L), std::nextafter(value, -1E30L), value + 0.5L})
            for (int decimals = 0; decimals <= 5; ++decimals) {
                ASSERT_EQ(FormatFixed(v, decimals), display_number::FormatFixedThroughText(v, decimals))
                    << static_cast<double>(v) << " at " << decimals;
                ++checked;
            }
    }
    // Values that are not their own 15-digit decimal, as sums of results are: random mantissas
    // from 1E-6 to 1E16, and values a few units in the last place off a half at the shown place.
    for (int i = 0; i < 100'000; ++i) {
        const auto mantissa = static_cast<Extended>((next() << 11 ^ next()) | std::uint64_t{1} << 63);
        const Extended value = std::ldexp(mantissa, static_cast<int>(next() % 74) - 83);
        const int decimals = static_cast<int>(next() % 5);
        Extended half = (std::floor(value * scale[decimals]) + 0.5L) / scale[decimals];
        for (int step = 0; step < 3; ++step)
            half = std::nextafter(half, next() % 2 ? 1E30L : -1E30L);
        for (const Extended v : {value, -value, half, -half}) {
            ASSERT_EQ(FormatFixed(v, decimals), display_number::FormatFixedThroughText(v, decimals))
                << static_cast<double>(v) << " at " << decimals;
            ++checked;
        }
    }
    EXPECT_GE(checked, 1'000'000);
}
