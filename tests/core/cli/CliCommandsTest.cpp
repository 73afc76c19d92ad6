// kalvora-cli as other command line tools behave: each command's help on request, the manual page
// and the shell completion in step with the commands, a documented JSON shape, and a progress line
// for long batches on a terminal only.

#include "CliRun.h"
#include "TempDir.h"

#include "base/TextFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Root of the source tree, given by the build as a macro; the manual page, completion script,
// schema and examples are all read from below it.
const std::string kSource = KALVORA_SOURCE_DIR;
// One example building, wrapped in single quotes so a shell command line takes its path as one
// word even if it holds spaces.
const std::string kExample = "'" + kSource + "/examples/timber-house-tokyo.xml'";

// Each test owns a temporary folder; every CLI run it starts works in that folder and sees
// KALVORA_HOME pointing inside it.
class CliCommands : public ::testing::Test {
protected:
    // The folder member is built before SetUp runs, so its path is ready here; the last argument 1
    // replaces any value the variable already had.
    void SetUp() override { setenv("KALVORA_HOME", (dir.path() / "home").c_str(), 1); }

    // Runs the CLI with the given arguments in the test's folder; prefix is passed on to
    // RunCliApart unchanged.
    TCliRun Run(const std::string& arguments, const std::string& prefix = std::string())
    {
        return RunCliApart(arguments, dir.path(), prefix);
    }

    // The commands the general help lists, each with the options its own help lists.
    std::map<std::string, std::set<std::string>> CommandOptions()
    {
        std::map<std::string, std::set<std::string>> commands;
        std::istringstream usage(Run("help").Out);
        // Command lines of the general help are those indented by two spaces whose next character
        // is a lowercase letter. The name runs to the next space, so "  calc FILE..." gives
        // "calc", and operator[] enters it with an empty option set.
        for (std::string line; std::getline(usage, line);)
            if (line.size() > 2 && line.starts_with("  ") && std::islower(static_cast<unsigned char>(line[2])))
                commands[line.substr(2, line.find(' ', 2) - 2)];
        for (auto& [command, options] : commands) {
            // In each command's own help, a line indented two spaces and starting with a hyphen
            // names an option, cut at the first space or comma: "  --data DIR" gives "--data".
            std::istringstream help(Run(command + " --help").Out);
            for (std::string line; std::getline(help, line);)
                if (line.starts_with("  -"))
                    options.insert(line.substr(2, line.find_first_of(" ,", 2) - 2));
        }
        return commands;
    }

    TempDir dir;
};

TEST_F(CliCommands, EveryCommandPrintsItsHelpOnStandardOutput)
{
    const auto commands = CommandOptions();
    // At least eight commands, so a usage text that lists none or only a few cannot let the loop
    // below pass by having nothing to check.
    ASSERT_GE(commands.size(), 8u);
    for (const auto& [command, options] : commands) {
        const TCliRun help = Run("help " + command);
        EXPECT_EQ(help.Status, 0) << command;
        // The usage line ("使い方" is "usage") names the command followed by a space.
        EXPECT_TRUE(help.Out.starts_with("使い方: kalvora-cli " + command + " ")) << help.Out;
        EXPECT_EQ(help.Err, "") << command;
        // Both spellings of the request must give, byte for byte, the text of "help COMMAND", with
        // status 0 and an empty error stream.
        for (const char* request : {" --help", " -h"}) {
            const TCliRun run = Run(command + request);
            EXPECT_EQ(run.Status, 0) << command << request;
            EXPECT_EQ(run.Out, help.Out) << command << request;
            EXPECT_EQ(run.Err, "") << command << request;
        }
        // Each command's own help lists --help among its options.
        EXPECT_TRUE(options.count("--help")) << command;
    }
}

TEST_F(CliCommands, HelpIsAskedOnlyWhereAnOptionMayStand)
{
    // "--help" as the value of --data is a folder's name, not a request for help.
    const TCliRun value = Run("region 東京都 八王子市 --data --help");
    // The run must fail without printing usage text, which shows that --data consumed the word as
    // its value.
    EXPECT_NE(value.Status, 0);
    EXPECT_EQ(value.Out.find("使い方"), std::string::npos) << value.Out;

    // An unknown command after help is a usage error: status 2, nothing on standard output, and
    // the name in the message on standard error.
    const TCliRun unknown = Run("help nope");
    EXPECT_EQ(unknown.Status, 2);
    EXPECT_EQ(unknown.Out, "");
    EXPECT_NE(unknown.Err.find("不明なコマンドです: nope"), std::string::npos) << unknown.Err;

    // With no arguments at all, the general usage goes to standard error, again with status 2.
    const TCliRun none = Run("");
    EXPECT_EQ(none.Status, 2);
    EXPECT_NE(none.Err.find("使い方: kalvora-cli COMMAND"), std::string::npos);
}

TEST_F(CliCommands, ManualPageAndCompletionKnowEveryCommandAndOption)
{
    // The manual page template and the bash completion script, read as raw bytes.
    const std::string manual = kalvora::ReadFileBytes(kSource + "/dist/man/kalvora-cli.1.in");
    const std::string completion = kalvora::ReadFileBytes(kSource + "/dist/completion/kalvora-cli");
    // Escapes each hyphen the way troff source writes it. The search resumes two places on, past
    // the inserted backslash and the hyphen, so "--help" becomes "\-\-help".
    auto troff = [](std::string text) {
        for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2))
            text.replace(at, 1, "\\-");
        return text;
    };
    for (const auto& [command, options] : CommandOptions()) {
        // Each command must open a line of the manual as a .BI request.
        EXPECT_NE(manual.find("\n.BI \"" + command + " "), std::string::npos) << command;
        // In the completion script, the command only has to appear after a space.
        EXPECT_NE(completion.find(" " + command), std::string::npos) << command;
        for (const std::string& option : options) {
            EXPECT_NE(manual.find(troff(option)), std::string::npos) << command << " " << option;
            // --help is exempt from the completion check only; the manual must still list it.
            if (option != "--help") {
                EXPECT_NE(completion.find(option), std::string::npos) << command << " " << option;
            }
        }
    }
    // bash -n parses the script without running it; a zero status means it has no syntax error.
    EXPECT_EQ(std::system(("bash -n '" + kSource + "/dist/completion/kalvora-cli'").c_str()), 0);
}

// Every example's JSON, one whose construction differs from the lists', and a failure's, against the
// schema of calc --json (Debian's python3 with python3-jsonschema). An undocumented member fails the
// check.
TEST_F(CliCommands, CalcJsonFollowsItsSchema)
{
    const fs::path json = dir.path() / "calc.json";
    std::string files;
    // Every .xml file of the examples folder, each one quoted for the shell.
    for (const auto& example : fs::directory_iterator(kSource + "/examples"))
        if (example.path().extension() == ".xml")
            files += " '" + example.path().string() + "'";
    std::string differing = kalvora::ReadFileBytes(kSource + "/examples/timber-house-tokyo.xml");
    // The 23 bytes replaced are exactly the searched text in UTF-8: six three-byte characters and
    // five ASCII bytes. If the example no longer holds that text, find gives npos and replace
    // throws std::out_of_range.
    differing.replace(differing.find("充填柱面積率=\"17\""), 23, "充填柱面積率=\"20\"");
    kalvora::WriteFileAtomically(dir.path() / "differing.xml", differing);
    files += " '" + (dir.path() / "differing.xml").string() + "'";
    // The last argument names a file that does not exist, so the output also holds a failure's
    // entry, and the run is expected to end with status 2.
    const TCliRun calc = Run("calc --json" + files + " '" + (dir.path() / "missing.kvrb").string() + "'");
    EXPECT_EQ(calc.Status, 2);
    kalvora::WriteFileAtomically(json, calc.Out);
    const fs::path undocumented = dir.path() / "undocumented.json";
    // A hand-written entry with a "note" member that the schema does not document; the check below
    // must reject it.
    kalvora::WriteFileAtomically(
        undocumented, R"([{"schemaVersion": 1, "file": "a.kvrb", "error": "x", "part": null, "note": "x"}])");

    // The script checks the schema against the Draft 2020-12 meta-schema and validates the file
    // named by its second argument. It prints each error's path and the first 300 characters of
    // its message, and exits 1 if any error was found.
    const std::string check = "/usr/bin/python3 -c '"
                              "import json, sys, jsonschema\n"
                              "schema = json.load(open(sys.argv[1]))\n"
                              "jsonschema.Draft202012Validator.check_schema(schema)\n"
                              "errors = list(jsonschema.Draft202012Validator(schema).iter_errors(json.load(open(sys.argv[2]))))\n"
                              "[print(list(e.absolute_path), e.message[:300]) for e in errors]\n"
                              "sys.exit(1 if errors else 0)' '" +
                              kSource + "/dist/schema/kalvora-calc.schema.json' ";
    const TCliRun valid = RunShellApart(check + "'" + json.string() + "'", dir.path());
    EXPECT_EQ(valid.Status, 0) << valid.Out << valid.Err;
    // Beyond the schema, the output must carry schema version 1 and at least one entry whose
    // "used" member is "list".
    EXPECT_NE(calc.Out.find("\"schemaVersion\": 1,"), std::string::npos);
    EXPECT_NE(calc.Out.find("\"used\": \"list\""), std::string::npos);
    const TCliRun invalid = RunShellApart(check + "'" + undocumented.string() + "'", dir.path());
    // Status 1 is the script's answer for a document with errors.
    EXPECT_EQ(invalid.Status, 1) << invalid.Out << invalid.Err;
}

// A batch of more than 200 files shows its progress on a terminal (a pseudo-terminal of script),
// unless --quiet; into a pipe it shows none.
TEST_F(CliCommands, ProgressOfALongBatchOnlyOnATerminal)
{
    std::string batch;
    // 201 copies of one example: one file more than the 200 beyond which progress is shown.
    for (int i = 0; i < 201; ++i)
        batch += " " + kExample;
    const std::string calc = "'" + std::string(KALVORA_CLI) + "' calc --json" + batch;
    // script -qec runs the command on a pseudo-terminal and copies what reaches that terminal to
    // its own output, which becomes Out. calc's standard output and script's typescript both go to
    // /dev/null, so Out holds only what calc wrote to the terminal otherwise.
    auto onTerminal = [&](const std::string& options) {
        return RunShellApart("script -qec \"" + calc + options + " >/dev/null\" /dev/null", dir.path()).Out;
    };
    // "処理中 201/201 ファイル" is the last state of the progress line, with all 201 files done.
    EXPECT_NE(onTerminal("").find("処理中 201/201 ファイル"), std::string::npos);
    EXPECT_EQ(onTerminal(" --quiet").find("処理中"), std::string::npos);
    // Without a terminal, the error stream must stay empty, which means no progress line.
    const TCliRun piped = Run("calc --json" + batch);
    EXPECT_EQ(piped.Status, 0);
    EXPECT_EQ(piped.Err, "");
}

} // namespace
