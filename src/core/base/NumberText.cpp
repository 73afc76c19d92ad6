#include "base/NumberText.h"

#include "base/Errors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>

namespace kalvora {

namespace {

using number_text::TryDigits15;
constexpr int kSignificantDigits = number_text::kSignificantDigits;

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Digits and decimal exponent of |value| rounded to 15 significant digits:
// value ≈ 0.d1d2...d15 × 10^(exponent+1), i.e. d1.d2... × 10^exponent. Trailing zeros removed.
struct Decimal15 {
    char digits[kSignificantDigits + 1];
    int count;
    int exponent;
};

// "00" … "99".
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The eight decimal digits of `value` (below 10^8), leading zeros included.
void WriteEightDigits(char* out, std::uint32_t value)
{
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    std::memcpy(out, &kDigitPairs[2 * (high / 100)], 2);
    std::memcpy(out + 2, &kDigitPairs[2 * (high % 100)], 2);
    std::memcpy(out + 4, &kDigitPairs[2 * (low / 100)], 2);
    std::memcpy(out + 6, &kDigitPairs[2 * (low % 100)], 2);
}

Decimal15 ToDecimal15(Extended magnitude)
{
    Decimal15 d{};
    Extended whole;
    int scale;
    if (TryDigits15(magnitude, whole, scale)) {
        // Below 2^53, so the double in between is exact and its conversion keeps the FPU's mode.
        auto digits = static_cast<std::uint64_t>(static_cast<double>(whole));
        if (digits == 1000000000000000) { // 9.99…95 rounded up to the next power of ten
            digits /= 10;
            --scale;
        }
        d.exponent = kSignificantDigits - 1 - scale;
        // The 15 digits as two groups of eight (the first with a leading zero), two digits at a
        // time; the trailing zeros are dropped below.
        char all[16];
        WriteEightDigits(all, static_cast<std::uint32_t>(digits / 100000000));
        WriteEightDigits(all + 8, static_cast<std::uint32_t>(digits % 100000000));
        std::memcpy(d.digits, all + 1, kSignificantDigits);
        d.count = kSignificantDigits;
    } else {
        char buf[64];
        auto result = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                    kSignificantDigits - 1);
        // Layout: d[.ddddddddddddd]e±XX
        const char* p = buf;
        d.count = 0;
        while (p < result.ptr && *p != 'e') {
            if (*p != '.')
                d.digits[d.count++] = *p;
            ++p;
        }
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, d.exponent);
    }
    // Trailing zeros eight and four at a time, then one by one; the first digit stays.
    while (d.count > 8 && std::memcmp(d.digits + d.count - 8, "00000000", 8) == 0)
        d.count -= 8;
    while (d.count > 4 && std::memcmp(d.digits + d.count - 4, "0000", 4) == 0)
        d.count -= 4;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    d.digits[d.count] = '\0';
    return d;
}

// 10^0 … 10^27 as Extended: 10^k = 2^k × 5^k and 5^27 < 2^64, so each fits the 64-bit mantissa
// exactly.
constexpr Extended kExactExtendedPowers[28] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};
constexpr int kMaxExactDigits = 19; // every whole number below 10^19 fits the 64-bit mantissa

// The usual number text, "[-]digits[.digits]" with at most 19 digits and nothing around it, read
// by the shortcut of ParseFloat (below) without its general scanning; false for any other text.
// The text runs from `text` to the first place where `isEnd` holds.
template <class IsEnd> bool ParsePlainDecimal(const char* text, IsEnd isEnd, Extended& value)
{
    const bool negative = !isEnd(text) && *text == '-';
    std::uint64_t digits = 0;
    int count = 0;
    int fractionDigits = -1; // no point yet
    for (const char* p = negative ? text + 1 : text; !isEnd(p); ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<unsigned>(c - '0');
            ++count;
            if (fractionDigits >= 0)
                ++fractionDigits;
        } else if (c == '.' && fractionDigits < 0 && count > 0) {
            fractionDigits = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || count > kMaxExactDigits || fractionDigits == 0)
        return false;
    const Extended whole = static_cast<Extended>(digits);
    const Extended parsed = fractionDigits <= 0 ? whole : whole / kExactExtendedPowers[fractionDigits];
    value = negative ? -parsed : parsed;
    return true;
}

bool ParsePlainDecimal(std::string_view text, Extended& value)
{
    const char* end = text.data() + text.size();
    return ParsePlainDecimal(text.data(), [end](const char* p) { return p == end; }, value);
}

bool ParseFloat(std::string_view text, Extended& value)
{
    if (ParsePlainDecimal(text, value))
        return true;
    text = TrimBlanks(text);
    if (text.empty())
        return false;
    // Accept only the plain decimal forms: [sign] digits [. digits] [e|E [sign] digits].
    // On the way, the significant digits are gathered for the shortcut below.
    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t mantissaStart = i;
    std::uint64_t digits = 0;
    int significant = 0;
    bool fits = true; // the digits fit `digits` and the form is one the reader takes alike
    const auto gather = [&](char c) {
        if (significant == 0 && c == '0')
            return; // a leading zero
        if (significant == kMaxExactDigits)
            fits = false;
        else
            digits = digits * 10 + static_cast<unsigned>(c - '0');
        ++significant;
    };
    std::size_t digitCount = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') { gather(text[i]); ++i; ++digitCount; }
    const std::size_t integerDigits = digitCount;
    int exponent = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') { gather(text[i]); ++i; ++digitCount; --exponent; }
        // "5." and ".5" are left to the reader.
        fits = fits && integerDigits > 0 && digitCount > integerDigits;
    }
    if (digitCount == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        std::size_t expDigits = 0;
        int written = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (expDigits < 4)
                written = written * 10 + (text[i] - '0');
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
        fits = fits && expDigits <= 4;
        exponent += negativeExponent ? -written : written;
    }
    if (i != text.size())
        return false;
    Extended parsed = 0;
    if (fits && exponent >= -27 && exponent <= 27) {
        // The shortcut: the digits (below 10^19) and 10^|exponent| (up to 10^27) are both exact, so
        // one multiplication or division, rounded to nearest as every Extended operation is, gives
        // the Extended value nearest to the text, which is what the full reader below returns.
        const Extended whole = static_cast<Extended>(digits);
        parsed = exponent >= 0 ? whole * kExactExtendedPowers[exponent] : whole / kExactExtendedPowers[-exponent];
    } else {
        std::string_view body = text.substr(mantissaStart);
        auto result = std::from_chars(body.data(), body.data() + body.size(), parsed, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            // Underflow reads as zero; overflow is not a number we can hold.
            if (std::isinf(parsed) || parsed == 0)
                return false;
        } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
            return false;
        }
        if (!std::isfinite(parsed))
            return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

} // namespace

char* WriteFloatText(char* out, Extended value)
{
    const auto put = [&out](std::string_view text) { return std::copy(text.begin(), text.end(), out); };
    if (std::isnan(value))
        return put("NAN");
    if (std::isinf(value))
        return put(value > 0 ? "INF" : "-INF");
    if (value == 0)
        return put("0");
    const Decimal15 d = ToDecimal15(std::fabs(value));
    char* p = out;
    if (value < 0)
        *p++ = '-';
    if (d.exponent < -4 || d.exponent >= kSignificantDigits) {
        *p++ = d.digits[0];
        if (d.count > 1) {
            *p++ = '.';
            p = std::copy(d.digits + 1, d.digits + d.count, p);
        }
        *p++ = 'E';
        // Extended exponents have at most four digits.
        return std::to_chars(p, p + 6, d.exponent).ptr;
    }
    // At most 4 zeros of "0.000" and 15 digits, or 15 digits of a whole number and a point.
    if (d.exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = -d.exponent - 1; i > 0; --i)
            *p++ = '0';
        return std::copy(d.digits, d.digits + d.count, p);
    }
    const int integerDigits = d.exponent + 1;
    if (d.count <= integerDigits) {
        p = std::copy(d.digits, d.digits + d.count, p);
        return std::fill_n(p, integerDigits - d.count, '0');
    }
    p = std::copy(d.digits, d.digits + integerDigits, p);
    *p++ = '.';
    return std::copy(d.digits + integerDigits, d.digits + d.count, p);
}

void AppendFloatText(std::string& out, Extended value)
{
    char text[kMaxFloatTextLength];
    out.append(text, WriteFloatText(text, value));
}

std::string FloatToText(Extended value)
{
    std::string text;
    AppendFloatText(text, value);
    return text;
}

bool TryTextToFloat(std::string_view text, Extended& value)
{
    return ParseFloat(text, value);
}

bool TryTextToFloat(const char* text, Extended& value)
{
    // A text the shortcut does not take is measured and read in full, as any other.
    if (ParsePlainDecimal(text, [](const char* p) { return *p == '\0'; }, value))
        return true;
    return ParseFloat(text, value);
}

Extended TextToFloat(std::string_view text)
{
    Extended value = 0;
    if (!ParseFloat(text, value))
        throw EConvertError("'" + std::string(text) + "' は有効な数値ではありません");
    return value;
}

std::string IntToText(std::int64_t value)
{
    return std::to_string(value);
}

bool TryTextToInt(std::string_view text, std::int64_t& value)
{
    text = TrimBlanks(text);
    if (text.empty())
        return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+')
        ++begin;
    if (begin == end)
        return false;
    std::int64_t parsed = 0;
    auto result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

std::int64_t TextToInt(std::string_view text)
{
    std::int64_t value = 0;
    if (!TryTextToInt(text, value))
        throw EConvertError("'" + std::string(text) + "' は有効な整数ではありません");
    return value;
}

int TextToInt32(std::string_view text)
{
    const std::int64_t value = TextToInt(text);
    if (value < INT32_MIN || value > INT32_MAX)
        throw EConvertError("'" + std::string(text) + "' は有効な整数ではありません");
    return static_cast<int>(value);
}

std::string BoolToText(bool value)
{
    return value ? "-1" : "0";
}

bool TryTextToBool(std::string_view text, bool& value)
{
    // The two texts flags are written as, read as the number reader below reads them.
    if (text == "0" || text == "-1") {
        value = text.size() == 2;
        return true;
    }
    text = TrimBlanks(text);
    auto equalsNoCase = [&](std::string_view word) {
        if (text.size() != word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i])
                return false;
        }
        return true;
    };
    if (equalsNoCase("true")) {
        value = true;
        return true;
    }
    if (equalsNoCase("false")) {
        value = false;
        return true;
    }
    Extended number = 0;
    if (!ParseFloat(text, number))
        return false;
    value = number != 0;
    return true;
}

bool TextToBool(std::string_view text)
{
    bool value = false;
    if (!TryTextToBool(text, value))
        throw EConvertError("'" + std::string(text) + "' は有効な真偽値ではありません");
    return value;
}

Extended number_text::Normalize15ThroughText(Extended value)
{
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                kSignificantDigits - 1);
    Extended back = 0;
    std::from_chars(buf, result.ptr, back, std::chars_format::scientific);
    return back;
}

} // namespace kalvora
