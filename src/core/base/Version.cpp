#include "base/Version.h"

#include <vector>

namespace kalvora {

std::string ProgramVersion()
{
    return KALVORA_VERSION;
}

std::string VersionLabel(std::string_view version)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char c : version) {
        if (c == '.') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    auto part = [&parts](std::size_t i) { return i < parts.size() && !parts[i].empty() ? parts[i] : std::string("0"); };
    return "Ver." + part(0) + "." + part(1) + part(2);
}

} // namespace kalvora
