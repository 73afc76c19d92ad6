#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

// Runs kalvora-cli with `arguments` (already quoted for the shell), collects what it prints on
// standard output (and standard error with `withErrors`) and returns its exit status (-1 when it
// did not exit normally).
inline int RunCli(const std::string& arguments, std::string& output, bool withErrors = true)
{
    const std::string command =
        std::string("'") + KALVORA_CLI + "' " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buffer{};
    output.clear();
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a command printed on each of its two outputs, and its exit status.
struct TCliRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs a shell command, collecting its standard output and standard error apart through files of
// `folder`.
inline TCliRun RunShellApart(const std::string& command, const std::filesystem::path& folder)
{
    const std::filesystem::path out = folder / "cli-out.txt";
    const std::filesystem::path err = folder / "cli-err.txt";
    const std::string redirected = "{ " + command + "; } >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(redirected.c_str());
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

// Runs kalvora-cli with `arguments` (quoted for the shell) after the shell words of `prefix` (such
// as "env -u DISPLAY").
inline TCliRun RunCliApart(const std::string& arguments, const std::filesystem::path& folder,
                           const std::string& prefix = std::string())
{
    return RunShellApart(prefix + " '" + KALVORA_CLI + "' " + arguments, folder);
}
