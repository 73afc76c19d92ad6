/*
 * Entry point of the command-line tool. It answers help and version requests itself and hands
 * every other first argument to the command that FindCommand names, passing that command the
 * remaining arguments. Every path that may have printed to stdout ends in CheckedOutput, so a
 * failed write turns into status 2. An exception escaping a command is printed on stderr and also
 * gives status 2.
 */
#include "cli/Commands.h"

#include "base/Version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// What a command printed must reach its destination whole: a full disk or a closed pipe would
// otherwise leave a truncated result behind a successful exit status.
int CheckedOutput(int status)
{
    // Cleared so that a value left by earlier calls is not reported as the cause of the write
    // failure.
    errno = 0;
    std::cout.flush();
    // Flushes both the C++ stream and the C stdio buffer, and checks both for errors.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good())
        return status;
    const int error = errno;
    std::cerr << "kalvora-cli: 標準出力に書き込めません" << (error ? std::string(" (") + std::strerror(error) + ")" : "")
              << '\n';
    return 2;
}

void PrintUsage(std::ostream& out)
{
    out << "使い方: kalvora-cli COMMAND [ARGS]\n"
           "       kalvora-cli help COMMAND    (または kalvora-cli COMMAND --help) コマンドの使い方\n"
           "       kalvora-cli --version       バージョン\n"
           "\n";
    for (const auto& command : kalvora::cli::Commands())
        out << "  " << command.synopsis << "\n        " << command.summary << '\n';
}

// "help", "help COMMAND": the general usage or the command's help on the standard output.
int RunHelp(const std::vector<std::string>& args)
{
    // args[0] is "help", "--help" or "-h". A lone word, or one followed by --help or -h, prints
    // the general usage.
    if (args.size() <= 1 || (args.size() == 2 && (args[1] == "--help" || args[1] == "-h"))) {
        PrintUsage(std::cout);
        return 0;
    }
    // For example, "help search" gives the search command's help on stdout.
    if (const auto* command = kalvora::cli::FindCommand(args[1]); command && args.size() == 2) {
        std::cout << kalvora::cli::CommandHelp(*command);
        return 0;
    }
    // Reports an unknown command name, or a request that names more than one command.
    std::cerr << "kalvora-cli help: " << (args.size() == 2 ? "不明なコマンドです: " + args[1] : "コマンドを一つ指定してください")
              << '\n';
    PrintUsage(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help")
        return CheckedOutput(RunHelp(args));
    if (args[0] == "--version") {
        std::cout << "kalvora-cli " << kalvora::ProgramVersion() << '\n';
        return CheckedOutput(0);
    }
    const std::string name = args[0];
    // The command name is removed, so each run function sees only its own arguments.
    args.erase(args.begin());
    if (const auto* command = kalvora::cli::FindCommand(name)) {
        // A help request is answered before the command runs.
        if (kalvora::cli::IsHelpRequest(*command, args)) {
            std::cout << kalvora::cli::CommandHelp(*command);
            return CheckedOutput(0);
        }
        try {
            return CheckedOutput(command->run(args));
        } catch (const std::exception& e) {
            std::cerr << "kalvora-cli: " << e.what() << '\n';
            return CheckedOutput(2);
        }
    }
    std::cerr << "kalvora-cli: 不明なコマンドです: " << name << '\n';
    PrintUsage(std::cerr);
    return 2;
}
