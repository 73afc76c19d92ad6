#include "cli/Json.h"

#include "base/NumberText.h"

#include <cstdio>

namespace kalvora::cli {

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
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

std::string TJsonObject::Str() const
{
    std::string out = "{";
    for (size_t i = 0; i < FMembers.size(); ++i)
        out += (i ? ",\n" : "\n") + FIndent + "  " + FMembers[i];
    return out + "\n" + FIndent + "}";
}

} // namespace kalvora::cli
