/*
 * Tests the perimeter ("unfloor") line heat transfer code in two layers. The first layer checks
 * the pure formula functions with exact or display-rounded literals: the default ψ by slab height,
 * the resistance classes, the table columns and the formula method. The second layer uses a
 * CalcUaFixture subclass to build foundations in a building and database. It runs the perimeter,
 * old-method and foundation-wall U calculations and checks both the returned values and the fields
 * those calculations write back onto the parts. Values are compared after FloatToText, so each
 * expectation is the displayed rounding.
 */
#include "base/NumberText.h"
#include "calc/UnfloorLineHeatTransfer.h"

#include <gtest/gtest.h>

using namespace kalvora;

TEST(UnfloorLineHeatTransferFormula, DefaultPsiBySlabHeight)
{
    const struct {
        Extended h;
        Extended psi;
    } cases[] = {
        {1.0L, 1.58L}, {2.5L, 1.58L}, {0.99L, 0.99L}, {0, 0.99L}, {-0.05L, 0.98L}, {-0.051L, 1.47L},
        {-0.5L, 1.47L}, {-0.51L, 1.7L}, {-1.0L, 1.7L}, {-2.0L, 1.95L}, {-5.0L, 2.43L}, {-5.01L, 3.24L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultUnfloorLineHeatTransfer(c.h), c.psi) << static_cast<double>(c.h);
}

// Resistances below 1 and above 10 both fall in class 0 (-1, 0.999, 10.001, 12), and 10 itself
// stays in class 5. Columns depend on width and resistance together, and nullopt marks pairs with
// no column. For example, width 0.2 takes column 0 at R 0.5 but none at R 2, and width 0.3 takes
// column 1 at R 1 but none at R 0.5.
TEST(UnfloorLineHeatTransferFormula, ResistanceClassesAndColumns)
{
    const struct {
        Extended r;
        int cls;
    } classes[] = {{-1, 0}, {0.999L, 0}, {1, 1}, {1.999L, 1}, {2, 2}, {3.5L, 3}, {4.999L, 4},
                   {5, 5}, {10, 5}, {10.001L, 0}, {12, 0}};
    for (const auto& c : classes)
        EXPECT_EQ(UnfloorHeatResistanceClass(c.r), c.cls) << static_cast<double>(c.r);

    const struct {
        Extended w, r;
        std::optional<int> column;
    } columns[] = {
        {0, 0, 0},        {0.2L, 0.5L, 0},          {0.2L, 2, std::nullopt}, {0.2L, 12, std::nullopt},
        {0.3L, 1, 1},     {0.3L, 0.5L, std::nullopt}, {0.44L, 5, 5},         {0.45L, 2.2L, 7},
        {0.89L, 10, 10},  {0.9L, 1, 11},            {1.5L, 4.5L, 14},        {1.5L, 10.5L, std::nullopt},
    };
    for (const auto& c : columns)
        EXPECT_EQ(UnfloorTableColumn(c.w, c.r), c.column) << static_cast<double>(c.w) << " " << static_cast<double>(c.r);
}

TEST(UnfloorLineHeatTransferFormula, OldMethodFormulas)
{
    const struct {
        const char* name;
        TUnfloorFormulaValues v;
        const char* psi;
    } cases[] = {
        // Deeper than 1 m: only the foundation insulation counts.
        {"deep, R1+R4 = 3", {.R1 = 2, .R4 = 1, .W1 = 1.2L}, "0.19"},   // 1.80 - 1.47 × 3^0.08 = 0.19496
        {"deep, R1+R4 = 2", {.R1 = 2, .H2 = -1.5L}, "0.29"},           // 1.80 - 1.36 × 2^0.15 = 0.29099
        {"deep, uninsulated", {.W1 = 1.2L}, "1.8"},                    // 0^0.15 counts as 0
        {"deep, result below the floor", {.R1 = 40, .W1 = 1.2L}, "0.05"}, // -0.175 raised to 0.05
        // Detailed: 1.80 - 1.36 × 1.65^0.15 - 0.9^0.5 × 4.64 × 0.01 = 0.28989
        {"detailed", {.R1 = 1.5L, .R2 = 1, .R4 = 0.5L, .H1 = 0.4L, .H2 = 0.1L, .W1 = 0.6L, .W = 0.9L}, "0.29"},
        {"detailed, uninsulated", {.H1 = 0.4L}, "1.8"},
    };
    for (const auto& c : cases) {
        const auto psi = UnfloorFormulaLineHeatTransfer(c.v);
        // ASSERT rather than EXPECT stops the case before *psi is read from an empty optional.
        ASSERT_TRUE(psi) << c.name;
        EXPECT_EQ(FloatToText(*psi), c.psi) << c.name;
    }
    // A negative resistance (a negative conductivity in the list) has no real power.
    EXPECT_EQ(UnfloorFormulaLineHeatTransfer({.R1 = -1, .H1 = 0.4L}), std::nullopt);
}

// ---- foundations in a building ------------------------------------------------------------------

#include "CalcUaFixture.h"
#include "calc/AverageHeatTransferCoefficientCalc.h"
#include "calc/EnergyCalc.h"
#include "model/KeptResults.h"

#include <functional>

using namespace kalvora::calcua_test;

namespace {

class UnfloorCalc : public CalcUaFixture {
protected:
    // Every case in this fixture builds one perimeter, so its first wall is the wall under test.
    Extended PsiOf(TUnfloorOuterPart& outer)
    {
        return CalcUnfloorLineHeatTransfer(outer, FirstWall(outer), db);
    }
    // Outside insulation on the wall of the given resistance: λ 0.04 at resistance × 40 mm.
    static void InsulateWallOutside(TUnfloorWallPart& wall, Extended resistance)
    {
        // With λ 0.04, each 40 mm gives R 1 (0.04 m / 0.04). A resistance of 1.5 therefore becomes
        // 60 mm and 2.5 becomes 100 mm.
        wall.IsKisoOutMaterial = true;
        wall.KisoOutMaterial = "断熱材0.04";
        wall.KisoOutThickness = resistance * 40;
    }
    // Mirrors InsulateWallOutside for the inside face, with the same 40 mm per unit of resistance.
    static void InsulateWallInside(TUnfloorWallPart& wall, Extended resistance)
    {
        wall.IsKisoInMaterial = true;
        wall.KisoInMaterial = "断熱材0.04";
        wall.KisoInThickness = resistance * 40;
    }
};

} // namespace

// The entered ψ 0.8 applies to the second wall too, whatever its insulation. The btYukaura border
// scales that wall by 0.7: 5 × 0.8 × 0.7 = 2.8, which added to 8 gives 10.8. Both walls start with
// IsUnfloorKindCalc true or false and end false, so an entered ψ clears the flag.
TEST_F(UnfloorCalc, EnteredPsiForEveryWallAndPerimeterLoss)
{
    auto& outer = AddPerimeter("土間", TUnfloorOuterType::uotNunoKiso, 0.6L);
    auto& second = Add<TUnfloorWallPart>(outer, TPartKindType::pkUnfloorWall, "玄関");
    second.Length = 5;
    second.Border = TBorderType::btYukaura;
    second.IsUnfloorKindCalc = true;
    InsulateWallOutside(FirstWall(outer), 1.5L);
    outer.IsInputLineHeatTransfer = true;
    outer.InputLineHeatTransfer = 0.8L;

    EXPECT_EQ(FloatToText(CalcUnfloorOuterHeatLoss(outer, 6, db)), "10.8"); // 10 × 0.8 + 5 × 0.8 × 0.7
    ASSERT_EQ(outer.WallHeatLoss.size(), 2u);
    EXPECT_EQ(FloatToText(outer.WallHeatLoss[0]), "8");
    EXPECT_EQ(FloatToText(outer.WallHeatLoss[1]), "2.8");
    EXPECT_EQ(FloatToText(outer.WallTemperatureDifferenceCoefficient[1]), "0.7");
    EXPECT_EQ(outer.WallHeatTransferCoefficient[1], 0.8L);
    EXPECT_FALSE(FirstWall(outer).IsUnfloorKindCalc);
    EXPECT_FALSE(second.IsUnfloorKindCalc);
}

// Each case expects either the default ψ for the slab height (fromTable false) or a table value.
// The wall flag is preset to the opposite of the expectation at the start of each case, so the
// final check proves the calculation rewrote it.
TEST_F(UnfloorCalc, TableLookupAndItsLimits)
{
    const struct {
        const char* name;
        TUnfloorOuterType kind;
        Extended kisoDepth;
        std::function<void(TUnfloorOuterPart&, TUnfloorWallPart&)> setUp;
        const char* psi;
        bool fromTable;
    } cases[] = {
        {"strip, too shallow", TUnfloorOuterType::uotNunoKiso, 0.4L,
         [](auto&, auto& w) { InsulateWallOutside(w, 1.5L); }, "0.99", false},
        {"strip, thin wall", TUnfloorOuterType::uotNunoKiso, 0.6L,
         [](auto&, auto& w) { InsulateWallOutside(w, 1.5L); w.Thickness = 119; }, "0.99", false},
        {"strip, uninsulated, slab below ground", TUnfloorOuterType::uotNunoKiso, 0.6L,
         [](auto& o, auto&) { o.TeibanHeight = -0.3L; }, "1.47", false},
        {"mat, embedded 0.35 m", TUnfloorOuterType::uotBetakiso, 0.35L,
         [](auto&, auto& w) { InsulateWallOutside(w, 1.5L); }, "0.99", false},
        {"mat, embedded 0.3 m", TUnfloorOuterType::uotBetakiso, 0.3L,
         [](auto&, auto& w) { InsulateWallOutside(w, 1.5L); }, "0.61", true},
        {"strip, wall outside class 1", TUnfloorOuterType::uotNunoKiso, 0.6L,
         [](auto&, auto& w) { InsulateWallOutside(w, 1.5L); }, "0.61", true},
        {"strip, wall inside R 12 counts as none", TUnfloorOuterType::uotNunoKiso, 0.6L,
         [](auto&, auto& w) { InsulateWallInside(w, 12); }, "1.04", true},
        {"strip, slab 0.2 m wide of R 0.5: column 0", TUnfloorOuterType::uotNunoKiso, 0.6L,
         [](auto& o, auto& w) {
             // 60 mm inside keeps the wall in class 1 for every slab case.
             InsulateWallInside(w, 1.5L);
             o.IsTeibanInMaterial = true;
             o.TeibanInMaterial = "断熱材0.04";
             // 20 mm of λ 0.04 is R 0.5, and at width 0.2 this is column 0, so ψ equals the
             // unslabbed 1.04.
             o.TeibanInThickness = 20;
             o.TeibanInWidth = 0.2L;
         }, "1.04", true},
        {"strip, slab 0.2 m wide of R 2: default", TUnfloorOuterType::uotNunoKiso, 0.6L,
         [](auto& o, auto& w) {
             InsulateWallInside(w, 1.5L);
             o.IsTeibanInMaterial = true;
             o.TeibanInMaterial = "断熱材0.04";
             // 80 mm is R 2, and width 0.2 with R 2 has no column. ψ drops to the default 0.99
             // while the wall still counts as table-calculated.
             o.TeibanInThickness = 80;
             o.TeibanInWidth = 0.2L;
         }, "0.99", true},
        {"strip, slab outside 0.5 m wide of R 1.5", TUnfloorOuterType::uotNunoKiso, 0.6L,
         [](auto& o, auto& w) {
             InsulateWallInside(w, 1.5L);
             o.IsTeibanOutMaterial = true;
             o.TeibanOutMaterial = "断熱材0.04";
             // 60 mm is R 1.5 on the outside, over 0.5 m.
             o.TeibanOutThickness = 60;
             o.TeibanOutWidth = 0.5L;
         }, "0.54", true},
        {"strip, slab insulation not in the list counts as none", TUnfloorOuterType::uotNunoKiso, 0.6L,
         [](auto& o, auto& w) {
             InsulateWallInside(w, 1.5L);
             o.IsTeibanInMaterial = true;
             // A material absent from the list yields no slab resistance, so the result matches
             // the unslabbed 1.04.
             o.TeibanInMaterial = "無い断熱材";
             o.TeibanInThickness = 60;
             o.TeibanInWidth = 1.5L;
         }, "1.04", true},
    };
    for (const auto& c : cases) {
        // Clearing the parts keeps each case to one perimeter, so no earlier case's wall is picked
        // up.
        building.ClearPartList();
        auto& outer = AddPerimeter("土間", c.kind, c.kisoDepth);
        auto& wall = FirstWall(outer);
        wall.Thickness = 120;
        // Set to the opposite of the expected value; see the check after the calculation.
        wall.IsUnfloorKindCalc = !c.fromTable;
        c.setUp(outer, wall);
        EXPECT_EQ(FloatToText(PsiOf(outer)), c.psi) << c.name;
        EXPECT_EQ(wall.IsUnfloorKindCalc, c.fromTable) << c.name;
    }
}

// The resistances are stored even when the table row is missing. Outside 60 mm gives 1.5 and
// inside 48 mm gives 1.2. The unset inside slab stays 0, and ψ falls back to the default 0.99.
TEST_F(UnfloorCalc, StoredInsulationResistances)
{
    auto& outer = AddPerimeter("土間", TUnfloorOuterType::uotNunoKiso, 0.6L);
    auto& wall = FirstWall(outer);
    InsulateWallOutside(wall, 1.5L);
    InsulateWallInside(wall, 1.2L);
    outer.IsTeibanOutMaterial = true;
    outer.TeibanOutMaterial = "断熱材0.04";
    outer.TeibanOutThickness = 60;
    outer.TeibanOutWidth = 0.5L;
    EXPECT_EQ(FloatToText(PsiOf(outer)), "0.99"); // row (1, 1) is not shipped
    EXPECT_TRUE(wall.IsUnfloorTableRowMissing);
    EXPECT_EQ(FloatToText(wall.KisoOutHeatResistance), "1.5");
    EXPECT_EQ(FloatToText(wall.KisoInHeatResistance), "1.2");
    EXPECT_EQ(FloatToText(outer.TeibanOutHeatResistance), "1.5");
    EXPECT_EQ(outer.TeibanInHeatResistance, 0);
}

TEST_F(UnfloorCalc, RowMissingFromTheTablesFallsBackToTheShapeIndependentPsi)
{
    auto& outer = AddPerimeter("土間", TUnfloorOuterType::uotNunoKiso, 0.6L);
    auto& wall = FirstWall(outer);
    InsulateWallOutside(wall, 2.5L); // class 2: row (2, 0) is not shipped
    outer.TeibanHeight = -0.3L;
    // An outside resistance of 2.5 is class 2. The slab at -0.3 lies in the band that gives 1.47
    // in the default table, so 10 m of wall loses 14.7.
    EXPECT_EQ(FloatToText(CalcUnfloorOuterHeatLoss(outer, 6, db)), "14.7"); // 10 × 1.47
    EXPECT_EQ(FloatToText(outer.WallHeatTransferCoefficient[0]), "1.47");
    EXPECT_TRUE(wall.IsUnfloorTableRowMissing);
    EXPECT_TRUE(wall.IsUnfloorKindCalc); // the resistances were worked out and are shown
    EXPECT_EQ(FloatToText(wall.KisoOutHeatResistance), "2.5");

    // A row added to the tables is used exactly, and the note goes.
    TUnfloorLineHeatTransferRow row;
    row.OutClass = 2;
    row.Values.fill(0.57L);
    row.Values[0] = 0.58L;
    // The added row is found on the next call: column 0 gives 0.58, so 10 × 0.58 = 5.8, and the
    // missing-row flag is cleared.
    db.UnfloorLineHeatTransferTable->Add(row);
    EXPECT_EQ(FloatToText(CalcUnfloorOuterHeatLoss(outer, 6, db)), "5.8");
    EXPECT_EQ(outer.WallHeatTransferCoefficient[0], 0.58L);
    EXPECT_FALSE(wall.IsUnfloorTableRowMissing);

    // A material set without tables falls back the same way (never a stop).
    TAllMaterialDatabase noTables = db;
    // A null table pointer takes the same fallback as a missing row and raises the flag again,
    // rather than failing the run.
    noTables.UnfloorLineHeatTransferTable = nullptr;
    EXPECT_EQ(FloatToText(CalcUnfloorOuterHeatLoss(outer, 6, noTables)), "14.7");
    EXPECT_TRUE(wall.IsUnfloorTableRowMissing);
}

// The U follows the arithmetic in the comment: 0.4973 rounds to "0.5", and the generic part
// function must agree. The error texts are compared exactly, so any change to their wording breaks
// this test.
TEST_F(UnfloorCalc, FoundationWallUAndItsMissingMaterial)
{
    auto& outer = AddPerimeter("土間", TUnfloorOuterType::uotNunoKiso, 0.6L);
    auto& wall = FirstWall(outer);
    wall.Title = "北";
    wall.IsKisoOutMaterial = true;
    wall.KisoOutMaterial = "押出法ポリスチレンフォーム";
    wall.KisoOutThickness = 50;
    // 0.120 / 1.6 = 0.075, 0.05 / 0.028 = 1.786: 1 / (1.861 + 0.11 + 0.04) = 0.4973
    EXPECT_EQ(FloatToText(GetUnfloorWallHeatTransferCoefficient(wall, db)), "0.5");
    EXPECT_EQ(FloatToText(GetPartHeatTransferCoefficient(wall, db)), "0.5");

    wall.KisoOutMaterial = "無い断熱材";
    EXPECT_EQ(PartErrorOf([&] { GetUnfloorWallHeatTransferCoefficient(wall, db); }),
              "北(基礎壁)の材料[無い断熱材]が見つかりません");
    // Within the UA run the U message replaces it.
    TAverageHeatTransferCoefficientCalc calc;
    // The UA calculation walks the whole building with the same database and reports the wall's U
    // failure instead of the material message.
    calc.SetBuilding(&building);
    calc.SetAllMaterialDB(&db);
    EXPECT_EQ(PartErrorOf([&] { calc.Calc(); }), "基礎壁[北]の熱貫流率の計算が正しくありません");
}

// Kept from one calculation to the next, a foundation wall's U follows every value it is worked out
// from: each change gives what a first calculation of the changed wall gives.
TEST_F(UnfloorCalc, FoundationWallUKeptFollowsEveryChange)
{
    auto& wall = FirstWall(AddPerimeter("土間", TUnfloorOuterType::uotNunoKiso, 0.6L));
    auto& concrete = dynamic_cast<TConductionMaterial&>(*List(TPartKindType::pkUnfloor).GetMaterial("コンクリート"));
    // insulated resets every input, including the shared concrete λ in the list. Each case
    // therefore starts from the same wall, even though the previous case changed the list.
    const auto insulated = [&] {
        wall.MaterialName = "コンクリート";
        wall.Thickness = 120;
        wall.Border = TBorderType::btOpenAir;
        wall.IsKisoOutMaterial = true;
        wall.KisoOutMaterial = "押出法ポリスチレンフォーム";
        wall.KisoOutThickness = 50;
        wall.IsKisoInMaterial = false;
        wall.KisoInMaterial = "断熱材0.04";
        wall.KisoInThickness = 30;
        concrete.ConductionCoefficient = 1.6L;
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"wall thicker", [&] { wall.Thickness = 400; }},
        {"wall's λ edited in its list", [&] { concrete.ConductionCoefficient = 0.16L; }},
        {"wall of another material", [&] { wall.MaterialName = "断熱材0.04"; }},
        {"outside insulation thinner", [&] { wall.KisoOutThickness = 25; }},
        {"outside insulation of another material", [&] { wall.KisoOutMaterial = "断熱材0.04"; }},
        {"outside insulation removed", [&] { wall.IsKisoOutMaterial = false; }},
        {"inside insulation added", [&] { wall.IsKisoInMaterial = true; }},
        {"wall facing a space open to the outside", [&] { wall.Border = TBorderType::btGaikiTujiruKukan; }},
    };
    for (const auto& c : cases) {
        insulated();
        // Forgetting kept results makes the first call a fresh calculation.
        ForgetKeptResults();
        TConstructionValues values;
        // The first call fills values. After the change, expected comes from a call without
        // values. values is then cleared and passed again, and the result must match expected.
        const Extended before = GetUnfloorWallHeatTransferCoefficient(wall, db, &values);
        c.change();
        const Extended expected = GetUnfloorWallHeatTransferCoefficient(wall, db);
        values.Clear();
        // Each change must alter the displayed U, so no case can pass by returning the old result.
        EXPECT_NE(FloatToText(expected), FloatToText(before)) << c.what;
        EXPECT_EQ(FloatToText(GetUnfloorWallHeatTransferCoefficient(wall, db, &values)), FloatToText(expected)) << c.what;
    }
}

// LeveeCrown 0.6 is used as 0.4, and a slab width of 1.2 is capped at 0.9. ψ 0.2751 is stored as
// 0.28 and the losses use that rounded value. Open air gives 10 × 0.28 = 2.8 and the second length
// gives 4 × 0.28 × 0.7 = 0.784, together 3.584, shown as "3.58".
TEST_F(UnfloorCalc, OldMethodFoundation)
{
    auto& part = Add<TUnfloorPart>(building, TPartKindType::pkUnfloor, "玄関土間");
    part.AreaText = "5";
    part.OpenAirLengthStr = "10";
    part.YukauraLengthStr = "4";
    part.LeveeCrown = 0.6L;      // used as 0.4
    part.KisoDepth = 0.6L;
    part.IsKisoOutMaterial = true;
    part.KisoOutMaterial = "押出法ポリスチレンフォーム";
    part.KisoOutThickness = 50;  // R1 = 1.786
    part.IsTeibanInMaterial = true;
    part.TeibanInMaterial = "断熱材0.04";
    part.TeibanInThickness = 40; // R2 = 1
    part.TeibanInWidth = 1.2L;   // used as 0.9
    // 1.80 − 1.36 × ((0.4 + 0.6) × 1.786)^0.15 − (1 × 0.9)^0.5 × (6.14 − 1.786) × 0.01 = 0.2751
    EXPECT_EQ(FloatToText(CalcUnfloorHeatLoss(part, 6, db)), "3.58"); // 2.8 + 0.78
    EXPECT_EQ(FloatToText(part.R1), "1.786");
    EXPECT_EQ(FloatToText(part.R2), "1");
    EXPECT_EQ(FloatToText(part.H1), "0.4");
    EXPECT_EQ(FloatToText(part.H2), "-0.6");
    EXPECT_EQ(FloatToText(part.W), "0.9");
    EXPECT_EQ(FloatToText(part.HeatTransferCoefficient), "0.28");
    EXPECT_EQ(FloatToText(part.OpenAirHeatLoss), "2.8");
    EXPECT_EQ(FloatToText(part.YukauraHeatLoss), "0.78"); // 4 × 0.28 × 0.7 = 0.784
    EXPECT_EQ(FloatToText(part.YukauraTemperatureDifferenceCoefficient), "0.7");

    // A mat foundation whose slab lies above the foundation top.
    part.UnfloorKind = TUnfloorType::utBetakiso;
    part.KisoDepth = 0.3L;
    part.TeibanHeight = 0.5L;
    EXPECT_EQ(PartErrorOf([&] { CalcUnfloorHeatLoss(part, 6, db); }),
              "玄関土間(基礎・土間床)で天端高さよりも底盤高さが高くなっています");

    // A zero conductivity cannot give a resistance.
    AddConduction(TPartKindType::pkUnfloor, "λゼロ", 0);
    part.TeibanHeight = 0;
    part.KisoOutMaterial = "λゼロ";
    EXPECT_EQ(PartErrorOf([&] { CalcUnfloorHeatLoss(part, 6, db); }), "基礎・土間床[玄関土間]の設定が正しくありません");
}

// The wider of the inside and outside slab widths is kept and capped at 0.9. The outside slab's
// resistance is read from part.MaterialName and part.Thickness. Below 1 m depth, the width is
// reported as 0.
TEST_F(UnfloorCalc, OldMethodSlabWidthAndDeepFoundation)
{
    // Strip foundation, top 0.4 m, insulated 0.6 m deep outside with R1 1.786 (50 mm of λ 0.028):
    // ψ = 1.80 − 1.36 × (1.0 × 1.786)^0.15 − ((R2 + 0.5 R3) × W)^0.5 × (6.14 − 1.786) × 0.01.
    const auto slabIn = [](TUnfloorPart& p, Extended width) {
        p.IsTeibanInMaterial = true;
        p.TeibanInMaterial = "断熱材0.04";
        p.TeibanInThickness = 40; // R2 = 1
        p.TeibanInWidth = width;
    };
    const auto slabOut = [](TUnfloorPart& p, Extended width) {
        p.IsTeibanOutMaterial = true;
        p.MaterialName = "断熱材0.04";
        p.Thickness = 40; // R3 = 1
        p.TeibanOutWidth = width;
    };
    const struct {
        const char* name;
        std::function<void(TUnfloorPart&)> setUp;
        const char* w;
        const char* psi;
    } cases[] = {
        {"inside slab only", [&](auto& p) { slabIn(p, 0.6L); }, "0.6", "0.28"},          // (1 × 0.6)^0.5: 0.28266
        {"outside slab only", [&](auto& p) { slabOut(p, 0.7L); }, "0.7", "0.29"},        // (0.5 × 0.7)^0.5: 0.29063
        {"both: the wider one", [&](auto& p) { slabIn(p, 0.3L); slabOut(p, 0.5L); }, "0.5", "0.28"}, // 0.27868
        {"both, capped at 0.9", [&](auto& p) { slabIn(p, 1.2L); slabOut(p, 0.5L); }, "0.9", "0.27"}, // 0.26580
        // Deeper than 1 m: only R1 + R4 counts, and a slab above the foundation top is no error.
        {"mat, 1.2 m deep, slab above the top", [](auto& p) {
             p.UnfloorKind = TUnfloorType::utBetakiso;
             p.KisoDepth = 1.2L;
             p.TeibanHeight = 0.5L;
         }, "0", "0.32"}, // 1.80 − 1.36 × 1.786^0.15 = 0.31639
    };
    for (const auto& c : cases) {
        // Each case starts from one fresh part with the same 10 m, 0.6 m deep, 50 mm
        // outside-insulated base.
        building.ClearPartList();
        auto& part = Add<TUnfloorPart>(building, TPartKindType::pkUnfloor, "土間");
        part.AreaText = "4";
        part.OpenAirLengthStr = "10";
        part.KisoDepth = 0.6L;
        part.IsKisoOutMaterial = true;
        part.KisoOutMaterial = "押出法ポリスチレンフォーム";
        part.KisoOutThickness = 50;
        c.setUp(part);
        // The return value is ignored, and only the width and ψ written back onto the part are
        // checked.
        CalcUnfloorHeatLoss(part, 6, db);
        EXPECT_EQ(FloatToText(part.W), c.w) << c.name;
        EXPECT_EQ(FloatToText(part.HeatTransferCoefficient), c.psi) << c.name;
    }
}
