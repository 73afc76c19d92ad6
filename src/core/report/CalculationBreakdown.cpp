/*
 * Builds the heat-transfer and solar-gain calculation sheets of a part as grids of text cells.
 * MakeHeatTransferBreakdown chooses one table builder by testing the part's class and its
 * material's class in a fixed order. Layered opaque parts first pass through MakeLayerBreakdown,
 * which collects section texts that LayeredTable then lays out. Some numbers are recomputed from
 * the material database, and the rest are results the last calculation stored on the part,
 * formatted at fixed decimals. TBreakdownTable gives each row one cell per column width and drops
 * any write outside the grid.
 */
#include "report/CalculationBreakdown.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "calc/CalcSupport.h"
#include "database/AllMaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"
#include "report/CalculationSheet.h"

#include <cmath>

namespace kalvora {

namespace {

// A full-width space put before sub-rows so they read as indented under the row above.
const std::string kIdeographicSpace = "\u3000";
const std::string kSumRLabel = "熱抵抗計(㎡K/W)  ΣR = Σ(d / λ)";
const std::string kULabel = "熱貫流率(W/㎡K)  U = 1 / ΣR";
const std::string kUaLabel = "平均熱貫流率(W/㎡K)  Ua = Σ(U × a/100)";

// Two decimals for U and lengths, three for λ, R and thicknesses in metres.
std::string F2(Extended v) { return FormatFixed(v, 2); }
std::string F3(Extended v) { return FormatFixed(v, 3); }

// A thickness in mm shown in metres: three decimals for whole millimetres, else every digit.
std::string ThicknessText(Extended mm)
{
    // 100 mm shows as 0.100. A fractional 12.5 mm keeps all its digits, 0.0125, rather than being
    // cut to 0.013.
    if (mm == std::floor(mm))
        return F3(mm / 1000);
    return FloatToText(mm / 1000);
}

// λ of a layer; air and hollow layers have none.
std::string LambdaText(const TMaterial* material)
{
    // Air and hollow layers are ruled out before the conduction test, so they show no λ whichever
    // class they derive from.
    if (!material || dynamic_cast<const TAirLayerMaterial*>(material) ||
        dynamic_cast<const THollowLayerMaterial*>(material))
        return std::string();
    if (const auto* conduction = dynamic_cast<const TConductionMaterial*>(material))
        return F3(conduction->ConductionCoefficient);
    return std::string();
}

// R of a material at a thickness, or empty when it has none that is finite.
std::string ResistanceAt(const TMaterial* material, Extended thickness, Extended* sum = nullptr)
{
    if (!material)
        return std::string();
    // If MaterialResistanceAt throws, the layer shows an empty R and adds nothing to the sum, so
    // the ΣR built from that sum leaves the layer out.
    try {
        const Extended r = MaterialResistanceAt(*material, thickness);
        if (sum)
            *sum += r;
        return F3(r);
    } catch (const std::exception&) {
        return std::string();
    }
}

Extended OwnThickness(const TMaterial& material)
{
    const auto* conduction = dynamic_cast<const TConductionMaterial*>(&material);
    // Only conduction materials carry a thickness of their own; any other layer counts as 0 thick.
    return conduction ? conduction->Thickness : 0;
}

// A zero or negative ΣR leaves the U cell empty rather than dividing by it.
std::string OneOver(Extended sum) { return sum > 0 ? F3(1 / sum) : std::string(); }

TBreakdownTable NewTable(const std::string& caption, std::vector<int> widths, int fixedRows, int fixedCols)
{
    TBreakdownTable table;
    table.Caption = caption;
    table.ColumnWidths = std::move(widths);
    table.FixedRows = fixedRows;
    table.FixedCols = fixedCols;
    return table;
}

// ---- opaque parts ---------------------------------------------------------------------------------

TLayerBreakdown::TLayer LayerOf(const TMaterial* material, Extended thickness, Extended& sum)
{
    TLayerBreakdown::TLayer layer;
    if (!material)
        return layer;
    layer.Material = material->Title;
    layer.Lambda = LambdaText(material);
    layer.Thickness = ThicknessText(thickness);
    layer.R = ResistanceAt(material, thickness, &sum);
    return layer;
}

void CloseSection(TLayerBreakdown::TSection& section, Extended sum, Extended ro, Extended ri)
{
    // ΣR includes both surface resistances. Layers summing to 2.5 with 0.04 outside and 0.11
    // inside give 2.650, and U = 1 / 2.65 = 0.377.
    const Extended total = sum + ro + ri;
    section.SumR = F3(total);
    section.U = OneOver(total);
}

// The layered grid: number and thickness, then per section its material, λ and R.
TBreakdownTable LayeredTable(const TLayerBreakdown& b)
{
    const int sections = static_cast<int>(b.Sections.size());
    // Two leading columns, then three per section with a 1-wide spacer between sections, so
    // section s starts at column 2 + 4s. Two sections give 9 columns.
    std::vector<int> widths{20, 50};
    for (int s = 0; s < sections; ++s) {
        widths.insert(widths.end(), {250, 60, 60});
        if (s + 1 < sections)
            widths.push_back(1);
    }
    TBreakdownTable t = NewTable("熱貫流率計算書", widths, 3, 0);
    auto col = [](int s) { return 2 + 4 * s; };
    // Three fixed header rows: section names, area ratios, column headings.
    const int r0 = t.AddRow(), r1 = t.AddRow(), r2 = t.AddRow();
    t.Set(r0, 1, "名称");
    t.Set(r1, 1, "面積比 a");
    t.Set(r2, 0, "層");
    t.Set(r2, 1, "厚さ d");
    for (int s = 0; s < sections; ++s) {
        t.Set(r0, col(s), b.Sections[s].Title);
        t.Set(r1, col(s) + 2, b.Sections[s].Ratio, true);
        t.Set(r2, col(s), "材料");
        t.Set(r2, col(s) + 1, "熱伝導率λ");
        t.Set(r2, col(s) + 2, "熱抵抗 R");
    }
    const int outRow = t.AddRow();
    // There are as many layer rows as the first section has layers. Numbers and thicknesses come
    // from that section, and each section fills at most that many rows.
    const size_t layers = sections ? b.Sections[0].Layers.size() : 0;
    std::vector<int> layerRows;
    for (size_t i = 0; i < layers; ++i)
        layerRows.push_back(t.AddRow());
    const int inRow = t.AddRow();
    for (int s = 0; s < sections; ++s) {
        t.Set(outRow, col(s), "外気側表面熱抵抗");
        t.Set(outRow, col(s) + 2, b.Ro, true);
        for (size_t i = 0; i < layers && i < b.Sections[s].Layers.size(); ++i) {
            const auto& layer = b.Sections[s].Layers[i];
            t.Set(layerRows[i], col(s), layer.Material);
            t.Set(layerRows[i], col(s) + 1, layer.Lambda, true);
            t.Set(layerRows[i], col(s) + 2, layer.R, true);
        }
        t.Set(inRow, col(s), "室内側表面熱抵抗");
        t.Set(inRow, col(s) + 2, b.Ri, true);
    }
    for (size_t i = 0; i < layers; ++i) {
        t.Set(layerRows[i], 0, std::to_string(i + 1), true);
        t.Set(layerRows[i], 1, b.Sections[0].Layers[i].Thickness, true);
    }
    // A separator row between the layers and the totals.
    t.AddRow(true);
    const int sumRow = t.AddRow(), uRow = t.AddRow(), uaRow = t.AddRow();
    t.Set(sumRow, col(0), kSumRLabel);
    t.Set(uRow, col(0), kULabel);
    t.Set(uaRow, col(0), kUaLabel);
    for (int s = 0; s < sections; ++s) {
        t.Set(sumRow, col(s) + 2, b.Sections[s].SumR, true);
        t.Set(uRow, col(s) + 2, b.Sections[s].U, true);
    }
    // Ua goes under the last section's R column, or under column 4 when there are no sections.
    t.Set(uaRow, col(sections ? sections - 1 : 0) + 2, b.Ua, true);
    return t;
}

// A single stack of layers between the surface resistances (foundation wall, single material).
struct TStackLayer {
    const TMaterial* Material;
    Extended Thickness;
};

TBreakdownTable StackTable(const TPart& part, const std::vector<TStackLayer>& layers)
{
    // Outside then inside surface resistance; both enter ΣR with the layers.
    Extended ro = 0, ri = 0;
    GetSurfaceHeatResistance(part, ro, ri);
    // Five columns: number, thickness, material, λ, R.
    TBreakdownTable t = NewTable("熱貫流率計算書", {20, 40, 250, 60, 60}, 1, 0);
    const int head = t.AddRow();
    const char* heads[] = {"層", "厚さd", "材料", "熱伝導率λ", "熱抵抗 R"};
    for (int c = 0; c < 5; ++c)
        t.Set(head, c, heads[c]);
    int row = t.AddRow();
    t.Set(row, 2, "外気側表面熱抵抗");
    t.Set(row, 4, F3(ro), true);
    Extended sum = 0;
    int number = 1;
    for (const TStackLayer& layer : layers) {
        row = t.AddRow();
        t.Set(row, 0, std::to_string(number++), true);
        t.Set(row, 1, ThicknessText(layer.Thickness), true);
        t.Set(row, 2, layer.Material ? layer.Material->Title : std::string());
        t.Set(row, 3, LambdaText(layer.Material), true);
        // Each layer's R is added into the sum as it is shown; a layer whose resistance cannot be
        // found adds nothing.
        t.Set(row, 4, ResistanceAt(layer.Material, layer.Thickness, &sum), true);
    }
    row = t.AddRow();
    t.Set(row, 2, "室内側表面熱抵抗");
    t.Set(row, 4, F3(ri), true);
    t.AddRow(true);
    const Extended total = sum + ro + ri;
    row = t.AddRow();
    t.Set(row, 2, kSumRLabel);
    t.Set(row, 4, F3(total), true);
    row = t.AddRow();
    t.Set(row, 2, kULabel);
    t.Set(row, 4, OneOver(total), true);
    row = t.AddRow();
    t.Set(row, 2, "平均熱貫流率(W/㎡K)");
    // This last row shows the U the calculation stored, at two decimals. It is not the 1/ΣR shown
    // above, so the two rows need not agree.
    t.Set(row, 4, F2(part.HeatTransferCoefficient), true);
    return t;
}

TBreakdownTable FoundationWallTable(const TUnfloorWallPart& wall, TAllMaterialDatabase& db, const TMaterial* m)
{
    // Layers run from outside to inside: outside insulation if used, the wall itself, then inside
    // insulation if used. Insulation is looked up under the old-method foundation kind.
    std::vector<TStackLayer> layers;
    if (wall.IsKisoOutMaterial)
        layers.push_back({FindPartMaterial(db, TPartKindType::pkUnfloor, wall.KisoOutMaterial), wall.KisoOutThickness});
    layers.push_back({m, wall.Thickness});
    if (wall.IsKisoInMaterial)
        layers.push_back({FindPartMaterial(db, TPartKindType::pkUnfloor, wall.KisoInMaterial), wall.KisoInThickness});
    return StackTable(wall, layers);
}

// ---- windows and doors ------------------------------------------------------------------------------

TBreakdownTable OpeningTable(const TWidthHeightMaterialPart& part, TAllMaterialDatabase& db, const TMaterial* m)
{
    const auto* window = dynamic_cast<const TWindowPart*>(&part);
    struct TMember {
        const char* Name;
        Extended R;
    };
    std::vector<TMember> members;
    // At most one accessory, taken in this order: windbreak room, shoji, shutter, storm shutter.
    // Only a windbreak room can apply to a door.
    if (part.IsWindbreakRoom)
        members.push_back({"風除室", 0.1L});
    else if (window && window->Shelter == TSolarShelterType::ssShoji)
        members.push_back({"障子", 0.18L});
    else if (window && window->IsShutter)
        members.push_back({"シャッター", 0.1L});
    else if (window && window->IsAmado)
        members.push_back({"雨戸", 0.1L});
    const bool hasMember = !members.empty();

    // Heading, specification and U columns, plus an R column only when there is an accessory.
    std::vector<int> widths{100, 390, 70};
    if (hasMember)
        widths.push_back(70);
    TBreakdownTable t = NewTable("熱貫流率計算書", widths, 1, 1);
    int row = t.AddRow();
    t.Set(row, 0, window ? "窓" : "ドア");
    t.Set(row, 1, "仕様");
    t.Set(row, 2, "熱貫流率 U");
    if (hasMember)
        t.Set(row, 3, "熱抵抗 R");

    row = t.AddRow();
    t.Set(row, 0, "窓仕様");
    const TMaterial* shown = m;
    // A window material that is a specification is shown as the material its Insulation names,
    // looked up under the part's own kind.
    if (const auto* spec = dynamic_cast<const TWindowMaterial*>(m); spec && spec->IsSpecification)
        shown = FindPartMaterial(db, part.PartKind, spec->Insulation);
    if (shown) {
        t.Set(row, 1, shown->Title);
        t.Set(row, 2, F2(shown->HeatTransferCoefficient()), true);
    }
    // A double window moves its combined U to its own sub-row and blanks the first row's U. The
    // formula text shows the two windows' U values.
    if (const auto* doubleWindow = dynamic_cast<const TDoubleWindowMaterial*>(m)) {
        t.Set(row, 2, "", true);
        row = t.AddRow();
        t.Set(row, 0, kIdeographicSpace + "二重窓");
        t.Set(row, 1, "1 / (1 / " + FloatToText(doubleWindow->OutsideWindowHeatTransfer) + " + 1 / " +
                          FloatToText(doubleWindow->InsideWindowHeatTransfer) + " - 0.17 + 0.173)");
        t.Set(row, 2, F2(doubleWindow->HeatTransferCoefficient()), true);
    }
    // Without an accessory the table ends after the window specification.
    if (!hasMember)
        return t;
    Extended sum = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        row = t.AddRow();
        if (i == 0)
            t.Set(row, 0, "付属部材");
        t.Set(row, 1, kIdeographicSpace + members[i].Name);
        t.Set(row, 3, F3(members[i].R), true);
        sum += members[i].R;
    }
    t.AddRow(true);
    // A windbreak room shows no ΣR row, as its formula uses a fixed 0.10 instead.
    if (!part.IsWindbreakRoom) {
        row = t.AddRow();
        t.Set(row, 0, "熱抵抗計(㎡K/W)");
        t.Set(row, 1, "ΣR");
        t.Set(row, 3, F3(sum), true);
    }
    row = t.AddRow();
    t.Set(row, 0, "熱貫流率(W/㎡K)");
    // The formula column is a label only; the value is the part's stored U, not worked out here.
    t.Set(row, 1, part.IsWindbreakRoom ? "1 / (1 / U + 0.10)" : "0.5 × U + 0.5 × 1 / (1 / U + ΣR)");
    t.Set(row, 2, F2(part.HeatTransferCoefficient), true);
    return t;
}

// ---- foundations ------------------------------------------------------------------------------------

TBreakdownTable FoundationFrame()
{
    // Six columns with the first one fixed: symbol, name, specification, λ, thickness, R.
    TBreakdownTable t = NewTable("熱貫流率計算書", {20, 100, 400, 60, 60, 60}, 1, 1);
    const int head = t.AddRow();
    t.Set(head, 1, "部位");
    t.Set(head, 3, "熱伝導率");
    t.Set(head, 4, "厚さ");
    t.Set(head, 5, "熱抵抗");
    return t;
}

std::string UnfloorFormula(const TUnfloorPart& part)
{
    // Any stored U that formats as 0.05 is shown as that plain value with no formula, because the
    // test compares the formatted text.
    if (F2(part.HeatTransferCoefficient) == "0.05")
        return "0.05";
    // A deep foundation (W1 above 1 or H2 below -1) uses an R1+R4 formula that switches at 3. For
    // example, 1.5 + 1.5 picks the 0.08 exponent and 2.9 picks the 0.15.
    if (part.W1 > 1 || part.H2 < -1)
        return part.R1 + part.R4 >= 3 ? "1.80-1.47(R1+R4)^0.08" : "1.80-1.36(R1+R4)^0.15";
    return "1.80-1.36(R1(H1+W1)+R4(H1-H2))^0.15 - 0.01(6.14-R1)((R2+0.5R3)W)^0.5";
}

TBreakdownTable UnfloorTable(const TUnfloorPart& part, TAllMaterialDatabase& db)
{
    TBreakdownTable t = FoundationFrame();
    t.Caption = "熱貫流率計算書";
    t.Set(0, 2, "設計仕様");
    const bool deep = part.IsFoundationDepth1mOver();
    // Each row holds a reference to a material name on the part. R3 is the slab's outside
    // insulation, kept in the inherited MaterialName and Thickness.
    const struct {
        const char* Symbol;
        const char* Name;
        bool IsUsed;
        const std::string& Material;
        Extended Thickness;
        Extended R;
        bool IsShown;
    } rows[] = {
        {"R1", "基礎断熱室外側", part.IsKisoOutMaterial, part.KisoOutMaterial, part.KisoOutThickness, part.R1, true},
        {"R2", "底盤断熱室内側", part.IsTeibanInMaterial, part.TeibanInMaterial, part.TeibanInThickness, part.R2, !deep},
        {"R3", "底盤断熱室外側", part.IsTeibanOutMaterial, part.MaterialName, part.Thickness, part.R3, !deep},
        {"R4", "基礎断熱室内側", part.IsKisoInMaterial, part.KisoInMaterial, part.KisoInThickness, part.R4, true},
    };
    for (const auto& r : rows) {
        // Deep foundations leave out the slab rows R2 and R3, and also the size rows below.
        if (!r.IsShown)
            continue;
        const int row = t.AddRow();
        t.Set(row, 0, r.Symbol);
        t.Set(row, 1, r.Name);
        // The material columns fill only when the position is used and its material is found. R is
        // shown in every case, from the stored result.
        if (const TMaterial* m = r.IsUsed ? FindPartMaterial(db, TPartKindType::pkUnfloor, r.Material) : nullptr) {
            t.Set(row, 2, m->Title);
            t.Set(row, 3, LambdaText(m), true);
            // Millimetres to metres: 50 shows as 0.050.
            t.Set(row, 4, F3(r.Thickness / 1000), true);
        }
        t.Set(row, 5, F3(r.R), true);
    }
    t.AddRow(true);
    if (!deep) {
        // Strip foundations carry notes that H2 is -W1 and that W is 0.
        const bool strip = part.UnfloorKind == TUnfloorType::utNunoKiso;
        const struct {
            const char* Symbol;
            const char* Name;
            Extended Value;
            const char* Note;
        } sizes[] = {
            {"H1", "基礎天端寸法(m)", part.H1, ""},
            {"H2", "基礎底盤寸法(m)", part.H2, strip ? "H2 = -W1" : ""},
            {"W1", "基礎断熱深さ(m)", part.W1, ""},
            {"W", "床面断熱材幅(m)", part.W, strip ? "布基礎のためWは0" : ""},
        };
        for (const auto& s : sizes) {
            const int row = t.AddRow();
            t.Set(row, 0, s.Symbol);
            t.Set(row, 1, s.Name);
            t.Set(row, 2, s.Note);
            t.Set(row, 5, F3(s.Value), true);
        }
        t.AddRow(true);
    }
    const int row = t.AddRow();
    t.Set(row, 1, "線熱貫流率(W/mk)");
    t.Set(row, 2, UnfloorFormula(part));
    t.Set(row, 5, F2(part.HeatTransferCoefficient), true);
    return t;
}

TBreakdownTable PerimeterWallTable(const TUnfloorOuterPart& p, int wallIndex, TAllMaterialDatabase& db)
{
    TBreakdownTable t = FoundationFrame();
    t.Set(0, 2, "断熱材");
    // An index outside the children, or a child that is not a foundation wall, returns the frame
    // with its heading only.
    if (wallIndex < 0 || wallIndex >= p.PartCount())
        return t;
    const auto* w = dynamic_cast<const TUnfloorWallPart*>(p.PartList[wallIndex].get());
    if (!w)
        return t;
    // Shows the found material's title, or the typed name when it is not found. R is recomputed
    // here from material and thickness, not read from stored results.
    auto insulation = [&](const char* symbol, const char* name, const std::string& material, Extended thickness) {
        const int row = t.AddRow();
        t.Set(row, 0, symbol);
        t.Set(row, 1, name);
        const TMaterial* m = FindPartMaterial(db, TPartKindType::pkUnfloor, material);
        t.Set(row, 2, m ? m->Title : material);
        t.Set(row, 3, LambdaText(m), true);
        t.Set(row, 4, F3(thickness / 1000), true);
        t.Set(row, 5, ResistanceAt(m, thickness), true);
    };
    auto length = [&](const char* symbol, const char* name, Extended value) {
        const int row = t.AddRow();
        t.Set(row, 0, symbol);
        t.Set(row, 1, name);
        t.Set(row, 5, F2(value) + "m", true);
    };
    // Insulation and size rows appear only when the calculation flagged the wall as computed by
    // foundation kind; otherwise only F and ψ follow.
    if (w->IsUnfloorKindCalc) {
        if (w->IsKisoOutMaterial)
            insulation("M", "基礎断熱(室外)", w->KisoOutMaterial, w->KisoOutThickness);
        // The symbol of the inside wall insulation depends on the slab insulation: N with inside
        // slab insulation, else T with outside, else none.
        if (w->IsKisoInMaterial)
            insulation(p.IsTeibanInMaterial ? "N" : p.IsTeibanOutMaterial ? "T" : "", "基礎断熱(室内)",
                       w->KisoInMaterial, w->KisoInThickness);
        if (p.IsTeibanInMaterial)
            insulation("O", "底盤断熱(上端)", p.TeibanInMaterial, p.TeibanInThickness);
        if (p.IsTeibanOutMaterial)
            insulation("R", "底盤断熱(下端)", p.TeibanOutMaterial, p.TeibanOutThickness);
        length("A", "根入れ深さ(m)", p.KisoDepth);
        if (p.IsTeibanInMaterial)
            length("Q", "底盤断熱長さ(m)", p.TeibanInWidth);
        if (p.IsTeibanOutMaterial)
            length("S", "底盤断熱長さ(m)", p.TeibanOutWidth);
        const int row = t.AddRow();
        t.Set(row, 0, "B");
        t.Set(row, 1, "基礎壁幅(m)");
        t.Set(row, 5, F3(w->Thickness / 1000) + "m", true);
    }
    length("F", "土間床上端高さ(m)", p.TeibanHeight);
    // A wall whose insulation has no table row gets a note row before ψ.
    if (w->IsUnfloorTableRowMissing)
        t.Set(t.AddRow(), 2, kUnfloorTableRowMissingNote);
    const int row = t.AddRow();
    t.Set(row, 0, "Ψ");
    t.Set(row, 1, "線熱貫流率(W/mK)");
    // ψ is read by the wall's position among the children. When the results vector is shorter, as
    // before any calculation, 0 is shown.
    const Extended psi = wallIndex < static_cast<int>(p.WallHeatTransferCoefficient.size())
                             ? p.WallHeatTransferCoefficient[wallIndex]
                             : 0;
    t.Set(row, 5, F2(psi), true);
    return t;
}

bool IsSouthern(TDirectionType d)
{
    // Southeast, south and southwest take the southern eaves coefficients.
    return d == TDirectionType::dtSE || d == TDirectionType::dtS || d == TDirectionType::dtSW;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again; each y1 becomes y1’ exactly once.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

Extended EavesHeight(const TWindowPart& w, TSeasonType season)
{
    // Winter uses its own eaves height only when the window has separate seasonal heights.
    return season == TSeasonType::snWinter && w.IsSeasonEavesUpperHeight ? w.EavesUpperHeightWinter
                                                                          : w.EavesUpperHeight;
}

} // namespace

int TBreakdownTable::AddRow(bool isSeparator)
{
    // A new row has one empty cell per column width, so ColumnWidths must be set before the first
    // AddRow.
    Rows.emplace_back(ColumnWidths.size());
    IsSeparatorRow.push_back(isSeparator);
    return RowCount() - 1;
}

void TBreakdownTable::Set(int row, int column, std::string text, bool isRightAligned)
{
    // Writes outside the grid are dropped without error, so a builder may set cells the table has
    // no column for.
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return;
    Rows[row][column] = {std::move(text), isRightAligned};
}

bool TBreakdownTable::IsEmptyRow(int row) const
{
    // A row counts as empty when no cell has text; alignment alone does not count.
    for (const TBreakdownCell& cell : Rows[row])
        if (!cell.Text.empty())
            return false;
    return true;
}

bool MakeLayerBreakdown(const TGeneralPart& part, TAllMaterialDatabase& db, TLayerBreakdown& b)
{
    const TMaterial* m = FindPartMaterial(db, part.PartKind, part.MaterialName);
    Extended ro = 0, ri = 0;
    GetSurfaceHeatResistance(part, ro, ri);
    // b is reset first, so it holds no earlier sections even when false is returned.
    b = TLayerBreakdown();
    b.Ro = F3(ro);
    b.Ri = F3(ri);
    if (const auto* plane = dynamic_cast<const TPlaneMaterial*>(m)) {
        // A plane material gives one section per child layer set, each with its area ratio from
        // AreaCoefficient.
        b.IsPlane = true;
        for (int s = 0; s < plane->Number(); ++s) {
            const TLayerMaterial& layers = *plane->ChildList[s];
            TLayerBreakdown::TSection section;
            section.Title = layers.Title;
            section.Ratio = FloatToText(plane->AreaCoefficient[s]);
            for (const auto& layer : layers.ChildList) {
                // The shown layer R values are not summed; the section's total comes from the
                // layer set's own HeatResistance below.
                Extended ignored = 0;
                TLayerBreakdown::TLayer shown = LayerOf(layer.get(), OwnThickness(*layer), ignored);
                // A layer with a reduction ratio has its R marked with a leading #.
                if (const auto* c = dynamic_cast<const TConductionMaterial*>(layer.get()); c && c->IsReductionRatio)
                    shown.R = "#" + shown.R;
                section.Layers.push_back(shown);
            }
            Extended sum = 0;
            // If HeatResistance throws, the sum stays 0, so ΣR shows only the two surface
            // resistances.
            try {
                sum = layers.HeatResistance();
            } catch (const std::exception&) {
            }
            CloseSection(section, sum, ro, ri);
            b.Sections.push_back(std::move(section));
        }
        // If the average cannot be worked out, Ua stays empty.
        try {
            b.Ua = F2(plane->GetAverageHeatTransferCoefficient(ro, ri));
        } catch (const std::exception&) {
        }
        return true;
    }
    // Only a conduction material gets the single-layer form, and a foundation wall never does.
    // Returning false sends MakeHeatTransferBreakdown on to its other tables.
    if (!dynamic_cast<const TConductionMaterial*>(m) || dynamic_cast<const TUnfloorWallPart*>(&part))
        return false;
    auto single = [&](const std::string& title, Extended ratio, const TMaterial* material) {
        TLayerBreakdown::TSection section;
        section.Title = title;
        section.Ratio = FloatToText(ratio);
        Extended sum = 0;
        // Every section uses the part's thickness; the wood section takes the wood material at
        // that same thickness.
        section.Layers.push_back(LayerOf(material, part.Thickness, sum));
        CloseSection(section, sum, ro, ri);
        b.Sections.push_back(std::move(section));
    };
    if (part.IsWoodHeatBridge) {
        // With wood heat bridges there are two sections, insulation at 100 minus the ratio and
        // wood at the ratio: 17 gives 83 and 17.
        single("断熱部", 100 - part.WoodHeatBridgeCoefficient, m);
        single("木材熱橋部", part.WoodHeatBridgeCoefficient,
               FindPartMaterial(db, part.PartKind, part.WoodHeatBridgeMaterial));
    } else {
        single(std::string(), 100, m);
    }
    // Ua here is the part's stored U, not a weighted sum of the sections.
    b.Ua = F2(part.HeatTransferCoefficient);
    return true;
}

TBreakdownTable MakeHeatTransferBreakdown(const TPart& part, TAllMaterialDatabase& db, int wallIndex)
{
    const TMaterial* m = FindPartMaterial(db, part.PartKind, part.MaterialName);
    const auto* general = dynamic_cast<const TGeneralPart*>(&part);
    TLayerBreakdown layers;
    // The order of tests matters: plane materials first, then wood heat bridges except foundation
    // walls, then foundation walls, other general parts, openings, old-method foundations and
    // perimeters. Anything else gets an empty table.
    if (general && dynamic_cast<const TPlaneMaterial*>(m) && MakeLayerBreakdown(*general, db, layers))
        return LayeredTable(layers);
    if (general && general->IsWoodHeatBridge && !dynamic_cast<const TUnfloorWallPart*>(general) &&
        MakeLayerBreakdown(*general, db, layers))
        return LayeredTable(layers);
    if (const auto* wall = dynamic_cast<const TUnfloorWallPart*>(&part))
        return FoundationWallTable(*wall, db, m);
    // Any other general part is a single stack of its material at its thickness.
    if (general)
        return StackTable(part, {{m, part.Thickness}});
    if (const auto* opening = dynamic_cast<const TWidthHeightMaterialPart*>(&part))
        return OpeningTable(*opening, db, m);
    if (const auto* unfloor = dynamic_cast<const TUnfloorPart*>(&part))
        return UnfloorTable(*unfloor, db);
    // A perimeter needs wallIndex to pick which of its foundation walls to show.
    if (const auto* outer = dynamic_cast<const TUnfloorOuterPart*>(&part))
        return PerimeterWallTable(*outer, wallIndex, db);
    return NewTable("熱貫流率計算書", {}, 0, 0);
}

std::string InsolationFactorFormula(const TPart& part, TSeasonType season, int region)
{
    const auto* w = dynamic_cast<const TWindowPart*>(&part);
    if (!w)
        return std::string();
    const bool summer = season == TSeasonType::snSummer;
    const Extended f = summer ? w->FSummer : w->FWinter;
    const std::string fText = FloatToText(f);
    if (!w->IsEaves) {
        // Without eaves, a factor that prints as the default (0.93 in summer, 0.51 in winter)
        // needs no formula; any other value is labelled as the normalised gain factor.
        if (fText == (summer ? "0.93" : "0.51"))
            return std::string();
        return "f = 規準化日射熱取得率";
    }
    // With entered shading coefficients, the formula is the two entered numbers written as a
    // product.
    if (w->IsInputShadeCoefficient)
        return FloatToText(summer ? w->SummerStandardInsolationHeatCoefficien
                                  : w->WinterStandardInsolationHeatCoefficien) +
               " × " + FloatToText(summer ? w->SummerShadeCoefficient : w->WinterShadeCoefficient);
    const TDirectionType d = w->Direction();
    std::string text;
    if (summer) {
        // In summer, regions up to 7 give due south its own coefficients, while higher regions
        // treat SE, S and SW alike. Winter has a formula only up to region 7, and an empty text
        // otherwise.
        if (region <= 7)
            text = d == TDirectionType::dtS ? "0.01*(24+9*(3*y1+y2)/Zy)" : "0.01*(16+24*(2*y1+y2)/Zy)";
        else
            text = IsSouthern(d) ? "0.01*(16+19*(2*y1+y2)/Zy)" : "0.01*(16+24*(2*y1+y2)/Zy)";
    } else if (region <= 7) {
        text = IsSouthern(d) ? "0.01*(5+20*(3*y1+y2)/Zy)" : "0.01*(10+15*(2*y1+y2)/Zy)";
    }
    if (text.empty())
        return text;
    // When the eaves bottom lies below the window head, y1 and y2 become primed and the correction
    // y2’/y2 is appended.
    if (EavesHeight(*w, season) < 0) {
        text = ReplaceAll(text, "y2", "y2’");
        text = ReplaceAll(text, "y1", "y1’");
        text += " * y2’/y2";
    }
    // A factor that prints as 0.93 in summer or 0.72 in winter gets a ">=" suffix.
    if (summer && fText == "0.93")
        text += " >= 0.93";
    if (!summer && fText == "0.72")
        text += " >= 0.72";
    return text;
}

TBreakdownTable MakeWindowInsolationBreakdown(const TPart& part, TSeasonType season, int region,
                                              TAllMaterialDatabase& db)
{
    // Five columns: symbol, name, formula, value, note.
    TBreakdownTable t = NewTable("日射熱取得率計算書", {30, 130, 270, 50, 80}, 1, 0);
    const auto* w = dynamic_cast<const TWindowPart*>(&part);
    if (!w)
        return t;
    const bool summer = season == TSeasonType::snSummer;
    int row = t.AddRow();
    const char* heads[] = {"記号", "名称", "計算式", "値", "備考"};
    for (int c = 0; c < 5; ++c)
        t.Set(row, c, heads[c]);
    auto line = [&](const std::string& symbol, const std::string& name, const std::string& formula,
                    const std::string& value, const std::string& note) {
        const int r = t.AddRow();
        t.Set(r, 0, symbol);
        t.Set(r, 1, name);
        t.Set(r, 2, formula);
        t.Set(r, 3, value, true);
        t.Set(r, 4, note);
        return r;
    };
    const Extended y1 = EavesHeight(*w, season);
    // A negative y1 means the eaves bottom is below the window head.
    const bool below = y1 < 0;
    if (w->IsInputShadeCoefficient) {
        line("", "", "日よけ効果係数をWebアプリで計算", "", w->IsEaves ? "日よけ有り" : "日よけ無し");
    } else {
        line("y1", "日よけ垂直距離(m)", below ? "日よけ下端が窓上端よりも低い" : "", w->IsEaves ? F2(y1) : "0.00",
             w->IsEaves ? "日よけ有り" : "日よけ無し");
    }
    // The y2 note depends on how far below the head the eaves reach. With y1 -0.5 and a 1.2 m
    // window, y2’ = 0.7; with y1 + y2 ≤ 0, y2’ is 0.
    line("y2", "窓高さ(m)", "", F2(w->Height), below ? (y1 + w->Height <= 0 ? "y2’=0" : "y2’=y2+y1") : "");
    if (w->IsInputShadeCoefficient)
        line("", "", "f = 規準化日射熱取得率 × 日よけ効果係数", "", "");
    else
        line("Zy", "日よけ張出寸法(m)", "", w->IsEaves ? F2(w->EavesLength) : "0.00", "");
    line("f", "取得日射量補正係数", InsolationFactorFormula(part, season, region), F3(summer ? w->FSummer : w->FWinter),
         below ? "y1’=0" : "");
    std::string shading;
    // Winter counts as unshaded when the outside blind is open then; otherwise the shelter's name
    // is taken from SolarShelterNames by its enum index.
    if (w->Shelter == TSolarShelterType::ssNot || (!summer && w->IsWinterOutBlindOpen))
        shading = "日射遮蔽無し";
    else
        shading = std::string(SolarShelterNames[static_cast<int>(w->Shelter)]);
    const int etaRow = line("η", "日射熱取得率(補正前)", w->GlassKind, F3(w->InsolationHeatCoefficient), shading);
    // Double-window glass adds a sub-row with its product formula and takes the value out of the η
    // row. The divisor is 0.8 for wfElse and 0.72 for any other frame.
    if (const auto* glass =
            dynamic_cast<const TDoubleWindowGlassMaterial*>(FindPartMaterial(db, TPartKindType::pkWindowGlass, w->GlassKind))) {
        line("", kIdeographicSpace + "二重窓",
             FloatToText(glass->OutsideInsolationHeatCoefficient) + " × " +
                 FloatToText(glass->InsideInsolationHeatCoefficient) + " × 1.06 ÷ " +
                 (glass->WindowFrame == TWindowFrameType::wfElse ? "0.8" : "0.72"),
             F3(w->InsolationHeatCoefficient), "");
        t.Set(etaRow, 3, "", true);
    } else if (const std::string frame = WindowFrameFactorText(*w); !frame.empty()) {
        line("", kIdeographicSpace + frame,
             FloatToText(w->GlassInsolationHeatCoefficient) + " × " + FormatFixed(w->WindowFrameFactor, 2),
             F3(w->InsolationHeatCoefficient), "");
        t.Set(etaRow, 3, "", true);
    }
    // The final row shows the stored seasonal η, labelled η × f.
    line(summer ? "ηC" : "ηH", "日射熱取得率(補正後)", "η × f",
         F3(summer ? w->InsolationHeatCoefficientSummer : w->InsolationHeatCoefficientWinter), "");
    return t;
}

} // namespace kalvora
