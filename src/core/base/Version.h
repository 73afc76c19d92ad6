#pragma once

#include <string>
#include <string_view>

namespace kalvora {

// The program's version as the build gives it ("2.1.4"): what `kalvora-cli --version` prints, what
// a saved document records and what the version dialog shows.
std::string ProgramVersion();

// The version dialog's label: "Ver." and the version as it stands ("2.1.4" gives "Ver.2.1.4"), so
// that the dialog, the files and `--version` name one and the same version.
std::string VersionLabel(std::string_view version);

} // namespace kalvora
