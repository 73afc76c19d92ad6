/*
 * Tests that replace one material name with another across a building's part tree, the part search
 * built on the same tree walk, and the folder-wide replace that writes changed copies of building
 * files. Every case starts from the same hand-built house (BuildHouse) and a small material set
 * (TSet), and checks the result through Slots, which prints every name slot and thickness in walk
 * order. The folder tests save houses into a temporary source folder, run TFolderMaterialReplace
 * into a destination, and then compare the summary, the written copies and the untouched source
 * bytes.
 */
#include "search/FolderMaterialReplace.h"
#include "search/MaterialReplace.h"
#include "search/PartSearch.h"

#include "TempDir.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "database/CompanyInfo.h"
#include "document/BuildingFile.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"
#include "search/PartWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace kalvora;
namespace fs = std::filesystem;
using K = TPartKindType;

namespace {

// Material lists for the tests: "壁A" is in both the wall and the ceiling list, so a replace by
// kind must tell them apart, and "仕様窓" is the only window marked as a specification. Attach runs
// before any Add so the lists are bound to the database the tests hand to the replace.
struct TSet {
    TMaterialLists lists;
    TAllMaterialDatabase set;
    TSet()
    {
        lists.Attach(set);
        Add<TPlaneMaterial>(lists.Wall, "壁A");
        Add<TPlaneMaterial>(lists.Wall, "壁B");
        Add<TConductionMaterial>(lists.Wall, "グラスウール");
        Add<TPlaneMaterial>(lists.Ceiling, "壁A");
        Add<THeatTransferMaterial>(lists.Door, "ドアA");
        Add<TWindowMaterial>(lists.Window, "アルミ");
        Add<TWindowMaterial>(lists.Window, "仕様窓").IsSpecification = true;
        Add<TConductionMaterial>(lists.Unfloor, "XPS");
        Add<TConductionMaterial>(lists.Unfloor, "EPS");
    }
    // Gives ownership of a new material of type T to the list and returns a reference to it, so
    // the caller can keep setting fields. The reference stays valid because moving the unique_ptr
    // moves ownership, not the object.
    template <typename T> T& Add(TMaterialDatabase& list, const std::string& title)
    {
        auto material = std::make_unique<T>();
        material->Title = title;
        T& result = *material;
        list.Add(std::move(material));
        return result;
    }
};

// Creates a part of the given kind under owner and casts it to T; the reference dynamic_cast
// throws std::bad_cast if the kind does not create a T.
template <typename T> T& Add(TBasePart& owner, K kind, const std::string& title)
{
    auto& part = dynamic_cast<T&>(*CreatePartOfKind(kind, &owner));
    part.Title = title;
    return part;
}

// A wall with a plain window and a window specification, a ceiling and a door, an old-method
// foundation with the same name in three slots (one switched off) and an earth-floor perimeter
// with a foundation wall.
void BuildHouse(TBuilding& building)
{
    // The windows are children of W1, so the building's own parts are W1, C1, D1, U1 and O1 at
    // indices 0 to 4, which later tests rely on through GetPart.
    auto& wall = Add<TGeneralPart>(building, K::pkWall, "W1");
    wall.MaterialName = "壁A";
    wall.Thickness = 100;
    wall.AreaText = "20";
    auto& plain = Add<TWindowPart>(wall, K::pkWindow, "窓1");
    plain.MaterialName = "アルミ";
    plain.GlassKind = "複層";
    auto& spec = Add<TWindowPart>(wall, K::pkWindow, "窓2");
    spec.MaterialName = "仕様窓";
    spec.GlassKind = "複層";
    auto& ceiling = Add<TGeneralPart>(building, K::pkCeiling, "C1");
    ceiling.MaterialName = "壁A";
    ceiling.Thickness = 50;
    Add<TWidthHeightMaterialPart>(building, K::pkDoor, "D1").MaterialName = "ドアA";
    auto& unfloor = Add<TUnfloorPart>(building, K::pkUnfloor, "U1");
    unfloor.IsKisoOutMaterial = true;
    unfloor.KisoOutMaterial = "XPS";
    unfloor.KisoOutThickness = 50;
    unfloor.IsKisoInMaterial = true;
    unfloor.KisoInMaterial = "XPS";
    unfloor.KisoInThickness = 30;
    // The slab-outside slot is switched off but still holds "XPS" in MaterialName, so the cases
    // can show that a switched-off slot keeps a matching name.
    unfloor.IsTeibanOutMaterial = false;
    unfloor.MaterialName = "XPS";
    unfloor.Thickness = 20;
    unfloor.IsTeibanInMaterial = true;
    unfloor.TeibanInMaterial = "EPS";
    unfloor.TeibanInThickness = 40;
    auto& outer = Add<TUnfloorOuterPart>(building, K::pkUnfloorOuter, "O1");
    outer.IsTeibanInMaterial = true;
    outer.TeibanInMaterial = "XPS";
    outer.TeibanInThickness = 25;
    auto& foundationWall = Add<TUnfloorWallPart>(outer, K::pkUnfloorWall, "FW1");
    foundationWall.IsKisoOutMaterial = true;
    foundationWall.KisoOutMaterial = "XPS";
    foundationWall.KisoOutThickness = 50;
    // Only the name is set for the inside slot; its switch stays as constructed, and the expected
    // strings show this slot unchanged as "XPS/0" by every replace.
    foundationWall.KisoInMaterial = "XPS";
}

// Every name slot of the tree with its thickness, so that a case sees what changed and what did not.
std::string Slots(const TBuilding& building)
{
    std::string out;
    // The expected strings begin with W1, so the walk yields the parts without the building
    // itself.
    for (const TBasePart* node : PartsDepthFirst<const TBasePart>(building)) {
        out += node->Title + "[";
        // The foundation kinds are tried before the window and plain-part branches; the door falls
        // into the TPart branch and prints a thickness of 0. A node that matches no branch still
        // prints its title with empty brackets.
        if (const auto* u = dynamic_cast<const TUnfloorPart*>(node)) {
            out += u->KisoOutMaterial + "/" + FloatToText(u->KisoOutThickness) + " " + u->KisoInMaterial + "/" +
                   FloatToText(u->KisoInThickness) + " " + u->MaterialName + "/" + FloatToText(u->Thickness) + " " +
                   u->TeibanInMaterial + "/" + FloatToText(u->TeibanInThickness);
        } else if (const auto* o = dynamic_cast<const TUnfloorOuterPart*>(node)) {
            out += o->TeibanInMaterial + "/" + FloatToText(o->TeibanInThickness);
        } else if (const auto* w = dynamic_cast<const TUnfloorWallPart*>(node)) {
            out += w->KisoOutMaterial + "/" + FloatToText(w->KisoOutThickness) + " " + w->KisoInMaterial + "/" +
                   FloatToText(w->KisoInThickness);
        } else if (const auto* window = dynamic_cast<const TWindowPart*>(node)) {
            out += window->MaterialName + " " + window->GlassKind;
        } else if (const auto* part = dynamic_cast<const TPart*>(node)) {
            out += part->MaterialName + "/" + FloatToText(part->Thickness);
        }
        out += "] ";
    }
    return out;
}

// The house as BuildHouse leaves it; cases that expect no visible change compare against this.
const std::string kHouse = "W1[壁A/100] 窓1[アルミ 複層] 窓2[仕様窓 複層] C1[壁A/50] D1[ドアA/0] "
                           "U1[XPS/50 XPS/30 XPS/20 EPS/40] O1[XPS/25] FW1[XPS/50 XPS/0] ";

// One replace case: changes is the expected ChangeCount and expected is the Slots text after the
// replace.
struct TReplaceCase {
    const char* name;
    K kind;
    const char* search;
    const char* replace;
    bool isThickness;
    int changes;
    std::string expected;
};

class MaterialReplaceCases : public ::testing::TestWithParam<TReplaceCase> {};

// Every case sets a thickness of 75, which shows up only where isThickness is set and the kind's
// slot has a thickness of its own. Replace must return true exactly when at least one slot was
// counted.
TEST_P(MaterialReplaceCases, ChangesExactlyTheSlotsOfTheKind)
{
    const TReplaceCase& c = GetParam();
    TSet set;
    TBuilding building;
    BuildHouse(building);
    TMaterialReplace replace;
    replace.Building = &building;
    replace.AllMaterialDB = &set.set;
    replace.PartKind = c.kind;
    replace.SearchMaterial = c.search;
    replace.ReplaceMaterial = c.replace;
    replace.IsThickness = c.isThickness;
    replace.Thickness = 75;
    EXPECT_EQ(replace.Replace(), c.changes > 0);
    EXPECT_EQ(replace.ChangeCount, c.changes);
    EXPECT_EQ(Slots(building), c.expected);
}

// In FoundationSlotsOn the four changes are U1's two foundation slots, O1's inside slab slot and
// FW1's outside slot, each counted once. ReplacingByItselfCounts shows that a match counts as a
// change even when the name stays the same. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MaterialReplaceCases,
    ::testing::Values(
        // The ceiling uses the same name from its own list and stays.
        TReplaceCase{"WallOnly", K::pkWall, "壁A", "壁B", false, 1,
                     "W1[壁B/100] 窓1[アルミ 複層] 窓2[仕様窓 複層] C1[壁A/50] D1[ドアA/0] "
                     "U1[XPS/50 XPS/30 XPS/20 EPS/40] O1[XPS/25] FW1[XPS/50 XPS/0] "},
        TReplaceCase{"WallWithThickness", K::pkWall, "壁A", "グラスウール", true, 1,
                     "W1[グラスウール/75] 窓1[アルミ 複層] 窓2[仕様窓 複層] C1[壁A/50] D1[ドアA/0] "
                     "U1[XPS/50 XPS/30 XPS/20 EPS/40] O1[XPS/25] FW1[XPS/50 XPS/0] "},
        // A door has no thickness of its own.
        TReplaceCase{"DoorIgnoresThickness", K::pkDoor, "ドアA", "ドアB", true, 1,
                     "W1[壁A/100] 窓1[アルミ 複層] 窓2[仕様窓 複層] C1[壁A/50] D1[ドアB/0] "
                     "U1[XPS/50 XPS/30 XPS/20 EPS/40] O1[XPS/25] FW1[XPS/50 XPS/0] "},
        // Both switched-on slots of the old-method foundation, each with its own thickness; the
        // switched-off slab slot keeps its matching name; the new-method slots that are on follow.
        TReplaceCase{"FoundationSlotsOn", K::pkUnfloor, "XPS", "EPS", true, 4,
                     "W1[壁A/100] 窓1[アルミ 複層] 窓2[仕様窓 複層] C1[壁A/50] D1[ドアA/0] "
                     "U1[EPS/75 EPS/75 XPS/20 EPS/40] O1[EPS/75] FW1[EPS/75 XPS/0] "},
        // A window specification fixes its own glass.
        TReplaceCase{"GlassOfPlainWindowsOnly", K::pkWindowGlass, "複層", "Low-E", false, 1,
                     "W1[壁A/100] 窓1[アルミ Low-E] 窓2[仕様窓 複層] C1[壁A/50] D1[ドアA/0] "
                     "U1[XPS/50 XPS/30 XPS/20 EPS/40] O1[XPS/25] FW1[XPS/50 XPS/0] "},
        TReplaceCase{"WindowEntry", K::pkWindow, "仕様窓", "アルミ", false, 1,
                     "W1[壁A/100] 窓1[アルミ 複層] 窓2[アルミ 複層] C1[壁A/50] D1[ドアA/0] "
                     "U1[XPS/50 XPS/30 XPS/20 EPS/40] O1[XPS/25] FW1[XPS/50 XPS/0] "},
        TReplaceCase{"NoMatch", K::pkWall, "壁Z", "壁B", true, 0, kHouse},
        // Names compare whole and case-sensitive.
        TReplaceCase{"PartOfNameIsNoMatch", K::pkWall, "壁", "壁B", false, 0, kHouse},
        TReplaceCase{"ReplacingByItselfCounts", K::pkCeiling, "壁A", "壁A", false, 1, kHouse}),
    [](const auto& info) { return std::string(info.param.name); });

// The filter takes kind, title text and material name; "2" finds 窓2 as part of its title, while
// "w" finds nothing for W1, so titles compare case-sensitively. U1 is found by "EPS" only through
// its inside slab slot.
TEST(PartSearchTest, FiltersByKindTitleAndMaterialAndGroupsByKind)
{
    TBuilding building;
    BuildHouse(building);
    auto titles = [](const std::vector<TPartSearchRow>& rows) {
        std::string out;
        for (const auto& row : rows)
            out += row.Kind + ":" + row.Title + ";";
        return out;
    };
    // Every kind, grouped by kind (the ceiling after the door, the windows before it).
    EXPECT_EQ(titles(SearchParts(building, {})),
              "外壁:W1;窓:窓1;窓:窓2;ドア:D1;天井:C1;基礎・土間床:U1;土間外周:O1 - FW1;基礎壁:FW1;");
    EXPECT_EQ(titles(SearchParts(building, {K::pkWindow, "2", ""})), "窓:窓2;");
    EXPECT_EQ(titles(SearchParts(building, {K::pkWall, "w", ""})), "");
    // A foundation matches a material in any of its switched-on slots.
    EXPECT_EQ(titles(SearchParts(building, {K::pkUnfloor, "", "EPS"})), "基礎・土間床:U1;");

    // The perimeter row is titled with its foundation wall ("O1 - FW1"), shows a fixed description
    // as its material and takes its thickness from the inside slab slot; its Part is
    // building.GetPart(4), which is O1.
    const auto rows = SearchParts(building, {K::pkUnfloorOuter, "", ""});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Material, "布基礎(基礎断熱 + 底盤断熱)");
    EXPECT_EQ(rows[0].Thickness, "25");
    EXPECT_EQ(rows[0].Part, building.GetPart(4));
    const auto wall = SearchParts(building, {K::pkWall, "", ""});
    EXPECT_EQ(wall[0].Material, "壁A");
    EXPECT_EQ(wall[0].Thickness, "100");
    // AreaText "20" comes back with two decimals.
    EXPECT_EQ(wall[0].Area, "20.00");
    EXPECT_EQ(wall[0].Direction, " - ");
    EXPECT_EQ(wall[0].Border, "外気");

    // A foundation wall with inside insulation only shows that material and its thickness; a
    // perimeter without foundation walls gives no row.
    auto& foundationWall = dynamic_cast<TUnfloorWallPart&>(*building.GetPart(4)->GetPart(0));
    foundationWall.IsKisoOutMaterial = false;
    foundationWall.IsKisoInMaterial = true;
    foundationWall.KisoInMaterial = "EPS";
    foundationWall.KisoInThickness = 35;
    const auto walls = SearchParts(building, {K::pkUnfloorWall, "", ""});
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].Material, "EPS");
    EXPECT_EQ(walls[0].Thickness, "35");
    // O2 has no foundation wall, so the perimeter search still gives only O1's row.
    Add<TUnfloorOuterPart>(building, K::pkUnfloorOuter, "O2");
    EXPECT_EQ(SearchParts(building, {K::pkUnfloorOuter, "", ""}).size(), 1u);

    TSet set;
    // Names come in order of first use in the tree: XPS from U1's first slot before EPS from its
    // slab slot. Against the wall list, the door's name is not an entry, so nothing comes back.
    EXPECT_EQ(GetUsedMaterialNames(building, K::pkUnfloor, &set.lists.Unfloor), (std::vector<std::string>{"XPS", "EPS"}));
    EXPECT_EQ(GetUsedMaterialNames(building, K::pkDoor, &set.lists.Door), std::vector<std::string>{"ドアA"});
    EXPECT_TRUE(GetUsedMaterialNames(building, K::pkDoor, &set.lists.Wall).empty());
}

// Only a conduction material takes a thickness; a plane material, a heat-transfer door and a name
// the list lacks all give false. FirstUsedMaterial gives the first matching part's name and, where
// the slot has one, its thickness; there is no roof, so that call gives nothing.
TEST(MaterialReplaceTest, ThicknessOnlyForSingleMaterialsAndFirstUsedMaterial)
{
    TSet set;
    EXPECT_TRUE(IsThicknessMaterial(&set.lists.Wall, "グラスウール"));
    EXPECT_FALSE(IsThicknessMaterial(&set.lists.Wall, "壁A"));
    EXPECT_FALSE(IsThicknessMaterial(&set.lists.Door, "ドアA"));
    EXPECT_FALSE(IsThicknessMaterial(&set.lists.Wall, "無い"));
    TBuilding building;
    BuildHouse(building);
    EXPECT_EQ(FirstUsedMaterial(building, K::pkWall)->Name, "壁A");
    EXPECT_EQ(*FirstUsedMaterial(building, K::pkWall)->Thickness, 100);
    EXPECT_EQ(FirstUsedMaterial(building, K::pkUnfloor)->Name, "XPS");
    EXPECT_FALSE(FirstUsedMaterial(building, K::pkWindowGlass)->Thickness);
    EXPECT_FALSE(FirstUsedMaterial(building, K::pkRoof));
}

// ---- files and folders -------------------------------------------------------------------------

class FolderReplaceTest : public ::testing::Test {
protected:
    // Each fixture has its own temporary folder; the source name holds a space and the destination
    // is not created by the fixture.
    TempDir temp;
    TSet set;
    fs::path source = temp.path() / "元 フォルダ";
    fs::path dest = temp.path() / "変換先";

    void SetUp() override { fs::create_directories(source); }

    // Saves a BuildHouse house with W1's material set to wallMaterial and a company record, so the
    // tests can check that copies keep the owner and company.
    void SaveHouse(const fs::path& path, const std::string& wallMaterial,
                   TBuildingFileForm form = TBuildingFileForm::Container)
    {
        TBuilding building;
        BuildHouse(building);
        dynamic_cast<TPart&>(*building.GetPart(0)).MaterialName = wallMaterial;
        TCompanyInfo info;
        info.Homeowner = "山田 太郎";
        info.Company = "カルボラ設計室";
        TBuildingFile file;
        file.FileName = path;
        file.Building = &building;
        file.AllMaterialDB = &set.set;
        file.CompanyInfo = &info;
        file.IsChangeProperty = false;
        file.Save(form);
    }

    // A wall replace from 壁A to 壁B over the fixture's folders; tests change single fields of the
    // returned object before calling Replace.
    TFolderMaterialReplace Run()
    {
        TFolderMaterialReplace run;
        run.AllMaterialDB = &set.set;
        run.PartKind = K::pkWall;
        run.SearchMaterial = "壁A";
        run.ReplaceMaterial = "壁B";
        run.SourceFolder = source;
        run.DestFolder = dest;
        return run;
    }

    // Loads the file into a new building through the given set and returns W1's material name;
    // info, when given, receives the file's company record.
    static std::string WallOf(const fs::path& path, TAllMaterialDatabase& set, TCompanyInfo* info = nullptr)
    {
        std::unique_ptr<TBuilding> building;
        LoadBuildingFile(path, building, set, info);
        return dynamic_cast<TPart&>(*building->GetPart(0)).MaterialName;
    }
};

TEST_F(FolderReplaceTest, WritesChangedCopiesSkipsForeignFilesAndLeavesTheSourceAlone)
{
    SaveHouse(source / "a.kvrb", "壁A");
    SaveHouse(source / "b.kvrb", "壁B");
    SaveHouse(source / "c.xml", "壁A", TBuildingFileForm::PlainXml);
    WriteFileAtomically(source / "メモ.txt", "not a building");
    fs::create_directories(source / "sub");
    SaveHouse(source / "sub" / "d.kvrb", "壁A");
    // The bytes of every source file, the subfolder included, are kept so the end of the test can
    // show that nothing in the source was written.
    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file())
            before[entry.path()] = ReadFileBytes(entry.path());

    const TFolderReplaceSummary summary = Run().Replace();

    // sub/d.kvrb is in none of the lists, so subfolders are not entered; b.kvrb already uses 壁B
    // and counts as unchanged; the text file is the one skip.
    EXPECT_EQ(summary.Changed, (std::vector<fs::path>{source / "a.kvrb", source / "c.xml"}));
    EXPECT_EQ(summary.Unchanged, std::vector<fs::path>{source / "b.kvrb"});
    ASSERT_EQ(summary.Skipped.size(), 1u);
    EXPECT_EQ(summary.Skipped[0].Path, source / "メモ.txt");
    EXPECT_NE(summary.Skipped[0].Reason.find("建物ファイルではない"), std::string::npos) << summary.Skipped[0].Reason;
    EXPECT_FALSE(summary.IsCancelled);
    // Only the changed files, in their own form, the company and owner kept; no file for no match, no subfolder.
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(dest))
        written.push_back(entry.path().filename());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<fs::path>{"a.kvrb", "c.xml"}));
    TCompanyInfo info;
    EXPECT_EQ(WallOf(dest / "a.kvrb", set.set, &info), "壁B");
    EXPECT_EQ(info.Homeowner, "山田 太郎");
    EXPECT_EQ(info.Company, "カルボラ設計室");
    EXPECT_EQ(info.FileName, "a.kvrb"); // the name only, never the folder
    EXPECT_EQ(ReadFileBytes(dest / "c.xml").rfind("<?xml", 0), 0u);
    EXPECT_EQ(WallOf(dest / "c.xml", set.set), "壁B");
    for (const auto& [path, bytes] : before)
        EXPECT_EQ(ReadFileBytes(path), bytes) << path;
}

// The refused destinations are the source itself, with a trailing separator, a folder inside it, a
// path that leads back to it through "..", a folder reached through a link to it, and a nested
// path through "."; none may be created.
TEST_F(FolderReplaceTest, RefusesADestinationThatIsTheSourceOrInsideIt)
{
    SaveHouse(source / "a.kvrb", "壁A");
    const std::string original = ReadFileBytes(source / "a.kvrb");
    fs::create_directory_symlink(source, temp.path() / "link");
    const fs::path cases[] = {source, source / "", source / "out", source / "out" / "..", temp.path() / "link" / "out",
                              temp.path() / "." / "元 フォルダ" / "x" / "y"};
    for (const fs::path& target : cases) {
        auto run = Run();
        run.DestFolder = target;
        EXPECT_THROW(run.Replace(), EFileError) << target;
    }
    EXPECT_FALSE(fs::exists(source / "out"));
    EXPECT_FALSE(fs::exists(source / "x"));
    EXPECT_EQ(ReadFileBytes(source / "a.kvrb"), original);
    // A sibling whose name begins with the source's name is another folder.
    auto run = Run();
    // The check compares whole path parts, not text prefixes, so this sibling is accepted and gets
    // its copy.
    run.DestFolder = temp.path() / "元 フォルダ2";
    EXPECT_EQ(run.Replace().Changed.size(), 1u);

    // A link in the destination is never written through, whether it points back at a source
    // file or at any file outside; the copies are made inside the destination or not at all.
    fs::create_directories(dest);
    const fs::path outside = temp.path() / "外の.kvrb";
    WriteFileAtomically(outside, "outside");
    // The same destination link name is tried against a source file and a file outside; each run
    // skips it with a reason naming the link and leaves the link in place.
    for (const fs::path& target : {source / "a.kvrb", outside}) {
        fs::remove(dest / "a.kvrb");
        fs::create_symlink(target, dest / "a.kvrb");
        const TFolderReplaceSummary linked = Run().Replace();
        ASSERT_EQ(linked.Skipped.size(), 1u);
        EXPECT_NE(linked.Skipped[0].Reason.find("リンク"), std::string::npos) << linked.Skipped[0].Reason;
        EXPECT_TRUE(fs::is_symlink(dest / "a.kvrb"));
    }
    EXPECT_EQ(ReadFileBytes(source / "a.kvrb"), original);
    EXPECT_EQ(ReadFileBytes(outside), "outside");

    auto missing = Run();
    missing.SourceFolder = temp.path() / "無い";
    // ADD_FAILURE is reached only if Replace returns instead of throwing for a missing source.
    try {
        missing.Replace();
        ADD_FAILURE();
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("変換元フォルダが存在しません"), std::string::npos);
    }
}

// The two saved files carry their own door entry; the run must not add it to the shared lists, and
// reading each copy into a fresh set must give back that file's own coefficient.
TEST_F(FolderReplaceTest, EachFileIsReadWithTheListsAsTheyWereBeforeTheRun)
{
    // Two files carry different doors under one name the lists do not hold: each copy keeps its own,
    // and the lists never see either.
    for (const auto& [name, u] : {std::pair{"a.kvrb", 1.75L}, std::pair{"b.kvrb", 4.65L}}) {
        TSet own;
        own.Add<THeatTransferMaterial>(own.lists.Door, "玄関ドア").SetHeatTransferCoefficient(u);
        TBuilding building;
        BuildHouse(building);
        for (TBasePart* node : PartsDepthFirst<TBasePart>(building))
            if (node->PartKind == K::pkDoor)
                dynamic_cast<TPart&>(*node).MaterialName = "玄関ドア";
        TBuildingFile file;
        file.FileName = source / name;
        file.Building = &building;
        file.AllMaterialDB = &own.set;
        file.Save();
    }
    const TFolderReplaceSummary summary = Run().Replace();
    EXPECT_EQ(summary.Changed, (std::vector<fs::path>{source / "a.kvrb", source / "b.kvrb"}));
    EXPECT_TRUE(summary.Differing.empty());
    EXPECT_EQ(set.set.DoorMaterialDB->GetMaterial("玄関ドア"), nullptr);
    for (const auto& [name, u] : {std::pair{"a.kvrb", 1.75L}, std::pair{"b.kvrb", 4.65L}}) {
        TSet fresh;
        WallOf(dest / name, fresh.set);
        EXPECT_EQ(fresh.set.DoorMaterialDB->GetMaterial("玄関ドア")->HeatTransferCoefficient(), u) << name;
    }

    // A file whose entry the lists define otherwise is named with it, and its copy carries the lists'.
    SaveHouse(source / "c.kvrb", "壁A");
    // In this set 壁A is a heat-transfer wall material rather than the plane one the files were
    // saved with, so every file using it is reported as differing: a, b and c, with c third in
    // name order.
    TSet other;
    other.lists.Wall.Remove("壁A");
    other.Add<THeatTransferMaterial>(other.lists.Wall, "壁A").SetHeatTransferCoefficient(0.3L);
    auto run = Run();
    run.AllMaterialDB = &other.set;
    // The destination is emptied so the second run starts without the first run's copies.
    fs::remove_all(dest);
    const TFolderReplaceSummary named = run.Replace();
    ASSERT_EQ(named.Differing.size(), 3u);
    EXPECT_EQ(named.Differing[2].Path, source / "c.kvrb");
    ASSERT_EQ(named.Differing[2].Materials.size(), 1u);
    EXPECT_EQ(named.Differing[2].Materials[0].Name, "壁A");
}

TEST_F(FolderReplaceTest, CancelHalfWayKeepsTheFilesAlreadyWritten)
{
    for (const char* name : {"1.kvrb", "2.kvrb", "3.kvrb", "4.kvrb"})
        SaveHouse(source / name, "壁A");
    auto run = Run();
    std::vector<std::size_t> seen;
    // The callback runs before each file with its index and the total count; returning false stops
    // the run. It returns false at index 2, so files 1 and 2 are written, the third is not, and no
    // call follows.
    run.OnProgress = [&](std::size_t index, std::size_t count, const fs::path&) {
        EXPECT_EQ(count, 4u);
        seen.push_back(index);
        return index < 2;
    };
    const TFolderReplaceSummary summary = run.Replace();
    EXPECT_TRUE(summary.IsCancelled);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(summary.Changed.size(), 2u);
    EXPECT_TRUE(fs::exists(dest / "1.kvrb"));
    EXPECT_TRUE(fs::exists(dest / "2.kvrb"));
    EXPECT_FALSE(fs::exists(dest / "3.kvrb"));
}

} // namespace
