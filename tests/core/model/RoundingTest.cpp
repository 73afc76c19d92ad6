#include "base/NumberText.h"
#include "model/PartKind.h"
#include "model/PartRoundOffUtils.h"

#include "RandomBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace kalvora;
using DT = TBuildingDataType;

namespace {

struct RoundCase {
    DT type;
    Extended value;
    const char* expected; // number text of the result
};

} // namespace

TEST(Rounding, RoundOffHalfAwayFromZeroAsExtendedArithmeticResolvesIt)
{
    const RoundCase cases[] = {
        {DT::dtArea, 12.345L, "12.35"},
        {DT::dtArea, 2.675L, "2.68"},
        {DT::dtArea, -2.675L, "-2.68"},
        {DT::dtHeatResistance, 1.2345L, "1.235"},
        {DT::dtTotalHeatLoss, 2.85L, "2.8"},
        {DT::dtTotalHeatLoss, 4.95L, "4.9"},
        {DT::dtTotalHeatLoss, 2.86L, "2.9"},
        {DT::dtAverageInsolationHeatCoefficient, 2.123456789012345678L, "2.12345678901235"},
        {DT::dtArea, 0, "0"},
        {DT::dtArea, 0.005L, "0.01"},
        {DT::dtInsolationHeatCoefficient, 0.8805L, "0.881"},
    };
    for (const auto& c : cases) {
        const Extended r = PartRoundOff(c.type, c.value);
        EXPECT_EQ(FloatToText(r), c.expected) << static_cast<int>(c.type) << " " << static_cast<double>(c.value);
        EXPECT_EQ(r, Normalize15(TextToFloat(c.expected)));
    }
}

TEST(Rounding, UpAndDown)
{
    const RoundCase up[] = {
        {DT::dtHeatTransferCoefficient, 0.871L, "0.88"},
        {DT::dtHeatTransferCoefficient, 0.87L, "0.87"},
        {DT::dtAverageInsolationHeatCoefficient, 2.01L, "2.1"},
        {DT::dtArea, 1.234L, "1.234"},
        {DT::dtHeatTransferCoefficient, -0.871L, "-0.87"},
    };
    for (const auto& c : up)
        EXPECT_EQ(FloatToText(PartRoundUp(c.type, c.value)), c.expected) << static_cast<double>(c.value);
    const RoundCase down[] = {
        {DT::dtLength, 3.149L, "3.14"},
        {DT::dtLength, -3.149L, "-3.14"},
        {DT::dtAverageInsolationHeatCoefficient, 2.19L, "2.1"},
        {DT::dtAverageInsolationHeatCoefficient, 2.2L, "2.2"},
        {DT::dtArea, 1.234L, "1.234"},
    };
    for (const auto& c : down)
        EXPECT_EQ(FloatToText(PartRoundDown(c.type, c.value)), c.expected) << static_cast<double>(c.value);
}

namespace {

// Rounding off as the rule reads: N, the quotient by the step 1/10^n, half away from zero in
// extended arithmetic, the whole part (std::trunc), times the step, N.
Extended RoundOffByExtendedArithmetic(int decimals, Extended value)
{
    Extended v = Normalize15(value);
    Extended step = 1;
    for (int i = 0; i < decimals; ++i)
        step *= 10;
    step = 1 / step;
    const Extended q = v / step;
    return Normalize15(std::trunc(v >= 0 ? q + 0.5L : q - 0.5L) * step);
}

// Rounding up and down as the rules read: N, times 10^n, N, the whole part (one more upward when
// something is left), over 10^n, N.
Extended RoundUpByExtendedArithmetic(Extended scale, Extended value)
{
    const Extended a = Normalize15(Normalize15(value) * scale);
    Extended k = std::trunc(a);
    if (a - k > 0)
        k += 1;
    return Normalize15(k / scale);
}

Extended RoundDownByExtendedArithmetic(Extended scale, Extended value)
{
    return Normalize15(std::trunc(Normalize15(Normalize15(value) * scale)) / scale);
}

bool SameBits(Extended a, Extended b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

using Random = RandomBits;

// 10^n, exact.
Extended PowerOfTen(int n)
{
    return number_text::kExactPowersOfTen[n];
}

// Feeds `check` `count` random mantissas from 1E-10 to 1E16 of either sign, then a third as many
// decimals with up to 7 digits, each with its two neighbours and its product with 0.034; false at
// the first value `check` refuses.
template <typename Check>
bool CheckMantissasAndDecimals(Random& random, int count, Check check)
{
    for (int i = 0; i < count; ++i) {
        const std::uint64_t bits = random() | (std::uint64_t{1} << 63);
        const Extended v = std::ldexp(static_cast<Extended>(bits), random.Below(87) - 34 - 63);
        if (!check(i % 2 == 0 ? v : -v))
            return false;
    }
    for (int i = 0; i < count / 3; ++i) {
        const Extended v = (random.Below(10'000'000) - 5'000'000) / PowerOfTen(random.Below(12));
        for (const Extended w : {v, std::nextafter(v, 1E30L), std::nextafter(v, -1E30L), v * 0.034L})
            if (!check(w))
                return false;
    }
    return true;
}

} // namespace

// PartRoundOff rounds the value itself where N cannot move it across a half and leaves the rest
// to the extended arithmetic; it must give that arithmetic's result bit for bit, with the sign of
// a zero, for every decimals it is used with. Over ten million values: random mantissas from 1E-10
// to 1E16 of either sign, decimals with up to 7 digits (exact ties at the rounding position among
// them) and their neighbours, values a few units of the 15th digit off a half (where N makes or
// breaks the tie), and the neighbours of every power of ten.
TEST(Rounding, RoundOffAgreesWithExtendedArithmeticBitForBit)
{
    const DT types[] = {DT::dtTotalHeatLoss, DT::dtArea, DT::dtInsolationHeatCoefficient};
    Random random{20261213};
    long checked = 0;
    const auto check = [&](Extended v) {
        for (int d = 0; d < 3; ++d) {
            if (!SameBits(PartRoundOff(types[d], v), RoundOffByExtendedArithmetic(d + 1, v))) {
                ADD_FAILURE() << "decimals " << d + 1 << " value " << FloatToText(v) << " (" << static_cast<double>(v) << ")";
                return false;
            }
        }
        checked += 3;
        return true;
    };
    ASSERT_TRUE(CheckMantissasAndDecimals(random, 1'500'000, check));
    for (int i = 0; i < 200'000; ++i) {
        const int decimals = 1 + random.Below(3);
        const Extended half = (random.Below(2'000'000) + 0.5L) / PowerOfTen(decimals + random.Below(4));
        for (int units = -25; units <= 25; ++units)
            ASSERT_TRUE(check(half * (1 + units * 1E-16L)));
    }
    for (int e = -10; e <= 16; ++e) {
        Extended up = std::pow(10.0L, e);
        Extended down = up;
        for (int step = 0; step < 1000; ++step) {
            ASSERT_TRUE(check(up) && check(-down));
            up = std::nextafter(up, 1E30L);
            down = std::nextafter(down, 0.0L);
        }
    }
    for (const Extended v : {0.0L, -0.0L, std::numeric_limits<Extended>::infinity()})
        ASSERT_TRUE(check(v));
    EXPECT_GE(checked, 10'000'000);
}

// Roundings near a half are kept by value and decimals: asked again, in another order and with
// every decimals in turn, each still gives the extended arithmetic's result.
TEST(Rounding, NearAHalfAskedAgainGivesTheSame)
{
    const DT types[] = {DT::dtTotalHeatLoss, DT::dtArea, DT::dtInsolationHeatCoefficient};
    std::vector<Extended> values;
    for (int k = -300; k <= 300; ++k)
        for (int d = 1; d <= 3; ++d) {
            const Extended half = (k + 0.5L) / PowerOfTen(d);
            values.insert(values.end(), {half, std::nextafter(half, 1E30L), std::nextafter(half, -1E30L)});
        }
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Extended v = values[pass == 1 ? values.size() - 1 - i : i];
            for (int d = 0; d < 3; ++d) {
                const int decimals = (d + pass) % 3;
                ASSERT_TRUE(SameBits(PartRoundOff(types[decimals], v), RoundOffByExtendedArithmetic(decimals + 1, v)))
                    << "pass " << pass << " decimals " << decimals + 1 << " value " << static_cast<double>(v);
            }
        }
    }
}

// PartRoundUp and PartRoundDown round a positive value themselves where N cannot move it across a
// whole number of steps and leave the rest to the extended arithmetic; they must give its result
// bit for bit, with the sign of a zero. Random mantissas from 1E-10 to 1E16 of either sign,
// decimals with up to 7 digits (whole steps among them) and their neighbours, and values a few
// units of the 15th digit off a whole step, where N decides.
TEST(Rounding, UpAndDownAgreeWithExtendedArithmeticBitForBit)
{
    const auto check = [](Extended v) {
        const bool same =
            SameBits(PartRoundUp(DT::dtHeatTransferCoefficient, v), RoundUpByExtendedArithmetic(100, v)) &&
            SameBits(PartRoundUp(DT::dtAverageInsolationHeatCoefficient, v), RoundUpByExtendedArithmetic(10, v)) &&
            SameBits(PartRoundDown(DT::dtLength, v), RoundDownByExtendedArithmetic(100, v)) &&
            SameBits(PartRoundDown(DT::dtAverageInsolationHeatCoefficient, v), RoundDownByExtendedArithmetic(10, v));
        if (!same)
            ADD_FAILURE() << "value " << FloatToText(v) << " (" << static_cast<double>(v) << ")";
        return same;
    };
    Random random{20261214};
    ASSERT_TRUE(CheckMantissasAndDecimals(random, 300'000, check));
    for (int i = 0; i < 20'000; ++i) {
        const Extended whole = (random.Below(2'000'000) + 1) / PowerOfTen(random.Below(4));
        for (int units = -25; units <= 25; ++units)
            ASSERT_TRUE(check(whole * (1 + units * 1E-16L)));
    }
    for (const Extended v : {0.0L, -0.0L, 1E-4000L, std::numeric_limits<Extended>::infinity()})
        ASSERT_TRUE(check(v));
}

// The roundings take the whole part of a value without switching the rounding mode of the
// floating-point unit; they must give what std::trunc gives, bit for bit and with the sign of a
// zero, on values around every tie of the decimals used and on large magnitudes.
TEST(Rounding, WholePartAgreesWithTrunc)
{
    const auto roundOff = RoundOffByExtendedArithmetic;
    const auto roundUp = RoundUpByExtendedArithmetic;
    const auto roundDown = RoundDownByExtendedArithmetic;
    const auto same = SameBits;
    int checked = 0;
    for (int k = -50000; k <= 50000; ++k) {
        const Extended tie = (k + 0.5L) / 1000;
        for (const Extended v : {tie, std::nextafter(tie, 1E30L), std::nextafter(tie, -1E30L), k / 7.0L,
                                 k * 1E9L + 0.5L, -0.0003L * (k % 5)}) {
            ASSERT_TRUE(same(PartRoundOff(DT::dtHeatResistance, v), roundOff(3, v))) << static_cast<double>(v);
            ASSERT_TRUE(same(PartRoundOff(DT::dtArea, v), roundOff(2, v))) << static_cast<double>(v);
            ASSERT_TRUE(same(PartRoundUp(DT::dtHeatTransferCoefficient, v), roundUp(100, v))) << static_cast<double>(v);
            ASSERT_TRUE(same(PartRoundDown(DT::dtLength, v), roundDown(100, v))) << static_cast<double>(v);
            ++checked;
        }
    }
    EXPECT_GT(checked, 600'000);
}

TEST(PartKindTables, CoefficientsResistancesAndNames)
{
    using BT = TBorderType;
    EXPECT_EQ(GetTemperatureDifferenceCoefficient(BT::btRinka, 3), 0.05L);
    EXPECT_EQ(GetTemperatureDifferenceCoefficient(BT::btRinka, 4), 0.15L);
    EXPECT_EQ(GetTemperatureDifferenceCoefficient(BT::btRinka, 0), 0.15L);
    EXPECT_EQ(GetTemperatureDifferenceCoefficient(BT::btYukaura, 6), 0.7L);
    for (int region = 0; region <= 8; ++region)
        EXPECT_EQ(GetTemperatureDifferenceCoefficient(BT::btRinkaOndosa0, region), 0.0L);
    EXPECT_EQ(GetTemperatureDifferenceCoefficient(static_cast<BT>(18), 1), 0.0L);

    Extended out = -1, in = -1;
    GetSurfaceHeatResistance(TPartKindType::pkWall, BT::btOpenAir, false, out, in);
    EXPECT_EQ(out, 0.04L);
    EXPECT_EQ(in, 0.11L);
    GetSurfaceHeatResistance(TPartKindType::pkWall, BT::btOpenAir, true, out, in);
    EXPECT_EQ(out, 0.11L);
    GetSurfaceHeatResistance(TPartKindType::pkWall, BT::btOndosa07GaikiR004, true, out, in);
    EXPECT_EQ(out, 0.04L);
    GetSurfaceHeatResistance(TPartKindType::pkFloor, BT::btYukaura, false, out, in);
    EXPECT_EQ(out, 0.15L);
    EXPECT_EQ(in, 0.15L);
    GetSurfaceHeatResistance(TPartKindType::pkRoof, BT::btOpenAir, false, out, in);
    EXPECT_EQ(out, 0.04L);
    EXPECT_EQ(in, 0.09L);
    GetSurfaceHeatResistance(TPartKindType::pkWindow, BT::btOpenAir, false, out, in);
    EXPECT_EQ(out, 0.0L);

    EXPECT_EQ(GetDirectionIndex("南東"), TDirectionType::dtSE);
    EXPECT_EQ(GetDirectionIndex(""), TDirectionType::dtHorizontal);
    EXPECT_EQ(GetDirectionIndex("south"), TDirectionType::dtHorizontal);
    EXPECT_EQ(GetDirectionName(static_cast<TDirectionType>(9)), "");
    EXPECT_EQ(GetBorderIndex("住戸(温度差係数0)"), BT::btRinkaOndosa0);
    EXPECT_EQ(GetBorderIndex("?"), BT::btOpenAir);
    EXPECT_EQ(GetBorderName(static_cast<BT>(18)), "");
    EXPECT_EQ(GetPartKindName(TPartKindType::pkUnfloor), "基礎・土間床");
    EXPECT_EQ(GetPartKindImageIndex(TPartKindType::pkWindowGlass), 9);
    EXPECT_EQ(GetPartKindImageIndex(TPartKindType::pkUnfloorWall), 41);
    EXPECT_EQ(GetWoodHeatBridgeRatio(TWoodHeatBridgeType::wbZairaiWall), 17.0L);
    EXPECT_EQ(GetWoodHeatBridgeRatio(TWoodHeatBridgeType::wbElse), 0.0L);
}
