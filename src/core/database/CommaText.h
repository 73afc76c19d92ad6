#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// Splits a line of a comma-separated table (city list, coefficient tables) at every ",", keeping
// empty fields, the trailing ones included. These files have no quoting.
inline std::vector<std::string> SplitCommaFields(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

} // namespace kalvora
