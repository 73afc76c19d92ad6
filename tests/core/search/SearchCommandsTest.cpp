// kalvora-cli search and replace end to end, on building files made from the examples.

#include "CliRun.h"
#include "TempDir.h"

#include "base/TextFile.h"
#include "base/Version.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const fs::path kShippedData = fs::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material";
const fs::path kExample = fs::path(KALVORA_SOURCE_DIR) / "examples" / "timber-house-tokyo.xml";
const std::string kWall = "軸組 充填 高性能グラスウール16K 105mm";
const std::string kOtherWall = "軸組 充填 高性能グラスウール16K 105mm 外張 押出法ポリスチレンフォーム3種 25mm";

// Single quotes keep a path with a space, such as the source folder "建物 元", as one argument.
std::string Q(const fs::path& path) { return "'" + path.string() + "'"; }

// Searching resumes after each match, so overlapping matches are not counted: Count("aaa", "aa")
// is 1.
int Count(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// Each test gets a fresh temporary folder with its own KALVORA_HOME and a source folder holding
// house.kvrb imported from the Tokyo example.
class SearchCommandsTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path source = dir.path() / "建物 元";
    std::string data = " --data " + Q(kShippedData);

    void SetUp() override
    {
        // Overwrite is set so CLI runs started afterwards use the temporary home, not any existing
        // one; this must precede the import.
        setenv("KALVORA_HOME", (dir.path() / "home").c_str(), 1);
        fs::create_directories(source);
        std::string output;
        // ASSERT ends the test on a failed import, since every test reads house.kvrb.
        ASSERT_EQ(RunCli("import " + Q(kExample) + " -o " + Q(source / "house.kvrb"), output), 0) << output;
    }

    // A wrong status is reported with its arguments and output, but the output is still returned
    // so later checks can run.
    std::string Cli(const std::string& args, int expectedStatus)
    {
        std::string output;
        EXPECT_EQ(RunCli(args, output), expectedStatus) << args << "\n" << output;
        return output;
    }
};

TEST_F(SearchCommandsTest, SearchListsPartsByKindAndMaterial)
{
    const std::string all = Cli("search " + Q(source / "house.kvrb") + data, 0);
    // rfind at position 0 checks that the output starts with the seven-column header.
    EXPECT_EQ(all.rfind("部位\tタイトル\t設計仕様\t厚さ\t面積\t方位\t隣接空間\n", 0), 0u) << all;
    EXPECT_NE(all.find("外壁\t1階 南壁\t" + kWall + "\t0\t"), std::string::npos) << all;
    EXPECT_NE(all.find("窓\t"), std::string::npos);

    // More than one wall matches kWall in the example, which later tests rely on.
    const std::string walls = Cli("search " + Q(source / "house.kvrb") + " --kind wall --material " + Q(kWall) + data, 0);
    EXPECT_GT(Count(walls, "\n外壁\t"), 1) << walls;
    EXPECT_EQ(Count(walls, "\n窓\t"), 0);
    // No match still exits 0 and prints just the header.
    EXPECT_EQ(Cli("search " + Q(source / "house.kvrb") + " --kind wall --material 無い" + data, 0),
              "部位\tタイトル\t設計仕様\t厚さ\t面積\t方位\t隣接空間\n");

    const std::string json = Cli("search " + Q(source / "house.kvrb") + " --kind window --json" + data, 0);
    EXPECT_EQ(json.rfind("[\n", 0), 0u) << json;
    EXPECT_NE(json.find("\"kind\": \"窓\""), std::string::npos);
    EXPECT_NE(json.find("\"group\": \"1階\""), std::string::npos);

    // Usage errors exit 2: an unknown kind, a missing file (named in the message), and no file at
    // all.
    EXPECT_NE(Cli("search " + Q(source / "house.kvrb") + " --kind glass" + data, 2).find("不明な種類"), std::string::npos);
    EXPECT_NE(Cli("search " + Q(source / "無い.kvrb") + data, 2).find("無い.kvrb"), std::string::npos);
    Cli("search" + data, 2);
}

TEST_F(SearchCommandsTest, ReplaceInOneFileWritesTheCopyOnly)
{
    // Captured first so the source can be compared byte for byte after the replace.
    const std::string original = kalvora::ReadFileBytes(source / "house.kvrb");
    const fs::path out = dir.path() / "置換後.kvrb";
    const std::string done = Cli("replace --kind wall --from " + Q(kWall) + " --to " + Q(kOtherWall) + " " +
                                     Q(source / "house.kvrb") + " -o " + Q(out) + data,
                                 0);
    EXPECT_NE(done.find("箇所を置換しました"), std::string::npos) << done;
    EXPECT_EQ(kalvora::ReadFileBytes(source / "house.kvrb"), original);
    const std::string after = Cli("search " + Q(out) + " --kind wall" + data, 0);
    // The trailing tab makes kWall match only a whole column, since kOtherWall begins with kWall.
    EXPECT_EQ(Count(after, kWall + "\t"), 0) << after;
    EXPECT_GT(Count(after, kOtherWall + "\t"), 1);
    // The changed file still calculates.
    Cli("calc " + Q(out) + data, 0);

    // No match: nothing written.
    const fs::path none = dir.path() / "none.kvrb";
    // An unmatched specification still exits 0, but no output file may be created.
    EXPECT_NE(Cli("replace --kind wall --from 使われていない仕様 --to " + Q(kOtherWall) + " " + Q(source / "house.kvrb") +
                      " -o " + Q(none) + data,
                  0)
                  .find("一致する部位がありません"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(SearchCommandsTest, ReplaceRefusesWhatWouldDamageOrMislead)
{
    // Leading spaces let the pieces be joined straight into one argument line.
    const std::string file = " " + Q(source / "house.kvrb");
    const std::string wall = " --kind wall --from " + Q(kWall);
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {wall + " --to " + Q(kOtherWall) + file + " -o" + file, "同じファイル"},
        {wall + " --to 無い名前" + file + " -o " + Q(dir.path() / "x.kvrb"), "一覧にありません"},
        {wall + " --to " + Q(kOtherWall) + " --thickness 50" + file + " -o " + Q(dir.path() / "x.kvrb"), "単一の材料"},
        {wall + " --to 合板 --thickness 5mm" + file + " -o " + Q(dir.path() / "x.kvrb"), "厚さが正しくありません"},
        // A thickness no layer can have would be written into every part and judged.
        {wall + " --to 合板 --thickness -100" + file + " -o " + Q(dir.path() / "x.kvrb"),
         "厚さ -100 は範囲外です (0〜10000 mm)"},
        {wall + " --to 合板 --thickness 1E4000" + file + " -o " + Q(dir.path() / "x.kvrb"), "厚さ 1E4000 は範囲外です"},
        {wall + " --to 合板 --thickness 20000" + file + " -o " + Q(dir.path() / "x.kvrb"), "厚さ 20000 は範囲外です"},
        {" --kind 壁 --from a --to b" + file + " -o " + Q(dir.path() / "x.kvrb"), "--kind"},
        {wall + " --to " + Q(kOtherWall) + file, "-o"},
        {wall + " --to " + Q(kOtherWall) + " --folder " + Q(source) + " --to-folder " + Q(source / "out"),
         "変換元フォルダとその中以外"},
        {wall + " --to " + Q(kOtherWall) + " --folder " + Q(source) + " --to-folder " + Q(source), "変換元フォルダとその中以外"},
    };
    // Every case must exit 2 and print its message piece.
    for (const Case& c : cases)
        EXPECT_NE(Cli("replace" + c.args + data, 2).find(c.message), std::string::npos) << c.args;
    // No refused run may leave an output file or create the folder inside the source.
    EXPECT_FALSE(fs::exists(dir.path() / "x.kvrb"));
    EXPECT_FALSE(fs::exists(source / "out"));
}

TEST_F(SearchCommandsTest, ReplaceInAFolderReportsEveryFile)
{
    std::string output;
    // The copy gives a second file to change; flat.kvrb from the Osaka example is expected to have
    // no kWall wall, and readme.txt is not a building file.
    fs::copy_file(source / "house.kvrb", source / "house2.kvrb");
    ASSERT_EQ(RunCli("import " + Q(fs::path(KALVORA_SOURCE_DIR) / "examples" / "flat-osaka.xml") + " -o " +
                         Q(source / "flat.kvrb"),
                     output),
              0);
    kalvora::WriteFileAtomically(source / "readme.txt", "notes");
    const fs::path dest = dir.path() / "変換先" / "新";
    // Status 2 is expected because readme.txt is reported as a file error, yet the building files
    // are still processed and reported.
    const std::string json = Cli("replace --json --kind wall --from " + Q(kWall) + " --to " + Q(kOtherWall) +
                                     " --folder " + Q(source) + " --to-folder " + Q(dest) + data,
                                 2);
    // The expected text includes the four-space JSON indentation, so layout is checked along with
    // each list's first entry.
    EXPECT_NE(json.find("\"changed\": [\n    \"" + (source / "house.kvrb").string() + "\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"unchanged\": [\n    \"" + (source / "flat.kvrb").string() + "\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"file\": \"" + (source / "readme.txt").string() + "\""), std::string::npos) << json;
    // Only changed files are written, into a destination two levels deep that did not exist
    // before.
    EXPECT_TRUE(fs::exists(dest / "house.kvrb"));
    EXPECT_TRUE(fs::exists(dest / "house2.kvrb"));
    EXPECT_FALSE(fs::exists(dest / "flat.kvrb"));
    EXPECT_FALSE(fs::exists(dest / "readme.txt"));
}

TEST(CliVersionTest, PrintsTheBuildVersion)
{
    std::string output;
    EXPECT_EQ(RunCli("--version", output), 0);
    // The output must be exactly the program name, the version and one newline.
    EXPECT_EQ(output, "kalvora-cli " + kalvora::ProgramVersion() + "\n");
}

// The dialog names the version the files and --version name, not a rearranged form of it.
TEST(VersionLabelTest, ShowsTheVersionAsItStands)
{
    EXPECT_EQ(kalvora::VersionLabel("0.1.0"), "Ver.0.1.0");
    EXPECT_EQ(kalvora::VersionLabel("2.1.4"), "Ver.2.1.4");
}

} // namespace
