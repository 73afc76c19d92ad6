#include "calc/StandardInsolationHeatCoefficient.h"
#include "model/PartRoundOffUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace kalvora;
using D = TDirectionType;
using S = TSeasonType;

namespace {

Extended Round3(Extended v) { return PartRoundOff(TBuildingDataType::dtInsolationHeatQuantity, v); }

} // namespace

TEST(DirectionCoefficientTable, CornersOfTheTableAndItsOutsides)
{
    struct Case {
        int region;
        S season;
        D direction;
        Extended expected;
    } cases[] = {
        {1, S::snSummer, D::dtN, 0.329L},  {1, S::snWinter, D::dtNW, 0.325L},
        {6, S::snSummer, D::dtS, 0.434L},  {6, S::snWinter, D::dtSE, 0.833L},
        {7, S::snWinter, D::dtS, 1.023L},  {8, S::snSummer, D::dtNW, 0.411L},
        {8, S::snWinter, D::dtS, 0},       {0, S::snSummer, D::dtS, 0},
        {9, S::snSummer, D::dtS, 0},       {5, S::snSummer, D::dtHorizontal, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStandardDirectionCoefficient(c.region, c.season, c.direction), c.expected)
            << c.region << " " << static_cast<int>(c.direction);
}

TEST(StandardInsolationHeatCoefficient, ReadsTableTwoAndAnswersZeroOutsideIt)
{
    struct Case {
        int region, glassSpec;
        S season;
        D direction;
        Extended expected;
    } cases[] = {
        {1, 1, S::snSummer, D::dtHorizontal, 0.934L}, {1, 3, S::snWinter, D::dtNW, 0.789L},
        {4, 3, S::snSummer, D::dtS, 0.750L},          {6, 2, S::snWinter, D::dtE, 0.851L},
        {7, 1, S::snWinter, D::dtS, 0.933L},          {8, 3, S::snSummer, D::dtSW, 0.837L},
        {8, 1, S::snWinter, D::dtS, 0},               {6, 0, S::snSummer, D::dtS, 0},
        {6, 4, S::snSummer, D::dtS, 0},               {0, 1, S::snSummer, D::dtS, 0},
    };
    for (const Case& c : cases) {
        TStandardInsolationHeatCoefficient table;
        table.SetStandardArea(c.region);
        table.SetGlassSpec(c.glassSpec);
        table.SetSeason(c.season);
        table.SetDirection(c.direction);
        EXPECT_EQ(table.Coefficient(), c.expected) << c.region << " class " << c.glassSpec;
    }
    EXPECT_EQ(DefaultWindowFactor(S::snSummer), 0.93L);
    EXPECT_EQ(DefaultWindowFactor(S::snWinter), 0.51L);
}

// The calculation takes a default factor without rounding it: every one must be its own rounding.
TEST(StandardInsolationHeatCoefficient, EveryFactorIsItsOwnRoundingToTheBit)
{
    for (const S season : {S::snSummer, S::snWinter}) {
        const Extended fallback = DefaultWindowFactor(season);
        EXPECT_TRUE(SameExtended(Round3(fallback), fallback));
        for (int region = 1; region <= 8; ++region)
            for (int glassSpec = 1; glassSpec <= 3; ++glassSpec)
                for (int d = 0; d <= 8; ++d) {
                    const Extended f =
                        GetStandardInsolationHeatCoefficient(region, glassSpec, season, static_cast<D>(d));
                    EXPECT_TRUE(SameExtended(Round3(f), f)) << region << " class " << glassSpec << " " << d;
                }
    }
}

TEST(WindowEavesFactor, FormulasByRegionSeasonAndDirectionRoundedAsStored)
{
    struct Case {
        int region;
        S season;
        D direction;
        Extended y1, h, z;
        const char* formula;
        Extended expected; // after rounding to 3 decimals
    } cases[] = {
        // 0.01 × (24 + 9 × (3 × 0.2 + 1.2) / 0.6) = 0.51
        {5, S::snSummer, D::dtS, 0.2L, 1.2L, 0.6L, "0.01*(24+9*(3*y1+y2)/Zy)", 0.51L},
        // 0.01 × (16 + 24 × (0.4 + 1.2) / 0.6) = 0.80
        {5, S::snSummer, D::dtSE, 0.2L, 1.2L, 0.6L, "0.01*(16+24*(2*y1+y2)/Zy)", 0.8L},
        // capped at 0.93: 0.01 × (16 + 24 × 2.2 / 0.5) = 1.216
        {6, S::snSummer, D::dtN, 0.5L, 1.2L, 0.5L, "0.01*(16+24*(2*y1+y2)/Zy)", 0.93L},
        // region 8, southern: 0.01 × (16 + 19 × 1.6 / 0.6) = 0.66666… → 0.667
        {8, S::snSummer, D::dtSW, 0.2L, 1.2L, 0.6L, "0.01*(16+19*(2*y1+y2)/Zy)", 0.667L},
        {8, S::snSummer, D::dtE, 0.2L, 1.2L, 0.6L, "0.01*(16+24*(2*y1+y2)/Zy)", 0.8L},
        // winter southern: 0.01 × (5 + 20 × 0.6 / 0.9) = 0.18333… → 0.183
        {3, S::snWinter, D::dtS, 0, 0.6L, 0.9L, "0.01*(5+20*(3*y1+y2)/Zy)", 0.183L},
        // winter other: 0.01 × (10 + 15 × 1.6 / 0.6) = 0.5
        {3, S::snWinter, D::dtW, 0.2L, 1.2L, 0.6L, "0.01*(10+15*(2*y1+y2)/Zy)", 0.5L},
        // winter capped at 0.72: 0.01 × (5 + 20 × 2.4 / 0.6) = 0.85
        {7, S::snWinter, D::dtSE, 0.4L, 1.2L, 0.6L, "0.01*(5+20*(3*y1+y2)/Zy)", 0.72L},
        // region 8 winter is exactly 1.0, even without a projection
        {8, S::snWinter, D::dtS, 0.2L, 1.2L, 0, "", 1.0L},
        // eaves 0.1 m below the head of a 1.2 m window: y1' = 0, y2' = 1.1, scaled by 1.1 / 1.2:
        // 0.01 × (24 + 9 × 1.1 / 0.6) × 1.1 / 1.2 = 0.37125 → 0.371
        {5, S::snSummer, D::dtS, -0.1L, 1.2L, 0.6L, "0.01*(24+9*(3*y1+y2)/Zy)", 0.371L},
        // eaves below the whole window: nothing of it is shaded by the formula, f = 0
        {5, S::snSummer, D::dtS, -1.5L, 1.2L, 0.6L, "0.01*(24+9*(3*y1+y2)/Zy)", 0},
    };
    for (const Case& c : cases) {
        const auto f = WindowEavesFactor(c.region, c.season, c.direction, c.y1, c.h, c.z);
        ASSERT_TRUE(f.has_value()) << c.formula;
        EXPECT_EQ(Round3(*f), Round3(c.expected)) << c.region << " " << c.formula << " y1=" << (double)c.y1;
        EXPECT_EQ(WindowEavesFactorFormula(c.region, c.season, c.direction), c.formula);
    }
}

namespace {

// Near neighbours of a set of inputs: each differs from it in one input only, a length down to
// its last bit or the sign of a zero.
std::vector<TEavesInputs> NeighboursAndSelf(const TEavesInputs& base)
{
    std::vector<TEavesInputs> inputs{base};
    auto add = [&](auto change) {
        TEavesInputs variant = base;
        change(variant);
        inputs.push_back(variant);
    };
    for (int region = 1; region <= 8; ++region)
        if (region != base.Region)
            add([&](TEavesInputs& v) { v.Region = region; });
    add([](TEavesInputs& v) { v.Season = v.Season == S::snSummer ? S::snWinter : S::snSummer; });
    for (int d = 0; d <= 8; ++d)
        if (d != static_cast<int>(base.Direction))
            add([&](TEavesInputs& v) { v.Direction = static_cast<D>(d); });
    for (Extended TEavesInputs::*field : {&TEavesInputs::Y1, &TEavesInputs::Height, &TEavesInputs::Length}) {
        add([&](TEavesInputs& v) { v.*field = std::nextafter(v.*field, Extended{10}); });
        add([&](TEavesInputs& v) { v.*field = std::nextafter(v.*field, Extended{-10}); });
        add([&](TEavesInputs& v) { v.*field = v.*field == 0 ? -0.0L : v.*field * 2; });
        add([&](TEavesInputs& v) { v.*field = -(v.*field); });
    }
    return inputs;
}

// Keeps the inputs in turn, each with its index as its mark; after each, what is found for any
// of them must be its own mark, and the one kept last is always found.
template <class Table>
void KeepAndFindInTurn(const std::vector<TEavesInputs>& inputs, const char* what)
{
    Table table;
    for (size_t i = 0; i < inputs.size(); ++i) {
        table.Keep(inputs[i], {0, 0, static_cast<Extended>(i)});
        for (size_t j = 0; j <= i; ++j) {
            if (const TEavesFactors* kept = table.Find(inputs[j])) {
                EXPECT_EQ(kept->F, static_cast<Extended>(j)) << what << ": input " << j << " after " << i;
            }
        }
        EXPECT_NE(table.Find(inputs[i]), nullptr) << what << ": input " << i;
    }
}

} // namespace

// Inputs that differ in any one of them never take each other's factors: in a table of one slot
// every two of them meet, in the calculation's table wherever they happen to fall.
TEST(EavesFactorTable, FindsOnlyWhatWasKeptForTheSameInputs)
{
    std::mt19937_64 random(1);
    auto length = [&random] {
        return static_cast<Extended>(std::uniform_int_distribution<int>(0, 3000)(random)) / 1000;
    };
    for (int round = 0; round < 20; ++round) {
        const std::vector<TEavesInputs> inputs = NeighboursAndSelf(
            {1 + round % 8, round % 2 == 0 ? S::snSummer : S::snWinter, static_cast<D>(round % 9), length(),
             length(), length()});
        KeepAndFindInTurn<TEavesFactorTableOf<0>>(inputs, "one slot");
        KeepAndFindInTurn<TEavesFactorTable>(inputs, "the calculation's table");
    }
}

TEST(WindowEavesFactor, ZeroProjectionIsAMathError)
{
    EXPECT_FALSE(WindowEavesFactor(5, S::snSummer, D::dtS, 0.2L, 1.2L, 0).has_value());
    EXPECT_FALSE(WindowEavesFactor(5, S::snWinter, D::dtN, 0, 1.2L, 0).has_value());
    // Negative projections are not a math error; the input check keeps them out.
    EXPECT_TRUE(WindowEavesFactor(5, S::snSummer, D::dtS, 0.2L, 1.2L, -0.6L).has_value());
}

TEST(WindowEavesHeights, OnlyThePartBelowTheEavesCounts)
{
    const TWindowEavesHeights above = WindowEavesHeights(0.3L, 1.2L);
    EXPECT_EQ(above.Y1, 0.3L);
    EXPECT_EQ(above.Y2, 1.2L);
    EXPECT_FALSE(above.IsScaled);
    const TWindowEavesHeights below = WindowEavesHeights(-0.1L, 1.2L);
    EXPECT_EQ(below.Y1, 0);
    EXPECT_EQ(below.Y2, 1.2L + -0.1L);
    EXPECT_TRUE(below.IsScaled);
    EXPECT_EQ(WindowEavesHeights(-2, 1.2L).Y2, 0);
}
