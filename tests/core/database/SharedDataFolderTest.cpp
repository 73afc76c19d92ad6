// Two running programs on one data folder: each writes a kind's list files whole, and neither may
// lose what the other wrote.

#include "database/AllMaterialDatabase.h"
#include "database/MaterialEditing.h"
#include "database/MaterialListFileState.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/MaterialUtils.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace kalvora {
namespace {

const std::filesystem::path kShippedSet = std::filesystem::path(KALVORA_SOURCE_DIR) / "data/InitializeFile/Material";

// One running program's material set on the shared folder.
struct TProgram {
    TMaterialLists lists;
    TAllMaterialDatabase set;
    explicit TProgram(const std::filesystem::path& dir)
    {
        lists.Attach(set);
        set.SetMaterialDir(dir);
        set.Load();
    }
    TMaterialDatabase& List(TPartKindType kind, bool isGlass)
    {
        return isGlass ? static_cast<TMaterialDatabase&>(lists.WindowGlass) : *set.PartMaterialDB(kind);
    }
    // A change as the list dialogs make it: on a copy, written, then taken over.
    std::vector<std::string> Change(TPartKindType kind, bool isGlass, const std::function<void(TMaterialDatabase&)>& change)
    {
        TMaterialDatabase& shown = List(kind, isGlass);
        TMaterialDatabase working;
        working.Assign(shown);
        change(working);
        std::vector<std::string> notes = WriteMaterialListFiles(set.MaterialDir(), kind, isGlass, working, &shown);
        shown.Assign(working);
        return notes;
    }
    std::vector<std::string> AddCopy(TPartKindType kind, bool isGlass, int of, const std::string& title)
    {
        return Change(kind, isGlass, [&](TMaterialDatabase& list) {
            auto copy = CloneMaterial(*list.Items(of));
            copy->Title = title;
            list.Insert(0, std::move(copy));
        });
    }
};

// What the files hold now, read by a third program.
std::vector<std::string> NamesOnDisk(const std::filesystem::path& dir, TPartKindType kind, bool isGlass)
{
    TProgram reader(dir);
    std::vector<std::string> names;
    for (const auto& material : reader.List(kind, isGlass).Materials())
        names.push_back(material->Title);
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

class SharedDataFolder : public ::testing::Test {
protected:
    SharedDataFolder() { std::filesystem::copy(kShippedSet, dir.path(), std::filesystem::copy_options::recursive); }
    TempDir dir;
};

TEST_F(SharedDataFolder, EachProgramsAdditionIsKept)
{
    struct TCase {
        const char* what;
        TPartKindType kind;
        bool isGlass;
        int of; // the entry each program copies
    };
    const TCase cases[] = {
        {"wall materials and constructions (main and group file)", TPartKindType::pkWall, false, 0},
        {"doors", TPartKindType::pkDoor, false, 0},
        {"windows", TPartKindType::pkWindow, false, 0},
        {"glasses", TPartKindType::pkWindow, true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TProgram first(dir.path());
        TProgram second(dir.path());
        const int before = first.List(c.kind, c.isGlass).Count();
        EXPECT_TRUE(first.AddCopy(c.kind, c.isGlass, c.of, "一つ目の追加").empty());
        const auto notes = second.AddCopy(c.kind, c.isGlass, c.of, "二つ目の追加");
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("他のカルボラで変更されていた"), std::string::npos);

        const auto names = NamesOnDisk(dir.path(), c.kind, c.isGlass);
        EXPECT_EQ(names.size(), static_cast<std::size_t>(before + 2));
        EXPECT_TRUE(Holds(names, "一つ目の追加"));
        EXPECT_TRUE(Holds(names, "二つ目の追加"));
        // The second program's list is what its files hold; the first one catches up on its next write.
        EXPECT_EQ(second.List(c.kind, c.isGlass).Count(), before + 2);
        first.AddCopy(c.kind, c.isGlass, c.of, "三つ目の追加");
        EXPECT_EQ(NamesOnDisk(dir.path(), c.kind, c.isGlass).size(), static_cast<std::size_t>(before + 3));
    }
}

// U of a door entry as the files hold it.
double DoorU(const std::filesystem::path& dir, const std::string& name)
{
    TProgram reader(dir);
    const TMaterial* door = reader.lists.Door.GetMaterial(name);
    return door ? static_cast<double>(door->HeatTransferCoefficient()) : -1;
}

void SetDoorU(TMaterialDatabase& list, const std::string& name, double u)
{
    dynamic_cast<THeatTransferMaterial&>(*list.GetMaterial(name)).SetHeatTransferCoefficient(u);
}

TEST_F(SharedDataFolder, ChangesToOneEntryAreNeverLostSilently)
{
    constexpr auto kDoor = TPartKindType::pkDoor;
    TProgram first(dir.path());
    TProgram second(dir.path());
    const std::string a = first.lists.Door.Items(0)->Title;
    const std::string b = first.lists.Door.Items(1)->Title;
    const std::string c = first.lists.Door.Items(2)->Title;

    // An entry the other program removed, edited here: it comes back as edited, with a note.
    first.Change(kDoor, false, [&](TMaterialDatabase& list) { list.Remove(a); });
    auto notes = second.Change(kDoor, false, [&](TMaterialDatabase& list) { SetDoorU(list, a, 1.23); });
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[1].find("「" + a + "」は他のカルボラで削除されていましたが"), std::string::npos);
    EXPECT_DOUBLE_EQ(DoorU(dir.path(), a), 1.23);

    // An entry the other program edited, removed here: kept as the other program left it.
    first.Change(kDoor, false, [&](TMaterialDatabase& list) { SetDoorU(list, b, 2.34); });
    notes = second.Change(kDoor, false, [&](TMaterialDatabase& list) { list.Remove(b); });
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[1].find("削除しませんでした"), std::string::npos);
    EXPECT_DOUBLE_EQ(DoorU(dir.path(), b), 2.34);

    // Both edited one entry: refused, nothing written, and the refused program's list shows the
    // other one's edit, so that the user makes theirs again on it.
    first.Change(kDoor, false, [&](TMaterialDatabase& list) { SetDoorU(list, c, 3.45); });
    const auto filesBefore = NamesOnDisk(dir.path(), kDoor, false);
    try {
        second.Change(kDoor, false, [&](TMaterialDatabase& list) { SetDoorU(list, c, 4.56); });
        ADD_FAILURE() << "not refused";
    } catch (const EListChangedElsewhere& error) {
        EXPECT_NE(std::string(error.what()).find("「" + c + "」は他のカルボラでも変更"), std::string::npos);
    }
    EXPECT_DOUBLE_EQ(DoorU(dir.path(), c), 3.45);
    EXPECT_EQ(NamesOnDisk(dir.path(), kDoor, false), filesBefore);
    EXPECT_DOUBLE_EQ(static_cast<double>(second.lists.Door.GetMaterial(c)->HeatTransferCoefficient()), 3.45);
    // Made again on what the list shows now, it goes through.
    EXPECT_TRUE(second.Change(kDoor, false, [&](TMaterialDatabase& list) { SetDoorU(list, c, 4.56); }).empty());
    EXPECT_DOUBLE_EQ(DoorU(dir.path(), c), 4.56);
}

TEST_F(SharedDataFolder, SavingTheWholeSetKeepsTheOtherProgramsEntries)
{
    TProgram first(dir.path());
    TProgram second(dir.path());
    first.AddCopy(TPartKindType::pkRoof, false, 0, "別の屋根");
    const auto notes = second.set.ChangeAndSave([](TAllMaterialDatabase& copy) {
        auto door = CloneMaterial(*copy.DoorMaterialDB->Items(0));
        door->Title = "取り込んだドア";
        copy.DoorMaterialDB->Insert(0, std::move(door));
    });
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_TRUE(Holds(NamesOnDisk(dir.path(), TPartKindType::pkRoof, false), "別の屋根"));
    EXPECT_TRUE(Holds(NamesOnDisk(dir.path(), TPartKindType::pkDoor, false), "取り込んだドア"));
    EXPECT_NE(second.lists.Roof.GetMaterial("別の屋根"), nullptr);
}

} // namespace
} // namespace kalvora
