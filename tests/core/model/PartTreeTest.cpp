/*
 * Exercises the part tree: the factory that creates each part kind below an owner with its
 * defaults, and deep copying through Assign, which copies inputs and children but not computed
 * results. It also covers the direction an opening takes from its wall, group titles and title
 * search, moving and detaching children, and freeing a very deep tree. Further tests cover sums of
 * area and heat values per part kind, and the building's default rooms, ClearData, and name
 * tables. Parts are made through CreatePart or AddPart on their owner, and CreatePart sets the new
 * part's Owner to that owner. The file ends by checking that EPartError messages lose their empty
 * bracket pairs.
 */
#include "base/NumberText.h"
#include "model/BasePart.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include "PartTestUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace kalvora;
using PK = TPartKindType;

using test::CreateTitled;
using test::PartErrorOf;

// The four general kinds differ only in inclination and default border: a wall stands at 90 and
// the others at 0.
TEST(PartTree, FactoryCreatesEachKindWithItsDefaults)
{
    TBuilding building;
    struct {
        PK kind;
        Extended inclination;
        TBorderType border;
    } generals[] = {
        {PK::pkWall, 90, TBorderType::btOpenAir},
        {PK::pkCeiling, 0, TBorderType::btKoyaura},
        {PK::pkRoof, 0, TBorderType::btOpenAir},
        {PK::pkFloor, 0, TBorderType::btYukaura},
    };
    for (const auto& g : generals) {
        auto* part = CreateTitled<TGeneralPart>(building, g.kind);
        EXPECT_EQ(part->PartKind, g.kind);
        EXPECT_EQ(part->Inclination, g.inclination);
        EXPECT_EQ(part->Border, g.border);
        EXPECT_EQ(part->Owner, &building);
        // Both heat bridge indexes start at -1 rather than 0.
        EXPECT_EQ(part->MetalHeatBridgeIndex, -1);
        EXPECT_EQ(part->StructureHeatBridgeIndex, -1);
        EXPECT_EQ(part->WoodHeatBridgeMaterial, "天然木材");
        EXPECT_EQ(part->SolarAbsorptionRate, 0.8L);
        EXPECT_EQ(part->SolarAbsorptionRateCoefficient, 1.0L);
    }
    auto* window = CreateTitled<TWindowPart>(building, PK::pkWindow);
    EXPECT_EQ(window->Inclination, 90);
    EXPECT_EQ(window->SummerShadeCoefficient, 1.0L);
    EXPECT_EQ(window->WinterShadeCoefficient, 1.0L);
    EXPECT_EQ(CreateTitled<TWidthHeightMaterialPart>(building, PK::pkDoor)->Inclination, 90);
    EXPECT_EQ(CreateTitled<TLineHeatTransferPart>(building, PK::pkLineHeatTransfer)->ApportionRatio, 100);
    CreateTitled<TPartGroup>(building, PK::pkPartGroup);
    CreateTitled<TUnfloorPart>(building, PK::pkUnfloor);
    CreateTitled<TUnfloorOuterPart>(building, PK::pkUnfloorOuter);
    CreateTitled<TUnfloorWallPart>(building, PK::pkUnfloorWall);
    // Four general parts, plus one each of window, door, line bridge, and group, plus three
    // unfloor kinds, make 11.
    EXPECT_EQ(building.PartCount(), 11);

    // The factory makes neither the building nor the window glass kind: CreatePart returns nullptr
    // and adds nothing, so the count stays at 11.
    EXPECT_EQ(building.CreatePart(PK::pkBuilding), nullptr);
    EXPECT_EQ(building.CreatePart(PK::pkWindowGlass), nullptr);
    EXPECT_EQ(building.PartCount(), 11);
    // GetPart checks its index: 11 is one past the last part and -1 is negative, and both throw
    // std::out_of_range.
    EXPECT_THROW(building.GetPart(11), std::out_of_range);
    EXPECT_THROW(building.GetPart(-1), std::out_of_range);
}

TEST(PartTree, AssignMakesAnIndependentDeepCopy)
{
    TBuilding building;
    auto* group = CreateTitled<TPartGroup>(building, PK::pkPartGroup, "1階");
    for (const char* title : {"北", "南", "東"})
        CreateTitled<TGeneralPart>(*group, PK::pkWall, title)->AreaText = "10";
    // The middle wall gets a direction, flags, a border, and computed results, plus a window, so
    // each kind of field can be compared in the copy.
    auto* south = static_cast<TGeneralPart*>(group->GetPart(1));
    south->SetDirection(TDirectionType::dtS);
    south->IsVentiLayer = true;
    south->Border = TBorderType::btRinka;
    south->PartHeight = 2.5;
    south->HeatLoss = 3;
    south->StructureHeatBridgeHeatLoss = 4;
    auto* window = static_cast<TWindowPart*>(south->AddPart(PK::pkWindow));
    window->Title = "掃出し窓";
    window->Width = 1.69L;
    window->Height = 1.8L;
    window->IsAmado = true;
    window->GlassKind = "Low-E";

    // Assign fills a fresh group from NewPartOfKind; the children are rebuilt as new objects whose
    // Owner is the copy.
    auto copy = NewPartOfKind(PK::pkPartGroup);
    copy->Assign(*group);
    EXPECT_EQ(copy->Owner, &building); // the source's owner, until the caller places the copy
    ASSERT_EQ(copy->PartCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->GetPart(i)->Title, group->GetPart(i)->Title);
        EXPECT_EQ(copy->GetPart(i)->PartKind, PK::pkWall);
        EXPECT_EQ(copy->GetPart(i)->Owner, copy.get());
        EXPECT_NE(copy->GetPart(i), group->GetPart(i));
    }
    auto* southCopy = dynamic_cast<TGeneralPart*>(copy->GetPart(1));
    ASSERT_NE(southCopy, nullptr);
    EXPECT_EQ(southCopy->Direction(), TDirectionType::dtS);
    EXPECT_TRUE(southCopy->IsVentiLayer);
    EXPECT_EQ(southCopy->Border, TBorderType::btRinka);
    EXPECT_EQ(southCopy->AreaText, "10");
    EXPECT_EQ(southCopy->PartHeight, 0);  // results are not copied
    EXPECT_EQ(southCopy->HeatLoss, 0);
    EXPECT_EQ(southCopy->StructureHeatBridgeHeatLoss, 0);
    auto* windowCopy = dynamic_cast<TWindowPart*>(southCopy->GetPart(0));
    ASSERT_NE(windowCopy, nullptr);
    EXPECT_EQ(windowCopy->Owner, southCopy);
    EXPECT_EQ(windowCopy->GlassKind, "Low-E");
    EXPECT_TRUE(windowCopy->IsAmado);
    // With width 1.69 and height 1.8 the window area is 3.042, and Area reports 3.04.
    EXPECT_EQ(FloatToText(windowCopy->Area()), "3.04");

    // Renaming the copy, widening its window, and clearing its children leave the original's
    // title, width, and single child untouched, so no part is shared.
    southCopy->Title = "変更";
    windowCopy->Width = 5;
    southCopy->ClearPartList();
    EXPECT_EQ(south->Title, "南");
    EXPECT_EQ(window->Width, 1.69L);
    EXPECT_EQ(south->PartCount(), 1);
}

TEST(PartTree, CopiedOpeningTakesItsWallsOrientation)
{
    TBuilding building;
    auto* wall = CreateTitled<TGeneralPart>(building, PK::pkWall);
    wall->SetDirection(TDirectionType::dtSE);
    auto* window = static_cast<TWindowPart*>(wall->AddPart(PK::pkWindow));
    window->SetDirection(TDirectionType::dtN);
    // An opening under a wall reports the wall's direction: dtSE, not the dtN set on the window
    // itself.
    EXPECT_EQ(window->Direction(), TDirectionType::dtSE);

    auto* loose = CreateTitled<TWindowPart>(building, PK::pkWindow);
    // Assign takes the source's reported direction, dtSE, as the copy's own direction; Owner is
    // then reset because Assign copied the wall as owner.
    loose->Assign(*window);
    loose->Owner = &building;
    EXPECT_EQ(loose->OwnDirection(), TDirectionType::dtSE);
    EXPECT_EQ(loose->Direction(), TDirectionType::dtSE);

    auto* group = CreateTitled<TPartGroup>(building, PK::pkPartGroup);
    auto* underGroup = CreateTitled<TWindowPart>(*group, PK::pkWindow);
    underGroup->SetDirection(TDirectionType::dtW);
    // A group does not override the direction of a window below it, so the window's own dtW
    // stands.
    EXPECT_EQ(underGroup->Direction(), TDirectionType::dtW);
}

TEST(PartTree, AssignFromOwnDescendantIsSafe)
{
    TBuilding building;
    auto* group = CreateTitled<TPartGroup>(building, PK::pkPartGroup, "G");
    auto* wall = CreateTitled<TGeneralPart>(*group, PK::pkWall, "W");
    wall->AreaText = "5";
    CreateTitled<TWindowPart>(*wall, PK::pkWindow, "窓");
    // The source lives in the very child list that Assign replaces; the wall ends with the
    // window's title and no children.
    wall->Assign(*wall->GetPart(0)); // a window copied over its own wall
    EXPECT_EQ(wall->Title, "窓");
    EXPECT_EQ(wall->PartCount(), 0);
}

TEST(PartTree, GroupTitleJoinsTheNonEmptyGroupTitlesOutermostFirst)
{
    TBuilding building;
    building.Title = "住宅A";
    auto* direct = CreateTitled<TGeneralPart>(building, PK::pkWall, "壁");
    EXPECT_EQ(direct->GroupTitle(), "");

    auto* floor1 = CreateTitled<TPartGroup>(building, PK::pkPartGroup, "1階");
    auto* north = CreateTitled<TPartGroup>(*floor1, PK::pkPartGroup, "北側");
    auto* wall = CreateTitled<TGeneralPart>(*north, PK::pkWall, "外壁1");
    // Enclosing group titles are joined outermost first, separated by a space; the building's
    // title is left out, as the wall directly under the building shows.
    EXPECT_EQ(wall->GroupTitle(), "1階 北側");
    // A group's own title counts, so the group gives the same text as the wall inside it.
    EXPECT_EQ(north->GroupTitle(), "1階 北側");
    // TopGroup is the outermost group, or nullptr for a part directly under the building; the
    // building is its own TopOwner.
    EXPECT_EQ(wall->TopGroup(), floor1);
    EXPECT_EQ(wall->TopOwner(), &building);
    EXPECT_EQ(direct->TopGroup(), nullptr);
    EXPECT_EQ(building.TopOwner(), &building);

    auto* untitled = CreateTitled<TPartGroup>(building, PK::pkPartGroup, "");
    auto* a = CreateTitled<TPartGroup>(*untitled, PK::pkPartGroup, "A");
    // The untitled outer group adds nothing, not even a space, leaving just "A".
    EXPECT_EQ(CreateTitled<TGeneralPart>(*a, PK::pkWall)->GroupTitle(), "A");
}

TEST(PartTree, FindTitleReturnsTheFirstMatchDepthFirst)
{
    TBuilding building;
    building.Title = "家";
    auto* x = CreateTitled<TPartGroup>(building, PK::pkPartGroup, "X");
    auto* nested = CreateTitled<TGeneralPart>(*x, PK::pkWall, "Y");
    CreateTitled<TGeneralPart>(building, PK::pkWall, "Y");
    // The search goes depth first in child order, so the Y nested in X, which comes first, is
    // found before the later Y at the top; the building's own title is matched too.
    EXPECT_EQ(building.FindTitle("Y"), nested);
    EXPECT_EQ(building.FindTitle("家"), &building);
    EXPECT_EQ(building.FindTitle("X"), x);
    EXPECT_EQ(building.FindTitle("y"), nullptr); // case-sensitive
    EXPECT_EQ(building.FindTitle("Z"), nullptr);
}

TEST(PartTree, MoveAndDetachChildren)
{
    TPartGroup group;
    for (const char* t : {"a", "b", "c"})
        CreateTitled<TPartGroup>(group, PK::pkPartGroup, t);
    // MovePart(0, 2) moves "a" from index 0 to index 2, so abc becomes bca; a target of 3 is past
    // the end and throws.
    group.MovePart(0, 2);
    EXPECT_EQ(group.GetPart(0)->Title + group.GetPart(1)->Title + group.GetPart(2)->Title, "bca");
    EXPECT_THROW(group.MovePart(0, 3), std::out_of_range);
    // DeletePart returns ownership of the detached child; for a part no longer in the list it
    // returns nullptr.
    std::unique_ptr<TBasePart> detached = group.DeletePart(group.GetPart(1));
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->Title, "c");
    EXPECT_EQ(group.PartCount(), 2);
    EXPECT_EQ(group.DeletePart(detached.get()), nullptr);
    EXPECT_EQ(group.IndexOf(group.GetPart(1)), 1);
}

TEST(PartTree, DeepTreeIsFreedWithoutRecursion)
{
    auto root = std::make_unique<TPartGroup>();
    TBasePart* node = root.get();
    // Each new group is created below the previous one, making a chain 200000 levels deep;
    // destroying the root must free it without one call level per node.
    for (int i = 0; i < 200000; ++i)
        node = node->CreatePart(PK::pkPartGroup);
    root.reset();
}

TEST(PartTree, GetPartKindDataSumsPartsAndTheirLineBridges)
{
    TBuilding building;
    auto* group = CreateTitled<TPartGroup>(building, PK::pkPartGroup, "1階");
    auto* wall1 = CreateTitled<TGeneralPart>(*group, PK::pkWall);
    wall1->AreaText = "10.5";
    wall1->HeatLoss = 2.25;
    auto* bridge = CreateTitled<TLineHeatTransferPart>(*wall1, PK::pkLineHeatTransfer);
    bridge->HeatLoss = 0.5;
    auto* wall2 = CreateTitled<TGeneralPart>(building, PK::pkWall);
    wall2->AreaText = "4.25";
    wall2->InsolationHeatQuantitySummer = 1.5;
    auto* roof = CreateTitled<TGeneralPart>(building, PK::pkRoof);
    roof->AreaText = "30";
    roof->HeatLoss = 7;

    // The wall area adds 10.5 and 4.25, giving 14.75, including the wall inside the group; the
    // line bridge adds no area.
    EXPECT_EQ(FloatToText(building.GetPartKindData(PK::pkWall, TBuildingDataType::dtArea)), "14.75");
    // The wall heat loss is 2.25 from wall1 plus 0.5 from the bridge under it, 2.75; that same 0.5
    // is also counted under the line bridge kind.
    EXPECT_EQ(FloatToText(building.GetPartKindData(PK::pkWall, TBuildingDataType::dtHeatLoss)), "2.75");
    EXPECT_EQ(FloatToText(building.GetPartKindData(PK::pkWall, TBuildingDataType::dtInsolationHeatQuantitySummer)),
              "1.5");
    EXPECT_EQ(building.GetPartKindData(PK::pkWall, TBuildingDataType::dtTotalHeatLoss), 0);
    EXPECT_EQ(building.GetPartKindData(PK::pkRoof, TBuildingDataType::dtHeatLoss), 7);
    EXPECT_EQ(building.GetPartKindData(PK::pkLineHeatTransfer, TBuildingDataType::dtHeatLoss), 0.5L);
    EXPECT_EQ(building.GetPartKindAverageData(PK::pkWall, TBuildingDataType::dtArea), 0);
    // The building area is the walls' 14.75 plus the roof's 30, giving 44.75.
    EXPECT_EQ(FloatToText(building.Area()), "44.75");
}

TEST(Building, DefaultRoomsFloorAreasAndClearData)
{
    TBuilding building;
    const char* titles[] = {"リビング", "キッチン", "ダイニング", "和室", "浴室", "洗面所", "トイレ",
                            "玄関", "1階ホール", "2階ホール", "寝室", "部屋1", "部屋2"};
    // A new building holds 13 default rooms owned by it; index 3 is rtElseMain and index 4 is
    // rtNotMain.
    ASSERT_EQ(building.RoomList.size(), 13u);
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(building.RoomList[i]->Title, titles[i]);
        EXPECT_EQ(building.RoomList[i]->Owner, &building);
    }
    EXPECT_EQ(building.RoomList[3]->Kind, TRoomType::rtElseMain);
    EXPECT_EQ(building.RoomList[4]->Kind, TRoomType::rtNotMain);
    EXPECT_EQ(building.PartCount(), 0);
    EXPECT_EQ(building.GetRoomTypeArea(TRoomType::rtMain), 0);

    // 10 + 2.346 = 12.346 shows as 12.35; the full-width "１０×２" in RoomList[1] is prepared as an
    // area and gives 20, and the rtMain total becomes 32.35, so both rooms count as rtMain.
    building.RoomList[0]->FloorAreaText = "10+2.346";
    EXPECT_EQ(FloatToText(building.GetRoomTypeArea(TRoomType::rtMain)), "12.35");
    building.RoomList[1]->FloorAreaText = "１０×２";
    EXPECT_EQ(FloatToText(building.RoomList[1]->FloorArea()), "20");
    EXPECT_EQ(FloatToText(building.GetRoomTypeArea(TRoomType::rtMain)), "32.35");
    // A bad room formula throws an EKalvoraError that is not an EPartError, with the room's title
    // in the message.
    building.RoomList[0]->FloorAreaText = "abc";
    try {
        building.GetRoomTypeArea(TRoomType::rtMain);
        ADD_FAILURE() << "no error";
    } catch (const EPartError&) {
        ADD_FAILURE() << "a room's floor area is not a part error";
    } catch (const EKalvoraError& e) {
        EXPECT_STREQ(e.what(), "リビングの床面積の計算式が正しくありません");
    }

    building.Title = "邸";
    building.Prefecture = "東京都";
    building.City = "港区";
    building.HeatingCity = "東京";
    building.StandardArea = 6;
    building.IsWallVentiLayer = true;
    building.HeatingTemperature = 20;
    building.Method = TBuildingMethodType::hmWakugumi;
    building.InsulationMethod = TInsulationMethodType::imOuter;
    building.Form = THouseFormType::hfCooperation;
    building.HouseMaterial = THouseMaterialType::hmSteel;
    building.CreatePart(PK::pkWall);
    // ClearData empties the title, place names, parts, and rooms and resets the four method and
    // form choices, but leaves StandardArea, IsWallVentiLayer, and HeatingTemperature as they were
    // set.
    building.ClearData();
    EXPECT_EQ(building.Title, "");
    EXPECT_EQ(building.Prefecture + building.City + building.HeatingCity, "");
    EXPECT_EQ(building.PartCount(), 0);
    EXPECT_TRUE(building.RoomList.empty());
    EXPECT_EQ(building.Method, TBuildingMethodType::hmZairai);
    EXPECT_EQ(building.InsulationMethod, TInsulationMethodType::imInner);
    EXPECT_EQ(building.Form, THouseFormType::hfSingle);
    EXPECT_EQ(building.HouseMaterial, THouseMaterialType::hmWood);
    EXPECT_EQ(building.StandardArea, 6);
    EXPECT_TRUE(building.IsWallVentiLayer);
    EXPECT_EQ(building.HeatingTemperature, 20);
}

TEST(Building, NameTables)
{
    EXPECT_EQ(GetRoomTypeName(TRoomType::rtElseMain), "その他居室");
    EXPECT_EQ(GetHouseFormName(THouseFormType::hfCooperation), "共同住宅");
    EXPECT_EQ(GetHouseMaterialName(THouseMaterialType::hmConcrete), "鉄筋コンクリート造等");
    EXPECT_EQ(PrefectureNames.front(), "北海道");
    EXPECT_EQ(PrefectureNames[20], "東京都");
    EXPECT_EQ(PrefectureNames.back(), "沖縄県");
}

TEST(PartError, RemovesEveryEmptyBracketPair)
{
    TPartGroup part;
    // Each "[]" pair is removed and bracketed text stays; "[[]]" keeps "[]" because the result is
    // not scanned again.
    EXPECT_STREQ(EPartError("A[]B[]C", &part).what(), "ABC");
    EXPECT_STREQ(EPartError("[外壁]南の面積", &part).what(), "[外壁]南の面積");
    EXPECT_STREQ(EPartError("[[]]", &part).what(), "[]");
    EXPECT_EQ(EPartError("x", &part).Part, &part);
}
