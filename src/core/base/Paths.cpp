/*
 * Finds the program's folders: the executable's folder from the /proc/self/exe link, and the
 * installed and user data folders, each taken from an environment variable when set and non-empty,
 * otherwise from fallbacks tried in a fixed order.
 */
#include "base/Paths.h"

#include <cstdlib>
#include <system_error>

namespace kalvora {

namespace {

const char* NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to "" counts as unset, so the next choice is tried.
    return value && *value ? value : nullptr;
}

} // namespace

std::filesystem::path ExecutableDir()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link, the working folder stands in.
    if (ec)
        return std::filesystem::current_path();
    return exe.parent_path();
}

std::filesystem::path ProgramDataDir()
{
    if (const char* dir = NonEmptyEnv("KALVORA_DATA_DIR"))
        return dir;
    return (ExecutableDir() / ".." / "share" / "kalvora").lexically_normal();
}

std::filesystem::path AppDataDir()
{
    if (const char* home = NonEmptyEnv("KALVORA_HOME"))
        return home;
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"))
        return std::filesystem::path(xdg) / "Kalvora" / "Kalvora2";
    if (const char* home = NonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "Kalvora" / "Kalvora2";
    return std::filesystem::current_path() / "Kalvora" / "Kalvora2";
}

} // namespace kalvora
