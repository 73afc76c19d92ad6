/*
 * Tests the foundation and slab-floor parts: a slab part, an outer foundation part, and the
 * foundation walls created under the outer part. Each test builds parts either through
 * TBuilding::CreatePart or directly. It sets input fields and text, then checks the computed
 * lengths and areas as number text. Bad input is expected to raise an error message, caught
 * through PartErrorOf, that names the part by its title or direction. Assign is expected to copy
 * every input, including child walls, but to zero stored results such as heat losses and heat
 * resistances.
 */
#include "base/NumberText.h"
#include "model/Building.h"
#include "model/UnfloorPart.h"

#include "PartTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace kalvora;
using PK = TPartKindType;

using test::CreateTitled;
using test::PartErrorOf;

TEST(UnfloorPart, DefaultsAndPerimeterLengths)
{
    TBuilding building;
    // The part comes from the building's factory so that the defaults checked next are the ones
    // CreatePart sets.
    auto* unfloor = static_cast<TUnfloorPart*>(building.CreatePart(PK::pkUnfloor));
    EXPECT_EQ(unfloor->OpenAirLengthStr, "0");
    EXPECT_EQ(unfloor->YukauraLengthStr, "0");
    EXPECT_EQ(unfloor->UnfloorKind, TUnfloorType::utNunoKiso);
    EXPECT_EQ(unfloor->LeveeCrown, 0.4L);
    EXPECT_EQ(unfloor->OpenAirLength(), 0);
    EXPECT_EQ(unfloor->YukauraLength(), 0);

    unfloor->Title = "玄関土間";
    // "12.345" reads back as 12.34, not 12.35, so the open-air length is cut at two decimals
    // rather than rounded off.
    unfloor->OpenAirLengthStr = "12.345";
    // Length text is evaluated as an expression, so 1.82*2 gives 3.64.
    unfloor->YukauraLengthStr = "1.82*2";
    EXPECT_EQ(FloatToText(unfloor->OpenAirLength()), "12.34");
    EXPECT_EQ(FloatToText(unfloor->YukauraLength()), "3.64");
    // Length text rejects the × sign, unlike area text below, and the error message starts with
    // the part's title.
    unfloor->YukauraLengthStr = "10×2"; // lengths are taken as typed
    EXPECT_EQ(PartErrorOf([&] { unfloor->YukauraLength(); }, unfloor), "玄関土間の計算式が正しくありません");

    // Area text accepts ×: 2.73×1.82 is 4.9686, which becomes 4.97 at two decimals. For this part
    // OuterArea equals Area.
    unfloor->AreaText = "2.73×1.82";
    EXPECT_EQ(FloatToText(unfloor->Area()), "4.97");
    EXPECT_EQ(FloatToText(unfloor->OuterArea()), "4.97");
    // A bad area gives a message prefixed with the part kind in brackets before the title.
    unfloor->AreaText = "x";
    EXPECT_EQ(PartErrorOf([&] { unfloor->Area(); }, unfloor), "[基礎・土間床]玄関土間の面積が正しくありません");
}

// The flag reads only the stored results W1 and H2; no calculation runs. Which field it reads
// depends on UnfloorKind.
TEST(UnfloorPart, FoundationDepthFlagReadsTheLastResults)
{
    TUnfloorPart part;
    part.UnfloorKind = TUnfloorType::utBetakiso;
    // For utBetakiso W1 must exceed 1, so 1.2 is true and exactly 1.0 is false.
    part.W1 = 1.2L;
    EXPECT_TRUE(part.IsFoundationDepth1mOver());
    part.W1 = 1.0L;
    EXPECT_FALSE(part.IsFoundationDepth1mOver());
    part.UnfloorKind = TUnfloorType::utNunoKiso;
    // For utNunoKiso H2 holds a negative depth: -1.5 is true and -1 is false.
    part.H2 = -1.5L;
    EXPECT_TRUE(part.IsFoundationDepth1mOver());
    part.H2 = -1;
    EXPECT_FALSE(part.IsFoundationDepth1mOver());
}

TEST(UnfloorPart, CopyKeepsInputsAndDropsResults)
{
    TUnfloorPart source;
    source.Title = "土間";
    source.DesignMaterial = "基礎仕様A";
    source.UnfloorKind = TUnfloorType::utBetakiso;
    source.OpenAirLengthStr = "8";
    source.IsKisoOutMaterial = true;
    source.KisoOutMaterial = "XPS";
    source.KisoOutThickness = 50;
    source.IsTeibanOutMaterial = true;
    source.MaterialName = "EPS";
    source.Thickness = 30;
    source.TeibanInWidth = 0.9L;
    source.TeibanHeight = 0.1L;
    // R1 and OpenAirHeatLoss are results, set non-zero here so that their reset by Assign can be
    // seen.
    source.R1 = 2;
    source.OpenAirHeatLoss = 5;
    TUnfloorPart copy;
    copy.Assign(source);
    EXPECT_EQ(copy.DesignMaterial, "基礎仕様A");
    EXPECT_EQ(copy.UnfloorKind, TUnfloorType::utBetakiso);
    EXPECT_EQ(copy.OpenAirLengthStr, "8");
    EXPECT_TRUE(copy.IsKisoOutMaterial);
    EXPECT_EQ(copy.KisoOutMaterial, "XPS");
    EXPECT_EQ(copy.KisoOutThickness, 50);
    EXPECT_TRUE(copy.IsTeibanOutMaterial);
    EXPECT_EQ(copy.MaterialName, "EPS");
    EXPECT_EQ(copy.Thickness, 30);
    EXPECT_EQ(copy.TeibanInWidth, 0.9L);
    EXPECT_EQ(copy.TeibanHeight, 0.1L);
    EXPECT_EQ(copy.R1, 0);
    EXPECT_EQ(copy.OpenAirHeatLoss, 0);
}

TEST(UnfloorOuterPart, OuterAreaIncludesItsFoundationWalls)
{
    TBuilding building;
    auto* outer = static_cast<TUnfloorOuterPart*>(building.CreatePart(PK::pkUnfloorOuter));
    // The outer part's default KisoDepth is 0.3.
    EXPECT_EQ(outer->KisoDepth, 0.3L);
    outer->AreaText = "20";
    // Walls are created as children of the outer part, so their areas add into its outer area.
    auto* wall1 = static_cast<TUnfloorWallPart*>(outer->CreatePart(PK::pkUnfloorWall));
    wall1->LeveeCrown = 0.4L;
    wall1->Length = 10;
    auto* wall2 = static_cast<TUnfloorWallPart*>(outer->CreatePart(PK::pkUnfloorWall));
    wall2->LeveeCrown = 0.6L;
    wall2->Length = 2.5L;
    EXPECT_EQ(FloatToText(outer->Area()), "20");
    // OuterArea is the floor area plus each wall's LeveeCrown × Length: 20 + 0.4×10 + 0.6×2.5 =
    // 25.5.
    EXPECT_EQ(FloatToText(outer->OuterArea()), "25.5");
    EXPECT_EQ(FloatToText(wall1->Area()), "4");
    EXPECT_EQ(FloatToText(wall2->Area()), "1.5");
    // With only this part in the building, the building's outer area is 25.5 as well.
    EXPECT_EQ(FloatToText(building.OuterArea()), "25.5");

    outer->IsTeibanOutMaterial = true;
    outer->TeibanOutMaterial = "XPS3種";
    outer->TeibanOutThickness = 50;
    outer->TeibanOutWidth = 0.9L;
    // WallHeatLoss is a result list that Assign is expected to empty.
    outer->WallHeatLoss = {1, 2};
    TUnfloorOuterPart copy;
    copy.Assign(*outer);
    EXPECT_TRUE(copy.IsTeibanOutMaterial);
    EXPECT_EQ(copy.TeibanOutMaterial, "XPS3種");
    EXPECT_EQ(copy.TeibanOutThickness, 50);
    EXPECT_EQ(copy.TeibanOutWidth, 0.9L);
    EXPECT_TRUE(copy.WallHeatLoss.empty());
    // Assign also copies the child walls in order. GetPart is zero-based, so index 1 is the second
    // wall, with LeveeCrown 0.6.
    ASSERT_EQ(copy.PartCount(), 2);
    EXPECT_EQ(static_cast<TUnfloorWallPart*>(copy.GetPart(1))->LeveeCrown, 0.6L);
}

TEST(UnfloorWallPart, DefaultsAndNegativeAreaMessage)
{
    TUnfloorWallPart wall;
    EXPECT_EQ(wall.MaterialName, "コンクリート");
    EXPECT_EQ(wall.Thickness, 120);
    EXPECT_EQ(wall.LeveeCrown, 0.4L);
    EXPECT_EQ(wall.PartKind, PK::pkUnfloorWall);

    // A negative LeveeCrown makes the area negative, which raises an error instead of returning a
    // value.
    wall.LeveeCrown = -0.5L;
    wall.Length = 4;
    wall.SetDirection(TDirectionType::dtN);
    EXPECT_EQ(PartErrorOf([&] { wall.Area(); }, &wall), "基礎壁(北) 面積がマイナスです");
    wall.SetDirection(TDirectionType::dtHorizontal);
    wall.Title = "西側";
    // Once a title is set, it follows the direction in square brackets.
    EXPECT_EQ(PartErrorOf([&] { wall.Area(); }, &wall), "基礎壁(水平)[西側] 面積がマイナスです");

    wall.LeveeCrown = 0.45L;
    wall.Length = 3.333L;
    wall.IsKisoInMaterial = true;
    wall.KisoInMaterial = "XPS";
    wall.Border = TBorderType::btYukaura;
    // 0.45 × 3.333 is 1.49985, which becomes 1.50 at two decimals and prints as "1.5".
    EXPECT_EQ(FloatToText(wall.Area()), "1.5");
    TUnfloorWallPart copy;
    copy.Assign(wall);
    EXPECT_EQ(copy.Length, 3.333L);
    EXPECT_TRUE(copy.IsKisoInMaterial);
    EXPECT_EQ(copy.KisoInMaterial, "XPS");
    EXPECT_EQ(copy.Border, TBorderType::btYukaura);
}

// The copy command must not lose any input of a foundation part.
TEST(UnfloorPart, CopyKeepsEveryFoundationInput)
{
    // Each input gets a value other than the defaults seen above where those are known, so a field
    // missed by Assign would show up as a mismatch.
    TUnfloorPart old;
    old.YukauraLengthStr = "3.64";
    old.IsKisoInMaterial = true;
    old.KisoInMaterial = "EPS";
    old.KisoInThickness = 25;
    old.IsTeibanInMaterial = true;
    old.TeibanInMaterial = "XPS";
    old.TeibanInThickness = 40;
    old.KisoDepth = 0.35L;
    old.LeveeCrown = 0.55L;
    old.TeibanOutWidth = 0.45L;
    TUnfloorPart oldCopy;
    oldCopy.Assign(old);
    EXPECT_EQ(oldCopy.YukauraLengthStr, old.YukauraLengthStr);
    EXPECT_EQ(oldCopy.IsKisoInMaterial, old.IsKisoInMaterial);
    EXPECT_EQ(oldCopy.KisoInMaterial, old.KisoInMaterial);
    EXPECT_EQ(oldCopy.KisoInThickness, old.KisoInThickness);
    EXPECT_EQ(oldCopy.IsTeibanInMaterial, old.IsTeibanInMaterial);
    EXPECT_EQ(oldCopy.TeibanInMaterial, old.TeibanInMaterial);
    EXPECT_EQ(oldCopy.TeibanInThickness, old.TeibanInThickness);
    EXPECT_EQ(oldCopy.KisoDepth, old.KisoDepth);
    EXPECT_EQ(oldCopy.LeveeCrown, old.LeveeCrown);
    EXPECT_EQ(oldCopy.TeibanOutWidth, old.TeibanOutWidth);

    TUnfloorOuterPart outer;
    outer.IsInputLineHeatTransfer = true;
    outer.InputLineHeatTransfer = 0.53L;
    outer.DesignMaterial = "べた基礎外断熱";
    outer.UnfloorKind = TUnfloorOuterType::uotBetakiso;
    outer.IsTeibanInMaterial = true;
    outer.TeibanInMaterial = "EPS";
    outer.TeibanInThickness = 30;
    outer.TeibanInWidth = 0.9L;
    outer.TeibanHeight = -0.1L;
    outer.KisoDepth = 0.45L;
    // TeibanInHeatResistance is set as a result that Assign must not carry over.
    outer.TeibanInHeatResistance = 1;
    TUnfloorOuterPart outerCopy;
    outerCopy.Assign(outer);
    EXPECT_EQ(outerCopy.IsInputLineHeatTransfer, outer.IsInputLineHeatTransfer);
    EXPECT_EQ(outerCopy.InputLineHeatTransfer, outer.InputLineHeatTransfer);
    EXPECT_EQ(outerCopy.DesignMaterial, outer.DesignMaterial);
    EXPECT_EQ(outerCopy.UnfloorKind, outer.UnfloorKind);
    EXPECT_EQ(outerCopy.IsTeibanInMaterial, outer.IsTeibanInMaterial);
    EXPECT_EQ(outerCopy.TeibanInMaterial, outer.TeibanInMaterial);
    EXPECT_EQ(outerCopy.TeibanInThickness, outer.TeibanInThickness);
    EXPECT_EQ(outerCopy.TeibanInWidth, outer.TeibanInWidth);
    EXPECT_EQ(outerCopy.TeibanHeight, outer.TeibanHeight);
    EXPECT_EQ(outerCopy.KisoDepth, outer.KisoDepth);
    EXPECT_EQ(outerCopy.TeibanInHeatResistance, 0); // a result

    TUnfloorWallPart wall;
    wall.IsKisoOutMaterial = true;
    wall.KisoOutMaterial = "XPS";
    wall.KisoOutThickness = 50;
    wall.MaterialName = "鉄筋コンクリート";
    wall.Thickness = 150;
    // The direction is set through SetDirection and read back through Direction(), so the copy is
    // checked through the same accessors.
    wall.SetDirection(TDirectionType::dtE);
    wall.KisoOutHeatResistance = 1.5;
    TUnfloorWallPart wallCopy;
    wallCopy.Assign(wall);
    EXPECT_EQ(wallCopy.IsKisoOutMaterial, wall.IsKisoOutMaterial);
    EXPECT_EQ(wallCopy.KisoOutMaterial, wall.KisoOutMaterial);
    EXPECT_EQ(wallCopy.KisoOutThickness, wall.KisoOutThickness);
    EXPECT_EQ(wallCopy.MaterialName, wall.MaterialName);
    EXPECT_EQ(wallCopy.Thickness, wall.Thickness);
    EXPECT_EQ(wallCopy.Direction(), TDirectionType::dtE);
    EXPECT_EQ(wallCopy.KisoOutHeatResistance, 0); // a result
}
