#include "base/DisplayNumber.h"

#include <gtest/gtest.h>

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
