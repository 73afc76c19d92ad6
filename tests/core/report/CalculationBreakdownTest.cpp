/*
 * Checks the heat-transfer and insolation breakdown tables built for single parts. Each test adds
 * materials to the fixture's lists, which are attached to the material set so the breakdown finds
 * them by name. It then adds parts with CreatePartOfKind and compares cells found by row and
 * column or by RowOf a caption. Values set by hand on a part, such as a stored U, appear in the
 * table as given, beside the layer figures.
 */
#include "database/AllMaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/UnfloorPart.h"
#include "report/CalculationBreakdown.h"

#include <gtest/gtest.h>

using namespace kalvora;
using K = TPartKindType;

namespace {

// Thickness is in millimetres and is printed in metres: 100 appears as 0.100 and 10.5 as 0.0105.
std::unique_ptr<TConductionMaterial> Layer(const std::string& title, Extended thickness, Extended lambda)
{
    auto layer = std::make_unique<TConductionMaterial>();
    layer->Title = title;
    layer->Thickness = thickness;
    layer->ConductionCoefficient = lambda;
    return layer;
}

// The row whose cell `column` reads `label`; -1 when none does.
int RowOf(const TBreakdownTable& table, int column, const std::string& label)
{
    // When column is beyond the table's width, the guard skips the comparison, so such a lookup
    // returns -1.
    for (int r = 0; r < table.RowCount(); ++r)
        if (column < table.ColumnCount() && table.Text(r, column) == label)
            return r;
    return -1;
}

std::vector<std::string> RowTexts(const TBreakdownTable& table, int row)
{
    std::vector<std::string> texts;
    for (const TBreakdownCell& cell : table.Rows[row])
        texts.push_back(cell.Text);
    return texts;
}

class BreakdownFixture : public ::testing::Test {
protected:
    BreakdownFixture()
    {
        // Attaching lets the breakdown resolve materials added to lists.Wall, Window or Door
        // through set.
        lists.Attach(set);
        building.StandardArea = 6;
    }

    template <typename T>
    T& Add(TBasePart& owner, K kind)
    {
        // dynamic_cast to a reference throws std::bad_cast if kind creates another part type, so a
        // wrong kind fails the test at once.
        return dynamic_cast<T&>(*CreatePartOfKind(kind, &owner));
    }

    TMaterialLists lists;
    TAllMaterialDatabase set;
    TBuilding building;
};

} // namespace

TEST_F(BreakdownFixture, DesignSpecificationLayerByLayer)
{
    auto plane = std::make_unique<TPlaneMaterial>();
    plane->Title = "二部";
    // Two sections, insulation 88 % and studs 12 %; each gets the same plywood and gypsum, with GW
    // or timber between them.
    plane->SetNumber(2);
    plane->AreaCoefficient = {88, 12};
    plane->ChildList[0]->Title = "断熱部";
    plane->ChildList[1]->Title = "柱";
    for (auto* section : {plane->ChildList[0].get(), plane->ChildList[1].get()}) {
        section->ChildList.push_back(Layer("合板", 9, 0.16L));
        section->ChildList.push_back(section == plane->ChildList[0].get() ? Layer("GW", 100, 0.04L)
                                                                           : Layer("木", 100, 0.12L));
        section->ChildList.push_back(Layer("せっこう", 10.5L, 0.21L));
    }
    lists.Wall.Add(std::move(plane));
    auto& wall = Add<TGeneralPart>(building, K::pkWall);
    wall.MaterialName = "二部";

    const TBreakdownTable t = MakeHeatTransferBreakdown(wall, set);
    ASSERT_EQ(t.ColumnCount(), 9); // 層, 厚さ, 3 + separator + 3
    EXPECT_EQ(t.ColumnWidths[5], 1);
    EXPECT_EQ(t.Text(0, 2), "断熱部");
    EXPECT_EQ(t.Text(1, 4), "88");
    EXPECT_EQ(t.Text(1, 8), "12");
    // Row 5 is the second layer: 0.1 / 0.04 = 2.500 and 0.1 / 0.12 = 0.833, with the empty
    // separator column between the sections.
    EXPECT_EQ(RowTexts(t, 5), (std::vector<std::string>{"2", "0.100", "GW", "0.040", "2.500", "", "木", "0.120", "0.833"}));
    EXPECT_EQ(t.Text(6, 1), "0.0105");
    const int sum = RowOf(t, 2, "熱抵抗計(㎡K/W)  ΣR = Σ(d / λ)");
    ASSERT_GT(sum, 0);
    EXPECT_TRUE(t.IsSeparatorRow[sum - 1]);
    // ΣR = layers + Ro 0.04 + Ri 0.11; U at three decimals; Ua = Σ U × a at two.
    EXPECT_EQ(t.Text(sum, 4), "2.756");
    EXPECT_EQ(t.Text(sum, 8), "1.089");
    EXPECT_EQ(t.Text(sum + 1, 4), "0.363");
    EXPECT_EQ(t.Text(sum + 1, 8), "0.918");
    EXPECT_EQ(t.Text(sum + 2, 2), "平均熱貫流率(W/㎡K)  Ua = Σ(U × a/100)");
    EXPECT_EQ(t.Text(sum + 2, 8), "0.43");
    // The last row repeats Ua.
    EXPECT_EQ(t.Text(t.RowCount() - 1, 8), "0.43");
}

TEST_F(BreakdownFixture, SingleMaterialWithItsTimberSection)
{
    // The timber section takes λ 0.120 from the 天然木材 entry added here, and the wood ratio 17
    // leaves 100 − 17 = 83 for the insulation.
    lists.Wall.Add(Layer("GW", 0, 0.04L));
    lists.Wall.Add(Layer("天然木材", 0, 0.12L));
    auto& wall = Add<TGeneralPart>(building, K::pkWall);
    wall.MaterialName = "GW";
    wall.Thickness = 100;
    wall.IsWoodHeatBridge = true;
    wall.WoodHeatBridgeCoefficient = 17;
    wall.HeatTransferCoefficient = 0.47L;
    const TBreakdownTable t = MakeHeatTransferBreakdown(wall, set);
    EXPECT_EQ(t.Text(0, 2), "断熱部");
    EXPECT_EQ(t.Text(0, 6), "木材熱橋部");
    EXPECT_EQ(t.Text(1, 4), "83");
    EXPECT_EQ(t.Text(1, 8), "17");
    // Layer 1, 100 mm: GW 0.1 / 0.04 = 2.500 beside timber 0.1 / 0.12 = 0.833.
    EXPECT_EQ(RowTexts(t, 4), (std::vector<std::string>{"1", "0.100", "GW", "0.040", "2.500", "", "天然木材", "0.120", "0.833"}));
    EXPECT_EQ(t.Text(t.RowCount() - 1, 8), "0.47"); // the part's U
}

TEST_F(BreakdownFixture, OpeningsWithTheirAttachedMembers)
{
    auto window = std::make_unique<TWindowMaterial>();
    window->Title = "窓U2.33";
    window->SetHeatTransferCoefficient(2.33L);
    lists.Window.Add(std::move(window));
    auto door = std::make_unique<THeatTransferMaterial>();
    door->Title = "玄関";
    door->SetHeatTransferCoefficient(4.65L);
    lists.Door.Add(std::move(door));
    auto& wall = Add<TGeneralPart>(building, K::pkWall);
    auto& shoji = Add<TWindowPart>(wall, K::pkWindow);
    shoji.MaterialName = "窓U2.33";
    shoji.Shelter = TSolarShelterType::ssShoji;
    shoji.HeatTransferCoefficient = 1.98L;
    auto& porch = Add<TWidthHeightMaterialPart>(wall, K::pkDoor);
    porch.MaterialName = "玄関";
    porch.IsWindbreakRoom = true;
    porch.HeatTransferCoefficient = 3.19L;
    auto& plain = Add<TWindowPart>(wall, K::pkWindow);
    plain.MaterialName = "窓U2.33";

    // The shoji window has four columns to hold its attached member's ΔR 0.180. Its final U is the
    // stored 1.98, shown beside the formula that averages U and 1 / (1 / U + ΣR) half and half.
    const TBreakdownTable w = MakeHeatTransferBreakdown(shoji, set);
    ASSERT_EQ(w.ColumnCount(), 4);
    EXPECT_EQ(RowTexts(w, 1), (std::vector<std::string>{"窓仕様", "窓U2.33", "2.33", ""}));
    EXPECT_EQ(RowTexts(w, 2), (std::vector<std::string>{"付属部材", "\u3000障子", "", "0.180"}));
    EXPECT_TRUE(w.IsSeparatorRow[3]);
    EXPECT_EQ(RowTexts(w, 4), (std::vector<std::string>{"熱抵抗計(㎡K/W)", "ΣR", "", "0.180"}));
    EXPECT_EQ(RowTexts(w, 5), (std::vector<std::string>{"熱貫流率(W/㎡K)", "0.5 × U + 0.5 × 1 / (1 / U + ΣR)", "1.98", ""}));

    // The door with a windbreak room lists ΔR 0.100 but has no ΣR row; its formula puts the 0.10
    // straight into the denominator.
    const TBreakdownTable d = MakeHeatTransferBreakdown(porch, set);
    EXPECT_EQ(d.Text(0, 0), "ドア");
    EXPECT_EQ(RowTexts(d, 2), (std::vector<std::string>{"付属部材", "\u3000風除室", "", "0.100"}));
    EXPECT_EQ(RowOf(d, 1, "ΣR"), -1);
    EXPECT_EQ(RowTexts(d, d.RowCount() - 1), (std::vector<std::string>{"熱貫流率(W/㎡K)", "1 / (1 / U + 0.10)", "3.19", ""}));

    // A window with no attached member shrinks to three columns and two rows.
    const TBreakdownTable p = MakeHeatTransferBreakdown(plain, set);
    EXPECT_EQ(p.ColumnCount(), 3);
    EXPECT_EQ(p.RowCount(), 2);
}

TEST_F(BreakdownFixture, OldMethodFoundationFormulaFollowsTheBranchTaken)
{
    // Each case chooses a foundation type and resistances that select one branch of the old-method
    // ψ formula; ψ itself is set on the part, and only the formula text is compared.
    const struct {
        TUnfloorType kind;
        Extended w1, h2, r1, r4, psi;
        const char* formula;
        bool slabRows; // R2, R3 and the H1 … W rows
    } cases[] = {
        {TUnfloorType::utBetakiso, 1.2L, -1.2L, 2.0L, 1.2L, 0.62L, "1.80-1.47(R1+R4)^0.08", false},
        {TUnfloorType::utBetakiso, 1.2L, -1.2L, 1.0L, 1.0L, 0.9L, "1.80-1.36(R1+R4)^0.15", false},
        {TUnfloorType::utNunoKiso, 0.4L, -0.4L, 2.0L, 0, 0.05L, "0.05", true},
        {TUnfloorType::utNunoKiso, 0.4L, -0.4L, 1.0L, 0, 0.48L,
         "1.80-1.36(R1(H1+W1)+R4(H1-H2))^0.15 - 0.01(6.14-R1)((R2+0.5R3)W)^0.5", true},
    };
    for (const auto& c : cases) {
        building.ClearPartList();
        auto& part = Add<TUnfloorPart>(building, K::pkUnfloor);
        part.UnfloorKind = c.kind;
        part.W1 = c.w1;
        part.H2 = c.h2;
        part.R1 = c.r1;
        part.R4 = c.r4;
        part.HeatTransferCoefficient = c.psi;
        const TBreakdownTable t = MakeHeatTransferBreakdown(part, set);
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(t.Text(t.RowCount() - 1, 2), c.formula);
        // Slab rows such as R2 and H1 appear only in the strip-foundation cases; R4 appears in
        // every case.
        EXPECT_EQ(RowOf(t, 0, "R2") > 0, c.slabRows);
        EXPECT_EQ(RowOf(t, 0, "H1") > 0, c.slabRows);
        EXPECT_EQ(RowOf(t, 0, "R4") > 0, true);
        if (c.slabRows && c.kind == TUnfloorType::utNunoKiso)
            EXPECT_EQ(t.Text(RowOf(t, 0, "W"), 2), "布基礎のためWは0");
    }
}

TEST_F(BreakdownFixture, InsolationFactorFormulaInWords)
{
    // Each case sets orientation, season, region and eaves to select one f formula, found in
    // column 2 of the f row; it is empty where no formula is printed.
    const struct {
        const char* name;
        int region;
        TSeasonType season;
        TDirectionType direction;
        bool eaves;
        Extended y1, height, f;
        bool inputShade;
        const char* formula;
    } cases[] = {
        {"south summer region 5, reaching 0.93", 5, TSeasonType::snSummer, TDirectionType::dtS, true, 0.3L, 1.2L, 0.93L,
         false, "0.01*(24+9*(3*y1+y2)/Zy) >= 0.93"},
        {"east winter, eaves below the head", 6, TSeasonType::snWinter, TDirectionType::dtE, true, -0.1L, 1.2L, 0.6L,
         false, "0.01*(10+15*(2*y1’+y2’)/Zy) * y2’/y2"},
        {"south-west winter", 6, TSeasonType::snWinter, TDirectionType::dtSW, true, 0.3L, 1.2L, 0.72L, false,
         "0.01*(5+20*(3*y1+y2)/Zy) >= 0.72"},
        {"south-east summer region 8", 8, TSeasonType::snSummer, TDirectionType::dtSE, true, 0.3L, 1.2L, 0.5L, false,
         "0.01*(16+19*(2*y1+y2)/Zy)"},
        {"winter region 8", 8, TSeasonType::snWinter, TDirectionType::dtS, true, 0.3L, 1.2L, 1, false, ""},
        {"no eaves, default summer f", 6, TSeasonType::snSummer, TDirectionType::dtN, false, 0, 1.2L, 0.93L, false, ""},
        {"no eaves, tabled f", 6, TSeasonType::snSummer, TDirectionType::dtN, false, 0, 1.2L, 0.85L, false,
         "f = 規準化日射熱取得率"},
        {"shading coefficient from the web tool", 6, TSeasonType::snSummer, TDirectionType::dtS, true, 0.3L, 1.2L, 0.7L,
         true, "0.8 × 0.875"},
    };
    auto& wall = Add<TGeneralPart>(building, K::pkWall);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the wall before each case keeps a single window on it.
        wall.ClearPartList();
        wall.SetDirection(c.direction);
        auto& w = Add<TWindowPart>(wall, K::pkWindow);
        w.IsEaves = c.eaves;
        w.EavesUpperHeight = c.y1;
        w.EavesLength = 0.9L;
        w.Height = c.height;
        w.FSummer = w.FWinter = c.f;
        w.IsInputShadeCoefficient = c.inputShade;
        w.SummerStandardInsolationHeatCoefficien = 0.8L;
        w.SummerShadeCoefficient = 0.875L;
        const TBreakdownTable t = MakeWindowInsolationBreakdown(w, c.season, c.region, set);
        EXPECT_EQ(t.Text(RowOf(t, 0, "f"), 2), c.formula);
        // Eaves below the window head (y1 < 0) shift y2 by y1 and set y1 to 0; these notes sit in
        // column 4 of the y2 and f rows.
        if (c.y1 < 0) {
            EXPECT_EQ(t.Text(RowOf(t, 0, "y2"), 4), "y2’=y2+y1");
            EXPECT_EQ(t.Text(RowOf(t, 0, "f"), 4), "y1’=0");
        }
        // Without eaves, y1 and Zy print as 0.00 in column 3.
        if (!c.eaves) {
            EXPECT_EQ(t.Text(RowOf(t, 0, "y1"), 3), "0.00");
            EXPECT_EQ(t.Text(RowOf(t, 0, "Zy"), 3), "0.00");
        }
        // With a shading coefficient entered, the f caption names both factors and lands on row 3,
        // and the formula reads 0.8 × 0.875.
        if (c.inputShade)
            EXPECT_EQ(RowOf(t, 2, "f = 規準化日射熱取得率 × 日よけ効果係数"), 3);
    }
}

TEST_F(BreakdownFixture, FrameFactorAndMissingTableRowEachGetTheirRow)
{
    // A resin-frame window: the glass η 0.51 times 0.72 before f.
    auto& wall = Add<TGeneralPart>(building, K::pkWall);
    auto& w = Add<TWindowPart>(wall, K::pkWindow);
    w.GlassKind = "Low-E複層";
    w.Height = 1.2L;
    w.GlassInsolationHeatCoefficient = 0.51L;
    w.WindowFrameFactor = 0.72L;
    // 0.51 × 0.72 = 0.3672, which the frame row prints as 0.367, while the η row's own value cell
    // is left blank.
    w.InsolationHeatCoefficient = 0.51L * 0.72L;
    w.FSummer = 0.79L;
    w.InsolationHeatCoefficientSummer = 0.29L;
    TBreakdownTable t = MakeWindowInsolationBreakdown(w, TSeasonType::snSummer, 6, set);
    const int eta = RowOf(t, 0, "η");
    ASSERT_GE(eta, 0);
    EXPECT_EQ(t.Text(eta, 3), ""); // the value moves to the frame row
    EXPECT_EQ(RowTexts(t, eta + 1), (std::vector<std::string>{"", "\u3000枠の影響 × 0.72", "0.51 × 0.72", "0.367", ""}));
    EXPECT_EQ(t.Text(eta + 2, 0), "ηC");
    // A window whose frame is not considered has no such row.
    w.WindowFrameFactor = 1;
    w.InsolationHeatCoefficient = 0.51L;
    t = MakeWindowInsolationBreakdown(w, TSeasonType::snSummer, 6, set);
    EXPECT_EQ(t.Text(RowOf(t, 0, "η"), 3), "0.510");
    EXPECT_EQ(RowOf(t, 1, "\u3000枠の影響 × 0.72"), -1);
    EXPECT_EQ(t.Text(RowOf(t, 0, "η") + 1, 0), "ηC");

    // A foundation wall whose insulation has no row in the ψ tables says so above its ψ.
    auto& outer = Add<TUnfloorOuterPart>(building, K::pkUnfloorOuter);
    auto& foundation = Add<TUnfloorWallPart>(outer, K::pkUnfloorWall);
    outer.WallHeatTransferCoefficient = {0.99L};
    // The missing-table flag puts an explanatory line directly above Ψ; without it, the row above
    // is F.
    foundation.IsUnfloorTableRowMissing = true;
    t = MakeHeatTransferBreakdown(outer, set, 0);
    const int psi = RowOf(t, 0, "Ψ");
    ASSERT_GE(psi, 1);
    EXPECT_EQ(t.Text(psi - 1, 2), "代表的な仕様の表に該当行がないため、基礎形状によらない値を用いました");
    EXPECT_EQ(t.Text(psi, 5), "0.99");
    foundation.IsUnfloorTableRowMissing = false;
    t = MakeHeatTransferBreakdown(outer, set, 0);
    EXPECT_EQ(t.Text(RowOf(t, 0, "Ψ") - 1, 0), "F");
}
