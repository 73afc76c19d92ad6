#pragma once

#include "base/Extended.h"

#include <string>
#include <vector>

namespace kalvora::cli {

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& text);
// Numbers travel as number text so that no digit is lost on the way through a JSON reader.
std::string JsonNumber(Extended value);
// A JSON array of already formatted members, one per line at `indent`.
std::string JsonArray(const std::vector<std::string>& members, const std::string& indent);

// A JSON object written member by member, one per line, at the given indentation.
class TJsonObject {
public:
    explicit TJsonObject(std::string indent) : FIndent(std::move(indent)) {}
    TJsonObject& Raw(const std::string& key, const std::string& json)
    {
        FMembers.push_back(JsonString(key) + ": " + json);
        return *this;
    }
    TJsonObject& Text(const std::string& key, const std::string& text) { return Raw(key, JsonString(text)); }
    TJsonObject& Number(const std::string& key, Extended value) { return Raw(key, JsonNumber(value)); }
    std::string Str() const;

private:
    std::string FIndent;
    std::vector<std::string> FMembers;
};

} // namespace kalvora::cli
