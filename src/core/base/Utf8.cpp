#include "base/Utf8.h"

namespace kalvora {

namespace {

// Length of the UTF-8 sequence starting at `lead`, 0 when `lead` cannot start one.
std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

char32_t DecodeUtf8(std::string_view s, std::size_t i, std::size_t length)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    switch (length) {
    case 2:
        return static_cast<char32_t>(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
    case 3:
        return static_cast<char32_t>(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
    case 4:
        return static_cast<char32_t>(((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) |
                                     (b(3) & 0x3F));
    default:
        return b(0);
    }
}

std::size_t WellFormedSequence(std::string_view s, std::size_t i)
{
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(s[i]));
    if (length == 0 || i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if (!IsContinuation(static_cast<unsigned char>(s[i + k])))
            return 0;
    const char32_t cp = DecodeUtf8(s, i, length);
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return length;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string ToValidUtf8(std::string_view text)
{
    return MapCodePoints(text, [](char32_t cp) { return cp; }, "\xEF\xBF\xBD");
}

TXmlTextProblem FindXmlTextProblem(std::string_view text, char32_t* forbidden)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = WellFormedSequence(text, i);
        if (length == 0)
            return TXmlTextProblem::InvalidBytes;
        const char32_t cp = DecodeUtf8(text, i, length);
        if ((cp < 0x20 && cp != U'\t' && cp != U'\n' && cp != U'\r') || cp == 0xFFFE || cp == 0xFFFF) {
            if (forbidden)
                *forbidden = cp;
            return TXmlTextProblem::ForbiddenCharacter;
        }
        i += length;
    }
    return TXmlTextProblem::None;
}

} // namespace kalvora
