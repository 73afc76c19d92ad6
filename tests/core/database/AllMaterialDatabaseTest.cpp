/*
 * Tests TAllMaterialDatabase, the set holding one material list per part kind. It checks which
 * list each part kind uses, what a load that fails partway leaves and refuses to save, how a new
 * user's folder gets the shipped initial set, and how specifications' layers take conduction
 * values from their lists. TMaterialLists owns the lists, and Attach hands them to a set before
 * any use. TAppCommonData keeps a process-wide current set that a test must clear before its set
 * is destroyed. TMaterialSetCopy is tested last: it is a working copy of a set whose Restore puts
 * back what one document changed.
 */
#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <gtest/gtest.h>

#include "TempDir.h"

using namespace kalvora;

namespace {

// The shipped initial material set in the source tree, used both as a folder to copy and as the
// source of InstallInitialSet.
const std::filesystem::path kShippedSet = std::filesystem::path(KALVORA_SOURCE_DIR) / "data/InitializeFile/Material";

// A conduction material with the given title and conductivity 0.1, returned as TMaterial so it can
// be added to any list.
std::unique_ptr<TMaterial> Marker(const std::string& title)
{
    auto material = std::make_unique<TConductionMaterial>();
    material->Title = title;
    material->ConductionCoefficient = 0.1L;
    return material;
}

} // namespace

TEST(AllMaterialDatabase, PartKindsMapToTheirLists)
{
    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    struct Case {
        TPartKindType kind;
        const TMaterialDatabase* list;
    };
    // The three underfloor kinds share the Unfloor list; the building, group and line heat
    // transfer kinds map to no list.
    for (const Case& c : {Case{TPartKindType::pkWall, &lists.Wall}, Case{TPartKindType::pkWindow, &lists.Window},
                          Case{TPartKindType::pkDoor, &lists.Door}, Case{TPartKindType::pkCeiling, &lists.Ceiling},
                          Case{TPartKindType::pkRoof, &lists.Roof}, Case{TPartKindType::pkFloor, &lists.Floor},
                          Case{TPartKindType::pkUnfloor, &lists.Unfloor},
                          Case{TPartKindType::pkUnfloorOuter, &lists.Unfloor},
                          Case{TPartKindType::pkUnfloorWall, &lists.Unfloor},
                          Case{TPartKindType::pkWindowGlass, &lists.WindowGlass},
                          Case{TPartKindType::pkBuilding, nullptr}, Case{TPartKindType::pkPartGroup, nullptr},
                          Case{TPartKindType::pkLineHeatTransfer, nullptr}})
        EXPECT_EQ(set.PartMaterialDB(c.kind), c.list) << GetPartKindName(c.kind);

    EXPECT_EQ(TAppCommonData::GetPartMaterial(TPartKindType::pkWall, "x"), nullptr); // no current set
    // Added to Unfloor only, so the lookups below show which kinds reach that list.
    lists.Unfloor.Add(Marker("押出法ポリスチレンフォーム"));
    TAppCommonData::SetAllMaterialDB(&set);
    EXPECT_EQ(TAppCommonData::PartMaterialDB(TPartKindType::pkUnfloorWall), &lists.Unfloor);
    // Found through pkUnfloorOuter, but not through pkWall and not through a kind with no list.
    EXPECT_NE(TAppCommonData::GetPartMaterial(TPartKindType::pkUnfloorOuter, "押出法ポリスチレンフォーム"), nullptr);
    EXPECT_EQ(TAppCommonData::GetPartMaterial(TPartKindType::pkWall, "押出法ポリスチレンフォーム"), nullptr);
    EXPECT_EQ(TAppCommonData::GetPartMaterial(TPartKindType::pkLineHeatTransfer, "押出法ポリスチレンフォーム"), nullptr);
    // The set is local to this test, so the process-wide pointer is cleared before the set is
    // destroyed.
    TAppCommonData::SetAllMaterialDB(nullptr);
}

TEST(AllMaterialDatabase, FailedLoadKeepsEarlierListsAndLeavesLaterOnes)
{
    TempDir dir;
    // A complete copy of the shipped set with Roof.txt taken away, so Load fails partway.
    std::filesystem::copy(kShippedSet, dir.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir.path() / "Roof.txt");
    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    // An entry placed in Floor before the load; if Floor still holds only this entry afterwards,
    // the load stopped before reaching Floor.
    lists.Floor.Add(Marker("前の床"));
    set.SetMaterialDir(dir.path());
    try {
        set.Load();
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Roof.txt"), std::string::npos) << e.what();
    }
    // Wall and Ceiling were filled before the load reached Roof; Floor, which comes after it, is
    // untouched.
    EXPECT_GT(lists.Wall.Count(), 0);
    EXPECT_GT(lists.Ceiling.Count(), 0);
    EXPECT_EQ(lists.Floor.Count(), 1);
    EXPECT_NE(lists.Floor.GetMaterial("前の床"), nullptr);

    // Saving the half-read set (an import after such a start) would replace the user's files with
    // what little was read: it is refused and the folder stays as it was.
    const std::string floor = ReadFileBytes(dir.path() / "Floor.txt");
    // Save refuses while a list is unread, and the files already there stay byte for byte as they
    // were.
    EXPECT_THROW(set.Save(), EFileError);
    EXPECT_EQ(ReadFileBytes(dir.path() / "Floor.txt"), floor);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Roof.txt"));
    // Once the set is whole again it saves.
    set.InstallInitialSet(kShippedSet);
    // Installing the initial set reads every list again, after which Save is allowed.
    EXPECT_NO_THROW(set.Save());
}

TEST(AllMaterialDatabase, NewUserGetsTheInitialSetAndKeepsItAfterwards)
{
    TempDir dir;
    // A folder that does not exist yet, with a space and non-ASCII characters in its path.
    const auto data = dir.path() / "ユーザー データ" / "Data";
    {
        TMaterialLists lists;
        TAllMaterialDatabase set;
        lists.Attach(set);
        set.SetMaterialDir(data);
        // With the folder missing, the initial set, city list included, is copied into it and then
        // read; the shipped files carry version 2.
        set.LoadOrInstall(kShippedSet);
        EXPECT_EQ(ReadFileBytes(data / "Wall.txt"), ReadFileBytes(kShippedSet / "Wall.txt"));
        EXPECT_TRUE(std::filesystem::exists(data / "StandardCityList.txt"));
        EXPECT_GT(lists.Wall.Count(), 0);
        EXPECT_EQ(set.DBVersion(), 2);

        // The user's own change survives the next start.
        lists.Wall.Add(Marker("自分の材料"));
        // Written to the user's folder, so the next LoadOrInstall must load this rather than
        // install afresh.
        set.Save();
    }
    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    set.SetMaterialDir(data);
    // A second set on the same folder loads the files already there.
    set.LoadOrInstall(kShippedSet);
    EXPECT_NE(lists.Wall.GetMaterial("自分の材料"), nullptr);

    // A folder with files but not the whole set is reported, not overwritten.
    std::filesystem::remove(data / "Door.txt");
    const std::string wall = ReadFileBytes(data / "Wall.txt");
    // A folder that lacks one list's file is an error: Wall.txt is not rewritten and Door.txt is
    // not put back.
    EXPECT_THROW(set.LoadOrInstall(kShippedSet), EFileError);
    EXPECT_EQ(ReadFileBytes(data / "Wall.txt"), wall);
    EXPECT_FALSE(std::filesystem::exists(data / "Door.txt"));

    // The explicit reset puts the initial set back.
    set.InstallInitialSet(kShippedSet);
    EXPECT_EQ(lists.Wall.GetMaterial("自分の材料"), nullptr);
    EXPECT_GT(lists.Door.Count(), 0);
    EXPECT_THROW(set.InstallInitialSet(dir.path() / "none"), EFileError);
}

TEST(AllMaterialDatabase, RefreshesLayersOfEveryListButTheFoundations)
{
    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    struct Case {
        TMaterialDatabase* list;
        Extended expected;
    };
    // In four lists, the list entry's 0.038 must replace the layer's 0.05; in Unfloor the layer
    // keeps 0.05.
    const Case cases[] = {{&lists.Wall, 0.038L}, {&lists.Floor, 0.038L}, {&lists.Ceiling, 0.038L},
                          {&lists.Roof, 0.038L}, {&lists.Unfloor, 0.05L}};
    for (const Case& c : cases) {
        // Each list gets an entry 断熱材 with conductivity 0.038, plus a one-section specification
        // whose single layer has the same title but 0.05.
        auto material = Marker("断熱材");
        // Marker returns a TMaterial, so the cast is needed to set the conductivity.
        static_cast<TConductionMaterial&>(*material).ConductionCoefficient = 0.038L;
        c.list->Add(std::move(material));
        auto spec = std::make_unique<TPlaneMaterial>();
        spec->Title = "仕様";
        // One section, reached as ChildList[0]; the layer goes into that section's own ChildList.
        spec->SetNumber(1);
        auto layer = std::make_unique<TConductionMaterial>();
        layer->Title = "断熱材";
        layer->ConductionCoefficient = 0.05L;
        spec->ChildList[0]->ChildList.push_back(std::move(layer));
        c.list->Add(std::move(spec));
    }
    // Refreshes every specification's layers from the entry of the same title in its list.
    set.SetPlaneMaterialConduction();
    for (const Case& c : cases) {
        auto& spec = dynamic_cast<TPlaneMaterial&>(*c.list->GetMaterial("仕様"));
        EXPECT_EQ(static_cast<TConductionMaterial&>(*spec.ChildList[0]->ChildList[0]).ConductionCoefficient, c.expected);
    }
}

TEST(MaterialSetCopy, RestoreBringsBackWhatADocumentAddedReplacedOrWroteIntoDoubleEntries)
{
    TMaterialLists base;
    base.Wall.Add(Marker("壁材"));
    base.Door.Add(Marker("ドア"));
    auto window = std::make_unique<TDoubleWindowMaterial>();
    window->Title = "二重窓";
    window->OutsideWindowHeatTransfer = 4.65L;
    base.Window.Add(std::move(window));
    auto glass = std::make_unique<TDoubleWindowGlassMaterial>();
    glass->Title = "二重ガラス";
    glass->OutsideInsolationHeatCoefficient = 0.88L;
    glass->InsideInsolationHeatCoefficient = 0.64L;
    base.WindowGlass.Add(std::move(glass));

    TAllMaterialDatabase baseSet;
    base.Attach(baseSet);
    baseSet.SetMaterialDir("data");
    // The copy builds its own set from baseSet, with the same folder but every entry a distinct
    // object.
    TMaterialSetCopy copy(baseSet);
    TAllMaterialDatabase& set = copy.Set();
    EXPECT_EQ(set.MaterialDir(), "data");
    TMaterial* kept = set.WallMaterialDB->GetMaterial("壁材");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, base.Wall.GetMaterial("壁材"));

    // What one document does: a new entry, a replaced one, member values written by its calculation.
    set.DoorMaterialDB->Insert(0, Marker("新しいドア"));
    // Inserting a door, and replacing the wall entry at the index Remove returned, change the
    // lists themselves.
    const int at = set.WallMaterialDB->Remove("壁材");
    set.WallMaterialDB->Insert(at, Marker("壁材"));
    // Writing members of the double window and the double glass changes values only.
    static_cast<TDoubleWindowMaterial*>(set.WindowMaterialDB->GetMaterial("二重窓"))->InsideWindowHeatTransfer = 2;
    auto* written = static_cast<TDoubleWindowGlassMaterial*>(set.WindowGlassDB->GetMaterial("二重ガラス"));
    written->OutsideInsolationHeatCoefficient = 0.1L;
    written->InsideInsolationHeatCoefficient = 0.2L;

    // Restore brings the door and wall lists back to the base's, and the double window's members
    // back to their values.
    copy.Restore();
    EXPECT_EQ(set.DoorMaterialDB->GetMaterial("新しいドア"), nullptr);
    EXPECT_EQ(set.DoorMaterialDB->Count(), 1);
    EXPECT_EQ(set.WallMaterialDB->Count(), 1);
    auto* window2 = static_cast<TDoubleWindowMaterial*>(set.WindowMaterialDB->GetMaterial("二重窓"));
    EXPECT_EQ(window2->OutsideWindowHeatTransfer, 4.65L);
    EXPECT_EQ(window2->InsideWindowHeatTransfer, 0);
    auto* glass2 = static_cast<TDoubleWindowGlassMaterial*>(set.WindowGlassDB->GetMaterial("二重ガラス"));
    EXPECT_EQ(glass2, written); // the glass list kept its entries: only the values are put back
    EXPECT_EQ(glass2->OutsideInsolationHeatCoefficient, 0.88L);
    EXPECT_EQ(glass2->InsideInsolationHeatCoefficient, 0.64L);

    // After a recopied window list the double entries are those of the new copy.
    set.WindowMaterialDB->Insert(0, Marker("窓"));
    // This Restore rebuilds the window list, since an entry was inserted into it.
    copy.Restore();
    static_cast<TDoubleWindowMaterial*>(set.WindowMaterialDB->GetMaterial("二重窓"))->OutsideWindowHeatTransfer = 1;
    // The member change on the rebuilt list's 二重窓 is put back too, so Restore follows the double
    // entries of the new list, not the old ones.
    copy.Restore();
    EXPECT_EQ(static_cast<TDoubleWindowMaterial*>(set.WindowMaterialDB->GetMaterial("二重窓"))->OutsideWindowHeatTransfer,
              4.65L);
}
