/*
 * Tests the text files that hold one part kind's material list. For walls, floors, roofs, ceilings
 * and underfloors, TConductionMaterialDatabaseFile writes simple entries to <Kind>.txt and
 * specifications (plane, guided multiple and underfloor design entries) to <Kind>Group.txt;
 * windows use TWindowDatabaseFile and doors THeatTransferMaterialDatabaseFile, one file each. A
 * file object needs SetPath, SetPartKind and a target MaterialDatabase before Read or Write, which
 * FileFor sets. Round trips compare entries class by class with ExpectSameMaterial, and exact
 * expected lines pin the written format. Damaged fixture files show that a read stops at the bad
 * line, names file and line, and keeps what it read before.
 */
#include "TempDir.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/ConductionMaterialDatabaseFile.h"
#include "database/MaterialDatabaseFile.h"
#include "materials/ConductionMaterial.h"
#include "materials/MultipleMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowMaterial.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace kalvora {
namespace {

namespace fs = std::filesystem;
// Fixture files, damaged ones among them, copied into a temporary folder before each read.
const fs::path kFixtures = fs::path(KALVORA_TEST_FIXTURES) / "materials";

// The file object keeps a raw pointer to list, so list must outlive every Read or Write through
// it; F picks the file class.
template <typename F = TConductionMaterialDatabaseFile>
F FileFor(const fs::path& folder, TPartKindType kind, TMaterialDatabase& list)
{
    F file;
    file.SetPath(folder);
    file.SetPartKind(kind);
    file.MaterialDatabase = &list;
    return file;
}

// T lets a caller make a subclass such as TAirLayerMaterial or TRadiationRatioMaterial with the
// same fields set.
template <typename T = TConductionMaterial>
std::unique_ptr<T> Conduction(const std::string& title, Extended thickness, Extended lambda,
                              const std::string& category = "")
{
    auto material = std::make_unique<T>();
    material->Title = title;
    material->Category = category;
    material->Thickness = thickness;
    material->ConductionCoefficient = lambda;
    return material;
}

// Every field of every material class that these files store, compared by class.
void ExpectSameConduction(const TConductionMaterial& a, const TConductionMaterial& b, bool withLayerValues)
{
    EXPECT_EQ(a.ConductionCoefficient, b.ConductionCoefficient) << a.Title;
    // With withLayerValues false, as for top-level entries, only the conductivity is compared.
    if (!withLayerValues)
        return;
    EXPECT_EQ(a.Thickness, b.Thickness) << a.Title;
    EXPECT_EQ(a.IsReductionRatio, b.IsReductionRatio) << a.Title;
    EXPECT_EQ(a.ReductionRatio, b.ReductionRatio) << a.Title;
    if (auto* venti = dynamic_cast<const TRadiationRatioMaterial*>(&a)) {
        EXPECT_EQ(venti->RadiationRatio, dynamic_cast<const TRadiationRatioMaterial&>(b).RadiationRatio);
    }
}

// Components of a multiple material may be absent: both must be absent, or both present with equal
// title, thickness and conductivity.
void ExpectSameComponent(const std::unique_ptr<TConductionMaterial>& a, const std::unique_ptr<TConductionMaterial>& b)
{
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a)
        return;
    EXPECT_EQ(a->Title, b->Title);
    EXPECT_EQ(a->Thickness, b->Thickness);
    EXPECT_EQ(a->ConductionCoefficient, b->ConductionCoefficient);
}

// b must be of a's exact class, since each branch below casts b to the class found for a.
void ExpectSameMaterial(const TMaterial& a, const TMaterial& b)
{
    ASSERT_EQ(typeid(a), typeid(b)) << a.Title;
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.Category, b.Category) << a.Title;
    // Underfloor design entries are compared field by field and end here.
    if (auto* unfloor = dynamic_cast<const TUnfloorDesignMaterial*>(&a)) {
        auto& other = dynamic_cast<const TUnfloorDesignMaterial&>(b);
        EXPECT_EQ(unfloor->UnfloorKind, other.UnfloorKind);
        EXPECT_EQ(unfloor->IsKisoOutMaterial, other.IsKisoOutMaterial);
        EXPECT_EQ(unfloor->KisoOutMaterial, other.KisoOutMaterial);
        EXPECT_EQ(unfloor->KisoOutThickness, other.KisoOutThickness);
        EXPECT_EQ(unfloor->IsKisoInMaterial, other.IsKisoInMaterial);
        EXPECT_EQ(unfloor->KisoInMaterial, other.KisoInMaterial);
        EXPECT_EQ(unfloor->KisoInThickness, other.KisoInThickness);
        EXPECT_EQ(unfloor->IsTeibanOutMaterial, other.IsTeibanOutMaterial);
        EXPECT_EQ(unfloor->TeibanOutMaterial, other.TeibanOutMaterial);
        EXPECT_EQ(unfloor->TeibanOutThickness, other.TeibanOutThickness);
        EXPECT_EQ(unfloor->IsTeibanInMaterial, other.IsTeibanInMaterial);
        EXPECT_EQ(unfloor->TeibanInMaterial, other.TeibanInMaterial);
        EXPECT_EQ(unfloor->TeibanInThickness, other.TeibanInThickness);
        EXPECT_EQ(unfloor->LeveeCrown, other.LeveeCrown);
        EXPECT_EQ(unfloor->TeibanHeight, other.TeibanHeight);
        EXPECT_EQ(unfloor->KisoDepth, other.KisoDepth);
        EXPECT_EQ(unfloor->TeibanInWidth, other.TeibanInWidth);
        EXPECT_EQ(unfloor->TeibanOutWidth, other.TeibanOutWidth);
        return;
    }
    // There is no return after this block, so a guided entry that is also a plane material has its
    // sections compared by the plane branch.
    if (auto* multiple = dynamic_cast<const TMultipleMaterial*>(&a)) {
        auto& other = dynamic_cast<const TMultipleMaterial&>(b);
        ExpectSameComponent(multiple->InnerInsulation, other.InnerInsulation);
        ExpectSameComponent(multiple->InnerPillarMaterial, other.InnerPillarMaterial);
        EXPECT_EQ(multiple->InnerPillarAreaRatio, other.InnerPillarAreaRatio);
        EXPECT_EQ(multiple->InnerMethod, other.InnerMethod);
        ExpectSameComponent(multiple->OuterInsulation, other.OuterInsulation);
        EXPECT_EQ(multiple->IsReductionRatio, other.IsReductionRatio);
        EXPECT_EQ(multiple->ReductionRatio, other.ReductionRatio);
        ExpectSameComponent(multiple->StructuralPlywood, other.StructuralPlywood);
        ExpectSameComponent(multiple->StructuralMaterial, other.StructuralMaterial);
        ExpectSameComponent(multiple->InnerPanelMaterial, other.InnerPanelMaterial);
        ExpectSameComponent(multiple->InnerPlywood, other.InnerPlywood);
    }
    if (auto* plane = dynamic_cast<const TPlaneMaterial*>(&a)) {
        auto& other = dynamic_cast<const TPlaneMaterial&>(b);
        // The section counts must match before the loop reads the sections of both.
        ASSERT_EQ(plane->Number(), other.Number()) << a.Title;
        for (int i = 0; i < plane->Number(); ++i) {
            const TLayerMaterial& section = *plane->ChildList[i];
            const TLayerMaterial& otherSection = *other.ChildList[i];
            EXPECT_EQ(section.Title, otherSection.Title);
            EXPECT_EQ(plane->AreaCoefficient[i], other.AreaCoefficient[i]);
            ASSERT_EQ(section.ChildList.size(), otherSection.ChildList.size()) << a.Title;
            for (std::size_t k = 0; k < section.ChildList.size(); ++k) {
                ASSERT_EQ(typeid(*section.ChildList[k]), typeid(*otherSection.ChildList[k]));
                EXPECT_EQ(section.ChildList[k]->Title, otherSection.ChildList[k]->Title);
                // Layers inside specifications are compared with their thickness and reduction
                // values as well.
                ExpectSameConduction(dynamic_cast<const TConductionMaterial&>(*section.ChildList[k]),
                                     dynamic_cast<const TConductionMaterial&>(*otherSection.ChildList[k]), true);
            }
        }
        return;
    }
    // A simple conduction entry is compared by its conductivity only.
    if (auto* conduction = dynamic_cast<const TConductionMaterial*>(&a)) {
        ExpectSameConduction(*conduction, dynamic_cast<const TConductionMaterial&>(b), false);
        return;
    }
    // Window entries, double windows with their two members among them, fall through to the heat
    // transfer coefficient after these fields.
    if (auto* window = dynamic_cast<const TWindowMaterial*>(&a)) {
        auto& other = dynamic_cast<const TWindowMaterial&>(b);
        EXPECT_EQ(window->IsSpecification, other.IsSpecification);
        EXPECT_EQ(window->Insulation, other.Insulation);
        EXPECT_EQ(window->GlassKind, other.GlassKind);
        EXPECT_EQ(window->IsSize, other.IsSize);
        EXPECT_EQ(window->Width, other.Width);
        EXPECT_EQ(window->Height, other.Height);
        EXPECT_EQ(window->FrameKind, other.FrameKind);
        if (auto* doubleWindow = dynamic_cast<const TDoubleWindowMaterial*>(&a)) {
            auto& otherDouble = dynamic_cast<const TDoubleWindowMaterial&>(b);
            EXPECT_EQ(doubleWindow->OutsideWindow, otherDouble.OutsideWindow);
            EXPECT_EQ(doubleWindow->InsideWindow, otherDouble.InsideWindow);
            EXPECT_EQ(doubleWindow->OutsideWindowHeatTransfer, otherDouble.OutsideWindowHeatTransfer);
            EXPECT_EQ(doubleWindow->InsideWindowHeatTransfer, otherDouble.InsideWindowHeatTransfer);
        }
    }
    // Reached by entries that no branch returned for, such as windows.
    EXPECT_EQ(a.HeatTransferCoefficient(), b.HeatTransferCoefficient()) << a.Title;
}

// A list of every kind of entry a conduction file holds, simple materials ahead of specifications.
void FillConductionList(TMaterialDatabase& list)
{
    // Four simple entries: two with categories, an air layer, and an entry given its heat transfer
    // coefficient directly, whose fifteen significant digits the file must keep.
    list.Add(Conduction("せっこうボード", 0, 0.221L, "面材"));
    list.Add(Conduction("高性能グラスウール16K", 0, 0.038L, "断熱材"));
    list.Add(Conduction<TAirLayerMaterial>("空気層(面材で密閉されたもの)", 0, 0));
    auto u = std::make_unique<THeatTransferMaterial>();
    u->Title = "断熱パネル";
    u->Category = "U値";
    u->SetHeatTransferCoefficient(0.123456789012345L);
    list.Add(std::move(u));

    // A specification with three sections: the first holds a ventilation layer, a layer with a
    // reduction ratio and an unnamed dummy layer; the third has no title and no layers.
    auto plane = std::make_unique<TPlaneMaterial>();
    plane->Title = "外壁 通気";
    plane->Category = "外壁";
    plane->SetNumber(3);
    plane->ChildList[0]->Title = "一般部";
    plane->AreaCoefficient[0] = 82.5L;
    // Thickness 0.9 and conductivity 0; its radiation ratio is set on the next line.
    plane->ChildList[0]->ChildList.push_back(Conduction<TRadiationRatioMaterial>("<通気層>", 0.9L, 0));
    static_cast<TRadiationRatioMaterial&>(*plane->ChildList[0]->ChildList.back()).RadiationRatio = 0.9L;
    auto reduced = Conduction("高性能グラスウール16K", 100, 0.038L);
    reduced->IsReductionRatio = true;
    reduced->ReductionRatio = 0.85L;
    plane->ChildList[0]->ChildList.push_back(std::move(reduced));
    plane->ChildList[0]->ChildList.push_back(Conduction<TDummyMaterial>("", 0, 0));
    plane->ChildList[1]->Title = "柱";
    plane->AreaCoefficient[1] = 17.5L;
    plane->ChildList[1]->ChildList.push_back(Conduction("天然木材1類", 105, 0.12L));
    plane->ChildList[2]->Title = "";
    list.Add(std::move(plane));

    // A guided entry with inner and outer insulation, pillar, reduction and inner panel; the
    // structural plywood, structural material and inner plywood stay absent.
    auto guided = std::make_unique<TMultipleMaterial>();
    guided->Title = "充填+外張";
    guided->Category = "外壁";
    guided->InnerInsulation = Conduction("高性能グラスウール16K", 105, 0.038L);
    guided->InnerPillarMaterial = Conduction("天然木材1類", 105, 0.12L);
    guided->InnerPillarAreaRatio = 17;
    guided->InnerMethod = TWoodHeatBridgeType::wbZairaiFloorTukadateNeda;
    guided->OuterInsulation = Conduction("押出法ポリスチレンフォーム", 25, 0.028L);
    guided->IsReductionRatio = true;
    guided->ReductionRatio = 0.9L;
    guided->InnerPanelMaterial = Conduction("せっこうボード", 12.5L, 0.221L);
    // Builds the entry's sections from its components before it is added.
    guided->CreatePlaneMaterial(false);
    list.Add(std::move(guided));

    // Only outer insulation and structural plywood, so the inner lines are written empty.
    auto outerOnly = std::make_unique<TMultipleMaterial>();
    outerOnly->Title = "外張のみ";
    outerOnly->OuterInsulation = Conduction("押出法ポリスチレンフォーム", 50, 0.028L);
    outerOnly->StructuralPlywood = Conduction("合板", 9, 0.16L);
    outerOnly->CreatePlaneMaterial(false);
    list.Add(std::move(outerOnly));

    // Every field of an underfloor design entry is set, with flags both true and false, so each
    // written position can be checked.
    auto unfloor = std::make_unique<TUnfloorDesignMaterial>();
    unfloor->Title = "べた基礎 外断熱";
    unfloor->Category = "基礎";
    unfloor->UnfloorKind = TUnfloorType::utBetakiso;
    unfloor->IsKisoOutMaterial = true;
    unfloor->KisoOutMaterial = "押出法ポリスチレンフォーム";
    unfloor->KisoOutThickness = 50;
    unfloor->IsTeibanOutMaterial = false;
    unfloor->TeibanOutMaterial = "A";
    unfloor->TeibanOutThickness = 20;
    unfloor->IsTeibanInMaterial = true;
    unfloor->TeibanInMaterial = "B";
    unfloor->TeibanInThickness = 30;
    unfloor->IsKisoInMaterial = true;
    unfloor->KisoInMaterial = "C";
    unfloor->KisoInThickness = 40;
    unfloor->LeveeCrown = 0.45L;
    unfloor->TeibanHeight = 0.1L;
    unfloor->KisoDepth = 0.6L;
    unfloor->TeibanInWidth = 0.9L;
    unfloor->TeibanOutWidth = 0.0001L;
    list.Add(std::move(unfloor));
}

TEST(ConductionMaterialDatabaseFileTest, RoundTripPutsSpecificationsFirst)
{
    TempDir dir;
    TMaterialDatabase list;
    FillConductionList(list);
    // The underfloor kind names both files.
    auto file = FileFor(dir.path(), TPartKindType::pkUnfloor, list);
    file.Write();
    EXPECT_TRUE(fs::exists(dir.path() / "Unfloor.txt"));
    EXPECT_TRUE(fs::exists(dir.path() / "UnfloorGroup.txt"));

    TMaterialDatabase back;
    // An entry that Read must drop; afterwards back holds exactly what was written.
    back.Add(Conduction("消える材料", 0, 1));
    file.MaterialDatabase = &back;
    file.Read();
    // The version comes from the third field of the main file's first line.
    EXPECT_EQ(file.DBVersion(), 2);
    ASSERT_EQ(back.Count(), list.Count());
    // Specifications are read first. With eight entries and four specifications, list entry i < 4
    // comes back at i + 4 and entry i >= 4 at i - 4, so せっこうボード moves from 0 to 4 and "外壁 通気" from
    // 4 to 0.
    const int specifications = 4;
    for (int i = 0; i < list.Count(); ++i) {
        const int expectedAt = i < list.Count() - specifications ? i + specifications : i - (list.Count() - specifications);
        ExpectSameMaterial(*list.GetItems(i), *back.GetItems(expectedAt));
    }

    // The written lines, byte for byte: the format other programs and older versions read.
    const std::vector<std::string> main = ReadTabTextLines(dir.path() / "Unfloor.txt");
    // The header and the four simple entries. "@" lines carry title, conductivity and category,
    // while the entry given a heat transfer coefficient is written with "$" and that coefficient.
    ASSERT_EQ(main.size(), 5u);
    EXPECT_EQ(main[0], "材料\t熱伝導率\t2");
    EXPECT_EQ(main[1], "@せっこうボード\t0.221\t面材");
    EXPECT_EQ(main[4], "$断熱パネル\t0.123456789012345\tU値");
    const std::vector<std::string> group = ReadTabTextLines(dir.path() / "UnfloorGroup.txt");
    // A plane record is "@[title]", then its section count, then one line per section with title,
    // area share and layers joined by "+", each layer written as
    // name[thickness,conductivity,reduction flag 1 or 0,ratio]. A guided record "@[[title" has
    // seven lines: inner insulation, pillar with share and method, outer insulation with flag -1
    // or 0 and ratio, structural plywood, structural material, inner panel, inner plywood.
    const std::vector<std::string> expectedGroup{
        "@[外壁 通気]\t外壁",
        "@3",
        "@一般部\t82.5\t<通気層>[0.9,0,0,0.9]+高性能グラスウール16K[100,0.038,1,0.85]+[0,0,0,0.9]",
        "@柱\t17.5\t天然木材1類[105,0.12,0,0.9]",
        "@\t0",
        "@[[充填+外張]\t外壁",
        "@高性能グラスウール16K[105,0.038]",
        "@天然木材1類[105,0.12]\t17\t1",
        "@押出法ポリスチレンフォーム[25,0.028]\t-1\t0.9",
        "@",
        "@",
        "@せっこうボード[12.5,0.221]",
        "@",
        "@[[外張のみ]\t",
        "@",
        "@",
        "@押出法ポリスチレンフォーム[50,0.028]\t0\t0.9",
        "@合板[9,0.16]",
        "@",
        "@",
        "@",
        "@{[べた基礎 外断熱]\t基礎",
        "@1",
        "@-1\t押出法ポリスチレンフォーム\t50",
        "@0\tA\t20",
        "@-1\tB\t30",
        "@-1\tC\t40",
        "@0.45\t0.1\t0.6\t0.9\t0.0001",
    };
    // An underfloor record "@{[title" has the kind, then kiso out, teiban out, teiban in and kiso
    // in, each as flag -1 or 0, material and thickness, then LeveeCrown, TeibanHeight, KisoDepth,
    // TeibanInWidth and TeibanOutWidth on one line, with 0.0001 written plainly.
    EXPECT_EQ(group, expectedGroup);
}

TEST(ConductionMaterialDatabaseFileTest, GuidedFloorIsBuiltFromTheRoomSide)
{
    TempDir dir;
    TMaterialDatabase list;
    FillConductionList(list);
    // Written as floors and read back into the same list, whose entries Read replaces.
    auto file = FileFor(dir.path(), TPartKindType::pkFloor, list);
    file.Write();
    file.Read();
    auto& guided = dynamic_cast<TMultipleMaterial&>(*list.GetMaterial("充填+外張"));
    // Read back, the guided floor has two sections, and the first runs from the board on the room
    // side to the outer insulation.
    ASSERT_EQ(guided.Number(), 2);
    EXPECT_EQ(guided.ChildList[0]->ChildList.front()->Title, "せっこうボード");
    EXPECT_EQ(guided.ChildList[0]->ChildList.back()->Title, "押出法ポリスチレンフォーム");
    // The reduction flag is on the last layer of the second section.
    EXPECT_TRUE(dynamic_cast<TConductionMaterial&>(*guided.ChildList[1]->ChildList.back()).IsReductionRatio);
}

TEST(ConductionMaterialDatabaseFileTest, OlderAndOddLinesReadAsTheFormatSays)
{
    TempDir dir;
    // An old header with no version, an entry with an empty conductivity field and one with no
    // category field.
    WriteTabTextLines(dir.path() / "Roof.txt", {"材料\t熱伝導率", "@A\t\t断熱材", "@B\t0.5"});
    // Old layers carrying two numbers only, a guided record with an empty inner insulation line,
    // and a plane record with zero sections and no category.
    WriteTabTextLines(dir.path() / "RoofGroup.txt",
                      {"@[古い仕様]", "@1", "@一般部\t100\tA[100,0.04]+<通気層>[0.9,0]",
                       "@[[内断熱なし]", "@", "@B[10,0.5]\t17\t3", "@", "@", "@", "@", "@",
                       "@[名前だけ]", "@0"});
    TMaterialDatabase list;
    auto file = FileFor(dir.path(), TPartKindType::pkRoof, list);
    file.Read();
    // A header without a version field reads as version 0.
    EXPECT_EQ(file.DBVersion(), 0);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(dynamic_cast<TConductionMaterial&>(*list.GetMaterial("A")).ConductionCoefficient, 0);
    EXPECT_EQ(list.GetMaterial("A")->Category, "断熱材");
    EXPECT_EQ(list.GetMaterial("B")->Category, "");

    auto& old = dynamic_cast<TPlaneMaterial&>(*list.GetMaterial("古い仕様"));
    const auto& layers = old.ChildList[0]->ChildList;
    ASSERT_EQ(layers.size(), 2u);
    // A layer written without flag and ratio gets no reduction and a ratio of 0.9.
    auto& first = dynamic_cast<TConductionMaterial&>(*layers[0]);
    EXPECT_FALSE(first.IsReductionRatio);
    EXPECT_EQ(first.ReductionRatio, 0.9L);
    // For the ventilation layer the 0.9 given is the thickness, and its radiation ratio defaults
    // to 0.9.
    auto& venti = dynamic_cast<TRadiationRatioMaterial&>(*layers[1]);
    EXPECT_EQ(venti.RadiationRatio, 0.9L);
    EXPECT_EQ(venti.Thickness, 0.9L);

    // The pillar line names B with share 17 and method 3, yet the entry has no pillar, share 0 and
    // method wbElse; its inner insulation line is empty.
    auto& noInner = dynamic_cast<TMultipleMaterial&>(*list.GetMaterial("内断熱なし"));
    EXPECT_FALSE(noInner.InnerInsulation);
    EXPECT_FALSE(noInner.InnerPillarMaterial);
    EXPECT_EQ(noInner.InnerPillarAreaRatio, 0);
    EXPECT_EQ(noInner.InnerMethod, TWoodHeatBridgeType::wbElse);
    EXPECT_EQ(list.GetMaterial("名前だけ")->Category, "");
}

TEST(ConductionMaterialDatabaseFileTest, EmptyGroupIsWrittenEmptyAndMissingFilesFail)
{
    TempDir dir;
    TMaterialDatabase list;
    list.Add(Conduction("A", 0, 0.1L));
    auto file = FileFor(dir.path(), TPartKindType::pkCeiling, list);
    // A list with no specifications still writes its group file, empty.
    file.Write();
    EXPECT_EQ(fs::file_size(dir.path() / "CeilingGroup.txt"), 0u);

    fs::remove(dir.path() / "CeilingGroup.txt");
    // Without the group file the read fails and leaves the list empty.
    EXPECT_THROW(file.Read(), EFileError);
    EXPECT_EQ(list.Count(), 0);
    // With group reading turned off, the main file is read alone.
    file.SetIsMaterialGroupRead(false);
    file.Read();
    EXPECT_EQ(list.Count(), 1);
    file.SetPartKind(TPartKindType::pkWall);
    // The wall kind looks for Wall.txt, which this folder lacks.
    EXPECT_THROW(file.Read(), EFileError);
}

TEST(ConductionMaterialDatabaseFileTest, NamesThatWouldBreakTheFileAreRefusedBeforeWriting)
{
    TempDir dir;
    TMaterialDatabase list;
    list.Add(Conduction("A", 0, 0.1L));
    auto file = FileFor(dir.path(), TPartKindType::pkWall, list);
    // A first write that succeeds, to show that the refused writes below leave its file in place.
    file.Write();

    auto plane = std::make_unique<TPlaneMaterial>();
    plane->Title = "仕様";
    plane->SetNumber(1);
    // "+" joins layers in a group line, so a layer whose name contains it is refused.
    plane->ChildList[0]->ChildList.push_back(Conduction("B+C", 10, 0.1L));
    list.Add(std::move(plane));
    EXPECT_THROW(file.Write(), EFileError);
    // A tab separates fields, so a title holding one is refused as well.
    list.Add(Conduction("タブ\t入り", 0, 0.1L));
    list.Remove("仕様");
    EXPECT_THROW(file.Write(), EFileError);
    // The file still holds the header and A from the first write, so a refused write leaves the
    // file as it was.
    EXPECT_EQ(ReadTabTextLines(dir.path() / "Wall.txt").size(), 2u);
}

TEST(WindowDatabaseFileTest, RoundTripOfSingleDoubleAndSpecificationEntries)
{
    TempDir dir;
    TMaterialDatabase list;
    auto single = std::make_unique<TWindowMaterial>();
    single->Title = "アルミ樹脂複合 Low-E";
    single->Category = "窓";
    single->SetHeatTransferCoefficient(2.33L);
    single->GlassKind = "Low-E複層";
    single->Width = 1.69L;
    single->Height = 1.1L;
    single->FrameKind = TWindowFrameKindType::wfkMetal;
    list.Add(std::move(single));
    auto specification = std::make_unique<TWindowMaterial>();
    specification->Title = "窓仕様1";
    specification->IsSpecification = true;
    specification->Insulation = "アルミ樹脂複合 Low-E";
    specification->GlassKind = "Low-E複層";
    specification->IsSize = true;
    specification->Width = 0.78L;
    specification->Height = 2;
    specification->FrameKind = TWindowFrameKindType::wfkWoodenResin;
    list.Add(std::move(specification));
    auto doubleWindow = std::make_unique<TDoubleWindowMaterial>();
    doubleWindow->Title = "二重窓";
    doubleWindow->OutsideWindow = "アルミ単板";
    doubleWindow->InsideWindow = "樹脂複層";
    doubleWindow->OutsideWindowHeatTransfer = 6.51L;
    doubleWindow->InsideWindowHeatTransfer = 2.91L;
    list.Add(std::move(doubleWindow));

    auto file = FileFor<TWindowDatabaseFile>(dir.path(), TPartKindType::pkWindow, list);
    file.Write();
    // The single window line has title, U, category, specification flag 0, empty insulation, glass
    // kind, size flag 0, width, height and frame kind, with 2 for wfkMetal. The specification has
    // U 0, flags -1 and frame 1 for wfkWoodenResin. The double window is written with "$", its
    // outside and inside windows and their two coefficients.
    EXPECT_EQ(ReadTabTextLines(dir.path() / "Window.txt"),
              (std::vector<std::string>{"材料\t熱貫流率",
                                        "@アルミ樹脂複合 Low-E\t2.33\t窓\t0\t\tLow-E複層\t0\t1.69\t1.1\t2",
                                        "@窓仕様1\t0\t\t-1\tアルミ樹脂複合 Low-E\tLow-E複層\t-1\t0.78\t2\t1",
                                        "$二重窓\tアルミ単板\t樹脂複層\t6.51\t2.91\t\t0\t\t\t0\t0\t0"}));
    TMaterialDatabase back;
    file.MaterialDatabase = &back;
    file.Read();
    ASSERT_EQ(back.Count(), 3);
    // Read back in the written order, each entry equal to its source.
    for (int i = 0; i < 3; ++i)
        ExpectSameMaterial(*list.GetItems(i), *back.GetItems(i));
}

TEST(DoorDatabaseFileTest, RoundTripTakesTheMarkerAsWritten)
{
    TempDir dir;
    // A "#" marker and a trailing empty line are accepted on reading.
    WriteTabTextLines(dir.path() / "Door.txt", {"材料\t熱貫流率", "@断熱ドア\t2.33\t建具", "#木製ドア\t4.65", ""});
    TMaterialDatabase list;
    auto file = FileFor<THeatTransferMaterialDatabaseFile>(dir.path(), TPartKindType::pkDoor, list);
    file.Read();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetMaterial("木製ドア")->HeatTransferCoefficient(), 4.65L);
    file.Write();
    // Written back, every entry gets "@" and a category field, empty if there is none, and the
    // empty line is gone.
    EXPECT_EQ(ReadTabTextLines(dir.path() / "Door.txt"),
              (std::vector<std::string>{"材料\t熱貫流率", "@断熱ドア\t2.33\t建具", "@木製ドア\t4.65\t"}));
}

TEST(WindowDatabaseFileTest, SizeAndMemberValuesThatAreNoNumbersStayZero)
{
    TempDir dir;
    // In this fixture, sizes and member values that are not numbers read as 0 and the read
    // succeeds; the double window's width and category read normally.
    fs::copy_file(kFixtures / "Window-odd-size.txt", dir.path() / "Window.txt");
    TMaterialDatabase list;
    auto file = FileFor<TWindowDatabaseFile>(dir.path(), TPartKindType::pkWindow, list);
    file.Read();
    ASSERT_EQ(list.Count(), 2);
    auto& single = dynamic_cast<TWindowMaterial&>(*list.GetItems(0));
    EXPECT_EQ(single.HeatTransferCoefficient(), 4.65L);
    EXPECT_EQ(single.Width, 0);
    EXPECT_EQ(single.Height, 0);
    auto& doubleWindow = dynamic_cast<TDoubleWindowMaterial&>(*list.GetItems(1));
    EXPECT_EQ(doubleWindow.OutsideWindowHeatTransfer, 0);
    EXPECT_EQ(doubleWindow.InsideWindowHeatTransfer, 0);
    EXPECT_EQ(doubleWindow.Width, 1.69L);
    EXPECT_EQ(doubleWindow.Height, 0);
    EXPECT_EQ(doubleWindow.Category, "窓");
}

// Damaged files: the read stops at the damaged line with a message naming file and line, and the
// list keeps what was read before it.
struct DamagedCase {
    // The fixture's name, and the name it is installed under in the temporary folder.
    const char* fixture;
    const char* installAs;
    // Chooses the file class: window, door, or the conduction file for anything else.
    TPartKindType kind;
    const char* messagePart; // file name and line
    // The number of entries the list holds after the failed read.
    int kept;
    // A second read of the same file object that checks the exact exception class.
    std::function<void(TMaterialDatabaseFile&)> read;
};

// The first read only checks for EKalvoraError; this checks that a repeated read throws E itself.
template <typename E>
std::function<void(TMaterialDatabaseFile&)> Expect()
{
    return [](TMaterialDatabaseFile& file) { EXPECT_THROW(file.Read(), E); };
}

TEST(MaterialDatabaseFileTest, DamagedFilesStopWithFileAndLine)
{
    const std::vector<DamagedCase> cases{
        {"Wall-bad-number.txt", "Wall.txt", TPartKindType::pkWall, "Wall.txt の 3 行目", 1, Expect<EConvertError>()},
        {"Wall-too-few-fields.txt", "Wall.txt", TPartKindType::pkWall, "Wall.txt の 3 行目", 1, Expect<EFileError>()},
        {"Wall-bad-bytes.txt", "Wall.txt", TPartKindType::pkWall, "Wall.txt の 3 行目", 1, Expect<EFileError>()},
        {"Wall-duplicate.txt", "Wall.txt", TPartKindType::pkWall, "Wall.txt の 4 行目", 2, Expect<EDuplicateKey>()},
        {"WallGroup-cut-sections.txt", "WallGroup.txt", TPartKindType::pkWall, "WallGroup.txt の 2 行目", 0,
         Expect<EFileError>()},
        {"WallGroup-cut-multiple.txt", "WallGroup.txt", TPartKindType::pkWall, "WallGroup.txt の 8 行目", 1,
         Expect<EFileError>()},
        {"WallGroup-bad-layer.txt", "WallGroup.txt", TPartKindType::pkWall, "WallGroup.txt の 3 行目", 0,
         Expect<EFileError>()},
        {"WallGroup-bad-bytes.txt", "WallGroup.txt", TPartKindType::pkWall, "WallGroup.txt の 4 行目", 1,
         Expect<EFileError>()},
        {"Window-too-few-fields.txt", "Window.txt", TPartKindType::pkWindow, "Window.txt の 3 行目", 1,
         Expect<EFileError>()},
        {"Window-bad-frame.txt", "Window.txt", TPartKindType::pkWindow, "Window.txt の 3 行目: 建具の種類 '3'", 1,
         Expect<EConvertError>()},
        {"Door-bad-number.txt", "Door.txt", TPartKindType::pkDoor, "Door.txt の 3 行目", 1, Expect<EConvertError>()},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempDir dir;
        fs::copy_file(kFixtures / c.fixture, dir.path() / c.installAs);
        TConductionMaterialDatabaseFile conduction;
        TWindowDatabaseFile window;
        THeatTransferMaterialDatabaseFile door;
        // The kind picks the file class, so every wall case uses the conduction file.
        TMaterialDatabaseFile& file = c.kind == TPartKindType::pkWindow ? static_cast<TMaterialDatabaseFile&>(window)
                                      : c.kind == TPartKindType::pkDoor ? static_cast<TMaterialDatabaseFile&>(door)
                                                                        : conduction;
        // The conduction file reads both Wall.txt and WallGroup.txt. The one the fixture does not
        // supply is made valid and empty, so the fixture's damage is the only error.
        if (&file == &conduction) {
            if (!fs::exists(dir.path() / "WallGroup.txt"))
                WriteTabTextLines(dir.path() / "WallGroup.txt", {});
            if (!fs::exists(dir.path() / "Wall.txt"))
                WriteTabTextLines(dir.path() / "Wall.txt", {"材料\t熱伝導率\t2"});
        }
        TMaterialDatabase list;
        file.SetPath(dir.path());
        file.SetPartKind(c.kind);
        file.MaterialDatabase = &list;
        try {
            file.Read();
            // ADD_FAILURE records the failure without ending the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "read without error";
        } catch (const EKalvoraError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
        EXPECT_EQ(list.Count(), c.kept);
        // Emptied so the second read starts from the same state as the first.
        list.Clear();
        c.read(file);
    }
}

TEST(MaterialDatabaseFileTest, LinesOutsideTheGrammarAreSkipped)
{
    TempDir dir;
    // Both fixtures hold lines outside the grammar, in the main file and before the group file's
    // first record; the read must skip them.
    fs::copy_file(kFixtures / "Wall-stray-lines.txt", dir.path() / "Wall.txt");
    fs::copy_file(kFixtures / "WallGroup-before-first-record.txt", dir.path() / "WallGroup.txt");
    TMaterialDatabase list;
    auto file = FileFor(dir.path(), TPartKindType::pkWall, list);
    file.Read();
    std::vector<std::string> titles;
    for (const auto& material : list.Materials())
        titles.push_back(material->Title);
    // The specification from the group file comes first, then the simple entries.
    EXPECT_EQ(titles, (std::vector<std::string>{"外壁A", "せっこうボード", "GW16K", "<通気層>"}));
    // The entry titled <通気層> is read as a TRadiationRatioMaterial.
    EXPECT_EQ(typeid(*list.GetMaterial("<通気層>")), typeid(TRadiationRatioMaterial));
    EXPECT_EQ(list.GetMaterial("外壁A")->Category, "外壁");
}

} // namespace
} // namespace kalvora
