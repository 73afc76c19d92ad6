/*
 * Tests the number text conversions. FloatToText writes 15 significant digits, drops trailing
 * zeros, and uses exponent form below 1E-4 and from 1E15 on. TextToFloat and TryTextToFloat read
 * such text back, allowing surrounding spaces and a sign. They reject any other text with
 * EConvertError or false. Neither direction may depend on the process locale. Flags and integers
 * have text rules of their own.
 */
#include "base/Errors.h"
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace kalvora;

TEST(NumberText, WritesGeneralFormWithFifteenDigits)
{
    struct Case {
        Extended value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5L, "-2.5"},
        {0.1L, "0.1"},
        {0.0001L, "0.0001"},
        {0.00005L, "5E-5"},
        {0.000015L, "1.5E-5"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},
        {999999999999999.9L, "1E15"},
        {2.123456789012345678L, "2.12345678901235"},
        {1.0L / 3, "0.333333333333333"},
        {100, "100"},
        {0.38L, "0.38"},
        {1234.5L, "1234.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.value), c.text) << static_cast<double>(c.value);
}

TEST(NumberText, ReadsWhatItWritesAndRejectsOtherText)
{
    // What is read comes out as Normalize15 makes it, so 5E-5 reads as the normalised value rather
    // than as the nearest long double to the literal.
    EXPECT_EQ(TextToFloat("5E-5"), Normalize15(0.00005L));
    EXPECT_EQ(TextToFloat(" 1.5 "), 1.5L);
    EXPECT_EQ(TextToFloat("+3"), 3.0L);
    EXPECT_EQ(TextToFloat("-0.25"), -0.25L);
    EXPECT_EQ(TextToFloat(".5"), 0.5L);
    EXPECT_EQ(TextToFloat("1e15"), 1e15L);
    // Hex, inf, nan, a comma decimal, a full-width digit and an exponent past the range are all
    // refused, by both the Try form and the throwing form.
    for (const char* bad : {"", " ", "abc", "1,5", "1.2.3", "inf", "nan", "0x10", "1e", "--1", "1e99999", "５"}) {
        Extended v = 0;
        EXPECT_FALSE(TryTextToFloat(bad, v)) << bad;
        EXPECT_THROW(TextToFloat(bad), EConvertError) << bad;
    }
}

TEST(NumberText, IgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    // A German locale would use a decimal comma. When it is missing, C.UTF-8 is tried instead, and
    // the checks run under whichever locale was set.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(FloatToText(1.25L), "1.25");
    EXPECT_EQ(TextToFloat("1.25"), 1.25L);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, FlagsAndIntegers)
{
    // True is written as -1. Reading takes -1, 1 and the words true and false in the cases shown,
    // and refuses other words such as yes.
    EXPECT_EQ(BoolToText(true), "-1");
    EXPECT_EQ(BoolToText(false), "0");
    EXPECT_TRUE(TextToBool("-1"));
    EXPECT_TRUE(TextToBool("1"));
    EXPECT_TRUE(TextToBool("TRUE"));
    EXPECT_TRUE(TextToBool("true"));
    EXPECT_FALSE(TextToBool("0"));
    EXPECT_FALSE(TextToBool("False"));
    EXPECT_THROW(TextToBool("yes"), EConvertError);
    EXPECT_EQ(TextToInt("-12"), -12);
    EXPECT_EQ(TextToInt(" 7 "), 7);
    EXPECT_THROW(TextToInt("1.5"), EConvertError);
    EXPECT_THROW(TextToInt(""), EConvertError);
    // 99999999999 lies beyond the 32-bit range, so TextToInt32 throws.
    EXPECT_THROW(TextToInt32("99999999999"), EConvertError);
}
