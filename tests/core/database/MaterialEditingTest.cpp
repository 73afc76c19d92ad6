/*
 * Tests the editing helpers behind the material dialogs. They cover name and title rules, category
 * listing and matching, list number text, move targets, and the three construction inputs
 * (detailed plane, guided multiple, foundation). Each input is checked, built into a material, and
 * read back through its `Of`. The tests also cover U previews, design list rows, adding a window
 * in one step, and the range checks that report a value together with its field. Every test builds
 * its own `TMaterialDatabase` through the two helpers below, so tests share no state and can run
 * in any order.
 */
#include "database/MaterialEditing.h"

#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "base/Errors.h"
#include "base/NumberText.h"

#include <functional>

#include <gtest/gtest.h>

namespace kalvora {
namespace {

// Appends a conduction entry with the given title, λ and category, and moves ownership into the
// list. The default empty category is the one `CollectCategories` files under "未分類".
void AddConduction(TMaterialDatabase& list, const std::string& title, Extended lambda, const std::string& category = "")
{
    auto m = std::make_unique<TConductionMaterial>();
    m->Title = title;
    m->ConductionCoefficient = lambda;
    m->Category = category;
    list.Add(std::move(m));
}

// Appends a plane entry with no sections or layers; the tests use it only to occupy a title or
// carry a category.
void AddPlane(TMaterialDatabase& list, const std::string& title, const std::string& category = "")
{
    auto m = std::make_unique<TPlaneMaterial>();
    m->Title = title;
    m->Category = category;
    list.Add(std::move(m));
}

TEST(MaterialEditingTest, MaterialNamesAreCheckedInOrder)
{
    TMaterialDatabase list;
    // These two titles exist so that the duplicate checks below have something to collide with.
    AddConduction(list, "合板", 0.16L);
    AddConduction(list, "天然木材", 0.12L);
    // Each row gives a candidate name, the name being edited ("" for a new entry) and the expected
    // message, where "" means accepted. "[", "@" and "$" are refused at the start of a name, while
    // "x[" passes. The air-layer name is refused even with a suffix. A duplicate is refused unless
    // it is the entry's own old name.
    struct Case {
        const char* name;
        const char* oldName;
        const char* message;
    } cases[] = {
        {"", "", "材料名が入力されていません"},
        {"[x]", "", "材料名に\"[\"を使用することはできません"},
        {"@a", "", "材料名に\"@\"を使用することはできません"},
        {"$a", "", "材料名に\"$\"を使用することはできません"},
        {"x[", "", ""},
        {"空気層(面材で密閉されたもの)2", "", "材料名に\"空気層(面材で密閉されたもの)\"を使用することはできません"},
        {"合板", "", "同じ材料名が存在します"},
        {"合板", "合板", ""},      // renaming to its own name
        {"合板", "天然木材", "同じ材料名が存在します"},
        {"新しい板", "合板", ""},
    };
    // The candidate name is streamed into each failure so that a failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(MaterialNameError(c.name, c.oldName, list), c.message) << c.name;

    // An empty name has its own message, and a fourth argument replaces the duplicate message.
    // Keeping the old name is accepted.
    EXPECT_EQ(SpecificationNameError("", "", list), "名称を設定して下さい");
    EXPECT_EQ(SpecificationNameError("合板", "x", list, "同じ窓が存在します"), "同じ窓が存在します");
    EXPECT_EQ(SpecificationNameError("合板", "合板", list), "");
}

TEST(MaterialEditingTest, CopiesAndDuplicatesTakeTheFirstFreeNumber)
{
    TMaterialDatabase list;
    AddPlane(list, "A");
    // `CopyTitle` appends " - コピー". When that title is taken it numbers the copy from (2). Copying
    // a copy appends the suffix again instead of numbering it.
    EXPECT_EQ(CopyTitle("A", list), "A - コピー");
    AddPlane(list, "A - コピー");
    EXPECT_EQ(CopyTitle("A", list), "A - コピー(2)");
    EXPECT_EQ(CopyTitle("A - コピー", list), "A - コピー - コピー");

    // `DuplicateTitle` starts at (2), not (1), and takes the first number not yet in the list:
    // "A(2)" is free at first, then "A(3)" is next.
    EXPECT_EQ(DuplicateTitle("A", list), "A(2)");
    AddPlane(list, "A(2)");
    EXPECT_EQ(DuplicateTitle("A", list), "A(3)");
}

TEST(MaterialEditingTest, CategoriesSplitAtSemicolonsAndEmptyOnesAreFiledAsUnsorted)
{
    TMaterialDatabase list;
    AddConduction(list, "GW", 0.038L, "断熱材;木質系");
    AddConduction(list, "板", 0.16L, "");
    AddConduction(list, "木", 0.12L, "木質系");
    AddPlane(list, "壁", "外壁");
    // The predicate keeps plain materials only. The plane "壁" is left out, so its category "外壁"
    // must not appear. "木質系" is used twice but is listed once, and the empty category is listed as
    // "未分類".
    const auto items = CollectCategories(list, [](const TMaterial& m) { return !IsDesignSpecification(m); });
    EXPECT_EQ(items, (std::vector<std::string>{"断熱材", "木質系", "未分類"}));
    // Listing is read-only, so the empty category stays empty on the entry itself.
    EXPECT_EQ(list.Material("板")->Category, "") << "listing the categories changes no entry";
    EXPECT_EQ(list.Material("壁")->Category, "外壁");
    // An empty category matches only the unsorted label. Parts split at ";" match only whole, so
    // "断熱" does not match "断熱材". "すべて" matches any category.
    EXPECT_TRUE(CategoryMatches("", "未分類"));
    EXPECT_FALSE(CategoryMatches("", "木質系"));

    EXPECT_TRUE(CategoryMatches("断熱材;木質系", "木質系"));
    EXPECT_TRUE(CategoryMatches("断熱材;木質系", "断熱材"));
    EXPECT_FALSE(CategoryMatches("断熱材;木質系", "断熱"));
    EXPECT_TRUE(CategoryMatches("x", "すべて"));
}

TEST(MaterialEditingTest, ListNumbersAreFormattedByKind)
{
    // Conductivity is shown with three decimals, U with two and η with three. A value as small as
    // 0.0004 is shown as "-", the same as zero.
    EXPECT_EQ(ConductionText(0), "-");
    EXPECT_EQ(ConductionText(0.0004L), "-");
    EXPECT_EQ(ConductionText(0.038L), "0.038");
    EXPECT_EQ(UValueText(1.5L), "1.50");
    EXPECT_EQ(EtaText(0.79L), "0.790");
}

TEST(MaterialEditingTest, MovingSkipsEntriesOfAnotherClass)
{
    TMaterialDatabase list;
    AddConduction(list, "a", 1);
    auto u = std::make_unique<THeatTransferMaterial>();
    u->Title = "u";
    list.Add(std::move(u));
    AddConduction(list, "b", 1);
    // Only conduction entries count as move targets here; the heat-transfer entry "u" at index 1
    // sits between the two that do.
    auto isConduction = [](const TMaterial& m) { return dynamic_cast<const TConductionMaterial*>(&m) != nullptr; };
    // Moving index 2 up skips the non-matching index 1 and lands on 0. From 0 upward, or from the
    // last entry downward, there is no target, so the result is -1.
    EXPECT_EQ(MoveTarget(list, 2, -1, isConduction), 0);
    EXPECT_EQ(MoveTarget(list, 0, -1, isConduction), -1);
    EXPECT_EQ(MoveTarget(list, 2, +1, isConduction), -1);
}

// Ratios are parsed and summed, and the sum must be exactly 100 with no tolerance: 60 + 40.0001 is
// refused. A non-numeric or empty ratio gives the format message instead of the sum message.
TEST(MaterialEditingTest, SectionRatiosMustAddUpToExactly100)
{
    struct Case {
        std::vector<std::string> ratios;
        const char* message;
    } cases[] = {
        {{"60", "40"}, ""},
        {{"60", "30"}, "面積比の合計が100になりません"},
        {{"60", "40.0001"}, "面積比の合計が100になりません"},
        {{"60", "x"}, "面積比の設定が正しくありません"},
        {{""}, "面積比の設定が正しくありません"},
        {{"100"}, ""},
    };
    for (const auto& c : cases) {
        // `New` starts with one section, so it is cleared to get exactly the listed sections. Each
        // layer needs one material slot per section; empty material names pass this check.
        auto input = TPlaneMaterialInput::New();
        input.Sections.clear();
        for (const auto& r : c.ratios)
            input.Sections.push_back({"", r});
        input.Layers = {{"10", std::vector<std::string>(c.ratios.size())}};
        EXPECT_EQ(CheckPlaneMaterialInput(input).Message, c.message) << c.ratios.size();
    }
}

TEST(MaterialEditingTest, LayerThicknessesAreNumbersWithAnOptionalHash)
{
    auto input = TPlaneMaterialInput::New();
    // A thickness must be a number, optionally after a leading "#". Both "" and a bare "#" are
    // refused, and the message counts layers from 1.
    input.Layers = {{"100", {""}}, {"", {""}}};
    EXPECT_EQ(CheckPlaneMaterialInput(input).Message, "層2の厚さの設定が正しくありません");
    input.Layers[1].Thickness = "#";
    EXPECT_EQ(CheckPlaneMaterialInput(input).Message, "層2の厚さの設定が正しくありません");
    input.Layers[1].Thickness = "#25";
    EXPECT_EQ(CheckPlaneMaterialInput(input).Message, "");
}

TEST(MaterialEditingTest, HashThicknessBuildsLayersWithReductionRatio)
{
    auto input = TPlaneMaterialInput::New();
    input.Title = "付加断熱の壁";
    input.AddSection();
    input.Sections = {{"断熱部", "83"}, {"柱部", "17"}};
    // "#100" marks the outer layer as a reduction layer. The plain "105" does not.
    input.Layers = {{"#100", {"XPS", "XPS"}}, {"105", {"GW", "天然木材"}}};
    TPlaneMaterial built;
    BuildPlaneMaterial(input, built);
    // `Number()` is the section count. `AreaCoefficient` holds the section ratios, and each
    // section's title becomes its child's title.
    ASSERT_EQ(built.Number(), 2);
    EXPECT_EQ(built.AreaCoefficient[0], 83);
    EXPECT_EQ(built.ChildList[1]->Title, "柱部");
    // Each section holds one layer per row, in row order, so index 0 is the "#" row in both the
    // insulation and framing sections. Every section's layer gets the 0.9 reduction ratio.
    for (const auto& section : built.ChildList) {
        const auto& outer = dynamic_cast<const TConductionMaterial&>(*section->ChildList[0]);
        EXPECT_EQ(outer.Thickness, 100);
        EXPECT_TRUE(outer.IsReductionRatio);
        EXPECT_EQ(outer.ReductionRatio, 0.9L);
        const auto& inner = dynamic_cast<const TConductionMaterial&>(*section->ChildList[1]);
        EXPECT_EQ(inner.Thickness, 105);
        EXPECT_FALSE(inner.IsReductionRatio);
    }
    // And back into the dialog's cells.
    const auto shown = TPlaneMaterialInput::Of(built);
    // `Of` restores the "#" prefix from `IsReductionRatio`, so the dialog shows the thickness as
    // it was typed.
    EXPECT_EQ(shown.Layers[0].Thickness, "#100");
    EXPECT_EQ(shown.Layers[1].Materials, (std::vector<std::string>{"GW", "天然木材"}));
}

TEST(MaterialEditingTest, SectionsAreAddedUpToSixAndTheOnlyOneIsEmptied)
{
    auto input = TPlaneMaterialInput::New();
    // `New` has one section, so five additions reach six, which is the limit. The seventh is
    // refused and leaves the count at six.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(input.AddSection());
    EXPECT_FALSE(input.AddSection());
    EXPECT_EQ(input.Sections.size(), 6u);
    // Every layer grows one material slot per added section.
    EXPECT_EQ(input.Layers[0].Materials.size(), 6u);

    auto single = TPlaneMaterialInput::New();
    single.Layers[0].Materials[0] = "GW";
    // Deleting the only section clears its ratio and its layers' materials instead of removing it,
    // so the input always keeps one section.
    single.DeleteSection(0);
    EXPECT_EQ(single.Sections.size(), 1u);
    EXPECT_EQ(single.Sections[0].Ratio, "");
    EXPECT_EQ(single.Layers[0].Materials[0], "");
}

TEST(MaterialEditingTest, EmptyRatioIsSuggestedFromTheOthers)
{
    auto input = TPlaneMaterialInput::New();
    input.AddSection();
    input.Sections[0].Ratio = "60";
    // The suggestion is 100 minus the other ratios: 100 − 60 = 40. While another ratio is empty
    // there is nothing to subtract, so the suggestion is "".
    EXPECT_EQ(input.SuggestedRatio(1), "40");
    input.Sections[0].Ratio = "";
    EXPECT_EQ(input.SuggestedRatio(1), "");
}

TEST(MaterialEditingTest, FilledInsulationMakesInsulationAndFramingSections)
{
    auto input = TPlaneMaterialInput::New();
    // `AppendLayer` returns the row index it filled. A fresh input's single empty row is used
    // instead of adding a second one.
    const int row = input.AppendLayer(); // the empty first row is reused
    EXPECT_EQ(row, 0);
    const auto method = WoodHeatBridgeOfChoice(TPartKindType::pkWall, 0);
    EXPECT_EQ(method, TWoodHeatBridgeType::wbZairaiWall);
    Extended ratio = 0;
    // The framing ratio comes from the method's text; for a 在来 wall it is "17". `ASSERT` stops the
    // test if that text does not parse.
    ASSERT_TRUE(TryTextToFloat(WoodHeatBridgeRatioText(method), ratio));
    // Filling insulation splits the input into two sections. The existing one keeps its title and
    // gets 100 − 17 = 83, and a "柱部" section gets 17. The row's material is the insulation in the
    // first section and "天然木材" in the framing section.
    input.SetFilledInsulation(row, "GW", "105", ratio);
    ASSERT_EQ(input.Sections.size(), 2u);
    EXPECT_EQ(input.Sections[0].Title, "面1"); // a named section keeps its name
    EXPECT_EQ(input.Sections[0].Ratio, "83");
    EXPECT_EQ(input.Sections[1].Title, "柱部");
    EXPECT_EQ(input.Sections[1].Ratio, "17");
    EXPECT_EQ(input.Layers[0].Materials, (std::vector<std::string>{"GW", "天然木材"}));
    // The result of `SetFilledInsulation` passes the plane check without further edits.
    EXPECT_EQ(CheckPlaneMaterialInput(input).Message, "");
}

TEST(MaterialEditingTest, FramingMethodsByKind)
{
    using W = TWoodHeatBridgeType;
    using K = TPartKindType;
    // The choices depend on the part kind, and `wbElse` is the last choice whenever it is offered.
    // A floor has seven choices and a door has only `wbElse`.
    EXPECT_EQ(WoodHeatBridgeChoices(K::pkWall), (std::vector<W>{W::wbZairaiWall, W::wbWakugumiWall, W::wbElse}));
    EXPECT_EQ(WoodHeatBridgeChoices(K::pkCeiling), (std::vector<W>{W::wbZairaiCeiling, W::wbElse}));
    EXPECT_EQ(WoodHeatBridgeChoices(K::pkFloor).size(), 7u);
    EXPECT_EQ(WoodHeatBridgeChoices(K::pkDoor), (std::vector<W>{W::wbElse}));
    struct Case {
        K kind;
        int index;
        W method;
        const char* ratio;
    } cases[] = {
        {K::pkWall, 0, W::wbZairaiWall, "17"},
        {K::pkWall, 1, W::wbWakugumiWall, "23"},
        {K::pkWall, 2, W::wbElse, "0"},
        {K::pkWall, -1, W::wbElse, "0"},
        {K::pkCeiling, 1, W::wbZairaiCeiling, "13"}, // "その他" of a ceiling is still its one method
        {K::pkRoof, 0, W::wbZairaiRoof, "14"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WoodHeatBridgeOfChoice(c.kind, c.index), c.method) << c.index;
        EXPECT_EQ(WoodHeatBridgeRatioText(c.method), c.ratio) << c.index;
    }
}

TEST(MaterialEditingTest, GuidedConstructionChecksAndSections)
{
    TMultipleMaterialInput input;
    input.Title = "外張の壁";
    input.IsInner = true;
    // The check stops at the first problem, so each step below fixes one field to reveal the next
    // message. The order is: inner material, inner thickness, inner ratio, outer material, outer
    // thickness. `nullptr` means there is no existing construction.
    EXPECT_EQ(CheckMultipleMaterialInput(input, nullptr).Message, "充填断熱材を選択してください");
    input.InnerMaterial = "GW";
    input.InnerThickness = "x";
    EXPECT_EQ(CheckMultipleMaterialInput(input, nullptr).Message, "充填断熱材の厚さが正しくありません");
    input.InnerThickness = "105";
    input.InnerRatio = "";
    EXPECT_EQ(CheckMultipleMaterialInput(input, nullptr).Message, "充填断熱時の柱面積比率が正しくありません");
    input.InnerRatio = "17";
    input.IsOuter = true;
    EXPECT_EQ(CheckMultipleMaterialInput(input, nullptr).Message, "外張断熱材を選択してください");
    input.OuterMaterial = "XPS";
    input.OuterThickness = "";
    EXPECT_EQ(CheckMultipleMaterialInput(input, nullptr).Message, "外張断熱材の厚さが正しくありません");
    input.OuterThickness = "25";
    input.IsOuterReduction = true;
    EXPECT_EQ(CheckMultipleMaterialInput(input, nullptr).Message, "");

    TMultipleMaterial carried;
    carried.InnerPanelMaterial = std::make_unique<TConductionMaterial>();
    carried.InnerPanelMaterial->Title = "せっこうボード";
    carried.InnerPanelMaterial->Thickness = 12.5L;
    input.IsInner = false;
    // Once the existing construction has an inner finish, an outer-only input is refused, because
    // there would be no filled layer to put the finish on.
    EXPECT_EQ(CheckMultipleMaterialInput(input, &carried).Message, "外張断熱のみの場合は仕上げ材を考慮できません");
    input.IsInner = true;

    // An edit builds into the construction itself and keeps its finishes.
    carried.Title = "old";
    // The existing construction is passed both as the source of finishes and as the target, so
    // building edits it in place. The title is replaced, while the 12.5 mm panel stays.
    BuildMultipleMaterial(input, TPartKindType::pkWall, &carried, carried);
    EXPECT_EQ(carried.Title, "外張の壁");
    ASSERT_TRUE(carried.InnerPanelMaterial);
    EXPECT_EQ(carried.InnerPanelMaterial->Thickness, 12.5L);
    // The framing material is "天然木材" at the inner insulation's thickness, and the 17 % ratio gives
    // sections of 83 and 17.
    EXPECT_EQ(carried.InnerPillarMaterial->Title, "天然木材");
    EXPECT_EQ(carried.InnerPillarMaterial->Thickness, 105);
    ASSERT_EQ(carried.Number(), 2);
    EXPECT_EQ(carried.AreaCoefficient[0], 83);
    EXPECT_EQ(carried.AreaCoefficient[1], 17);
    EXPECT_EQ(carried.ChildList[1]->ChildList[0]->Title, "XPS"); // outside first
    // `IsReductionRatio` on the construction follows `IsOuterReduction` from the input.
    EXPECT_TRUE(carried.IsReductionRatio);

    // `Of` reads the built construction back into text fields, including the outer reduction flag.
    const auto shown = TMultipleMaterialInput::Of(carried);
    EXPECT_EQ(shown.InnerThickness, "105");
    EXPECT_EQ(shown.OuterMaterial, "XPS");
    EXPECT_TRUE(shown.IsOuterReduction);
}

TEST(MaterialEditingTest, StripFoundationTakesItsSlabHeightFromTheDepth)
{
    TUnfloorDesignInput input;
    input.Title = "布基礎 外側";
    input.KisoOut = {true, "XPS", "50", "0"};
    // With the input's default `Kind`, the slab-inside entry is neither checked nor built, which
    // is why its non-numeric texts pass.
    input.TeibanIn = {true, "XPS", "x", "x"}; // not offered for a strip foundation: ignored
    input.KisoDepth = "0.6";
    // The slab height text is the depth text negated: "0.6" gives "-0.6". Text that does not parse
    // gives "".
    EXPECT_EQ(NunoKisoTeibanHeightText(input.KisoDepth), "-0.6");
    EXPECT_EQ(NunoKisoTeibanHeightText("x"), "");
    EXPECT_EQ(CheckUnfloorDesignInput(input).Message, "");
    TUnfloorDesignMaterial built;
    BuildUnfloorDesignMaterial(input, built);
    // When built, the slab height likewise comes from the depth (0.6 → -0.6), not from the input's
    // own slab height field.
    EXPECT_EQ(built.TeibanHeight, -0.6L);
    EXPECT_EQ(built.KisoDepth, 0.6L);
    EXPECT_TRUE(built.IsKisoOutMaterial);
    EXPECT_EQ(built.KisoOutThickness, 50);
    // The ignored slab-inside part comes out empty: flag off, no material name and width 0.
    EXPECT_FALSE(built.IsTeibanInMaterial);
    EXPECT_EQ(built.TeibanInMaterial, "");
    EXPECT_EQ(built.TeibanInWidth, 0);
}

TEST(MaterialEditingTest, FoundationChecksInOrder)
{
    // Each case starts from a default input with only a title set and applies one change, so
    // exactly one check can fail. The zero thickness in the second case is refused. A slab height
    // is required once a slab part is used on a 0, 0.6 and a depth is required only when
    // foundation insulation is used.
    struct Case {
        std::function<void(TUnfloorDesignInput&)> change;
        const char* message;
    } cases[] = {
        {[](auto& i) { i.KisoOut = {true, "", "50", "0"}; }, "基礎（室外）の断熱材を選択してください"},
        {[](auto& i) { i.KisoIn = {true, "XPS", "0", "0"}; }, "基礎（室内）の厚さが正しくありません"},
        {[](auto& i) { i.Kind = TUnfloorType::utBetakiso; i.TeibanIn = {true, "XPS", "", "1"}; },
         "底盤（室内）の厚さが正しくありません"},
        {[](auto& i) { i.LeveeCrown = "x"; }, "天端高さが正しくありません"},
        {[](auto& i) { i.Kind = TUnfloorType::utBetakiso; i.TeibanOut = {true, "XPS", "50", "1"}; i.TeibanHeight = ""; },
         "底盤高さが正しくありません"},
        {[](auto& i) { i.KisoOut = {true, "XPS", "50", "0"}; i.KisoDepth = "x"; }, "基礎断熱深さが正しくありません"},
        {[](auto& i) { i.Kind = TUnfloorType::utBetakiso; i.TeibanIn = {true, "XPS", "50", "x"}; },
         "底盤断熱幅(室内)が正しくありません"},
        {[](auto& i) { i.KisoDepth = "x"; }, ""}, // W1 only matters with foundation insulation
    };
    // A fresh input per case keeps one case's change from leaking into the next.
    for (const auto& c : cases) {
        TUnfloorDesignInput input;
        input.Title = "t";
        c.change(input);
        EXPECT_EQ(CheckUnfloorDesignInput(input).Message, c.message) << c.message;
    }
}

TEST(MaterialEditingTest, PreviewUValueUsesTheListsConductivities)
{
    TMaterialDatabase list;
    AddConduction(list, "GW", 0.038L, "断熱材");
    AddConduction(list, "天然木材", 0.12L);
    auto input = TPlaneMaterialInput::New();
    input.Layers = {{"100", {"GW"}}};
    TPlaneMaterial plane;
    BuildPlaneMaterial(input, plane);
    // R = 0.11 + 2.632 + 0.04 = 2.782; U = 0.359 → 0.36
    const auto u = PreviewHeatTransferCoefficient(TPartKindType::pkWall, plane, list);
    ASSERT_TRUE(u);
    EXPECT_EQ(*u, 0.36L);
    EXPECT_EQ(PreviewHeatTransferText(TPartKindType::pkWall, plane, list), "U値 0.36 W/㎡K");

    // A material the list does not have has no conductivity yet: no U instead of an error.
    input.Layers[0].Materials[0] = "未登録";
    BuildPlaneMaterial(input, plane);
    EXPECT_FALSE(PreviewHeatTransferCoefficient(TPartKindType::pkWall, plane, list));
    EXPECT_EQ(PreviewHeatTransferText(TPartKindType::pkWall, plane, list), "U値 -");

    TMultipleMaterialInput guided;
    guided.IsInner = true;
    guided.InnerMaterial = "GW";
    guided.InnerThickness = "105";
    guided.InnerRatio = "17";
    TMultipleMaterial multiple;
    BuildMultipleMaterial(guided, TPartKindType::pkWall, nullptr, multiple); // U 1 / (0.04 + 50/28 + 0.11)
    // A guided construction built without an existing one also yields a preview U value.
    EXPECT_TRUE(PreviewHeatTransferCoefficient(TPartKindType::pkWall, multiple, list));
}

TEST(MaterialEditingTest, DesignListRowsByKind)
{
    TMaterialDatabase walls;
    AddConduction(walls, "GW", 0.038L, "断熱材");
    AddConduction(walls, "XPS", 0.028L, "断熱材;発泡");
    AddConduction(walls, "PF", 0.02L, "断熱材");
    AddConduction(walls, "合板", 0.16L, "木質系");
    // A detailed construction with three insulation layers shows the first two, and its U against the
    // outside air: 1 / (0.04 + 25/28 + 9/160 + 100/38 + 20/20 + 0.11) = 0.211.
    auto input = TPlaneMaterialInput::New();
    input.Title = "三層";
    input.Layers = {{"25", {"XPS"}}, {"9", {"合板"}}, {"100", {"GW"}}, {"20", {"PF"}}};
    auto detailed = std::make_unique<TPlaneMaterial>();
    BuildPlaneMaterial(input, *detailed);
    // Built specifications are design-list entries, while plain materials from the list are not.
    EXPECT_TRUE(IsDesignListEntry(TPartKindType::pkWall, *detailed));
    EXPECT_FALSE(IsDesignListEntry(TPartKindType::pkWall, *walls.Material("GW")));
    EXPECT_EQ(DesignListCells(TPartKindType::pkWall, *detailed, walls),
              (std::vector<std::string>{"三層", "詳細", "0.21", "-", "XPS", "25", "-", "-", "GW", "100", "-"}));

    TMultipleMaterialInput guided;
    guided.Title = "外張のみ";
    guided.IsOuter = true;
    guided.OuterMaterial = "XPS";
    guided.OuterThickness = "50";
    TMultipleMaterial multiple;
    BuildMultipleMaterial(guided, TPartKindType::pkWall, nullptr, multiple); // U 1 / (0.04 + 50/28 + 0.11)
    // Outer-only U: 1 / (0.04 + 1.786 + 0.11) = 1 / 1.936 = 0.5165, shown as "0.52". The row also
    // shows the "定形" type and the "外張" method.
    EXPECT_EQ(DesignListCells(TPartKindType::pkWall, multiple, walls),
              (std::vector<std::string>{"外張のみ", "定形", "0.52", "外張", "XPS", "50", "-"}));

    TMaterialDatabase windows;
    auto sash = std::make_unique<TWindowMaterial>();
    sash->Title = "樹脂サッシ";
    sash->SetHeatTransferCoefficient(1.5L);
    windows.Add(std::move(sash));
    // A window specification points to its frame entry by `Insulation` and to its glass entry by
    // `GlassKind`.
    TWindowMaterial spec;
    spec.Title = "W-1";
    spec.IsSpecification = true;
    spec.Insulation = "樹脂サッシ";
    spec.GlassKind = "Low-E";
    EXPECT_TRUE(IsDesignListEntry(TPartKindType::pkWindow, spec));
    EXPECT_FALSE(IsDesignListEntry(TPartKindType::pkWindow, *windows.Material("樹脂サッシ")));
    // The U of 1.50 shown here is read from the frame entry in `windows`. `spec` was given no U of
    // its own.
    EXPECT_EQ(DesignListCells(TPartKindType::pkWindow, spec, windows),
              (std::vector<std::string>{"W-1", "樹脂サッシ", "1.50", "Low-E", "-", "-", "-"}));
    spec.FrameKind = TWindowFrameKindType::wfkWoodenResin;
    // The last cell shows the frame kind once one is set.
    EXPECT_EQ(DesignListCells(TPartKindType::pkWindow, spec, windows).back(), "木製・樹脂製");

    TUnfloorDesignMaterial unfloor;
    unfloor.Title = "べた基礎 内";
    unfloor.UnfloorKind = TUnfloorType::utBetakiso;
    unfloor.IsKisoInMaterial = true;
    unfloor.KisoInMaterial = "XPS";
    unfloor.KisoInThickness = 50;
    unfloor.IsTeibanInMaterial = true;
    unfloor.TeibanInMaterial = "XPS";
    unfloor.TeibanInThickness = 25.5L;
    // Each used part is listed as part[material(thickness)], joined with " + ". Thicknesses are
    // printed without trailing zeros (50, 25.5).
    EXPECT_EQ(DesignListCells(TPartKindType::pkUnfloor, unfloor, walls),
              (std::vector<std::string>{"べた基礎 内", "べた基礎", "基礎(室内)[XPS(50)] + 底盤(室内)[XPS(25.5)]"}));
}

TEST(MaterialEditingTest, WindowAddedInOneStep)
{
    TMaterialDatabase windows, glasses;
    // The fields hold the name, a second title, the U text, three η texts and the glass spec 2.
    // The first η names the glass, and the third becomes `OutBlindSolarShelter`.
    TWindowAddInput input{"W-Low-E", "窓", "2.33", {"0.64", "0.38", "0.19"}, 2};
    EXPECT_EQ(CheckWindowAddInput(input, windows, glasses), "");
    // One call adds a frame entry titled name(U) to `windows` and a glass entry titled name(first
    // η) to `glasses`. It returns a specification that points to both and carries the U.
    auto specification = AddWindowInOneStep(input, windows, glasses);
    const auto& spec = dynamic_cast<const TWindowMaterial&>(*specification);
    EXPECT_TRUE(spec.IsSpecification);
    EXPECT_EQ(spec.Insulation, "W-Low-E(2.33)");
    EXPECT_EQ(spec.GlassKind, "W-Low-E(0.64)");
    EXPECT_EQ(spec.HeatTransferCoefficient(), 2.33L);
    EXPECT_EQ(windows.Items(0)->Title, "W-Low-E(2.33)");
    const auto& glass = dynamic_cast<const TWindowGlassMaterial&>(*glasses.Items(0));
    EXPECT_EQ(glass.OutBlindSolarShelter, 0.19L);
    EXPECT_EQ(glass.GlassSpec, 2);

    // The same again: refused by the check, and by the step itself before anything changes.
    EXPECT_EQ(CheckWindowAddInput(input, windows, glasses), "W-Low-E(0.64)はすでに登録されています");
    EXPECT_THROW(AddWindowInOneStep(input, windows, glasses), EDuplicateKey);
    EXPECT_EQ(windows.Count(), 1);
    EXPECT_EQ(glasses.Count(), 1);

    // A non-numeric U and an empty η are each refused with their own message, before any range
    // check.
    input.HeatTransfer = "x";
    EXPECT_EQ(CheckWindowAddInput(input, windows, glasses), "熱貫流率が正しくありません");
    input.HeatTransfer = "2.33";
    input.Eta[2] = "";
    EXPECT_EQ(CheckWindowAddInput(input, windows, glasses), "日射熱取得率が正しくありません");
}

// A number the calculation would refuse is refused as it is typed, with the value and its range.
TEST(MaterialEditingTest, EntriesBeyondTheirPhysicalRangeAreRefused)
{
    // Each helper starts from an input that passes its check, so the one change made in a case is
    // the only thing that can fail.
    auto guided = [](auto change) {
        TMultipleMaterialInput input;
        input.IsInner = true;
        input.InnerMaterial = "GW";
        input.InnerThickness = "105";
        input.InnerRatio = "17";
        change(input);
        return CheckMultipleMaterialInput(input, nullptr);
    };
    auto foundation = [](auto change) {
        TUnfloorDesignInput input;
        input.Title = "t";
        input.Kind = TUnfloorType::utBetakiso;
        change(input);
        return CheckUnfloorDesignInput(input);
    };
    // Every section is titled "柱部". The message reports the first section out of range by its
    // title, so the -50 section is never reached.
    auto plane = [](std::vector<std::string> ratios) {
        auto input = TPlaneMaterialInput::New();
        input.Sections.clear();
        for (const auto& r : ratios)
            input.Sections.push_back({"柱部", r});
        input.Layers = {{"10", std::vector<std::string>(ratios.size())}};
        return CheckPlaneMaterialInput(input);
    };
    struct Case {
        TInputError error;
        const char* message;
        const char* field;
    } cases[] = {
        {guided([](auto& i) { i.InnerRatio = "-50"; }), "充填断熱時の柱面積比率 -50 は範囲外です (0〜100 %)", "InnerRatio"},
        {guided([](auto& i) { i.InnerRatio = "150"; }), "充填断熱時の柱面積比率 150 は範囲外です (0〜100 %)", "InnerRatio"},
        {guided([](auto& i) { i.InnerThickness = "-105"; }), "充填断熱材の厚さ -105 は範囲外です (0〜10000 mm)",
         "InnerThickness"},
        {guided([](auto& i) { i.IsOuter = true; i.OuterMaterial = "XPS"; i.OuterThickness = "1E300"; }),
         "外張断熱材の厚さ 1E300 は範囲外です (0〜10000 mm)", "OuterThickness"},
        {plane({"150", "-50"}), "区分「柱部」の面積比 150 は範囲外です (0〜100 %)", "Ratio"},
        {foundation([](auto& i) { i.TeibanIn = {true, "XPS", "-50", "1"}; }),
         "底盤（室内）の厚さ -50 は範囲外です (0〜10000 mm)", "Thickness3"},
        {foundation([](auto& i) { i.TeibanOut = {true, "XPS", "50", "-1"}; }),
         "底盤断熱幅(室外) -1 は範囲外です (0〜100 m)", "Width2"},
        {foundation([](auto& i) { i.LeveeCrown = "-0.4"; }), "天端高さ -0.4 は範囲外です (0〜100 m)", "LeveeCrown"},
    };
    // `Field` names the input that holds the bad value, so the dialog can point to it. The message
    // repeats the typed text as written, so "1E300" is not reformatted.
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.Message, c.message);
        EXPECT_EQ(c.error.Field, c.field) << c.message;
    }

    TMaterialDatabase windows, glasses;
    TWindowAddInput window{"W", "窓", "-1", {"0.64", "0.38", "0.19"}, 2};
    // A window's U must lie between 0.01 and 100, so a negative U is refused with that range.
    EXPECT_EQ(CheckWindowAddInput(window, windows, glasses), "熱貫流率 -1 は範囲外です (0.01〜100 W/m²K)");
    window.HeatTransfer = "2.33";
    window.Eta[0] = "1.5";
    EXPECT_EQ(CheckWindowAddInput(window, windows, glasses), "日射熱取得率 1.5 は範囲外です (0〜1)");
}

} // namespace
} // namespace kalvora
