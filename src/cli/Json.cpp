#include "cli/Json.h"

#include "base/NumberText.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>

namespace kalvora::cli {

namespace {

// Printable ASCII without quote or backslash (keys, numbers) stands in a JSON string as it is.
// Eight bytes at a time, as every key and number of a result passes here.
bool IsPlainJsonText(std::string_view text)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    // Nonzero exactly when a byte of `word` is zero.
    const auto hasZeroByte = [](std::uint64_t word) { return ((word - kOnes) & ~word & kTopBits) != 0; };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // A byte below 0x20 borrows into its top bit, a byte from 0x80 has it set already.
        if (((word | (word - 0x20 * kOnes)) & kTopBits) != 0 || hasZeroByte(word ^ ('"' * kOnes)) ||
            hasZeroByte(word ^ ('\\' * kOnes)))
            return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), TJsonKey::IsPlainCharacter);
}

} // namespace

TJsonKey TJsonKey::Checked(std::string_view text)
{
    return TJsonKey(text, IsPlainJsonText(text));
}

// JSON must be UTF-8: a file name or a message quoting one may hold any bytes, and each byte that
// is not UTF-8 becomes U+FFFD. Text of ASCII only is UTF-8 as it stands.
void AppendJsonString(std::string& out, std::string_view text)
{
    if (IsPlainJsonText(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // Well-formed text (nearly every text) is escaped where it stands, without a copy.
    const bool isValid = IsValidUtf8(text);
    const std::string valid = isValid ? std::string() : ToValidUtf8(text);
    const std::string_view utf8 = isValid ? text : std::string_view(valid);
    out += '"';
    // Runs of characters that stand as they are go over whole.
    std::size_t run = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8, run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        }
        }
    }
    out.append(utf8, run);
    out += '"';
}

std::string JsonString(std::string_view text)
{
    std::string out;
    AppendJsonString(out, text);
    return out;
}

void AppendJsonNumber(std::string& out, Extended value)
{
    // Number text is plain ASCII without quotes or backslashes: it goes over as it stands.
    out += '"';
    AppendFloatText(out, value);
    out += '"';
}

std::string JsonNumber(Extended value) { return JsonString(FloatToText(value)); }

std::string JsonArray(const std::vector<std::string>& members, const std::string& indent)
{
    if (members.empty())
        return "[]";
    std::string out = "[";
    for (std::size_t i = 0; i < members.size(); ++i)
        out += (i ? ",\n" : "\n") + indent + "  " + members[i];
    return out + "\n" + indent + "]";
}

TJsonObjectWriter::TJsonObjectWriter(std::string& out, std::string_view indent) : FOut(out), FIndent(indent)
{
    FOut += '{';
    const std::size_t lead = indent.size() + 5; // ",\n", the indentation, two blanks and the quote
    if (lead < sizeof FLine / 2) {
        char* p = std::copy_n(",\n", 2, FLine);
        p = std::copy(indent.begin(), indent.end(), p);
        std::copy_n("  \"", 3, p);
        FLeadLength = lead;
    }
}

char* TJsonObjectWriter::KeyLine(TJsonKey key, std::size_t room)
{
    const std::string_view text = key.Text();
    if (FLeadLength == 0 || FLeadLength + text.size() + 3 + room > sizeof FLine || !key.IsPlain())
        return nullptr;
    char* end = std::copy(text.begin(), text.end(), FLine + FLeadLength);
    return std::copy_n("\": ", 3, end);
}

std::string& TJsonObjectWriter::Member(TJsonKey key)
{
    const std::size_t skip = FIsEmpty ? 1 : 0; // the first member has no comma before it
    FIsEmpty = false;
    // A plain key (every key this program writes) goes over with its line's start in one piece.
    if (const char* end = KeyLine(key, 0)) {
        FOut.append(FLine + skip, static_cast<std::size_t>(end - FLine) - skip);
        return FOut;
    }
    FOut.append(",\n" + skip);
    FOut += FIndent;
    FOut += "  ";
    AppendJsonString(FOut, key.Text());
    FOut += ": ";
    return FOut;
}

TJsonObjectWriter& TJsonObjectWriter::Number(TJsonKey key, Extended value)
{
    // The whole member in one piece: its line's start, the key and the quoted number text.
    char* end = KeyLine(key, kMaxFloatTextLength + 2);
    if (end == nullptr) {
        AppendJsonNumber(Member(key), value);
        return *this;
    }
    const std::size_t skip = FIsEmpty ? 1 : 0;
    FIsEmpty = false;
    *end++ = '"';
    end = WriteFloatText(end, value);
    *end++ = '"';
    FOut.append(FLine + skip, static_cast<std::size_t>(end - FLine) - skip);
    return *this;
}

void TJsonObjectWriter::Close()
{
    FOut += '\n';
    FOut += FIndent;
    FOut += '}';
}

} // namespace kalvora::cli
