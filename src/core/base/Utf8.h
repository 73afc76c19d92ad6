#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvora {

// UTF-8 at the edges where text arrives from outside (documents, formulas, file names) or leaves
// for a reader that insists on it (JSON).

// Length of a well-formed UTF-8 sequence at s[i] (no overlong forms, surrogates or code points
// beyond U+10FFFF), or 0 when the bytes there are not one.
std::size_t WellFormedSequence(std::string_view s, std::size_t i);
// The code point of the well-formed sequence of `length` bytes at s[i].
char32_t DecodeUtf8(std::string_view s, std::size_t i, std::size_t length);
void AppendUtf8(std::string& out, char32_t cp);

// Rewrites every well-formed code point of `text` through `map`; a byte that is not part of one is
// kept as it is, or replaced by `invalidByte` when that is given.
template <typename Map>
std::string MapCodePoints(std::string_view text, Map map, std::string_view invalidByte = {})
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = WellFormedSequence(text, i);
        if (length == 0) {
            if (invalidByte.empty())
                out.push_back(text[i]);
            else
                out += invalidByte;
            ++i;
            continue;
        }
        AppendUtf8(out, map(DecodeUtf8(text, i, length)));
        i += length;
    }
    return out;
}

// Whether every byte of `text` is part of a well-formed sequence.
bool IsValidUtf8(std::string_view text);
// Whether `text` is ASCII throughout (every byte below 0x80).
bool IsAscii(std::string_view text);
// The text with every byte that is not part of a well-formed sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

// What keeps a text out of an XML document: bytes that are not UTF-8, or a character XML 1.0 does
// not allow (control characters other than TAB, LF and CR; U+FFFE, U+FFFF).
enum class TXmlTextProblem { None, InvalidBytes, ForbiddenCharacter };
TXmlTextProblem FindXmlTextProblem(std::string_view text, char32_t* forbidden = nullptr);

// Whether every name, value and text an XML parser can take from `document` is free of such
// problems, seen from the document text alone: it is well-formed UTF-8 without characters XML
// forbids, and its character references ("&#…;", the only way to write such a character in
// escaped form) are all tabs and line ends. When false, only a look at the parsed texts tells
// where the problem is, if any.
bool HasOnlyXmlCharacters(std::string_view document);

} // namespace kalvora
