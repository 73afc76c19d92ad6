/*
 * Checks the rules that shape a part's input. These are the border choices each part kind offers
 * under the house forms hfSingle and hfCooperation, and the sloped roof area formula built from a
 * projection and a pitch. They also include how material lists are filtered and ordered for each
 * use, and whether a formula typed for a part evaluates to the value the part will compute with.
 * The tests call the rule functions directly and compare names, values, or the message of the
 * thrown EConvertError.
 */
#include "base/Errors.h"
#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "database/MaterialChoices.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Expression.h"
#include "model/Part.h"
#include "model/PartInputRules.h"

#include <gtest/gtest.h>

using namespace kalvora;
using PK = TPartKindType;

namespace {

// Turns each border into its display name in the order GetBorderChoices gives, so the comparisons
// check both which choices appear and their order.
std::vector<std::string> BorderNamesOf(PK kind, THouseFormType form)
{
    std::vector<std::string> names;
    for (TBorderType border : GetBorderChoices(kind, form))
        names.push_back(GetBorderName(border));
    return names;
}

} // namespace

TEST(PartInputRules, BorderChoicesByKindAndForm)
{
    using V = std::vector<std::string>;
    const auto single = THouseFormType::hfSingle;
    const auto multi = THouseFormType::hfCooperation;
    EXPECT_EQ(BorderNamesOf(PK::pkWall, single), (V{"外気", "外気に通じる床裏", "住戸"}));
    // Under hfCooperation the wall keeps the three hfSingle choices first, in the same order, and
    // adds three more after them; the ceiling and floor cases follow the same pattern.
    EXPECT_EQ(BorderNamesOf(PK::pkWall, multi),
              (V{"外気", "外気に通じる床裏", "住戸", "住戸(温度差係数0)", "外気に通じる空間(温度差係数1)",
                 "外気に通じない空間(温度差係数0.7)"}));
    EXPECT_EQ(BorderNamesOf(PK::pkCeiling, single), (V{"外気に通ずる小屋裏"}));
    EXPECT_EQ(BorderNamesOf(PK::pkCeiling, multi),
              (V{"外気に通ずる小屋裏", "住戸", "住戸(温度差係数0)", "外気に通じる空間(温度差係数1)",
                 "外気に通じない空間(温度差係数0.7)"}));
    // The roof and the unfloor wall are checked only under hfCooperation, giving one and two
    // choices.
    EXPECT_EQ(BorderNamesOf(PK::pkRoof, multi), (V{"外気"}));
    EXPECT_EQ(BorderNamesOf(PK::pkFloor, single), (V{"外気", "外気に通じる床裏"}));
    EXPECT_EQ(BorderNamesOf(PK::pkFloor, multi),
              (V{"外気", "外気に通じる床裏", "外気に通じない床裏", "住戸", "住戸(温度差係数0)",
                 "外気に通じる空間(温度差係数1)", "外気に通じない空間(温度差係数0.7)"}));
    EXPECT_EQ(BorderNamesOf(PK::pkUnfloorWall, multi), (V{"外気", "外気に通じる床裏"}));
}

TEST(PartInputRules, RoofAreaFormula)
{
    // The projection is divided by the cosine of the slope, with the pitch read as rise per 10 of
    // run: pitch 4 gives ATAN(0.4) ≈ 21.80°, cos ≈ 0.928477, and 50 / 0.928477 ≈ 53.85165; the
    // parentheses make a sum or product in the projection divide as a whole.
    const std::string formula = MakeRoofAreaFormula("50", "4");
    EXPECT_EQ(formula, "(50) / COS(ATAN(4/10))");
    TExpression expression;
    EXPECT_NEAR(static_cast<double>(expression.Calc(formula)), 53.8516480713, 1e-9);
    // Pitch 0 leaves the projection as it is.
    EXPECT_EQ(expression.Calc(MakeRoofAreaFormula("7.28*9.1", "0")), expression.Calc("7.28*9.1"));
    // Returns the EConvertError message, or an empty string when nothing is thrown; an empty pitch
    // is refused rather than read as zero.
    auto messageOf = [](const char* projection, const char* pitch) {
        try {
            MakeRoofAreaFormula(projection, pitch);
        } catch (const EConvertError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(messageOf("50", "四"), "屋根勾配が正しくありません");
    EXPECT_EQ(messageOf("50", ""), "屋根勾配が正しくありません");
    EXPECT_EQ(messageOf("50+", "4"), "屋根の水平投射面積が正しくありません");
    // "3×4" is accepted because the projection goes through the area preparation, which maps × to
    // *.
    EXPECT_EQ(messageOf("3×4", "4"), "") << "the projection is read like any area";
}

TEST(MaterialChoices, OrderAndFilterPerKind)
{
    // The list holds one material of each class, in a known order, so each filter's choice of
    // entries and their ordering can be seen.
    TMaterialDatabase list;
    auto add = [&](std::unique_ptr<TMaterial> material, const char* title) {
        material->Title = title;
        list.Add(std::move(material));
    };
    add(std::make_unique<TConductionMaterial>(), "グラスウール");
    add(std::make_unique<TPlaneMaterial>(), "壁仕様");
    add(std::make_unique<TDummyMaterial>(), "（なし）");
    add(std::make_unique<TUnfloorDesignMaterial>(), "基礎仕様");
    // The specification window is created first but added after the plain window, with
    // IsSpecification set before it is added, so it sits later in the list.
    auto window = std::make_unique<TWindowMaterial>();
    add(std::make_unique<TWindowMaterial>(), "アルミ窓");
    window->IsSpecification = true;
    add(std::move(window), "窓仕様");
    add(std::make_unique<THeatTransferMaterial>(), "U値");

    using V = std::vector<std::string>;
    // Design choices put the TPlaneMaterial and TUnfloorDesignMaterial entries first, then the
    // rest in list order, and leave out the TDummyMaterial.
    EXPECT_EQ(PlaneDesignChoices(list), (V{"壁仕様", "基礎仕様", "グラスウール", "アルミ窓", "窓仕様", "U値"}));
    // Window design choices list the specification window before the plain one, even though the
    // list holds them in the other order.
    EXPECT_EQ(WindowDesignChoices(list), (V{"窓仕様", "アルミ窓"}));
    EXPECT_EQ(UnfloorDesignChoices(list), (V{"基礎仕様"}));
    // Insulation choices keep list order, drop the unfloor design entry, and keep the dummy; wall
    // body choices drop the dummy as well.
    EXPECT_EQ(UnfloorInsulationChoices(list), (V{"グラスウール", "壁仕様", "（なし）", "アルミ窓", "窓仕様", "U値"}));
    EXPECT_EQ(UnfloorWallBodyChoices(list), (V{"グラスウール", "壁仕様", "アルミ窓", "窓仕様", "U値"}));
    // Counting the dummy, all seven materials are offered.
    EXPECT_EQ(AllMaterialChoices(list).size(), 7u);
}

// What a frame shows beside a formula as it is typed is what the part will compute with.
TEST(PartFormula, EvaluatesAsThePartWill)
{
    const struct {
        const char* formula;
        bool isArea;
        bool isValid;
        const char* value;
    } cases[] = {
        {"3.64*2.7", true, true, "9.83"},         // 9.828 rounded as areas are
        {"３．６４×２．７", true, true, "9.83"}, // full-width and × as areas are prepared
        {"1.005+1.004", false, true, "2.00"},     // 2.009 cut as lengths are
        {"", true, true, "0.00"},
        {"  ", false, true, "0.00"},
        {"3.64*", true, false, ""},
        {"(2+3", false, false, ""},
        {"1/0", true, false, ""},
        {"3,5", true, false, ""},
    };
    for (const auto& c : cases) {
        // The value starts at -1, so a blank formula showing "0.00" proves the function wrote zero
        // rather than leaving the starting value.
        Extended value = -1;
        EXPECT_EQ(EvaluatePartFormula(c.formula, c.isArea, value), c.isValid) << c.formula;
        if (c.isValid)
            EXPECT_EQ(FormatFixed(value, 2), c.value) << c.formula;
    }
    // A formula too long to be read whole is refused as the commit refuses it.
    Extended value = 0;
    // 300 digits are more than the 255 bytes the evaluator reads, so the formula is refused even
    // though every character is valid.
    EXPECT_FALSE(EvaluatePartFormula(std::string(300, '1'), true, value));
}
