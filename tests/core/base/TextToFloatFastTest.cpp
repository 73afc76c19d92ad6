#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

using namespace kalvora;

namespace {

// The number reader without its shortcut: the same accepted forms, every value from the library's
// correctly rounded reader.
bool ReadThroughLibrary(std::string_view text, Extended& value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-')
        ++i;
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; ++digits; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; ++digits; }
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; ++exponentDigits; }
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    Extended parsed = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), parsed);
    if (result.ec == std::errc::result_out_of_range) {
        if (std::isinf(parsed) || parsed == 0)
            return false;
    } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return false;
    }
    if (!std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

struct Random {
    std::mt19937_64 bits;
    std::uint64_t operator()() { return bits(); }
    int Below(int n) { return static_cast<int>(bits() % static_cast<std::uint64_t>(n)); }
    char Digit() { return static_cast<char>('0' + Below(10)); }
};

// Compares the reader with the library on one text: same acceptance, same bits (zero's sign too).
struct Checker {
    std::int64_t checked = 0;

    bool operator()(const std::string& text)
    {
        ++checked;
        Extended fast = 12345;
        Extended exact = 12345;
        Extended zeroEnded = 12345;
        const bool fastRead = TryTextToFloat(text, fast);
        const bool exactRead = ReadThroughLibrary(text, exact);
        // The text as a parsed document hands it over, ending at a zero byte.
        const bool zeroEndedRead = TryTextToFloat(text.c_str(), zeroEnded);
        const auto same = [](Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); };
        if (fastRead == exactRead && (!fastRead || same(fast, exact)) && zeroEndedRead == fastRead &&
            (!zeroEndedRead || same(zeroEnded, fast)))
            return true;
        ADD_FAILURE() << "\"" << text << "\" reads " << (fastRead ? "as a number" : "as no number")
                      << " (ending at a zero byte " << (zeroEndedRead ? "as a number" : "as no number")
                      << ") but the library reads it " << (exactRead ? "as a number" : "as no number");
        return false;
    }
};

std::string RandomDigits(Random& random, int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits.push_back(random.Digit());
    return digits;
}

} // namespace

// Number text is read with a shortcut for up to 19 significant digits and small exponents; it must
// agree with the library's reader on every text, bit for bit. Two million texts: numbers
// as this program writes them, random forms with leading and trailing zeros, signs, blanks, long
// digit strings and exponents of every size, exact ties between two neighbouring values, and the
// forms the reader leaves to the library or refuses.
TEST(TextToFloat, AgreesWithTheLibraryReaderBitForBit)
{
    Checker check;
    Random random{std::mt19937_64{20261213}};

    // What this program writes: the number text of random values at every magnitude.
    for (int i = 0; i < 400'000; ++i) {
        const std::uint64_t bits = random() | (std::uint64_t{1} << 63);
        const Extended v = std::ldexp(static_cast<Extended>(bits), random.Below(140) - 70 - 63);
        ASSERT_TRUE(check(FloatToText(i % 2 ? v : -v)));
    }

    // Random forms: sign, integer digits (with leading zeros), fraction, exponent, blanks.
    for (int i = 0; i < 1'000'000; ++i) {
        std::string text;
        if (random.Below(8) == 0)
            text += random.Below(2) ? " " : "\t";
        if (const int sign = random.Below(4); sign == 1)
            text += '-';
        else if (sign == 2)
            text += '+';
        if (random.Below(5) == 0)
            text += std::string(static_cast<std::size_t>(random.Below(4)), '0');
        text += RandomDigits(random, random.Below(random.Below(4) == 0 ? 30 : 12));
        if (random.Below(3) != 0) {
            text += '.';
            text += RandomDigits(random, random.Below(random.Below(4) == 0 ? 30 : 14));
            if (random.Below(5) == 0)
                text += std::string(static_cast<std::size_t>(random.Below(8)), '0');
        }
        if (random.Below(3) == 0) {
            text += random.Below(2) ? 'E' : 'e';
            if (const int sign = random.Below(3); sign == 1)
                text += '-';
            else if (sign == 2)
                text += '+';
            const int exponentDigits = random.Below(10) == 0 ? random.Below(7) : 1 + random.Below(2);
            text += RandomDigits(random, exponentDigits);
        }
        if (random.Below(8) == 0)
            text += random.Below(2) ? " " : "\t";
        ASSERT_TRUE(check(text));
    }

    // 19 and 20 significant digits with exponents around the shortcut's limits (±27).
    for (int i = 0; i < 200'000; ++i) {
        std::string text(1, static_cast<char>('1' + random.Below(9)));
        text += RandomDigits(random, 17 + random.Below(3));
        const int exponent = random.Below(80) - 40;
        if (random.Below(2)) {
            text.insert(1 + random.Below(static_cast<int>(text.size()) - 1), ".");
        }
        ASSERT_TRUE(check(text + "E" + std::to_string(exponent)));
    }

    // Exact ties: m × 10^e with m × 5^e odd and between 2^64 and 2^65 lies halfway between two
    // neighbouring values; the neighbours m ± 2 lie near it.
    for (int i = 0; i < 100'000; ++i) {
        const int e = 1 + random.Below(27);
        unsigned __int128 fiveToE = 1;
        for (int j = 0; j < e; ++j)
            fiveToE *= 5;
        const unsigned __int128 low = ((static_cast<unsigned __int128>(1) << 64) + fiveToE - 1) / fiveToE;
        const unsigned __int128 high = (static_cast<unsigned __int128>(1) << 65) / fiveToE;
        if (high <= low)
            continue;
        const std::uint64_t m = static_cast<std::uint64_t>(low + random() % (high - low)) | 1;
        for (const std::uint64_t n : {m, m - 2, m + 2}) {
            if (n < low || n >= high)
                continue;
            ASSERT_TRUE(check(std::to_string(n) + "E" + std::to_string(e)));
            ASSERT_TRUE(check(std::to_string(n) + "0E" + std::to_string(e - 1)));
        }
    }

    // Texts at the edges of the accepted forms.
    for (const char* text : {"0", "-0", "+0", "0.0", "-0.000", "0E0", "0e-9999", "0e99999", "-0E-30", "5.", ".5",
                             "-.5", "+5.", ".", "-", "+", "", " ", "1e", "1e+", "1e-", "e5", "1.2.3", "1 2",
                             "0x10", "inf", "nan", "1E4932", "1E4933", "1E-4951", "1E-4952", "1E-5000",
                             "9999999999999999999", "18446744073709551615", "18446744073709551616",
                             "1E27", "1E28", "1E-27", "1E-28", "123456789012345678.9", "0.1", "0.3",
                             "2.675", "1.005", "00001.5000", "7e0005", "7e00005", " 1.5\t", "1,5"})
        ASSERT_TRUE(check(text));

    EXPECT_GE(check.checked, 2'000'000);
}
