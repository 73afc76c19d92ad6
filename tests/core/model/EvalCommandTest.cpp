/*
 * Runs the command-line program as a child process through a shell and checks what it prints and
 * the exit status it returns. The cases cover the eval command, a formula too long to be read
 * whole, a failed write to standard output, and options given twice. RunCli builds one shell
 * command line, reads the pipe to its end, and turns the wait status into an exit code. The
 * expected codes are 0 for a printed value, 1 for an evaluator error or a refused formula, and 2
 * for bad usage or a failed write.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

// status holds the child's exit code, or -1 when the pipe could not be opened or the child did not
// exit normally, so a crash never matches an expected code.
struct CliResult {
    std::string out;
    int status;
};

// Runs kalvora-cli with arguments that need no quoting beyond single quotes; its standard error is
// dropped or, with `withErrors`, collected with the output.
CliResult RunCli(const std::string& args, bool withErrors = false)
{
    // The shell receives args as they are, so each caller quotes its own formula; the redirection
    // comes last so that it applies to the whole command.
    const std::string command = std::string("'") + KALVORA_CLI + "' " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {"", -1};
    std::string out;
    char buffer[256];
    // fgets returns at most 255 characters per call, so a long line arrives in pieces that are
    // joined here; the pipe is read to its end before pclose.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code; WEXITSTATUS holds the code only when
    // WIFEXITED reports a normal exit.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace

// Full-width digits and signs evaluate in an area formula, while the same "×" in a --length
// formula ends in error 1, so only area formulas get that preparation.
TEST(EvalCommand, PrintsTheValueOrTheEvaluatorsErrorCode)
{
    const struct {
        const char* args;
        const char* out;
        int status;
    } cases[] = {
        {"eval '1+2×3'", "7\n", 0},
        {"eval '１＋２'", "3\n", 0},
        {"eval --length '3×4'", "error 1\n", 1},
        {"eval '5/0'", "error 2\n", 1},
        {"eval '10.005'", "10.01\n", 0},       // rounded as an area
        {"eval --length '12.349'", "12.34\n", 0}, // truncated as a length
        {"eval '-2^2'", "-4\n", 0},
        // Beyond the range of a double: the rounding would print INF.
        {"eval 'EXP 11356'", "error 2\n", 1},
        {"eval '2^16383'", "error 2\n", 1},
        {"eval '10^4932'", "error 2\n", 1},
        {"eval '10^400'", "error 2\n", 1},
        {"eval '-10^400'", "error 2\n", 1},
        {"eval '10^300'", "1E300\n", 0},
        {"eval", "", 2},
        {"eval --length", "", 2},
        {"eval 1 2", "", 2},
    };
    // Each case runs its own process, and its arguments are streamed after a failed check so the
    // failing case can be told apart.
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.out, c.out) << c.args;
        EXPECT_EQ(result.status, c.status) << c.args;
    }
}

TEST(EvalCommand, RefusesAFormulaItWouldCut)
{
    // One "1" plus 127 "+1" pairs is 1 + 127 × 2 = 255 bytes holding 128 ones, so the result 128
    // shows the whole formula was read.
    std::string formula = "1";
    while (formula.size() < 255)
        formula += "+1";
    EXPECT_EQ(RunCli("eval '" + formula + "'").out, "128\n");
    // Adding "+1000" takes the formula past 255 bytes, and the command refuses it with status 1
    // instead of evaluating a cut formula; standard error is collected because the message is
    // written there.
    const CliResult tooLong = RunCli("eval '" + formula + "+1000'", true);
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_NE(tooLong.out.find("式が長すぎます"), std::string::npos) << tooLong.out;
}

TEST(CliOutput, AFailedWriteToStandardOutputIsAnError)
{
    const std::string example = KALVORA_SOURCE_DIR "/examples/timber-house-tokyo.xml";
    const std::vector<std::string> commands = {"eval 1+2", "materials --kind door", "calc --json '" + example + "'",
                                               "export '" + example + "'", "--help", "--version"};
    // Six commands, including --help and --version, are each checked for how they handle a failed
    // write.
    for (const std::string& args : commands) {
        // Standard error to the pipe, standard output to a full disk.
        const std::string command = std::string("'") + KALVORA_CLI + "' " + args + " 2>&1 >/dev/full";
        // The order "2>&1 >/dev/full" matters: error output is first joined to the pipe, and only
        // then is standard output sent to the full device, so the pipe carries only error text.
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string errors;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            errors += buffer;
        const int status = pclose(pipe);
        // A failed write must give exit code 2 for every command in the list.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << args;
        EXPECT_NE(errors.find("kalvora-cli: 標準出力に書き込めません"), std::string::npos)
            << args << ": " << errors;
    }
}

// Identical repeats such as "--json --json" and differing ones such as "--kind glass --kind door"
// are both refused with status 2, so a later value never replaces an earlier one.
TEST(CliOptions, ARepeatedOptionIsRefusedNotOverridden)
{
    // The path is wrapped in single quotes here because RunCli joins args into the command line
    // without quoting them.
    const std::string example = std::string("'") + KALVORA_SOURCE_DIR + "/examples/timber-house-tokyo.xml'";
    const std::vector<std::string> commands = {"materials --kind glass --kind door", "materials --data /tmp --data /tmp",
                                               "calc --json --json " + example, "calc --data /tmp --data /tmp " + example,
                                               "calc --prefer-file-materials --prefer-file-materials " + example,
                                               "region 東京都 千代田区 --data /tmp --data /tmp"};
    for (const std::string& args : commands) {
        const CliResult result = RunCli(args, true);
        EXPECT_EQ(result.status, 2) << args;
        EXPECT_NE(result.out.find("は一度だけ指定してください"), std::string::npos) << args << ": " << result.out;
    }
}
