#include "base/Cp932.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <string>

using namespace kalvora;

// An ASCII line is taken over without iconv; that is only right while iconv keeps every ASCII code
// as it is in code page 932 (no yen sign for the backslash, no overline for the tilde).
TEST(Cp932, AsciiCodesStayAsTheyAre)
{
    std::string all;
    for (int c = 0; c < 0x80; ++c) {
        const std::string one(1, static_cast<char>(c));
        EXPECT_EQ(Cp932ToUtf8(one), one) << c;
        EXPECT_EQ(Utf8ToCp932(one), one) << c;
        all += one;
    }
    std::string utf8;
    ASSERT_TRUE(TryCp932ToUtf8(all, utf8));
    EXPECT_EQ(utf8, all);
}

// Conversions reuse their converter: a failed conversion leaves none of its state to the next one.
TEST(Cp932, ConvertersStartAfreshForEveryText)
{
    const std::string wall = Utf8ToCp932("外壁\\ー");
    for (int round = 0; round < 3; ++round) {
        std::string utf8;
        EXPECT_FALSE(TryCp932ToUtf8("\x82", utf8)); // a lead byte without its second byte
        EXPECT_FALSE(TryCp932ToUtf8(std::string("ab\x81"), utf8));
        ASSERT_TRUE(TryCp932ToUtf8(wall, utf8));
        EXPECT_EQ(utf8, "外壁\\ー");
        EXPECT_THROW(Utf8ToCp932("\xF0\x9F\x98\x80"), EConvertError);
        EXPECT_EQ(Cp932ByteLength("外壁ｱa"), 6u);
        std::string fromShiftJis;
        ASSERT_TRUE(TryEncodingToUtf8(wall, "Shift_JIS", fromShiftJis));
        EXPECT_EQ(fromShiftJis, "外壁\\ー");
    }
    std::string ignored;
    EXPECT_THROW(TryEncodingToUtf8("a", "X-NO-SUCH-CODE", ignored), EConvertError);
}
