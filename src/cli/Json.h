#pragma once

#include "base/Extended.h"

#include <string>
#include <string_view>
#include <vector>

namespace kalvora::cli {

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view text);
// The same, written onto the end of `out`.
void AppendJsonString(std::string& out, std::string_view text);
// Numbers travel as number text so that no digit is lost on the way through a JSON reader.
std::string JsonNumber(Extended value);
void AppendJsonNumber(std::string& out, Extended value);
// A JSON array of already formatted members, one per line at `indent`.
std::string JsonArray(const std::vector<std::string>& members, const std::string& indent);

// The name of a member. A name written in the program is checked while compiling to be printable
// ASCII without quote or backslash, which stands in JSON as it is; any other name is checked once
// when it is made (Checked), and one that is not plain is escaped wherever it is written.
class TJsonKey {
public:
    template <std::size_t N> consteval TJsonKey(const char (&text)[N]) : FText(text, N - 1), FIsPlain(true)
    {
        for (const char c : FText)
            if (!IsPlainCharacter(c))
                throw "a member name written in the program must be plain ASCII";
    }
    static TJsonKey Checked(std::string_view text);

    std::string_view Text() const { return FText; }
    bool IsPlain() const { return FIsPlain; }

    // Printable ASCII other than the quote and the backslash.
    static constexpr bool IsPlainCharacter(char c)
    {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x80 && b != '"' && b != '\\';
    }

private:
    TJsonKey(std::string_view text, bool isPlain) : FText(text), FIsPlain(isPlain) {}

    std::string_view FText;
    bool FIsPlain;
};

// A JSON object written member by member onto the end of `out`, one member per line at the given
// indentation; Close writes the closing brace. Writing in place spares a text per member.
class TJsonObjectWriter {
public:
    TJsonObjectWriter(std::string& out, std::string_view indent);
    TJsonObjectWriter& Raw(TJsonKey key, std::string_view json)
    {
        Member(key) += json;
        return *this;
    }
    TJsonObjectWriter& Text(TJsonKey key, std::string_view text)
    {
        AppendJsonString(Member(key), text);
        return *this;
    }
    TJsonObjectWriter& Number(TJsonKey key, Extended value);
    // Starts the member `key` and returns the text for the caller to write its value onto.
    std::string& Member(TJsonKey key);
    void Close();

private:
    // Writes the key and ": " after the line's start in FLine and returns the end, with room for
    // `room` more characters after it; nullptr when the key does not go over as it stands or the
    // line has no such room.
    char* KeyLine(TJsonKey key, std::size_t room);

    std::string& FOut;
    std::string_view FIndent;
    // A member's line up to its key: ",\n", the indentation and the key's opening quote; the rest
    // of the buffer takes the key and what follows it (a number, too), so that a member starts
    // with one append.
    char FLine[96];
    std::size_t FLeadLength = 0;
    bool FIsEmpty = true;
};

// A JSON object written member by member, one per line, at the given indentation.
class TJsonObject {
public:
    explicit TJsonObject(std::string indent) : FIndent(std::move(indent)), FWriter(FText, FIndent) {}
    TJsonObject(const TJsonObject&) = delete;
    TJsonObject& operator=(const TJsonObject&) = delete;
    TJsonObject& Raw(TJsonKey key, std::string_view json)
    {
        FWriter.Raw(key, json);
        return *this;
    }
    TJsonObject& Text(TJsonKey key, std::string_view text)
    {
        FWriter.Text(key, text);
        return *this;
    }
    TJsonObject& Number(TJsonKey key, Extended value)
    {
        FWriter.Number(key, value);
        return *this;
    }
    std::string Str() const { return FText + "\n" + FIndent + "}"; }

private:
    std::string FIndent;
    std::string FText;
    TJsonObjectWriter FWriter;
};

} // namespace kalvora::cli
