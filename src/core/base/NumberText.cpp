#include "base/NumberText.h"

#include "base/Errors.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace kalvora {

namespace {

constexpr int kSignificantDigits = 15;

// 10^0 … 10^22: every one is exact in a double, so it loads faster than an Extended constant.
constexpr double kExactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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
bool TryDigits15(Extended magnitude, Extended& digits, int& scale)
{
    if (!(magnitude >= 1E-8L && magnitude < 1E15L))
        return false;
    // The decimal exponent by comparison with the powers of ten: results cluster around a few
    // magnitudes, so these branches predict well and cost less than reading the binary exponent.
    int exponent = 0;
    if (magnitude >= 1) {
        while (exponent < 14 && magnitude >= kExactPowersOfTen[exponent + 1])
            ++exponent;
    } else {
        do
            --exponent;
        while (exponent > -8 && magnitude * kExactPowersOfTen[-exponent] < 1);
    }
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

Decimal15 ToDecimal15(Extended magnitude)
{
    Decimal15 d{};
    Extended whole;
    int scale;
    if (TryDigits15(magnitude, whole, scale)) {
        auto digits = static_cast<std::uint64_t>(whole);
        if (digits == 1000000000000000) { // 9.99…95 rounded up to the next power of ten
            digits /= 10;
            --scale;
        }
        d.exponent = kSignificantDigits - 1 - scale;
        for (int i = kSignificantDigits - 1; i >= 0; --i, digits /= 10)
            d.digits[i] = static_cast<char>('0' + digits % 10);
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
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    d.digits[d.count] = '\0';
    return d;
}

bool ParseFloat(std::string_view text, Extended& value)
{
    text = TrimBlanks(text);
    if (text.empty())
        return false;
    // Accept only the plain decimal forms: [sign] digits [. digits] [e|E [sign] digits].
    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t mantissaStart = i;
    std::size_t digitCount = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; ++digitCount; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; ++digitCount; }
    }
    if (digitCount == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; ++expDigits; }
        if (expDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    std::string_view body = text.substr(mantissaStart);
    Extended parsed = 0;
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
    value = negative ? -parsed : parsed;
    return true;
}

} // namespace

std::string FloatToText(Extended value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";
    std::string out;
    if (value < 0)
        out.push_back('-');
    const Decimal15 d = ToDecimal15(std::fabs(value));
    if (d.exponent < -4 || d.exponent >= kSignificantDigits) {
        out.push_back(d.digits[0]);
        if (d.count > 1) {
            out.push_back('.');
            out.append(d.digits + 1, d.count - 1);
        }
        out.push_back('E');
        out += std::to_string(d.exponent);
        return out;
    }
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.append(d.digits, d.count);
        return out;
    }
    const int integerDigits = d.exponent + 1;
    if (d.count <= integerDigits) {
        out.append(d.digits, d.count);
        out.append(static_cast<std::size_t>(integerDigits - d.count), '0');
    } else {
        out.append(d.digits, integerDigits);
        out.push_back('.');
        out.append(d.digits + integerDigits, d.count - integerDigits);
    }
    return out;
}

bool TryTextToFloat(std::string_view text, Extended& value)
{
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

Extended Normalize15(Extended value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    Extended digits;
    int scale;
    if (TryDigits15(std::fabs(value), digits, scale)) {
        // One division by the same exact power reads the digits back as the nearest Extended
        // value, as the text reader would.
        const Extended magnitude = digits / kExactPowersOfTen[scale];
        return value < 0 ? -magnitude : magnitude;
    }
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                kSignificantDigits - 1);
    Extended back = 0;
    std::from_chars(buf, result.ptr, back, std::chars_format::scientific);
    return back;
}

} // namespace kalvora
