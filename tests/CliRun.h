#pragma once

#include <array>
#include <cstdio>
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
