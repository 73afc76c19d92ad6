// No impossible number is judged: each kind of value the calculation takes in, set beyond its
// physical range in a building document or in the data folder, is refused with the part, the
// entry and the value named (exit 1 from the command line), never turned into a pass.

#include "CliRun.h"
#include "TempDir.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "document/BuildingFile.h"
#include "model/Building.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

using namespace kalvora;
namespace fs = std::filesystem;

namespace {

const fs::path kShippedData = fs::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material";
// Every optional value switched on: bridges, framing, absorptance, shading, both foundation methods.
const fs::path kEveryValue = fs::path(KALVORA_TEST_FIXTURES) / "document" / "every-value.xml";

std::string Q(const fs::path& path) { return "'" + path.string() + "'"; }

struct TEdit {
    const char* element; // XPath of the element
    const char* attribute;
    const char* value;
};

// The document with `edits` applied, calculated with its own materials: "ok" or the message.
std::string CalculateEdited(std::initializer_list<TEdit> edits)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(kEveryValue.c_str()));
    for (const TEdit& edit : edits) {
        pugi::xml_node element = document.select_node(edit.element).node();
        EXPECT_TRUE(element.attribute(edit.attribute)) << edit.element << " " << edit.attribute;
        element.attribute(edit.attribute).set_value(edit.value);
    }
    std::ostringstream text;
    document.save(text);

    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    TBuilding building;
    TBuildingFile file;
    file.FileName = kEveryValue;
    file.Building = &building;
    file.AllMaterialDB = &set;
    file.LoadFromText(text.str());
    TCityDatabase cities;
    cities.SetPath(kShippedData);
    try {
        RunStandardCalculation(building, set, cities);
    } catch (const EPartError& error) {
        return error.what();
    }
    return "ok";
}

const char* const kSouthWall = "//部位[starts-with(@タイトル,'南壁')]";
const char* const kWindow = "//部位[@タイトル='掃出し窓']";
const char* const kToiletWindow = "//部位[@タイトル='トイレ窓']";
const char* const kDoor = "//部位[@タイトル='玄関']";
const char* const kBalcony = "//部位[@タイトル='バルコニー']";
const char* const kRoof = "//部位[@タイトル='下屋']";
const char* const kOldFoundation = "//部位[@タイトル='玄関土間']";
const char* const kPerimeter = "//部位[@タイトル='浴室土間']";
const char* const kFoundationWall = "//部位[@タイトル='基礎壁 南']";
const char* const kWallPlaneSection = "//外壁/Plane[@タイトル='充填断熱壁105']/Layer[@タイトル='断熱部']";
const char* const kFoundationDesign = "//土間床/UnfloorDesign[@タイトル='べた基礎外断熱']";

} // namespace

TEST(ImpossibleValues, EveryValueOfTheFixtureIsInRange)
{
    EXPECT_EQ(CalculateEdited({}), "ok");
    // The bounds themselves are real values.
    EXPECT_EQ(CalculateEdited({{kBalcony, "線熱貫流率", "0"}, {kBalcony, "按分", "100"}, {kSouthWall, "日射吸収率", "1"}}), "ok");
    EXPECT_EQ(CalculateEdited({{kWindow, "日除け効果係数-夏", "0"}, {kRoof, "木材熱橋率", "100"}}), "ok");
}

TEST(ImpossibleValues, FromTheDocumentAreRefusedNamingPartEntryAndValue)
{
    const std::string wall = "外壁[南壁 \"A\" & <B>]の";
    const struct {
        std::initializer_list<TEdit> edits;
        std::string message;
    } cases[] = {
        // Line thermal bridges: ψ −50 made UA negative and passed.
        {{{kBalcony, "線熱貫流率", "-50"}}, "線熱橋[バルコニー]の線熱貫流率 -50 は範囲外です (0〜10 W/mK)"},
        {{{kBalcony, "線熱貫流率", "-1E4000"}}, "線熱橋[バルコニー]の線熱貫流率 -1E4000 は範囲外です (0〜10 W/mK)"},
        {{{kBalcony, "線熱貫流率", "1E300"}}, "線熱橋[バルコニー]の線熱貫流率 1E300 は範囲外です (0〜10 W/mK)"},
        {{{kBalcony, "長さ", "99999"}}, "線熱橋[バルコニー]の熱橋長さ 99999 は範囲外です (0〜10000 m)"},
        {{{kBalcony, "按分", "150"}}, "線熱橋[バルコニー]の按分 150 は範囲外です (0〜100 %)"},
        // Opaque parts: absorptance −5 made ηAC negative and passed; heat bridges; areas from formulas.
        {{{kSouthWall, "日射吸収率", "-5"}}, wall + "日射吸収率 -5 は範囲外です (0〜1)"},
        {{{kSouthWall, "構造熱橋線熱貫流率", "-50"}}, wall + "構造熱橋の線熱貫流率 -50 は範囲外です (0〜10 W/mK)"},
        {{{kSouthWall, "構造熱橋長さ", "1E300"}}, wall + "構造熱橋の長さ 1E300 は範囲外です (0〜10000 m)"},
        {{{kSouthWall, "金属熱橋線熱貫流率", "-0.05"}}, wall + "金属熱橋の線熱貫流率 -0.05 は範囲外です (0〜10 W/mK)"},
        {{{kSouthWall, "金属熱橋長さ", "-1"}}, wall + "金属熱橋の長さ -1 は範囲外です (0〜10000 m)"},
        {{{kSouthWall, "金属熱橋補正熱貫流率", "-0.5"}},
         wall + "金属熱橋の補正熱貫流率 -0.5 は範囲外です (0〜100 W/m²K)"},
        {{{kSouthWall, "面積", "9999999"}}, wall + "外皮面積 9999999 は範囲外です (0〜1000000 m²)"},
        {{{kRoof, "厚さ", "1E300"}}, "屋根[下屋]の厚さ 1E300 は範囲外です (0〜10000 mm)"},
        {{{kRoof, "木材熱橋率", "150"}}, "屋根[下屋]の木材熱橋率 150 は範囲外です (0〜100 %)"},
        // Openings: sizes, shading coefficients.
        {{{kDoor, "幅", "0.1"}, {kDoor, "高さ", "200"}}, "ドア[玄関]の高さ 200 は範囲外です (0〜100 m)"},
        // A window whose specification fixes its size takes that size: its own is not read.
        {{{kWindow, "幅", "1000"}}, "ok"},
        {{{"//窓/窓[@タイトル='樹脂サッシ+Low-E複層']", "幅", "-1"}}, "窓[掃出し窓]の幅が正しくありません"},
        {{{"//窓/窓[@タイトル='樹脂サッシ+Low-E複層']", "高さ", "0.01"}, {"//窓/窓[@タイトル='樹脂サッシ+Low-E複層']", "幅", "150"}},
         "窓[掃出し窓]の幅 150 は範囲外です (0〜100 m)"},
        {{{kWindow, "日除け効果係数-夏", "-1"}}, "窓[掃出し窓]の冷房期の日よけ効果係数 -1 は範囲外です (0〜1)"},
        {{{kWindow, "日除け効果係数-冬", "2"}}, "窓[掃出し窓]の暖房期の日よけ効果係数 2 は範囲外です (0〜1)"},
        // Foundations, old method (its values come from its foundation specification) and new.
        {{{kOldFoundation, "外気側周長", "99999"}}, "基礎・土間床[玄関土間]の外気に接する周長 99999 は範囲外です (0〜10000 m)"},
        {{{kOldFoundation, "面積", "-5"}}, "基礎・土間床[玄関土間]の外皮面積 -5 は範囲外です (0〜1000000 m²)"},
        {{{kFoundationDesign, "基礎断熱深さ", "1E300"}},
         "基礎・土間床[玄関土間]の基礎断熱深さ(W1) 1E300 は範囲外です (0〜100 m)"},
        {{{kFoundationDesign, "基礎底盤高さ", "-1E4000"}},
         "基礎・土間床[玄関土間]の底盤高さ(H2) -1E4000 は範囲外です (-100〜100 m)"},
        {{{kFoundationDesign, "外気側基礎断熱材料厚さ", "1E300"}},
         "基礎・土間床[玄関土間]の基礎(室外)断熱材の厚さ 1E300 は範囲外です (0〜10000 mm)"},
        {{{kFoundationDesign, "底盤断熱材幅室外", "200"}},
         "基礎・土間床[玄関土間]の底盤(室外)断熱幅(W3) 200 は範囲外です (0〜100 m)"},
        {{{kPerimeter, "線熱貫流率入力", "-1"}, {kPerimeter, "線熱貫流率", "-0.43"}},
         "土間外周[浴室土間]の線熱貫流率 -0.43 は範囲外です (0〜10 W/mK)"},
        {{{kPerimeter, "土間床上端高さ", "1E300"}},
         "土間外周[浴室土間]の土間床上端と地盤面の差 1E300 は範囲外です (-100〜100 m)"},
        {{{kPerimeter, "基礎根入れ深さ", "-1"}}, "土間外周[浴室土間]の根入れ深さ -1 は範囲外です (0〜100 m)"},
        {{{kPerimeter, "室内側床面断熱厚さ", "1E300"}},
         "土間外周[浴室土間]の底盤断熱(室内)の厚さ 1E300 は範囲外です (0〜10000 mm)"},
        {{{kPerimeter, "底盤断熱長さ", "500"}}, "土間外周[浴室土間]の底盤断熱(室内)の幅 500 は範囲外です (0〜100 m)"},
        {{{kFoundationWall, "基礎長さ", "1E300"}}, "基礎壁[基礎壁 南]の基礎長さ 1E300 は範囲外です (0〜10000 m)"},
        {{{kFoundationWall, "基礎高さ", "-0.45"}}, "基礎壁[基礎壁 南]の基礎壁高さ -0.45 は範囲外です (0〜100 m)"},
        {{{kFoundationWall, "厚さ", "1E300"}}, "基礎壁[基礎壁 南]の厚さ 1E300 は範囲外です (0〜10000 mm)"},
        {{{kFoundationWall, "外気側基礎断熱厚さ", "1E300"}},
         "基礎壁[基礎壁 南]の基礎断熱(室外)の厚さ 1E300 は範囲外です (0〜10000 mm)"},
        // The entries the document carries: layers, sections, windows, glass, doors.
        {{{"//外壁/*[@タイトル='高性能グラスウール16K']", "熱伝導率", "1E-300"}},
         wall + "材料「高性能グラスウール16K」の熱伝導率 1E-300 は範囲外です (0.001〜1000 W/mK)"},
        {{{kWallPlaneSection, "面積率", "150"}},
         wall + "材料「充填断熱壁105」の区分「断熱部」の面積比 150 は範囲外です (0〜100 %)"},
        {{{kWallPlaneSection, "面積率", "50"}}, wall + "材料「充填断熱壁105」の面積比の合計が100%になりません (67%)"},
        {{{"//外壁/Multiple[@タイトル='外張断熱壁']", "外張低減率", "1.5"}},
         "外壁[北壁]の材料「押出法ポリスチレンフォーム3種」の低減率 1.5 は範囲外です (0〜1)"},
        // A guided construction's framing share: below zero it was taken as no framing and passed.
        {{{"//外壁/Multiple[@タイトル='外張断熱壁']", "充填柱面積率", "150"}},
         "外壁[北壁]の材料「外張断熱壁」の木材熱橋比率 150 は範囲外です (0〜100 %)"},
        {{{"//外壁/Multiple[@タイトル='外張断熱壁']", "充填柱面積率", "-50"}},
         "外壁[北壁]の材料「外張断熱壁」の木材熱橋比率 -50 は範囲外です (0〜100 %)"},
        // The window a window specification takes its U from (its own stored 1.9 is not used).
        {{{"//窓/窓[@タイトル='樹脂サッシ']", "熱貫流率", "-1"}},
         "窓[掃出し窓]の材料「樹脂サッシ」の熱貫流率 -1 は範囲外です (0.01〜100 W/m²K)"},
        {{{"//窓/窓[@タイトル='アルミサッシ単板']", "熱貫流率", "0"}},
         "窓[トイレ窓]の材料「アルミサッシ単板」の熱貫流率 0 は範囲外です (0.01〜100 W/m²K)"},
        // The η the shading selects: outside blind in summer, the glass alone when it is open in winter.
        {{{"//ガラス/ガラス[@タイトル='Low-E複層A10']", "日射熱取得率-外ブラインド", "-3"}},
         "窓[掃出し窓]の材料「Low-E複層A10」の日射熱取得率(外付けブラインド) -3 は範囲外です (0〜1)"},
        {{{"//ガラス/ガラス[@タイトル='Low-E複層A10']", "日射熱取得率-なし", "1.5"}},
         "窓[掃出し窓]の材料「Low-E複層A10」の日射熱取得率(ガラスのみ) 1.5 は範囲外です (0〜1)"},
        {{{"//ガラス/ガラス[@タイトル='単板ガラス']", "日射熱取得率-障子", "-3"}},
         "窓[トイレ窓]の材料「単板ガラス」の日射熱取得率(和障子) -3 は範囲外です (0〜1)"},
        {{{"//ドア/ドア[@タイトル='断熱玄関ドア']", "熱貫流率", "1E300"}},
         "ドア[玄関]の材料「断熱玄関ドア」の熱貫流率 1E300 は範囲外です (0.01〜100 W/m²K)"},
        {{{"//屋根/*[@タイトル='硬質ウレタンフォーム']", "低減率", "-0.9"}},
         "屋根[下屋]の材料「硬質ウレタンフォーム」の低減率 -0.9 は範囲外です (0〜1)"},
        {{{"//屋根/*[@タイトル='天然木材']", "熱伝導率", "0"}},
         "屋根[下屋]の材料「天然木材」の熱伝導率 0 は範囲外です (0.001〜1000 W/mK)"},
        {{{"//土間床/*[@タイトル='押出法ポリスチレンフォーム3種']", "熱伝導率", "-0.028"}},
         "基礎・土間床[玄関土間]の材料「押出法ポリスチレンフォーム3種」の熱伝導率 -0.028 は範囲外です (0.001〜1000 W/mK)"},
        {{{"//土間床/*[@タイトル='コンクリート']", "熱伝導率", "1E4000"}},
         "基礎壁[基礎壁 南]の材料「コンクリート」の熱伝導率 1E4000 は範囲外です (0.001〜1000 W/mK)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalculateEdited(c.edits), c.message) << c.edits.begin()->element << " " << c.edits.begin()->attribute;
}

// What the data folder holds reaches the check the same way: the command line refuses the
// building with exit 1 and says what is wrong where.
TEST(ImpossibleValues, FromTheDataFolderAreRefusedByTheCommandLine)
{
    const fs::path example = fs::path(KALVORA_SOURCE_DIR) / "examples" / "timber-house-tokyo.xml";
    const struct {
        const char* file;
        std::string entry; // the first field of the line to change
        std::size_t field; // the field that gets `value`
        const char* value;
        std::string message; // a piece of the refusal
    } cases[] = {
        {"Wall.txt", "@高性能グラスウール断熱材16K相当", 1, "-0.038",
         "の材料「高性能グラスウール断熱材16K相当」の熱伝導率 -0.038 は範囲外です"},
        // The framing share of a guided construction, which becomes the ratios of its two sections.
        {"WallGroup.txt", "@天然木材[105,0.12]", 1, "117", "の木材熱橋比率 117 は範囲外です"},
        {"WallGroup.txt", "@天然木材[105,0.12]", 1, "-50", "の木材熱橋比率 -50 は範囲外です"},
        // The window a shipped window specification takes its U from.
        {"Window.txt", "@木製建具又は樹脂製建具・Low-E複層ガラス・ガス封入あり・中空層12mm以上", 1, "-1E4000",
         "熱貫流率 -1E4000 は範囲外です"},
        {"WindowGlass.txt", "@Low-E二層複層ガラス(日射取得型)", 2, "-3", "日射熱取得率(ガラスのみ) -3 は範囲外です"},
    };
    TempDir dir;
    setenv("KALVORA_HOME", (dir.path() / "home").c_str(), 1);
    for (const auto& c : cases) {
        const fs::path data = dir.path() / "data";
        fs::remove_all(data);
        fs::copy(kShippedData, data, fs::copy_options::recursive);
        std::vector<std::string> lines = ReadTabTextLines(data / c.file);
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return SplitTabFields(l).front() == c.entry; });
        ASSERT_NE(line, lines.end()) << c.file << " " << c.entry;
        std::vector<std::string> fields = SplitTabFields(*line);
        ASSERT_GT(fields.size(), c.field) << *line;
        fields[c.field] = c.value;
        *line = JoinTabFields(fields);
        WriteTabTextLines(data / c.file, lines);
        std::string output;
        EXPECT_EQ(RunCli("calc " + Q(example) + " --data " + Q(data), output), 1) << c.file << "\n" << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.file << "\n" << output;
        EXPECT_EQ(output.find("判定"), std::string::npos) << output;
    }
}
