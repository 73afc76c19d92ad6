/*
 * Tests envelope parts. General parts such as walls evaluate an area formula, subtract their
 * openings, and report errors that name the part. Line heat-transfer parts take their border,
 * direction and eaves from an owning part, and read a length formula that is cut to two decimal
 * places. AddPart makes only windows and doors, and the new opening takes its owner's inclination.
 * Attachment members, surface resistances and copying by Assign are checked too; a copy keeps the
 * inputs and resets the results. Numbers are compared through FloatToText, so the expected values
 * read as displayed text.
 */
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
    // 1.69 × 1.8 = 3.042, shown as 3.04.
    EXPECT_EQ(FloatToText(window->Area()), "3.04");
    // 10 − 3.042 = 6.958, shown as 6.96: the net area subtracts the opening.
    EXPECT_EQ(FloatToText(wall->Area()), "6.96");
    // OuterArea keeps the gross 10.
    EXPECT_EQ(FloatToText(wall->OuterArea()), "10");
    EXPECT_EQ(FloatToText(building.OuterArea()), "10"); // the opening counts once, inside the wall
    // Asked again, the areas follow every change of an opening or of the formula.
    window->Width = 1;
    // 10 − 1 × 1.8 = 8.2, and after the formula change 12 − 1.8 = 10.2.
    EXPECT_EQ(FloatToText(wall->Area()), "8.2");
    wall->AreaText = "12";
    EXPECT_EQ(FloatToText(wall->Area()), "10.2");

    wall->AreaText = "10.005";
    wall->ClearPartList();
    // With the openings cleared, 10.005 shows as 10.01.
    EXPECT_EQ(FloatToText(wall->Area()), "10.01");
    wall->AreaText = "";
    // An empty formula is 0, not an error.
    EXPECT_EQ(wall->Area(), 0);
    wall->AreaText = "３．６４×２．７";
    // Full-width digits and × are read: 3.64 × 2.7 = 9.828, shown as 9.83.
    EXPECT_EQ(FloatToText(wall->Area()), "9.83");
}

TEST(EnvelopePart, AreaMessages)
{
    TBuilding building;
    auto* wall = CreateTitled<TGeneralPart>(building, PK::pkWall, "1階南");
    wall->AreaText = "abc";
    // An unreadable formula gives a message with the kind in brackets followed by the title;
    // without a title, only the kind remains.
    EXPECT_EQ(PartErrorOf([&] { wall->Area(); }, wall), "[外壁]1階南の面積が正しくありません");
    wall->Title = "";
    EXPECT_EQ(PartErrorOf([&] { wall->Area(); }, wall), "[外壁]の面積が正しくありません");

    wall->Title = "1階南";
    wall->SetDirection(TDirectionType::dtS);
    wall->AreaText = "2";
    auto* door = static_cast<TWidthHeightMaterialPart*>(wall->AddPart(PK::pkDoor));
    door->Width = 1;
    door->Height = 2.5;
    // The 1 × 2.5 door exceeds the wall's 2 and makes the net area negative. This message names
    // the direction and the title instead, and asking the building raises the same error against
    // the wall.
    EXPECT_EQ(PartErrorOf([&] { wall->Area(); }, wall), "外壁(南)[1階南] 面積がマイナスです");
    EXPECT_EQ(PartErrorOf([&] { building.Area(); }, wall), "外壁(南)[1階南] 面積がマイナスです");

    auto* ceiling = CreateTitled<TGeneralPart>(building, PK::pkCeiling);
    ceiling->AreaText = "1";
    auto* hatch = static_cast<TWindowPart*>(ceiling->AddPart(PK::pkWindow));
    hatch->Width = 2;
    hatch->Height = 1;
    // The 2 × 1 hatch exceeds the ceiling's 1. With no title or direction set, the message starts
    // with the kind alone.
    EXPECT_EQ(PartErrorOf([&] { ceiling->Area(); }, ceiling), "天井 面積がマイナスです");

    // A broken opening names the opening, not its wall.
    auto* wall2 = CreateTitled<TGeneralPart>(building, PK::pkWall, "北");
    wall2->AreaText = "5";
    auto* bridge = CreateTitled<TLineHeatTransferPart>(*wall2, PK::pkLineHeatTransfer, "梁");
    bridge->AreaText = "(";
    // The wall's area evaluates the bridge's formula as well, and the error points at the bridge.
    EXPECT_EQ(PartErrorOf([&] { wall2->Area(); }, bridge), "[線熱橋]梁の面積が正しくありません");
}

TEST(EnvelopePart, EachFormulaStandsAlone)
{
    // The parts of a thread share one evaluator: nothing of one part's formula reaches the next.
    TBuilding building;
    auto* broken = CreateTitled<TGeneralPart>(building, PK::pkWall, "西");
    // An unclosed parenthesis; the parts evaluated after it must not be affected.
    broken->AreaText = "2*(3";
    auto* wall = CreateTitled<TGeneralPart>(building, PK::pkWall, "南");
    wall->AreaText = "2*3";
    auto* bridge = CreateTitled<TLineHeatTransferPart>(building, PK::pkLineHeatTransfer, "梁");
    bridge->LineLengthStr = "4/3";
    auto* empty = CreateTitled<TGeneralPart>(building, PK::pkCeiling, "天井");
    EXPECT_EQ(PartErrorOf([&] { broken->Area(); }, broken), "[外壁]西の面積が正しくありません");
    EXPECT_EQ(FloatToText(wall->Area()), "6");
    // 4 / 3 = 1.333, shown as 1.33.
    EXPECT_EQ(FloatToText(bridge->LineLength()), "1.33");
    EXPECT_EQ(empty->Area(), 0);
    // Changed formulas are evaluated anew between the others.
    wall->AreaText = "2*4";
    bridge->LineLengthStr = "(";
    // A broken length formula is reported by title only, unlike an area error.
    EXPECT_EQ(PartErrorOf([&] { bridge->LineLength(); }, bridge), "梁の計算式が正しくありません");
    EXPECT_EQ(FloatToText(wall->Area()), "8");
    EXPECT_EQ(empty->Area(), 0);
    // Asked again after the others, the broken part fails with the same message.
    EXPECT_EQ(PartErrorOf([&] { broken->Area(); }, broken), "[外壁]西の面積が正しくありません");
}

TEST(EnvelopePart, AddPartCreatesOnlyOpenings)
{
    TBuilding building;
    auto* wall = CreateTitled<TGeneralPart>(building, PK::pkWall);
    // AddPart returns nullptr for kinds that are not openings, and adds nothing to the wall.
    EXPECT_EQ(wall->AddPart(PK::pkWall), nullptr);
    EXPECT_EQ(wall->AddPart(PK::pkLineHeatTransfer), nullptr);
    EXPECT_EQ(wall->PartCount(), 0);
    auto* door = dynamic_cast<TWidthHeightMaterialPart*>(wall->AddPart(PK::pkDoor));
    ASSERT_NE(door, nullptr);
    // A door is a width-height part but not a window part.
    EXPECT_EQ(dynamic_cast<TWindowPart*>(door), nullptr);
    EXPECT_EQ(door->PartKind, PK::pkDoor);
    // The door reports 90 under the wall; under a roof set to 30 the skylight gets 30, so the
    // inclination follows the owner.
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
    // An outside blind alone is not an attachment member. An amado, a shoji, a shutter or a
    // windbreak room each make one.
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
    // A door counts only through a windbreak room.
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
    // The border comes from the floor, and so does the direction, overriding the bridge's own dtW.
    EXPECT_EQ(bridge->Border(), TBorderType::btYukaura);
    EXPECT_EQ(bridge->Direction(), TDirectionType::dtE);
    EXPECT_EQ(bridge->OwnerArea(), 20);
    EXPECT_TRUE(bridge->OwnerIsEaves());
    EXPECT_EQ(bridge->OwnerEavesLength(), 0.9L);
    EXPECT_EQ(bridge->OwnerEavesUpperHeight(), 0.3L);
    EXPECT_EQ(bridge->OwnerEavesUpperHeightWinter(), 0.5L);
    EXPECT_TRUE(bridge->OwnerIsSeasonEavesUpperHeight());
    // A line part has an area of 0.
    EXPECT_EQ(bridge->Area(), 0);

    auto* loose = CreateTitled<TLineHeatTransferPart>(building, PK::pkLineHeatTransfer);
    loose->SetDirection(TDirectionType::dtW);
    // Without an owning part, the bridge uses open air and its own direction, and reports zero or
    // false for every owner value.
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
    // HeatLoss is a result and is 0 in the copy, while the inputs and the title are copied.
    EXPECT_EQ(copy.HeatLoss, 0);
    EXPECT_EQ(copy.Title, "土台");
}

TEST(EnvelopePart, SurfaceHeatResistanceOfAPart)
{
    TGeneralPart wall;
    wall.PartKind = PK::pkWall;
    Extended out = -1, in = -1;
    // The outputs start at −1 so the checks show that each one was written.
    GetSurfaceHeatResistance(wall, out, in);
    EXPECT_EQ(out, 0.04L);
    EXPECT_EQ(in, 0.11L);
    wall.IsVentiLayer = true;
    GetSurfaceHeatResistance(wall, out, in);
    // A ventilation layer raises the outside resistance to 0.11, the inside value.
    EXPECT_EQ(out, 0.11L);
    wall.Border = TBorderType::btOndosa07GaikiR004;
    GetSurfaceHeatResistance(wall, out, in);
    // This border gives back 0.04 despite the ventilation layer.
    EXPECT_EQ(out, 0.04L);

    TWindowPart window;
    GetSurfaceHeatResistance(window, out, in);
    // A window gets 0 for both resistances.
    EXPECT_EQ(out, 0);
    EXPECT_EQ(in, 0);
}

// The copy command must not lose any input: every input field set away from its default on the
// source has to arrive in the copy.
TEST(EnvelopePart, CopyKeepsEveryInput)
{
    TBuilding building;
    auto* wall = CreateTitled<TGeneralPart>(building, PK::pkWall, "南");
    wall->SetDirection(TDirectionType::dtSW);
    wall->Inclination = 80;
    wall->MaterialName = "充填断熱壁";
    wall->Thickness = 105;
    wall->AreaText = "3.64*2.7";
    wall->IsSolarAbsorptionRate = true;
    wall->SolarAbsorptionRate = 0.55L;
    wall->IsEaves = true;
    wall->EavesLength = 0.91L;
    wall->EavesUpperHeight = 0.4L;
    wall->EavesUpperHeightWinter = 0.6L;
    wall->IsSeasonEavesUpperHeight = true;
    wall->Border = TBorderType::btOndosa07GaikiR011;
    wall->IsVentiLayer = true;
    wall->IsWoodHeatBridge = true;
    wall->WoodHeatBridgeCoefficient = 17;
    wall->WoodHeatBridgeMaterial = "集成材";
    wall->IsStructureHeatBridge = true;
    wall->StructureHeatBridgeLineHeatTransferCoefficient = 0.6L;
    wall->StructureHeatBridgeLength = 12.5L;
    wall->StructureHeatBridgeIndex = 3;
    wall->IsMetalHeatBridge = true;
    wall->MetalHeatBridgeLineHeatTransferCoefficient = 0.2L;
    wall->MetalHeatBridgeLength = 7.5L;
    wall->MetalHeatBridgeCorrectionHeatTransferCoefficient = 0.08L;
    wall->MetalHeatBridgeIndex = 2;
    wall->MetalHeatBridgeHeatLoss = 5;

    auto* window = static_cast<TWindowPart*>(wall->AddPart(PK::pkWindow));
    window->Width = 1.65L;
    window->Height = 1.1L;
    window->IsWindbreakRoom = true;
    window->GlassKind = "Low-E複層";
    window->Shelter = TSolarShelterType::ssOutBlind;
    window->IsShutter = true;
    window->IsAmado = true;
    window->IsWinterOutBlindOpen = true;
    window->IsInputShadeCoefficient = true;
    window->SummerShadeCoefficient = 0.7L;
    window->WinterShadeCoefficient = 0.6L;
    window->IsEavesCalcShortCut = true;

    // NewPartOfKind gives an empty wall, so everything checked below has to arrive through Assign.
    auto copy = NewPartOfKind(PK::pkWall);
    copy->Assign(*wall);
    auto* c = static_cast<TGeneralPart*>(copy.get());
    EXPECT_EQ(c->Title, wall->Title);
    EXPECT_EQ(c->OwnDirection(), wall->OwnDirection());
    EXPECT_EQ(c->Inclination, wall->Inclination);
    EXPECT_EQ(c->MaterialName, wall->MaterialName);
    EXPECT_EQ(c->Thickness, wall->Thickness);
    EXPECT_EQ(c->AreaText, wall->AreaText);
    EXPECT_EQ(c->IsSolarAbsorptionRate, wall->IsSolarAbsorptionRate);
    EXPECT_EQ(c->SolarAbsorptionRate, wall->SolarAbsorptionRate);
    EXPECT_EQ(c->IsEaves, wall->IsEaves);
    EXPECT_EQ(c->EavesLength, wall->EavesLength);
    EXPECT_EQ(c->EavesUpperHeight, wall->EavesUpperHeight);
    EXPECT_EQ(c->EavesUpperHeightWinter, wall->EavesUpperHeightWinter);
    EXPECT_EQ(c->IsSeasonEavesUpperHeight, wall->IsSeasonEavesUpperHeight);
    EXPECT_EQ(c->Border, wall->Border);
    EXPECT_EQ(c->IsVentiLayer, wall->IsVentiLayer);
    EXPECT_EQ(c->IsWoodHeatBridge, wall->IsWoodHeatBridge);
    EXPECT_EQ(c->WoodHeatBridgeCoefficient, wall->WoodHeatBridgeCoefficient);
    EXPECT_EQ(c->WoodHeatBridgeMaterial, wall->WoodHeatBridgeMaterial);
    EXPECT_EQ(c->IsStructureHeatBridge, wall->IsStructureHeatBridge);
    EXPECT_EQ(c->StructureHeatBridgeLineHeatTransferCoefficient, wall->StructureHeatBridgeLineHeatTransferCoefficient);
    EXPECT_EQ(c->StructureHeatBridgeLength, wall->StructureHeatBridgeLength);
    EXPECT_EQ(c->StructureHeatBridgeIndex, wall->StructureHeatBridgeIndex);
    EXPECT_EQ(c->IsMetalHeatBridge, wall->IsMetalHeatBridge);
    EXPECT_EQ(c->MetalHeatBridgeLineHeatTransferCoefficient, wall->MetalHeatBridgeLineHeatTransferCoefficient);
    EXPECT_EQ(c->MetalHeatBridgeLength, wall->MetalHeatBridgeLength);
    EXPECT_EQ(c->MetalHeatBridgeCorrectionHeatTransferCoefficient,
              wall->MetalHeatBridgeCorrectionHeatTransferCoefficient);
    EXPECT_EQ(c->MetalHeatBridgeIndex, wall->MetalHeatBridgeIndex);
    EXPECT_EQ(c->MetalHeatBridgeHeatLoss, 0); // a result

    // The opening is copied as a new part of the same class under the copied wall.
    ASSERT_EQ(c->PartCount(), 1);
    auto* w = dynamic_cast<TWindowPart*>(c->GetPart(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PartKind, PK::pkWindow);
    EXPECT_EQ(w->Inclination, window->Inclination);
    // In the copy, the window reports the wall's dtSW as its own direction, though none was set on
    // the window.
    EXPECT_EQ(w->OwnDirection(), TDirectionType::dtSW);
    EXPECT_EQ(w->Width, window->Width);
    EXPECT_EQ(w->Height, window->Height);
    EXPECT_EQ(w->IsWindbreakRoom, window->IsWindbreakRoom);
    EXPECT_EQ(w->GlassKind, window->GlassKind);
    EXPECT_EQ(w->Shelter, window->Shelter);
    EXPECT_EQ(w->IsShutter, window->IsShutter);
    EXPECT_EQ(w->IsAmado, window->IsAmado);
    EXPECT_EQ(w->IsWinterOutBlindOpen, window->IsWinterOutBlindOpen);
    EXPECT_EQ(w->IsInputShadeCoefficient, window->IsInputShadeCoefficient);
    EXPECT_EQ(w->SummerShadeCoefficient, window->SummerShadeCoefficient);
    EXPECT_EQ(w->WinterShadeCoefficient, window->WinterShadeCoefficient);
    EXPECT_FALSE(w->IsEavesCalcShortCut); // a result
}
