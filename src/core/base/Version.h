#pragma once

#include <string>
#include <string_view>

namespace kalvora {

// The program's version as the build gives it ("2.1.4"): what `kalvora-cli --version` prints, what
// a saved document records and what the version dialog shows.
std::string ProgramVersion();

// The version dialog's label: "Ver." with the first part, ".", and the second and third parts
// written together ("2.1.4.0" gives "Ver.2.14"); a missing part counts as "0".
std::string VersionLabel(std::string_view version);

} // namespace kalvora
