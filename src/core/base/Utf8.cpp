#include "base/Utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = WellFormedSequence(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string ToValidUtf8(std::string_view text)
{
    // Almost every text is well-formed already; its code points would be written back as the
    // same bytes, so it is copied as it stands.
    if (IsValidUtf8(text))
        return std::string(text);
    return MapCodePoints(text, [](char32_t cp) { return cp; }, "\xEF\xBF\xBD");
}

namespace {

// Whether all eight bytes of `word` lie in 0x20 … 0x7F: printable ASCII, which needs no decoding.
// Subtracting 0x20 from each byte sets its top bit exactly when the byte is below 0x20 (the first
// such byte borrows; bytes above it may borrow too, but then the word fails already); a byte from
// 0x80 has its own top bit set.
bool IsPrintableAscii8(std::uint64_t word)
{
    constexpr std::uint64_t kSpaces = 0x2020202020202020u;
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    return ((word | (word - kSpaces)) & kTopBits) == 0;
}

bool IsXmlForbidden(char32_t cp)
{
    return (cp < 0x20 && cp != U'\t' && cp != U'\n' && cp != U'\r') || cp == 0xFFFE || cp == 0xFFFF;
}

} // namespace

namespace {

// Whether the three bytes at `p` are a character XML allows: a lead byte E1 … EF and two
// continuation bytes are never overlong; only the lead ED can make a surrogate, and only
// EF BF BE / EF BF BF are U+FFFE / U+FFFF. (The lead E0 is left to the general decoder.)
bool IsPlainThreeByteCharacter(const unsigned char* p)
{
    // The three bytes as one number, lead byte lowest: one mask tests the lead's top four bits
    // (1110) and both continuation bytes (10) at once.
    const std::uint32_t bytes = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
    const std::uint32_t lead = bytes & 0xFF;
    return (bytes & 0xC0C0F0) == 0x8080E0 && lead != 0xE0 && lead != 0xED && (bytes & 0xFEFFFF) != 0xBEBFEF;
}

// Whether the eight bytes at `p` begin with two three-byte characters of the most common kind:
// leads E1 … EC or EE (never overlong, never a surrogate, never U+FFFE / U+FFFF) each followed by
// two continuation bytes. One mask tests the top bits of all six bytes at once.
bool AreTwoPlainThreeByteCharacters(const unsigned char* p)
{
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    } else {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        // Bytes 0 … 5, lowest first: lead, continuation, continuation, twice.
        constexpr std::uint64_t kTopBits = 0x0000C0C0F0C0C0F0u;
        constexpr std::uint64_t kPattern = 0x00008080E08080E0u;
        constexpr unsigned kPlainLeadNibbles = 0x5FFE; // 1 … C and E
        return (word & kTopBits) == kPattern &&
               ((kPlainLeadNibbles >> (word & 0xF)) & (kPlainLeadNibbles >> ((word >> 24) & 0xF)) & 1) != 0;
    }
}

#if defined(__SSE2__)
// The length of the start of `bytes` that is made of whole characters XML allows, sixteen bytes
// at a time, ending at a character boundary; it stops at the first block that holds anything but
// ASCII (tab, line ends and printable) and three-byte characters led by E1 … EF, or where such a
// character is not whole. A lead EF is let through when its next two bytes are not BF BE / BF BF
// (U+FFFE / U+FFFF); a lead EF in the last two bytes of a block stops the block.
std::size_t PlainPrefixLength(const unsigned char* bytes, std::size_t size)
{
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i topTwo = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i topFour = _mm_set1_epi8(static_cast<char>(0xF0));
    const __m128i continuationBits = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i leadBits = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i leadED = _mm_set1_epi8(static_cast<char>(0xED));
    const __m128i leadEF = _mm_set1_epi8(static_cast<char>(0xEF));
    std::size_t i = 0;
    unsigned carry = 0; // continuation bytes the last block's leads expect at the start of this one
    while (i + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v)); // bytes from 0x80
        // Below 0x20 as signed numbers: the control characters, and every byte from 0x80.
        if (const unsigned controls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, space))) & ~high;
            controls != 0) {
            const __m128i lineEnds = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lineFeed)),
                                                  _mm_cmpeq_epi8(v, carriageReturn));
            if ((controls & ~static_cast<unsigned>(_mm_movemask_epi8(lineEnds))) != 0)
                break;
        }
        if (high == 0 && carry == 0) {
            i += 16;
            continue;
        }
        const unsigned continuation =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, topTwo), continuationBits)));
        const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, topFour), leadBits)));
        // Every byte from 0x80 continues or leads a three-byte character, and every lead has its two
        // continuation bytes (those of the last block's leads included).
        const unsigned expected = (leads << 1) | (leads << 2) | carry;
        if ((continuation | leads) != high || (expected & 0xFFFF) != continuation)
            break;
        if (leads != 0) {
            // Leads E0 and ED need a look at the next byte: left to the general decoder.
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, leadBits), _mm_cmpeq_epi8(v, leadED))) != 0)
                break;
            if (const unsigned ef = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, leadEF))); ef != 0) {
                const unsigned bf =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xBF)))));
                const unsigned be =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xBE)))));
                if ((ef & 0xC000) != 0 || (ef & (bf >> 1) & ((be | bf) >> 2)) != 0)
                    break;
            }
        }
        carry = expected >> 16;
        i += 16;
    }
    // A lead in the last two bytes of the last block taken: its character is left whole to the
    // caller (lead at byte 15 expects two bytes beyond, lead at 14 one).
    if (carry == 3)
        i -= 1;
    else if (carry == 1)
        i -= 2;
    return i;
}
#endif

} // namespace

TXmlTextProblem FindXmlTextProblem(std::string_view text, char32_t* forbidden)
{
    // Document texts are mostly printable ASCII, line ends and tabs, and runs of three-byte
    // characters (Japanese); these take short paths here, every other byte goes through the
    // general decoder. The answer is the same.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    std::size_t blocksFrom = 0; // where sixteen-byte blocks are tried again after one was refused
#endif
    while (i < size) {
#if defined(__SSE2__)
        if (i >= blocksFrom && i + 16 <= size) {
            i += PlainPrefixLength(bytes + i, size - i);
            blocksFrom = i + 16;
            if (i == size)
                break;
        }
#endif
        const unsigned char lead = bytes[i];
        if ((lead >= 0x20 && lead < 0x80) || lead == '\t' || lead == '\n' || lead == '\r') {
            ++i;
            // The rest of a run of printable ASCII: eight bytes at a time, then one by one.
            while (i + 8 <= size) {
                std::uint64_t word;
                std::memcpy(&word, bytes + i, 8);
                if (!IsPrintableAscii8(word))
                    break;
                i += 8;
            }
            while (i < size && bytes[i] >= 0x20 && bytes[i] < 0x80)
                ++i;
            continue;
        }
        if (i + 3 <= size && IsPlainThreeByteCharacter(bytes + i)) {
            i += 3;
            while (i + 8 <= size && AreTwoPlainThreeByteCharacters(bytes + i))
                i += 6;
            while (i + 3 <= size && IsPlainThreeByteCharacter(bytes + i))
                i += 3;
            continue;
        }
        const std::size_t length = WellFormedSequence(text, i);
        if (length == 0)
            return TXmlTextProblem::InvalidBytes;
        const char32_t cp = DecodeUtf8(text, i, length);
        if (IsXmlForbidden(cp)) {
            if (forbidden)
                *forbidden = cp;
            return TXmlTextProblem::ForbiddenCharacter;
        }
        i += length;
    }
    return TXmlTextProblem::None;
}

bool HasOnlyXmlCharacters(std::string_view document)
{
    // The parser copies names, values and text out of the document and replaces only the named
    // entities (by ASCII characters), character references and line ends and blanks (by ASCII
    // characters); all pieces end at ASCII delimiters. So when every character reference stands
    // for a tab or a line end (as a line break in a note is written), every parsed text is a
    // concatenation of whole characters of the document and of such ASCII characters.
    static constexpr std::string_view kLineReferences[] = {"9;", "10;", "13;", "x9;", "xA;", "xa;", "xD;", "xd;"};
    for (std::size_t at = document.find("&#"); at != std::string_view::npos; at = document.find("&#", at + 2)) {
        const std::string_view rest = document.substr(at + 2);
        bool known = false;
        for (const std::string_view reference : kLineReferences)
            known = known || rest.starts_with(reference);
        if (!known)
            return false;
    }
    return FindXmlTextProblem(document) == TXmlTextProblem::None;
}

} // namespace kalvora
