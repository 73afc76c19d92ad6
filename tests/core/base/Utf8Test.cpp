#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace kalvora;

namespace {

// The check character by character through the general decoder, without the short paths.
TXmlTextProblem ProblemOneByOne(std::string_view text, char32_t& forbidden)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = WellFormedSequence(text, i);
        if (length == 0)
            return TXmlTextProblem::InvalidBytes;
        const char32_t cp = DecodeUtf8(text, i, length);
        if ((cp < 0x20 && cp != U'\t' && cp != U'\n' && cp != U'\r') || cp == 0xFFFE || cp == 0xFFFF) {
            forbidden = cp;
            return TXmlTextProblem::ForbiddenCharacter;
        }
        i += length;
    }
    return TXmlTextProblem::None;
}

bool SameAnswer(const std::string& text)
{
    char32_t expectedCharacter = 0;
    char32_t character = 0;
    const TXmlTextProblem expected = ProblemOneByOne(text, expectedCharacter);
    const TXmlTextProblem problem = FindXmlTextProblem(text, &character);
    bool clean = expected == TXmlTextProblem::None;
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 1)) {
        const std::string reference = text.substr(at + 2, 4);
        clean = clean && (reference.starts_with("9;") || reference.starts_with("10;") ||
                          reference.starts_with("13;") || reference.starts_with("x9;") ||
                          reference.starts_with("xA;") || reference.starts_with("xa;") ||
                          reference.starts_with("xD;") || reference.starts_with("xd;"));
    }
    // ToValidUtf8 copies well-formed text as it stands: the same as rewriting it code point by code point.
    const std::string valid = MapCodePoints(text, [](char32_t cp) { return cp; }, "\xEF\xBF\xBD");
    if (problem == expected && character == expectedCharacter && HasOnlyXmlCharacters(text) == clean &&
        ToValidUtf8(text) == valid)
        return true;
    std::string bytes;
    for (const unsigned char c : text) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", c);
        bytes += hex;
    }
    ADD_FAILURE() << "text " << bytes << "gives problem " << static_cast<int>(problem) << " (U+"
                  << static_cast<unsigned>(character) << "), expected " << static_cast<int>(expected) << " (U+"
                  << static_cast<unsigned>(expectedCharacter) << ")";
    return false;
}

} // namespace

// The check takes short paths for ASCII runs and common three-byte characters; it must answer as
// the general decoder does for every sequence, wherever it stands: alone, after or before ASCII
// runs long enough for the eight-byte steps, and inside runs of Japanese characters.
TEST(Utf8, XmlTextCheckAgreesWithTheGeneralDecoder)
{
    const unsigned char followers[] = {0x00, 0x0A, 0x1F, 0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBD, 0xBE, 0xBF, 0xC2, 0xE3};
    const std::string contexts[][2] = {
        {"", ""},
        {"abcdefghij", "klmnopqrstuvwxyz"},
        {"日本語の", "文字列です"},
        {"\t\r\n ", "&#x41;"},
    };
    for (int lead = 0; lead < 256; ++lead)
        for (const unsigned char second : followers)
            for (const unsigned char third : followers) {
                const std::string sequence{static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third)};
                for (const auto& context : contexts)
                    for (std::size_t cut = 1; cut <= 3; cut += 2)
                        ASSERT_TRUE(SameAnswer(context[0] + sequence.substr(0, cut) + context[1]));
            }

    // Random texts of the pieces documents are made of, and of the awkward ones.
    const std::vector<std::string> pieces = {
        "a", "0.5", "タイトル", "部位", "\t", "\r\n", " 幅=\"1.69\"", "（", "ｱ", "\xEF\xBF\xBD", "\xEF\xBF\xBE",
        "\xEF\xBF\xBF", "\xE0\xA0\x80", "\xE0\x9F\xBF", "\xED\x9F\xBF", "\xED\xA0\x80", "\xF0\x9F\x98\x80",
        "\xF4\x90\x80\x80", "\xC2\xA9", "\xC1\xBF", "\x80", "\xFF", "\x01", "\x7F", "&#", "&", "#", "&#10;", "&#13;", "&#xA;", "&#9;", "&#1;", "&#x1;", "&#010;", "&#x41;",
        "abcdefgh", "日本語の文字列",
    };
    std::uint64_t state = 20261213;
    const auto next = [&] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::size_t>(state >> 33);
    };
    for (int i = 0; i < 100'000; ++i) {
        std::string text;
        const std::size_t count = next() % 12;
        for (std::size_t j = 0; j < count; ++j)
            text += pieces[next() % pieces.size()];
        ASSERT_TRUE(SameAnswer(text));
    }

    // Long texts of good characters at every offset, with at most one awkward piece: the check
    // goes sixteen bytes at a time where it can, and characters cross the blocks' edges.
    const std::vector<std::string> good = {"a", "\t", "\r\n", " 幅=\"", "部", "位", "（", "）", "ｱ", "\xEF\xBF\xBD",
                                           "\xEE\x80\x80", "\xEC\xBF\xBF", "abcdefghijklmnopq"};
    for (int i = 0; i < 50'000; ++i) {
        std::string text(next() % 16, 'x');
        const std::size_t count = 10 + next() % 30;
        const std::size_t awkward = next() % (2 * count);
        for (std::size_t j = 0; j < count; ++j)
            text += j == awkward ? pieces[next() % pieces.size()] : good[next() % good.size()];
        ASSERT_TRUE(SameAnswer(text));
    }
}
