#include "document/MaterialImport.h"

#include "DocumentTestSupport.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "document/BuildingFile.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "model/Part.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace kalvora;
using namespace kalvora::testing;
namespace fs = std::filesystem;

namespace {

const fs::path kInitialSet = fs::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material";

// Program data beside a temporary "program": the upgrade file goes here.
class ScopedProgramDataDir {
public:
    explicit ScopedProgramDataDir(const fs::path& dir)
    {
        if (const char* old = std::getenv("KALVORA_DATA_DIR"))
            FOld = old;
        setenv("KALVORA_DATA_DIR", dir.c_str(), 1);
    }
    ~ScopedProgramDataDir()
    {
        if (FOld)
            setenv("KALVORA_DATA_DIR", FOld->c_str(), 1);
        else
            unsetenv("KALVORA_DATA_DIR");
    }

private:
    std::optional<std::string> FOld;
};

// An exchange file carrying a changed copy of the set's first wall material and door, and a new wall
// material; it is an ordinary building file whose parts name them.
void WriteExchangeFile(const fs::path& file, const TAllMaterialDatabase& installed, const std::string& company,
                       const std::string& newTitle = "新しい断熱材")
{
    TTestMaterialSet source;
    auto changedWall = std::make_unique<TConductionMaterial>();
    changedWall->Assign(*installed.WallMaterialDB->Items(0));
    changedWall->ConductionCoefficient = 0.777L;
    source.set.WallMaterialDB->Add(std::move(changedWall));
    auto fresh = std::make_unique<TConductionMaterial>();
    fresh->Title = newTitle;
    fresh->ConductionCoefficient = 0.02L;
    source.set.WallMaterialDB->Add(std::move(fresh));
    auto door = std::make_unique<THeatTransferMaterial>();
    door->Title = installed.DoorMaterialDB->Items(1)->Title;
    door->SetHeatTransferCoefficient(1.11L);
    source.set.DoorMaterialDB->Add(std::move(door));

    TBuilding building;
    for (int i = 0; i < 2; ++i)
        dynamic_cast<TPart*>(building.CreatePart(TPartKindType::pkWall))->MaterialName =
            source.set.WallMaterialDB->Items(i)->Title;
    dynamic_cast<TPart*>(building.CreatePart(TPartKindType::pkDoor))->MaterialName =
        source.set.DoorMaterialDB->Items(0)->Title;
    TCompanyInfo info;
    info.Company = company;
    TBuildingFile save;
    save.FileName = file;
    save.Building = &building;
    save.AllMaterialDB = &source.set;
    save.CompanyInfo = &info;
    save.IsChangeProperty = false;
    save.Save();
}

// The initial set installed into `data`, and the upgrade file of `program` made from it.
void InstallWithUpgradeFile(TAllMaterialDatabase& set, const fs::path& data, const fs::path& program)
{
    set.SetMaterialDir(data);
    set.InstallInitialSet(kInitialSet);
    fs::create_directories(UpgradeImportFileName(program).parent_path());
    WriteExchangeFile(UpgradeImportFileName(program), set, "");
}

void MakeWallFileOld(const fs::path& dataDir)
{
    std::vector<std::string> lines = ReadTabTextLines(dataDir / "Wall.txt");
    lines[0] = "材料\t熱伝導率";
    WriteTabTextLines(dataDir / "Wall.txt", lines);
}

Extended Lambda(const TMaterial* material)
{
    return dynamic_cast<const TConductionMaterial&>(*material).ConductionCoefficient;
}

} // namespace

TEST(MaterialImport, UpgradeImportRunsOnceForAnOlderDataFolder)
{
    TempDir dir;
    const fs::path program = dir.path() / "プログラム";
    const fs::path data = dir.path() / "ユーザー データ";
    TTestMaterialSet set;
    InstallWithUpgradeFile(set.set, data, program);
    const std::string first = set.set.WallMaterialDB->Items(0)->Title;
    const int walls = set.set.WallMaterialDB->Count();
    ScopedProgramDataDir scoped(program);

    // The current format: nothing to do.
    set.lists.Wall.Clear();
    OpenMaterialSet(set.set);
    EXPECT_EQ(set.set.DBVersion(), 2);
    EXPECT_EQ(set.set.WallMaterialDB->Count(), walls);

    // An older wall file: same names replaced in place, new ones in front, version stamped.
    MakeWallFileOld(data);
    TTestMaterialSet older;
    older.set.SetMaterialDir(data);
    OpenMaterialSet(older.set);
    const TMaterialDatabase& wall = *older.set.WallMaterialDB;
    EXPECT_EQ(wall.Count(), walls + 1);
    EXPECT_EQ(wall.Items(0)->Title, "新しい断熱材");
    EXPECT_EQ(wall.Items(1)->Title, first);
    EXPECT_EQ(Lambda(wall.Items(1)), 0.777L);
    EXPECT_EQ(older.set.DoorMaterialDB->Items(1)->HeatTransferCoefficient(), 1.11L);
    EXPECT_EQ(ReadTabTextLines(data / "Wall.txt")[0], "材料\t熱伝導率\t2");

    TTestMaterialSet again;
    again.set.SetMaterialDir(data);
    OpenMaterialSet(again.set);
    EXPECT_EQ(again.set.DBVersion(), 2);
    EXPECT_EQ(again.set.WallMaterialDB->Count(), walls + 1);
    EXPECT_EQ(Lambda(again.set.WallMaterialDB->GetMaterial(first)), 0.777L);
}

TEST(MaterialImport, WithoutTheUpgradeFileAnOlderFolderStaysAsItIs)
{
    TempDir dir;
    const fs::path data = dir.path() / "data";
    TTestMaterialSet set;
    set.set.SetMaterialDir(data);
    set.set.InstallInitialSet(kInitialSet);
    MakeWallFileOld(data);
    const std::string before = ReadFileBytes(data / "Wall.txt");
    ScopedProgramDataDir scoped(dir.path() / "空のプログラム");
    TTestMaterialSet older;
    older.set.SetMaterialDir(data);
    OpenMaterialSet(older.set);
    EXPECT_LT(older.set.DBVersion(), 2);
    EXPECT_EQ(ReadFileBytes(data / "Wall.txt"), before);
}

TEST(MaterialImport, ExchangeFileReplacesInPlaceAddsInFrontAndReadsCompanyData)
{
    TempDir dir;
    const fs::path data = dir.path() / "data";
    TTestMaterialSet set;
    set.set.SetMaterialDir(data);
    set.set.InstallInitialSet(kInitialSet);
    const int walls = set.set.WallMaterialDB->Count();
    const int doors = set.set.DoorMaterialDB->Count();
    const std::string first = set.set.WallMaterialDB->Items(0)->Title;
    const fs::path file = dir.path() / "取引先 材料.kvri";
    WriteExchangeFile(file, set.set, "材料の会社");

    TCompanyInfo info;
    ImportMaterialExchangeFile(file, set.set, &info);
    EXPECT_EQ(info.Company, "材料の会社");
    EXPECT_EQ(set.set.WallMaterialDB->Count(), walls + 1);
    EXPECT_EQ(set.set.DoorMaterialDB->Count(), doors);
    EXPECT_EQ(Lambda(set.set.WallMaterialDB->Items(1)), 0.777L);
    EXPECT_EQ(set.set.WallMaterialDB->Items(1)->Title, first);

    // The lists were saved: a fresh load sees the imported materials.
    TTestMaterialSet reloaded;
    reloaded.set.SetMaterialDir(data);
    reloaded.set.Load();
    EXPECT_NE(reloaded.set.WallMaterialDB->GetMaterial("新しい断熱材"), nullptr);
    EXPECT_EQ(Lambda(reloaded.set.WallMaterialDB->GetMaterial(first)), 0.777L);
    EXPECT_EQ(reloaded.set.DoorMaterialDB->Items(1)->HeatTransferCoefficient(), 1.11L);

    // A second import of the same file finds every material and inserts nothing.
    ImportMaterialExchangeFile(file, set.set, nullptr);
    EXPECT_EQ(set.set.WallMaterialDB->Count(), walls + 1);

    // A damaged exchange file is called what it is.
    std::string bytes = ReadFileBytes(file);
    bytes[bytes.size() / 2] ^= 0x10;
    const fs::path damaged = dir.path() / "壊れた 材料.KVRI";
    WriteFileAtomically(damaged, bytes);
    try {
        ImportMaterialExchangeFile(damaged, set.set, nullptr);
        ADD_FAILURE() << "a damaged file was imported";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "材料交換ファイルではないか、ファイルが壊れています: " + PathText(damaged));
    }
    EXPECT_EQ(set.set.WallMaterialDB->Count(), walls + 1);
}

// An import is all or nothing: when a list cannot be stored (a name with a TAB or without a code
// page 932 form, a read-only file), no list file is rewritten, the lists in memory keep what they
// had and the company data stays as it was.
TEST(MaterialImport, AnImportThatCannotBeStoredChangesNothing)
{
    TempDir dir;
    const fs::path data = dir.path() / "data";
    TTestMaterialSet set;
    set.set.SetMaterialDir(data);
    set.set.InstallInitialSet(kInitialSet);
    // The exchange file replaces the first entry with a material of λ 0.777.
    const TMaterialClass firstClass = set.set.WallMaterialDB->Items(0)->Class();
    const int walls = set.set.WallMaterialDB->Count();
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::directory_iterator(data))
        files[entry.path()] = ReadFileBytes(entry.path());

    const struct {
        const char* name;
        std::string newTitle;
        bool isWindowFileReadOnly;
    } cases[] = {
        {"a name with a TAB", "タブ\t入り", false},
        {"a name outside code page 932", "絵文字😀", false},
        {"a read-only list file", "新しい断熱材", true},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.path() / "取引先.kvri";
        WriteExchangeFile(file, set.set, "材料の会社", c.newTitle);
        if (c.isWindowFileReadOnly)
            fs::permissions(data / "Window.txt", fs::perms::owner_read);
        TCompanyInfo info;
        info.Company = "今の会社";
        EXPECT_THROW(ImportMaterialExchangeFile(file, set.set, &info), EFileError) << c.name;
        fs::permissions(data / "Window.txt", fs::perms::owner_read | fs::perms::owner_write);

        EXPECT_EQ(info.Company, "今の会社") << c.name;
        EXPECT_EQ(set.set.WallMaterialDB->Count(), walls) << c.name;
        EXPECT_EQ(set.set.WallMaterialDB->GetMaterial(c.newTitle), nullptr) << c.name;
        EXPECT_EQ(set.set.WallMaterialDB->Items(0)->Class(), firstClass) << c.name;
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(data)) {
            ++count;
            EXPECT_EQ(ReadFileBytes(entry.path()), files[entry.path()]) << c.name << " " << entry.path();
        }
        EXPECT_EQ(count, files.size()) << c.name << ": a temporary file was left behind";
    }
}

// A program that only reads the set (a calculation) reads the same lists without the record that
// saving needs, and so never writes the folder; an upgrade import that is due still runs, on a set
// read as for saving.
TEST(MaterialImport, ASetOpenedForReadingHoldsTheSameListsAndRefusesToSave)
{
    TempDir dir;
    const fs::path program = dir.path() / "プログラム";
    const fs::path data = dir.path() / "data";
    TTestMaterialSet installed;
    InstallWithUpgradeFile(installed.set, data, program);
    ScopedProgramDataDir scoped(program);

    const auto titles = [](const TAllMaterialDatabase& set) {
        std::vector<std::string> all;
        for (int k = 0; k < kPartKindCount; ++k)
            if (const TMaterialDatabase* list = set.GetPartMaterialDB(static_cast<TPartKindType>(k)))
                for (int i = 0; i < list->Count(); ++i)
                    all.push_back(std::to_string(k) + " " + list->Items(i)->Title);
        return all;
    };
    TTestMaterialSet saving;
    saving.set.SetMaterialDir(data);
    OpenMaterialSet(saving.set);
    TTestMaterialSet reading;
    reading.set.SetMaterialDir(data);
    OpenMaterialSetForReading(reading.set);
    EXPECT_EQ(titles(reading.set), titles(saving.set));
    EXPECT_EQ(reading.set.DBVersion(), saving.set.DBVersion());

    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::directory_iterator(data))
        files[entry.path()] = ReadFileBytes(entry.path());
    reading.set.WallMaterialDB->Items(0)->Title = "書き換えない名前";
    EXPECT_THROW(reading.set.Save(), EFileError);
    EXPECT_THROW(reading.set.ChangeAndSave([](TAllMaterialDatabase&) {}), EFileError);
    for (const auto& [path, bytes] : files)
        EXPECT_EQ(ReadFileBytes(path), bytes) << path;
    // Loaded as for saving, the same set saves again.
    reading.set.Load();
    EXPECT_NO_THROW(reading.set.Save());

    // An older folder: the import runs and stamps the version, as OpenMaterialSet does.
    MakeWallFileOld(data);
    TTestMaterialSet older;
    older.set.SetMaterialDir(data);
    OpenMaterialSetForReading(older.set);
    EXPECT_EQ(older.set.WallMaterialDB->Items(0)->Title, "新しい断熱材");
    EXPECT_EQ(ReadTabTextLines(data / "Wall.txt")[0], "材料\t熱伝導率\t2");
}
