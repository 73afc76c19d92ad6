/*
 * Gives the program's version string, and a label that prefixes "Ver." to a version.
 */
#include "base/Version.h"


namespace kalvora {

std::string ProgramVersion()
{
    return KALVORA_VERSION;
}

std::string VersionLabel(std::string_view version)
{
    return "Ver." + std::string(version);
}

} // namespace kalvora
