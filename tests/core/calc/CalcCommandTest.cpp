// kalvora-cli calc end to end: building files written by the document writer, calculated by the
// command line program, read back from its text and JSON output.

#include "TempDir.h"

#include "core/calc/SmallHouse.h"
#include "base/Utf8.h"
#include "document/BuildingFile.h"
#include "materials/ConductionMaterial.h"
#include "materials/PlaneMaterial.h"
#include "model/UnfloorPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace kalvora;
namespace fs = std::filesystem;

namespace {

const fs::path kShippedData = fs::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material";

// A door of the shipped list (U 2.33) in the small house's wall; with `isCarried` the document
// carries its own version of it (U 1.0).
const std::string kShippedDoor = "枠：木製・戸：木製断熱積層構造・三層複層ガラス・中空層12mm以上";

std::function<void(TMaterialLists&, TBuilding&)> ShippedDoor(bool isCarried)
{
    return [isCarried](TMaterialLists& lists, TBuilding& building) {
        if (isCarried)
            kalvora::testing::AddMaterial<THeatTransferMaterial>(lists.Door, kShippedDoor, 1.0L);
        auto& wall = dynamic_cast<TGeneralPart&>(*building.PartList.front());
        auto& door = dynamic_cast<TWidthHeightMaterialPart&>(*wall.AddPart(TPartKindType::pkDoor));
        door.MaterialName = kShippedDoor;
        door.Width = 1;
        door.Height = 2;
    };
}

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class CalcCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The command falls back on the user's data folder: point it at an empty temporary one.
        setenv("KALVORA_HOME", (dir.path() / "home").c_str(), 1);
    }

    CliRun Run(const std::string& args)
    {
        const fs::path out = dir.path() / "out.txt";
        const fs::path err = dir.path() / "err.txt";
        const std::string command = Quoted(KALVORA_CLI) + " " + args + " >" + Quoted(out.string()) + " 2>" +
                                    Quoted(err.string());
        CliRun run;
        const int rc = std::system(command.c_str());
        run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        run.out = ReadText(out);
        run.err = ReadText(err);
        return run;
    }

    // Standard output and standard error into one file.
    std::string RunToOnePlace(const std::string& args)
    {
        const fs::path both = dir.path() / "both.txt";
        std::system((Quoted(KALVORA_CLI) + " " + args + " >" + Quoted(both.string()) + " 2>&1").c_str());
        return ReadText(both);
    }

    // The small house of the calculation tests (UA 0.37, ηAC 1.2, ηAH 2.4 in region 6), written as
    // a plain XML building document that carries its own U-valued materials.
    fs::path WriteSmallHouse(const std::string& name, const std::string& prefecture = "東京都",
                             const std::function<void(TMaterialLists&, TBuilding&)>& extend = {})
    {
        TMaterialLists lists;
        TAllMaterialDatabase set;
        lists.Attach(set);
        kalvora::testing::AddSmallHouseMaterials(lists);
        TBuilding building;
        building.Title = "小さな家";
        kalvora::testing::BuildSmallHouse(building);
        building.Prefecture = prefecture;
        if (extend)
            extend(lists, building);

        const fs::path file = dir.path() / name;
        TBuildingFile document;
        document.FileName = file;
        document.Building = &building;
        document.AllMaterialDB = &set;
        document.Save(TBuildingFileForm::PlainXml);
        return file;
    }

    TempDir dir;
};

} // namespace

TEST_F(CalcCommandTest, TextOutputOfOneBuilding)
{
    const fs::path file = WriteSmallHouse("house.xml");
    const CliRun run = Run("calc " + Quoted(file.string()) + " --data " + Quoted(kShippedData.string()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* line : {"地域区分            6  東京都 千代田区",
                             "外皮平均熱貫流率 UA 0.37  (基準値 0.87  判定 ◯  等級 6)",
                             "冷房期 ηAC          1.2  (基準値 2.8  判定 ◯  等級 6)",
                             "暖房期 ηAH          2.4", "総熱損失量          39.8 W/K",
                             "日射熱取得量        冷房期 1.30  暖房期 2.66", "外皮面積            110.00 ㎡",
                             "外壁\t26.96\t13.48\t0.199\t0.429", "窓\t3.04\t7.08\t0.823\t1.955",
                             "ドア\t - \t - \t - \t - "})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST_F(CalcCommandTest, JsonOutputKeepsEveryDigitAsNumberText)
{
    const fs::path a = WriteSmallHouse("a.xml");
    const fs::path b = WriteSmallHouse("b.xml");
    const CliRun run = Run("calc --json " + Quoted(a.string()) + " " + Quoted(b.string()) + " --data " +
                           Quoted(kShippedData.string()));
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.front(), '[');
    for (const char* text : {"\"ua\": \"0.37\"", "\"etaAC\": \"1.2\"", "\"etaAH\": \"2.4\"", "\"area\": \"110\"",
                             "\"heatLoss\": \"39.8\"", "\"insolationSummer\": \"1.3\"",
                             "\"insolationWinter\": \"2.66\"", "\"region\": \"6\"",
                             "\"AverageHeatTransferCoefficientGrade\": \"6\"", "\"kind\": \"窓\"",
                             "\"title\": \"W1\"", "\"U\": \"2.33\"", "\"mWinter\": \"1.955\""})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    // one object per file, in argument order
    const auto first = run.out.find("\"file\": \"" + a.string() + "\"");
    const auto second = run.out.find("\"file\": \"" + b.string() + "\"");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

TEST_F(CalcCommandTest, EveryPartNamesTheGroupsItLiesIn)
{
    // Groups within groups, one of them without a title, and a part after the inner groups.
    std::vector<std::pair<std::string, std::string>> expected; // title, group as the part tree gives it
    const fs::path file = WriteSmallHouse("groups.xml", "東京都", [&expected](TMaterialLists&, TBuilding& building) {
        using K = TPartKindType;
        TBasePart* floor = CreatePartOfKind(K::pkPartGroup, &building);
        floor->Title = "1階";
        TBasePart* untitled = CreatePartOfKind(K::pkPartGroup, floor);
        TBasePart* wing = CreatePartOfKind(K::pkPartGroup, untitled);
        wing->Title = "北 棟";
        auto& wall = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkWall, wing));
        wall.Title = "北壁";
        wall.AreaText = "10";
        wall.MaterialName = "壁U0.5";
        wall.SetDirection(TDirectionType::dtN);
        auto& ceiling = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkCeiling, floor));
        ceiling.Title = "下屋";
        ceiling.AreaText = "5";
        ceiling.MaterialName = "天井U0.2";
        for (const TBasePart* part : std::initializer_list<const TBasePart*>{&wall, &ceiling, building.PartList.front().get()})
            expected.emplace_back(part->Title, part->GroupTitle());
    });
    ASSERT_EQ(expected[0].second, "1階 北 棟");
    const CliRun run = Run("calc --json " + Quoted(file.string()) + " --data " + Quoted(kShippedData.string()));
    EXPECT_EQ(run.status, 0) << run.err;
    for (const auto& [title, group] : expected) {
        const std::size_t at = run.out.find("\"title\": \"" + title + "\"");
        ASSERT_NE(at, std::string::npos) << title;
        EXPECT_EQ(run.out.find("\"group\": \"" + group + "\"", at), run.out.find("\"group\": ", at)) << title;
    }
}

TEST_F(CalcCommandTest, ExitStatusOfFailedBuildingsUnreadableFilesAndBadUsage)
{
    const fs::path good = WriteSmallHouse("good.xml");
    const fs::path noSite = WriteSmallHouse("no-site.xml", "");
    const std::string data = " --data " + Quoted(kShippedData.string());

    CliRun run = Run("calc --json " + Quoted(good.string()) + " " + Quoted(noSite.string()) + data);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no-site.xml: 都道府県を選択してください"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("\"error\": \"都道府県を選択してください\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"ua\": \"0.37\""), std::string::npos); // the good file is still calculated

    const fs::path missing = dir.path() / "missing.xml";
    run = Run("calc " + Quoted(missing.string()) + " " + Quoted(noSite.string()) + data);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("missing.xml"), std::string::npos) << run.err;

    std::ofstream(dir.path() / "garbage.kvrb") << "not a building";
    run = Run("calc " + Quoted((dir.path() / "garbage.kvrb").string()) + data);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("garbage.kvrb"), std::string::npos) << run.err;

    // A device or pipe is no building file: refused at once, not read until memory runs out.
    run = Run("calc /dev/zero /dev/zero " + Quoted(good.string()) + data);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("通常のファイルではないため読み込めません: /dev/zero\n通常のファイルではないため読み込めません: /dev/zero"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("UA 0.37"), std::string::npos) << run.out;

    EXPECT_EQ(Run("calc").status, 2);
    EXPECT_EQ(Run("calc --bogus " + Quoted(good.string())).status, 2);
    EXPECT_EQ(Run("calc " + Quoted(good.string()) + " --data").status, 2);
    EXPECT_EQ(Run("calc " + Quoted(good.string()) + " --data " + Quoted((dir.path() / "nowhere").string())).status,
              2);
}

TEST_F(CalcCommandTest, MessageNamesThePartAsTheProgramShowsIt)
{
    fs::path file = WriteSmallHouse("broken.xml");
    std::string xml = ReadText(file);
    const std::string glass = "複層";
    // The window refers to a glass the lists do not hold.
    const auto at = xml.find("\"" + glass + "\"", xml.find("W1"));
    ASSERT_NE(at, std::string::npos);
    xml.replace(at + 1, glass.size(), "不明なガラス");
    std::ofstream(file, std::ios::binary) << xml;
    const CliRun run = Run("calc --json " + Quoted(file.string()) + " --data " + Quoted(kShippedData.string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("窓[W1]のガラス仕様(不明なガラス)が見つかりません"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("\"part\": \"W1\""), std::string::npos) << run.out;
}

TEST_F(CalcCommandTest, PreferFileMaterialsTakesTheDocumentsEntryOverTheListsOfTheSameName)
{
    // The document carries its own version (U 1.0) of a door the shipped list holds with U 2.33.
    const fs::path file = WriteSmallHouse("door.xml", "東京都", ShippedDoor(true));
    const std::string args = Quoted(file.string()) + " --data " + Quoted(kShippedData.string());
    CliRun run = Run("calc " + args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ドア\t2.00\t4.66\t"), std::string::npos) << run.out; // the list's U 2.33
    run = Run("calc --prefer-file-materials " + args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ドア\t2.00\t2.00\t"), std::string::npos) << run.out; // the document's U 1.0
}

TEST_F(CalcCommandTest, JsonIsValidUtf8WhateverTheFileNameHolds)
{
    // A Linux file name is any bytes; the name travels into "file" and into the error message.
    const fs::path good = WriteSmallHouse("house.xml");
    const fs::path oddName = dir.path() / "house-\xFF\xFE.xml";
    fs::copy_file(good, oddName);
    const fs::path missing = dir.path() / "missing-\x80.xml";
    // Quotes, backslashes and control characters are escaped wherever they stand in the name.
    const fs::path escaped = dir.path() / "house \"quoted\" back\\slash\x01.xml";
    fs::copy_file(good, escaped);
    const CliRun run = Run("calc --json " + Quoted(oddName.string()) + " " + Quoted(missing.string()) + " " +
                           Quoted(escaped.string()) + " --data " + Quoted(kShippedData.string()));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(FindXmlTextProblem(run.out), TXmlTextProblem::None) << run.out;
    EXPECT_NE(run.out.find("house-\uFFFD\uFFFD.xml"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"(house \"quoted\" back\\slash\u0001.xml")"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"ua\": \"0.37\""), std::string::npos) << run.out;
}

TEST_F(CalcCommandTest, EachFileOfABatchGivesWhatItGivesAlone)
{
    // A data folder whose glass list holds a double glass with a missing member, so that its
    // member values are never rewritten from the list.
    const fs::path data = dir.path() / "data";
    fs::copy(kShippedData, data, fs::copy_options::recursive);
    const std::string doubleGlass = "二重窓 単板ガラス+不明";
    {
        TMaterialLists lists;
        TAllMaterialDatabase set;
        lists.Attach(set);
        set.SetMaterialDir(data);
        set.Load();
        auto glass = std::make_unique<TDoubleWindowGlassMaterial>();
        glass->Title = doubleGlass;
        glass->OutsideWindow = "単板ガラス";
        glass->InsideWindow = "不明なガラス";
        glass->OutsideInsolationHeatCoefficient = 0.7L;
        glass->InsideInsolationHeatCoefficient = 0.6L;
        glass->GlassSpec = 2;
        lists.WindowGlass.Add(std::move(glass));
        set.Save();
    }

    // A wall construction of one layer, carried by the document with the conductivity given.
    const auto ownConstruction = [](Extended conductivity) {
        return [conductivity](TMaterialLists& lists, TBuilding& building) {
            auto layer = std::make_unique<TConductionMaterial>();
            layer->Title = "断熱材X";
            layer->ConductionCoefficient = conductivity;
            lists.Wall.Add(std::move(layer));
            auto plane = std::make_unique<TPlaneMaterial>();
            plane->Title = "断熱壁X";
            plane->SetNumber(1);
            plane->AreaCoefficient = {100};
            auto inner = std::make_unique<TConductionMaterial>();
            inner->Title = "断熱材X";
            inner->Thickness = 100;
            inner->ConductionCoefficient = 0.05L;
            plane->ChildList[0]->ChildList.push_back(std::move(inner));
            lists.Wall.Add(std::move(plane));
            dynamic_cast<TGeneralPart&>(*building.PartList.front()).MaterialName = "断熱壁X";
        };
    };
    const auto doubleWindow = [&](TSolarShelterType shelter) {
        return [&, shelter](TMaterialLists&, TBuilding& building) {
            auto& window = dynamic_cast<TWindowPart&>(*building.PartList.front()->PartList.front());
            window.GlassKind = doubleGlass;
            window.Shelter = shelter;
        };
    };
    const fs::path lambda04 = WriteSmallHouse("construction-0.04.xml", "東京都", ownConstruction(0.04L));
    const fs::path lambda02 = WriteSmallHouse("construction-0.02.xml", "東京都", ownConstruction(0.02L));
    // Names the construction the two files above carry, without carrying it: fails alone.
    const fs::path borrower = WriteSmallHouse("borrower.xml", "東京都", [](TMaterialLists&, TBuilding& building) {
        dynamic_cast<TGeneralPart&>(*building.PartList.front()).MaterialName = "断熱壁X";
    });
    const fs::path ownDoor = WriteSmallHouse("own-door.xml", "東京都", ShippedDoor(true));
    const fs::path listDoor = WriteSmallHouse("list-door.xml", "東京都", ShippedDoor(false));
    const fs::path blind = WriteSmallHouse("double-blind.xml", "東京都", doubleWindow(TSolarShelterType::ssOutBlind));
    const fs::path shoji = WriteSmallHouse("double-shoji.xml", "東京都", doubleWindow(TSolarShelterType::ssShoji));

    const std::string dataOption = " --data " + Quoted(data.string());
    const std::vector<fs::path> batch = {lambda04, lambda02, borrower, ownDoor, listDoor, blind,
                                         shoji,    lambda02, lambda04, borrower, listDoor, ownDoor};
    std::string files;
    for (const fs::path& file : batch)
        files += " " + Quoted(file.string());
    for (const std::string options : {" --json", " --json --prefer-file-materials", ""}) {
        const bool isJson = options.starts_with(" --json");
        std::map<fs::path, CliRun> alone;
        std::string out;
        std::string err;
        int status = 0;
        for (const fs::path& file : batch) {
            if (!alone.contains(file))
                alone[file] = Run("calc" + options + dataOption + " " + Quoted(file.string()));
            const CliRun& run = alone[file];
            // Alone, a JSON run prints "[\n  {…}\n]\n"; a batch lists the objects in one array.
            if (isJson)
                out += (out.empty() ? "[\n  " : ",\n  ") + run.out.substr(4, run.out.size() - 7);
            else
                out += run.out;
            err += run.err;
            status = std::max(status, run.status);
        }
        if (isJson)
            out += "\n]\n";
        const CliRun together = Run("calc" + options + dataOption + files);
        EXPECT_EQ(together.out, out) << options;
        EXPECT_EQ(together.err, err) << options;
        EXPECT_EQ(together.status, status) << options;
        // What would leak differs: the borrower fails alone, the two constructions give their own U.
        EXPECT_NE(err.find("borrower.xml"), std::string::npos) << err;
        EXPECT_NE(alone[lambda04].out, alone[lambda02].out);
    }
}

TEST_F(CalcCommandTest, ALongBatchWithFailuresInTheMiddleGivesWhatEachFileGivesAlone)
{
    // Longer than the files the command reads ahead, and mixing buildings with files that cannot be
    // read at every stage: messages, their order and the exit status are those of each file in turn.
    const fs::path fixtures = fs::path(KALVORA_TEST_FIXTURES) / "document";
    fs::create_directory(dir.path() / "folder");
    const std::vector<fs::path> kinds = {
        WriteSmallHouse("tokyo.xml"),
        fixtures / "broken-bad-number.xml",   // a part that does not read
        dir.path() / "missing.xml",           // no such file
        WriteSmallHouse("osaka.xml", "大阪府"),
        fixtures / "broken-truncated.kvrb",   // a damaged container
        dir.path() / "folder",                // a folder
        fixtures / "broken-no-root.xml",      // a document without a building
        WriteSmallHouse("unknown-city.xml", "架空県"), // reads, but does not compute
    };
    std::vector<fs::path> batch;
    for (std::size_t i = 0; i < 45; ++i)
        batch.push_back(kinds[(i * 5 + i / kinds.size()) % kinds.size()]);
    std::string files;
    for (const fs::path& file : batch)
        files += " " + Quoted(file.string());
    for (const std::string options : {"", " --json"}) {
        std::map<fs::path, CliRun> alone;
        CliRun expected;
        expected.status = 0;
        for (const fs::path& file : batch) {
            if (!alone.contains(file))
                alone[file] = Run("calc" + options + " " + Quoted(file.string()));
            const CliRun& run = alone[file];
            if (options.empty())
                expected.out += run.out;
            else // alone "[\n  {…}\n]\n", together one array of the objects
                expected.out += (expected.out.empty() ? "[\n  " : ",\n  ") + run.out.substr(4, run.out.size() - 7);
            expected.err += run.err;
            expected.status = std::max(expected.status, run.status);
        }
        if (!options.empty())
            expected.out += "\n]\n";
        const CliRun together = Run("calc" + options + files);
        EXPECT_EQ(together.out, expected.out) << options;
        EXPECT_EQ(together.err, expected.err) << options;
        EXPECT_EQ(together.status, expected.status) << options;
        // Apart, the results are written as they are made; in one place with the messages they are
        // kept until the end, after every message.
        if (!options.empty()) {
            EXPECT_EQ(RunToOnePlace("calc" + options + files), expected.err + expected.out);
        }
        EXPECT_EQ(alone[batch[0]].status, 0);
        EXPECT_EQ(alone[kinds[7]].status, 1) << alone[kinds[7]].err;
    }
}

TEST_F(CalcCommandTest, OldMethodFoundationCarriesTheNoticeAndConvertsIntoAnotherFile)
{
    const fs::path old = WriteSmallHouse("old.xml", "東京都", [](TMaterialLists&, TBuilding& building) {
        auto& part = dynamic_cast<TUnfloorPart&>(*CreatePartOfKind(TPartKindType::pkUnfloor, &building));
        part.Title = "土間";
        part.AreaText = "5";
        part.OpenAirLengthStr = "10";
    });
    const std::string data = " --data " + Quoted(kShippedData.string());
    const std::string notice = "基礎・土間床(旧評価方法)は2026年10月31日で廃止されました。土間外周と基礎壁で入力してください（対象: 土間）";
    setenv("SOURCE_DATE_EPOCH", "1797033600", 1); // 2026-12-12
    CliRun run = Run("calc " + Quoted(old.string()) + data);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("注意: " + notice + "\n"), std::string::npos) << run.out;
    run = Run("calc --json " + Quoted(old.string()) + data);
    EXPECT_NE(run.out.find("\"notices\": [\"" + notice + "\"]"), std::string::npos) << run.out;
    setenv("SOURCE_DATE_EPOCH", "1793404800", 1); // 2026-10-31, the last day the method is accepted
    run = Run("calc " + Quoted(old.string()) + data);
    EXPECT_NE(run.out.find("注意: 基礎・土間床(旧評価方法)は2026年10月31日までで廃止されます。"), std::string::npos)
        << run.out;
    unsetenv("SOURCE_DATE_EPOCH");

    // The source is never the target.
    const std::string source = ReadText(old);
    run = Run("convert-foundations " + Quoted(old.string()) + " -o " + Quoted(old.string()) + data);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("読み込むファイルと同じファイルには書き出せません"), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(old), source);

    // Uninsulated: the old formula gives 1.80; the new wall, embedded 0.3 m, the default 0.99.
    const fs::path converted = dir.path() / "新しい 建物.xml";
    run = Run("convert-foundations " + Quoted(old.string()) + " -o " + Quoted(converted.string()) + data);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("[土間]\n  線熱貫流率ψ(W/mK)  変換前 1.80 → 変換後 外気側 0.99\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("外皮平均熱貫流率UA(W/㎡K)  変換前 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("書き出しました: " + converted.string()), std::string::npos) << run.out;
    EXPECT_EQ(ReadText(old), source);
    run = Run("calc " + Quoted(converted.string()) + data);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("注意:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("土間外周\t5.00\t9.90"), std::string::npos) << run.out; // 10 m × 0.99

    // Nothing to convert: nothing is written.
    const fs::path none = dir.path() / "none.xml";
    run = Run("convert-foundations " + Quoted(converted.string()) + " -o " + Quoted(none.string()) + data);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("基礎・土間床(旧評価方法)の部位はありません"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(none));
}
