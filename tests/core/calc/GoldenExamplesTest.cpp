// Every example building through `kalvora-cli calc --json`, compared with its reviewed output in
// tests/fixtures/golden/<example>.json. The review of each total is written down in
// tests/fixtures/golden/README.md. After a deliberate change, rewrite the files with
// KALVORA_UPDATE_GOLDEN=1 core_tests --gtest_filter='GoldenExamples*', review the difference
// and note it there.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KALVORA_SOURCE_DIR;
const fs::path kGolden = fs::path(KALVORA_TEST_FIXTURES) / "golden";

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> Examples()
{
    std::vector<fs::path> examples;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kSource / "examples", ec))
        if (entry.path().extension() == ".xml")
            examples.push_back(entry.path());
    std::sort(examples.begin(), examples.end());
    return examples;
}

} // namespace

TEST(GoldenExamples, CalcJsonOfEveryExampleMatchesItsReviewedOutput)
{
    const std::vector<fs::path> examples = Examples();
    if (examples.empty())
        GTEST_SKIP() << "no example buildings in examples/";
    TempDir home;
    const bool update = std::getenv("KALVORA_UPDATE_GOLDEN") != nullptr;
    for (const fs::path& example : examples) {
        // Run from the source folder with a relative name, so the output does not depend on where
        // the tree is checked out; the shipped material set, never the user's.
        const fs::path out = home.path() / "out.json";
        // A fixed calculation day (2026-12-12), so that notices of retired methods read the same.
        const std::string command = "cd '" + kSource.string() + "' && SOURCE_DATE_EPOCH=1797033600 KALVORA_HOME='" + home.path().string() +
                                    "' '" KALVORA_CLI "' calc --json --data data/InitializeFile/Material 'examples/" +
                                    example.filename().string() + "' >'" + out.string() + "'";
        const int rc = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << example;
        EXPECT_EQ(WEXITSTATUS(rc), 0) << example << " did not calculate";
        const std::string actual = ReadText(out);
        const fs::path golden = kGolden / (example.stem().string() + ".json");
        if (update) {
            std::ofstream(golden, std::ios::binary) << actual;
            continue;
        }
        ASSERT_TRUE(fs::exists(golden)) << "no reviewed output for " << example.filename()
                                        << ": write it with KALVORA_UPDATE_GOLDEN=1 and review it";
        EXPECT_EQ(actual, ReadText(golden)) << example.filename() << " differs from " << golden;
    }
}
