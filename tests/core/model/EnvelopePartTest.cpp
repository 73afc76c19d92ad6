#include "base/NumberText.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include "PartTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace kalvora;
using PK = TPartKindType;

using test::CreateTitled;
using test::PartErrorOf;

TEST(EnvelopePart, WallAreaDeductsItsOpenings)
{
    TBuilding building;
    auto* wall = CreateTitled<TGeneralPart>(building, PK::pkWall);
    wall->AreaText = "10";
    auto* window = static_cast<TWindowPart*>(wall->AddPart(PK::pkWindow));
    window->Width = 1.69L;
    window->Height = 1.8L;
    EXPECT_EQ(FloatToText(window->Area()), "3.04");
    EXPECT_EQ(FloatToText(wall->Area()), "6.96");
    EXPECT_EQ(FloatToText(wall->OuterArea()), "10");
    EXPECT_EQ(FloatToText(building.OuterArea()), "10"); // the opening counts once, inside the wall

    wall->AreaText = "10.005";
    wall->ClearPartList();
    EXPECT_EQ(FloatToText(wall->Area()), "10.01");
    wall->AreaText = "";
    EXPECT_EQ(wall->Area(), 0);
    wall->AreaText = "３．６４×２．７";
    EXPECT_EQ(FloatToText(wall->Area()), "9.83");
}

TEST(EnvelopePart, AreaMessages)
{
    TBuilding building;
    auto* wall = CreateTitled<TGeneralPart>(building, PK::pkWall, "1階南");
    wall->AreaText = "abc";
    EXPECT_EQ(PartErrorOf([&] { wall->Area(); }, wall), "[外壁]1階南の面積が正しくありません");
    wall->Title = "";
    EXPECT_EQ(PartErrorOf([&] { wall->Area(); }, wall), "[外壁]の面積が正しくありません");

    wall->Title = "1階南";
    wall->SetDirection(TDirectionType::dtS);
    wall->AreaText = "2";
    auto* door = static_cast<TWidthHeightMaterialPart*>(wall->AddPart(PK::pkDoor));
    door->Width = 1;
    door->Height = 2.5;
    EXPECT_EQ(PartErrorOf([&] { wall->Area(); }, wall), "外壁(南)[1階南] 面積がマイナスです");
    EXPECT_EQ(PartErrorOf([&] { building.Area(); }, wall), "外壁(南)[1階南] 面積がマイナスです");

    auto* ceiling = CreateTitled<TGeneralPart>(building, PK::pkCeiling);
    ceiling->AreaText = "1";
    auto* hatch = static_cast<TWindowPart*>(ceiling->AddPart(PK::pkWindow));
    hatch->Width = 2;
    hatch->Height = 1;
    EXPECT_EQ(PartErrorOf([&] { ceiling->Area(); }, ceiling), "天井 面積がマイナスです");

    // A broken opening names the opening, not its wall.
    auto* wall2 = CreateTitled<TGeneralPart>(building, PK::pkWall, "北");
    wall2->AreaText = "5";
    auto* bridge = CreateTitled<TLineHeatTransferPart>(*wall2, PK::pkLineHeatTransfer, "梁");
    bridge->AreaText = "(";
    EXPECT_EQ(PartErrorOf([&] { wall2->Area(); }, bridge), "[線熱橋]梁の面積が正しくありません");
}

TEST(EnvelopePart, AddPartCreatesOnlyOpenings)
{
    TBuilding building;
    auto* wall = CreateTitled<TGeneralPart>(building, PK::pkWall);
    EXPECT_EQ(wall->AddPart(PK::pkWall), nullptr);
    EXPECT_EQ(wall->AddPart(PK::pkLineHeatTransfer), nullptr);
    EXPECT_EQ(wall->PartCount(), 0);
    auto* door = dynamic_cast<TWidthHeightMaterialPart*>(wall->AddPart(PK::pkDoor));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(dynamic_cast<TWindowPart*>(door), nullptr);
    EXPECT_EQ(door->PartKind, PK::pkDoor);
    EXPECT_EQ(door->Inclination, 90);
    EXPECT_EQ(door->Owner, wall);
    auto* roof = CreateTitled<TGeneralPart>(building, PK::pkRoof);
    roof->Inclination = 30;
    auto* skylight = roof->AddPart(PK::pkWindow);
    EXPECT_EQ(skylight->PartKind, PK::pkWindow);
    EXPECT_EQ(static_cast<TPart*>(skylight)->Inclination, 30);
}

TEST(EnvelopePart, AttachmentMembers)
{
    TWindowPart window;
    window.Shelter = TSolarShelterType::ssOutBlind;
    EXPECT_FALSE(window.IsAttachmentMember());
    window.IsAmado = true;
    EXPECT_TRUE(window.IsAttachmentMember());
    window.IsAmado = false;
    window.Shelter = TSolarShelterType::ssShoji;
    EXPECT_TRUE(window.IsAttachmentMember());
    window.Shelter = TSolarShelterType::ssNot;
    window.IsShutter = true;
    EXPECT_TRUE(window.IsAttachmentMember());
    window.IsShutter = false;
    window.IsWindbreakRoom = true;
    EXPECT_TRUE(window.IsAttachmentMember());

    TWidthHeightMaterialPart door;
    EXPECT_FALSE(door.IsAttachmentMember());
    door.IsWindbreakRoom = true;
    EXPECT_TRUE(door.IsAttachmentMember());
}

TEST(EnvelopePart, LineHeatTransferFollowsItsOwner)
{
    TBuilding building;
    auto* floor = CreateTitled<TGeneralPart>(building, PK::pkFloor);
    floor->AreaText = "20";
    floor->SetDirection(TDirectionType::dtE);
    floor->IsEaves = true;
    floor->EavesLength = 0.9L;
    floor->EavesUpperHeight = 0.3L;
    floor->EavesUpperHeightWinter = 0.5L;
    floor->IsSeasonEavesUpperHeight = true;
    auto* bridge = CreateTitled<TLineHeatTransferPart>(*floor, PK::pkLineHeatTransfer, "土台");
    bridge->SetDirection(TDirectionType::dtW);
    EXPECT_EQ(bridge->Border(), TBorderType::btYukaura);
    EXPECT_EQ(bridge->Direction(), TDirectionType::dtE);
    EXPECT_EQ(bridge->OwnerArea(), 20);
    EXPECT_TRUE(bridge->OwnerIsEaves());
    EXPECT_EQ(bridge->OwnerEavesLength(), 0.9L);
    EXPECT_EQ(bridge->OwnerEavesUpperHeight(), 0.3L);
    EXPECT_EQ(bridge->OwnerEavesUpperHeightWinter(), 0.5L);
    EXPECT_TRUE(bridge->OwnerIsSeasonEavesUpperHeight());
    EXPECT_EQ(bridge->Area(), 0);

    auto* loose = CreateTitled<TLineHeatTransferPart>(building, PK::pkLineHeatTransfer);
    loose->SetDirection(TDirectionType::dtW);
    EXPECT_EQ(loose->Border(), TBorderType::btOpenAir);
    EXPECT_EQ(loose->Direction(), TDirectionType::dtW);
    EXPECT_EQ(loose->OwnerArea(), 0);
    EXPECT_FALSE(loose->OwnerIsEaves());
    EXPECT_EQ(loose->OwnerEavesLength(), 0);

    struct {
        const char* text;
        const char* expected;
    } lengths[] = {{"12.349", "12.34"}, {"3*4", "12"}, {"", "0"}, {"-3.149", "-3.14"}, {"3×4", ""}, {"１２", ""}};
    for (const auto& c : lengths) {
        bridge->LineLengthStr = c.text;
        if (*c.expected)
            EXPECT_EQ(FloatToText(bridge->LineLength()), c.expected) << c.text;
        else
            EXPECT_EQ(PartErrorOf([&] { bridge->LineLength(); }, bridge), "土台の計算式が正しくありません") << c.text;
    }

    bridge->HeatTransferCoefficient = 0.35L;
    bridge->ApportionRatio = 50;
    bridge->LineLengthStr = "7.28";
    bridge->HeatLoss = 9;
    TLineHeatTransferPart copy;
    copy.Assign(*bridge);
    EXPECT_EQ(copy.HeatTransferCoefficient, 0.35L);
    EXPECT_EQ(copy.ApportionRatio, 50);
    EXPECT_EQ(copy.LineLengthStr, "7.28");
    EXPECT_EQ(copy.HeatLoss, 0);
    EXPECT_EQ(copy.Title, "土台");
}

TEST(EnvelopePart, SurfaceHeatResistanceOfAPart)
{
    TGeneralPart wall;
    wall.PartKind = PK::pkWall;
    Extended out = -1, in = -1;
    GetSurfaceHeatResistance(wall, out, in);
    EXPECT_EQ(out, 0.04L);
    EXPECT_EQ(in, 0.11L);
    wall.IsVentiLayer = true;
    GetSurfaceHeatResistance(wall, out, in);
    EXPECT_EQ(out, 0.11L);
    wall.Border = TBorderType::btOndosa07GaikiR004;
    GetSurfaceHeatResistance(wall, out, in);
    EXPECT_EQ(out, 0.04L);

    TWindowPart window;
    GetSurfaceHeatResistance(window, out, in);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(in, 0);
}
