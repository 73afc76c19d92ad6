/*
 * Builds a building's printed calculation report as a list of named pages of tabular lines, and
 * renders it as tab-separated text. MakeCalculationReport first builds the detailed sheet and adds
 * its totals. It then turns the heat-loss, insolation and area lists into list pages, and walks
 * the heat-loss rows a second time to gather layer, opening and foundation breakdowns onto their
 * own pages. Each line carries a kind string and cells with column spans, and the page's column
 * list fixes how many columns a full line covers. Breakdown and window pages end each entry with a
 * blank or Space line, and DropFinalSeparator removes the last one before the page is added.
 */
#include "report/CalculationReport.h"

#include "base/CalculationDate.h"
#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "base/Version.h"
#include "calc/BuildingCalcText.h"
#include "calc/CalcSupport.h"
#include "calc/RetiredMethods.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"
#include "report/CalculationBreakdown.h"
#include "report/CalculationSheet.h"

#include <set>

namespace kalvora {

namespace {

// Cells one column each.
TReportLine Line(const std::string& kind, const std::vector<std::string>& texts)
{
    TReportLine line{kind, {}};
    for (const std::string& text : texts)
        line.Cells.push_back({text, 1});
    return line;
}

// A first cell across `span` columns, then cells of one column.
TReportLine SpanLine(const std::string& kind, const std::string& first, int span,
                     const std::vector<std::string>& rest = {})
{
    TReportLine line{kind, {{first, span}}};
    for (const std::string& text : rest)
        line.Cells.push_back({text, 1});
    return line;
}

// Columns from index firstNumber on get the third member set to true. For example, eight heads
// with firstNumber 4 flag indices 4 to 7, the number columns of the heat-loss page.
std::vector<TReportColumn> Heads(std::initializer_list<std::pair<const char*, int>> heads, int firstNumber)
{
    std::vector<TReportColumn> columns;
    int i = 0;
    for (const auto& [head, width] : heads)
        columns.push_back({head, width, i++ >= firstNumber});
    return columns;
}

TReportPage Page(const std::string& name, const std::string& title, std::vector<TReportColumn> columns)
{
    TReportPage page;
    page.Name = name;
    page.Title = title;
    page.Columns = std::move(columns);
    return page;
}

// ---- judgement page ---------------------------------------------------------------------------------

TReportPage JudgePage(const TBuilding& b, const TBuildingCalcText& t, const std::string& notice,
                      const std::string& materialNote)
{
    // The page has five columns: a wide label column and four value columns. The rows below fill
    // them either as a label cell of span 1 plus a value cell of span 4, or as five single cells.
    TReportPage page = Page("JudgePage", "住宅の外皮性能計算判定書",
                            Heads({{"", 34}, {"", 16}, {"", 16}, {"", 16}, {"", 16}}, 1));
    page.SubTitle = "H28年省エネルギー基準に基づく";
    // The judgement and grade columns are centred instead of taking the flag that Heads gives the
    // other value columns.
    page.Columns[3].IsCentred = page.Columns[4].IsCentred = true;
    auto& l = page.Lines;
    l.push_back(SpanLine("Heading", "1. 基本情報", 5));
    l.push_back(SpanLine("Label", "物件名", 1, {}));
    l.back().Cells.push_back({b.Title, 4});
    l.push_back(SpanLine("Label", "所在地", 1));
    l.back().Cells.push_back({b.Prefecture + " " + b.City, 4});
    l.push_back(SpanLine("Label", "地域区分", 1));
    l.back().Cells.push_back({std::to_string(b.StandardArea) + "地域", 4});
    l.push_back(SpanLine("Label", "建物形式", 1));
    l.back().Cells.push_back({std::string(HouseMaterialNames[static_cast<int>(b.HouseMaterial)]) + " " +
                                  std::string(HouseFormNames[static_cast<int>(b.Form)]),
                              4});
    l.push_back(Line("Space", {}));
    l.push_back(SpanLine("Heading", "2. 省エネルギー基準 外皮性能適合結果", 5));
    l.push_back(Line("Header2", {"外皮性能", "計算結果", "基準値", "適否", "等級※"}));
    l.push_back(Line("Data", {"外皮平均熱貫流率 UA (W/㎡K)", t.AverageHeatTransferCoefficient,
                              t.StandardAverageHeatTransferCoefficient, t.AverageHeatTransferCoefficientJudge,
                              t.AverageHeatTransferCoefficientGrade}));
    l.push_back(Line("Data", {"冷房期の平均日射熱取得率 ηAC", t.AverageInsolationHeatCoefficientSummer,
                              t.StandardAverageInsolationHeatCoefficientSummer,
                              t.AverageInsolationHeatCoefficientSummerJudge,
                              t.AverageInsolationHeatCoefficientSummerGrade}));
    l.push_back(SpanLine("Note", "※等級は、住宅性能表示制度・評価方法基準における断熱等性能等級です。", 5));
    l.push_back(SpanLine("Note", "UA、ηACとも等級4がH28省エネルギー基準適合に相当します。", 5));
    // The retired-method notice and the material note are printed only when non-empty.
    if (!notice.empty())
        l.push_back(SpanLine("Warning", notice, 5));
    if (!materialNote.empty())
        l.push_back(SpanLine("Note", "※" + materialNote, 5));
    l.push_back(Line("Space", {}));
    l.push_back(SpanLine("Heading", "3. 部位別計算結果", 5));
    l.push_back(Line("Header2", {"部位", "外皮面積", "熱損失量", "冷房期\n日射熱取得量", "暖房期\n日射熱取得量"}));
    l.push_back(Line("Header2", {"", "㎡", "W/K", "W/(W/㎡)", "W/(W/㎡)"}));
    // When UnfloorOuterArea holds anything other than the " - " placeholder used throughout this
    // table, the earth-floor row shows the perimeter area and heat loss instead of the plain
    // earth-floor ones.
    const bool perimeter = t.UnfloorOuterArea != " - ";
    const std::vector<std::vector<std::string>> kinds = {
        {"外壁", t.WallArea, t.WallHeatLoss, t.WallSummerInsolationHeat, t.WallWinterInsolationHeat},
        {"窓", t.WindowArea, t.WindowHeatLoss, t.WindowSummerInsolationHeat, t.WindowWinterInsolationHeat},
        {"ドア", t.DoorArea, t.DoorHeatLoss, t.DoorSummerInsolationHeat, t.DoorWinterInsolationHeat},
        {"天井", t.CeilingArea, t.CeilingHeatLoss, t.CeilingSummerInsolationHeat, t.CeilingWinterInsolationHeat},
        {"屋根", t.RoofArea, t.RoofHeatLoss, t.RoofSummerInsolationHeat, t.RoofWinterInsolationHeat},
        {"床", t.FloorArea, t.FloorHeatLoss, " - ", " - "},
        {perimeter ? "土間等外周部" : "土間床等", perimeter ? t.UnfloorOuterArea : t.UnfloorArea,
         perimeter ? t.UnfloorOuterHeatLoss : t.UnfloorHeatLoss, " - ", " - "},
        {"基礎壁", t.UnfloorWallArea, t.UnfloorWallHeatLoss, t.UnfloorWallSummerInsolationHeat,
         t.UnfloorWallWinterInsolationHeat},
        {"合計", t.OuterArea, t.HeatLoss, t.SummerInsolationHeat, t.WinterInsolationHeat},
    };
    for (const auto& row : kinds)
        l.push_back(Line("Data", row));
    l.push_back(Line("Space", {}));
    l.push_back(Line("Rule", {}));
    l.push_back(SpanLine("Heading", "【参考】一次エネルギー消費量計算入力項目※", 5));
    l.push_back(Line("Header2", {"外皮性能", "外皮面積 (㎡)", "UA (W/㎡K)", "ηAC", "ηAH"}));
    l.push_back(Line("Data", {"", t.OuterArea, t.AverageHeatTransferCoefficient,
                              t.AverageInsolationHeatCoefficientSummer, t.AverageInsolationHeatCoefficientWinter}));
    l.push_back(Line("Header2", {"床面積", "主たる居室 (㎡)", "その他の居室 (㎡)", "合計 (㎡)"}));
    l.push_back(Line("Data", {"", t.RoomFloorArea, t.ElseRoomFloorArea, t.RoomFloorTotalArea}));
    l.push_back(SpanLine("Note", "※一次エネルギー消費量計算の結果で、H28年省エネルギー基準への適合状況が判断できます。", 5));
    return page;
}

// ---- list pages ---------------------------------------------------------------------------------------

TReportPage HeatLossPage(const TSheetList& list)
{
    // Of the eight columns, the first four are text and indices 4 to 7 are flagged. Only the first
    // eight cells of each sheet row and total are printed, so each of them must hold at least
    // eight cells.
    TReportPage page = Page("HeatLossPage", "外皮平均熱貫流率計算書",
                            Heads({{"部位", 7}, {"タイトル", 21}, {"設計仕様", 34}, {"方位", 5}, {"温度差\n係数", 7},
                                   {"面積\n(㎡)", 8}, {"熱貫流率\n(W/㎡K)", 10}, {"熱損失量\n(W/K)", 8}},
                                  4));
    page.Columns[3].IsRightAligned = false;
    for (const TSheetRow& row : list.Rows)
        page.Lines.push_back(Line("Data", std::vector<std::string>(row.Cells.begin(), row.Cells.begin() + 8)));
    for (const TSheetRow& row : list.Totals)
        page.Lines.push_back(Line("Total", std::vector<std::string>(row.Cells.begin(), row.Cells.begin() + 8)));
    return page;
}

TReportPage InsolationPage(const TSheetList& list, TSeasonType season, bool solar)
{
    const bool summer = season == TSeasonType::snSummer;
    const std::string base = summer ? "InsolationHeatQuantitySummer" : "InsolationHeatQuantityWinter";
    // The page name encodes the season and whether the absorption column is present, e.g.
    // InsolationHeatQuantitySummerSolarPage.
    TReportPage page = Page(base + (solar ? "SolarPage" : "Page"),
                            summer ? "平均日射熱取得率計算書（冷房期）" : "平均日射熱取得率計算書（暖房期）",
                            Heads({{"部位", 6}, {"タイトル", 21}, {"設計仕様", 31}, {"方位", 9}, {"面積", 7},
                                   {"熱貫流率", 8}, {"日射熱\n取得率", 9}, {"日射熱\n取得量", 9}},
                                  4));
    // With solar absorption rates on, an extra flagged column is inserted at index 6, before the
    // insolation rate column.
    if (solar)
        page.Columns.insert(page.Columns.begin() + 6, TReportColumn{"日射吸\n収係数", 7, true});
    // The direction-coefficient column has no page column of its own. Its text is appended to the
    // direction cell (direction "S" with coefficient "0.5" prints "S 0.5"), and the column is then
    // erased so the remaining cells line up with the page columns.
    const int nu = list.ColumnIndex("方位係数");
    auto line = [nu](const TSheetRow& row) {
        std::vector<std::string> cells = row.Cells;
        // Linear heat bridges are shown under the shorter heat-bridge label on this page.
        if (cells[0] == "線熱橋")
            cells[0] = "熱橋";
        if (!cells[nu].empty())
            cells[3] += " " + cells[nu];
        cells.erase(cells.begin() + nu);
        return cells;
    };
    for (const TSheetRow& row : list.Rows)
        page.Lines.push_back(Line("Data", line(row)));
    for (const TSheetRow& row : list.Totals)
        page.Lines.push_back(Line("Total", line(row)));
    return page;
}

TReportPage AreaPage(const TSheetList& list)
{
    TReportPage page =
        Page("AreaPage", "面積計算書",
             Heads({{"部位", 8}, {"タイトル", 25}, {"方位", 7}, {"計算式", 48}, {"面積\n(㎡)", 12}}, 4));
    for (const TSheetRow& row : list.Rows)
        page.Lines.push_back(Line("Data", row.Cells));
    for (const TSheetRow& row : list.Totals)
        page.Lines.push_back(Line("Total", row.Cells));
    return page;
}

// ---- breakdown pages ----------------------------------------------------------------------------------

// The layered breakdown of one construction: heading lines, the layers with the R of every
// section, ΣR, U and the average U.
void AddLayerLines(std::vector<TReportLine>& lines, const TLayerBreakdown& b, const std::string& kind,
                   const std::string& design, int columns)
{
    // columns is the page width, 8 on the portrait page and 10 on the landscape one: four fixed
    // columns plus one per possible section.
    const int sections = static_cast<int>(b.Sections.size());
    // Only a design specification with several sections gets headers for section names and area
    // ratios. The kind and design text then span columns 0 to 2, the row label sits in column 3,
    // and the section cells start in column 4.
    const bool multi = b.IsPlane && sections > 1;
    if (multi) {
        std::vector<std::string> names{"部分名"}, ratios{"面積比(%) a"};
        for (const auto& s : b.Sections) {
            names.push_back(s.Title);
            ratios.push_back(s.Ratio);
        }
        lines.push_back(SpanLine("Header1", kind, 3, names));
        lines.push_back(SpanLine("Header2", design, 3, ratios));
    } else {
        lines.push_back(SpanLine("Header1", kind, columns));
        lines.push_back(SpanLine("Header2", design, columns));
    }
    // The R head spans every section column (columns - 4), e.g. 4 columns on the portrait page.
    lines.push_back(SpanLine("Header3", "層", 1, {"材料", "熱伝導率λ", "厚さd"}));
    lines.back().Cells.push_back({"熱抵抗 R", columns - 4});
    lines.push_back(SpanLine("Header4", "", 1, {"", "(W/mK)", "(m)"}));
    lines.back().Cells.push_back({"(㎡K/W)", columns - 4});

    auto rLine = [&](const std::string& number, const TLayerBreakdown::TLayer& layer) {
        return Line("Data", {number, layer.Material, layer.Lambda, layer.Thickness});
    };
    // A surface resistance is the same for every section, so its value repeats once per section.
    auto surface = [&](const std::string& label, const std::string& r) {
        TReportLine line = Line("Data", {"", label, "", ""});
        for (int s = 0; s < sections; ++s)
            line.Cells.push_back({r, 1});
        lines.push_back(line);
    };
    surface("外気側表面熱抵抗", b.Ro);
    // The layer count comes from the first section; a section with fewer layers shows an empty
    // layer at the missing positions.
    const size_t layers = sections ? b.Sections[0].Layers.size() : 0;
    for (size_t i = 0; i < layers; ++i) {
        // Sections whose layer is another material than the section before get a line of their own.
        std::vector<TReportLine> group{rLine(std::to_string(i + 1), b.Sections[0].Layers[i])};
        // lineOfSection maps each section to the line of group that carries its R. A section is
        // compared only with the one before, so materials A, A, B give two lines with
        // lineOfSection {0, 0, 1}, and A, B, A give three lines.
        std::vector<int> lineOfSection{0};
        for (int s = 1; s < sections; ++s) {
            const auto& layer = i < b.Sections[s].Layers.size() ? b.Sections[s].Layers[i] : TLayerBreakdown::TLayer();
            const auto& before =
                i < b.Sections[s - 1].Layers.size() ? b.Sections[s - 1].Layers[i] : TLayerBreakdown::TLayer();
            if (layer.Material != before.Material)
                group.push_back(rLine("", layer));
            lineOfSection.push_back(static_cast<int>(group.size()) - 1);
        }
        // Each R goes into column 4 + s of its section's line, after padding with empty cells. For
        // A, A, B the first line gets R in columns 4 and 5, while the second line is padded
        // through column 5 and gets its R in column 6.
        for (int s = 0; s < sections; ++s) {
            TReportLine& line = group[lineOfSection[s]];
            while (static_cast<int>(line.Cells.size()) < 4 + s)
                line.Cells.push_back({"", 1});
            const auto& layer = i < b.Sections[s].Layers.size() ? b.Sections[s].Layers[i] : TLayerBreakdown::TLayer();
            line.Cells.push_back({layer.R, 1});
        }
        lines.insert(lines.end(), group.begin(), group.end());
    }
    surface("室内側表面熱抵抗", b.Ri);
    // The ΣR, U and Ua labels span the four fixed columns so their per-section values line up
    // under the R columns.
    TReportLine sumR = SpanLine("Total", "熱抵抗計(㎡K/W)  ΣR = Σ(d / λ)", 4);
    TReportLine u = SpanLine("Total", "熱貫流率(W/㎡K)  U = 1 / ΣR", 4);
    for (const auto& s : b.Sections) {
        sumR.Cells.push_back({s.SumR, 1});
        u.Cells.push_back({s.U, 1});
    }
    lines.push_back(sumR);
    lines.push_back(u);
    lines.push_back(SpanLine("Average", "平均熱貫流率(W/㎡K)  Ua = Σ(U × a/100)", 4, {b.Ua}));
    // The trailing Space line separates constructions; the last one on a page is removed by
    // DropFinalSeparator.
    lines.push_back(Line("Space", {}));
}

// The grid rows of a breakdown table as print lines (separator rows left out).
std::vector<std::vector<std::string>> GridRows(const TBreakdownTable& table, int columns)
{
    // IsSeparatorRow is read at the same index as Rows, so it must hold an entry for every row.
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < table.RowCount(); ++r) {
        if (table.IsSeparatorRow[r])
            continue;
        std::vector<std::string> cells;
        for (const TBreakdownCell& cell : table.Rows[r])
            cells.push_back(cell.Text);
        // Each row is cut or padded with empty strings to the page's column count.
        cells.resize(columns);
        rows.push_back(cells);
    }
    return rows;
}

std::string KindOf(const TPart& part) { return GetPartKindName(part.PartKind); }

// The five breakdown pages, all filled in one pass over the heat-loss rows.
struct TBreakdownPages {
    TReportPage Portrait, Landscape, Window, Unfloor, UnfloorOuter;
};

TBreakdownPages MakeBreakdownPages(const TSheetList& heatLoss, TAllMaterialDatabase& db)
{
    TBreakdownPages p;
    // There are four fixed columns (layer number, material, λ, d) with the last two flagged, then
    // one flagged column per section. Four sections give the 8 columns AddLayerLines is told for
    // the portrait page, and six give the 10 of the landscape page.
    auto layerColumns = [](int sections) {
        // Each construction carries its own heads (Header1 to Header4).
        std::vector<TReportColumn> c = Heads({{"", 4}, {"", 30}, {"", 9}, {"", 8}}, 2);
        for (int s = 0; s < sections; ++s)
            c.push_back({"", 9, true});
        return c;
    };
    p.Portrait = Page("HeatTransferPage", "熱貫流率計算書", layerColumns(4));
    p.Landscape = Page("HeatTransferLaPage", "熱貫流率計算書", layerColumns(6));
    p.Landscape.IsLandscape = true;
    p.Window = Page("WindowHeatTransferPage", "開口部熱貫流率計算書",
                    Heads({{"", 20}, {"", 50}, {"", 15}, {"", 15}}, 2));
    const auto foundationColumns = Heads({{"", 5}, {"", 20}, {"", 45}, {"", 10}, {"", 10}, {"", 10}}, 3);
    p.Unfloor = Page("UnfloorHeatTransferPage", "基礎・土間床線熱貫流率計算書", foundationColumns);
    p.UnfloorOuter = Page("UnfloorOuterHeatTransferPage", "土間床外周部線熱貫流率計算書", foundationColumns);

    // printed removes repeated constructions by their text key; unfloors removes repeats by
    // address, so a foundation part listed in several rows prints once.
    std::set<std::string> printed;
    std::set<const TPart*> unfloors;
    for (const TSheetRow& row : heatLoss.Rows) {
        const TPart& part = *row.Part;
        if (const auto* general = dynamic_cast<const TGeneralPart*>(&part)) {
            // Parts whose material entry is a THeatTransferMaterial get no layer breakdown.
            if (dynamic_cast<const THeatTransferMaterial*>(FindPartMaterial(db, part.PartKind, part.MaterialName)))
                continue;
            TLayerBreakdown b;
            if (!MakeLayerBreakdown(*general, db, b))
                continue;
            // Cell 2 is the design specification text of the heat-loss row. The timber heat-bridge
            // ratio is appended unless that text already carries it.
            std::string design = row.Cells[2];
            if (general->IsWoodHeatBridge && design.find(" [木材熱橋率") == std::string::npos)
                design += " [木材熱橋率" + FloatToText(general->WoodHeatBridgeCoefficient) + "%]";
            // Constructions with the same design text, kind, thickness and border are printed only
            // at their first row.
            const std::string key = design + "\t" + KindOf(part) + "\t" + FloatToText(part.Thickness) + "\t" +
                                    GetBorderName(general->Border);
            if (!printed.insert(key).second)
                continue;
            const int sections = static_cast<int>(b.Sections.size());
            // Single-material constructions, and specifications of up to four sections, go to the
            // portrait page; specifications of five or six sections go to the landscape page.
            if (!b.IsPlane || sections <= 4)
                AddLayerLines(p.Portrait.Lines, b, KindOf(part), design, 8);
            else if (sections <= 6)
                AddLayerLines(p.Landscape.Lines, b, KindOf(part), design, 10);
            continue;
        }
        if (const auto* opening = dynamic_cast<const TWidthHeightMaterialPart*>(&part)) {
            // Only openings for which IsAttachmentMember holds get an entry on the window page.
            if (!opening->IsAttachmentMember())
                continue;
            std::string title = part.Title;
            // A specification entry's title is appended in brackets to the part title, or used
            // alone when the part title is empty.
            if (const auto* entry = dynamic_cast<const TWindowMaterial*>(FindPartMaterial(db, part.PartKind, part.MaterialName));
                entry && entry->IsSpecification)
                title = title.empty() ? entry->Title : title + " [" + entry->Title + "]";
            auto& lines = p.Window.Lines;
            lines.push_back(SpanLine("Title", title, 4));
            const auto rows = GridRows(MakeHeatTransferBreakdown(part, db), 4);
            // The first grid row starts the entry and the last is the calculation line. Unless the
            // opening is a windbreak room, the row before the last is a total, so 5 rows print
            // Start, Data, Data, Total, Calc. With two rows the second is Calc, because that test
            // comes first.
            for (size_t i = 0; i < rows.size(); ++i) {
                std::string kind = "Data";
                if (i == 0)
                    kind = "Start";
                else if (i + 1 == rows.size())
                    kind = "Calc";
                else if (!opening->IsWindbreakRoom && i + 2 == rows.size())
                    kind = "Total";
                lines.push_back(Line(kind, rows[i]));
            }
            // A line with an empty kind separates one opening's entry from the next.
            lines.push_back(Line("", {}));
            continue;
        }
        const auto* unfloor = dynamic_cast<const TUnfloorPart*>(&part);
        const auto* outer = dynamic_cast<const TUnfloorOuterPart*>(&part);
        // A foundation part prints once however many rows it has. Every perimeter row prints, for
        // the foundation wall given by its WallIndex.
        if ((unfloor && unfloors.insert(&part).second) || outer) {
            std::string heading;
            const std::string& design = unfloor ? unfloor->DesignMaterial : outer->DesignMaterial;
            if (unfloor)
                heading = part.Title;
            else
                heading = row.Cells[1];
            if (!design.empty())
                heading += " [" + design + "]";
            else if (unfloor)
                heading += unfloor->UnfloorKind == TUnfloorType::utBetakiso ? " - [べた基礎]" : " - [布基礎]";
            const TBreakdownTable table = MakeHeatTransferBreakdown(part, db, row.WallIndex);
            auto& lines = unfloor ? p.Unfloor.Lines : p.UnfloorOuter.Lines;
            lines.push_back(SpanLine("Header1", heading, 3, {"熱伝導率", "厚さ", "熱抵抗"}));
            // The third head comes from cell 2 of the table's first row. That first grid row is
            // then dropped, so it is not printed again as data.
            lines.push_back(Line("Header2", {"記号", "部位", table.Text(0, 2), "(W/mK)", "(m)", "(㎡K/W)"}));
            auto rows = GridRows(table, 6);
            rows.erase(rows.begin());
            // The last remaining row is printed as the calculation line.
            for (size_t i = 0; i < rows.size(); ++i)
                lines.push_back(Line(i + 1 == rows.size() ? "Calc" : "Data", rows[i]));
            lines.push_back(Line("", {}));
        }
    }
    return p;
}

TReportPage WindowInsolationPage(const TSheetList& list, TSeasonType season, int region, TAllMaterialDatabase& db)
{
    const bool summer = season == TSeasonType::snSummer;
    TReportPage page = Page(summer ? "WindowInsolationHeatQuantitySummerPage" : "WindowInsolationHeatQuantityWinterPage",
                            summer ? "窓日射熱取得率計算書（冷房期）" : "窓日射熱取得率計算書（暖房期）",
                            Heads({{"", 7}, {"", 24}, {"", 44}, {"", 10}, {"", 15}}, 5));
    page.Columns[3].IsRightAligned = true;
    for (const TSheetRow& row : list.Rows) {
        const TPart& part = *row.Part;
        // Only windows get an insolation breakdown; other rows of the list are skipped.
        if (part.PartKind != TPartKindType::pkWindow)
            continue;
        const auto* window = dynamic_cast<const TWindowPart*>(&part);
        const auto* entry = dynamic_cast<const TWindowMaterial*>(FindPartMaterial(db, part.PartKind, part.MaterialName));
        // The heading fills all five columns: two for the title, one for the specification title
        // (or else the glass kind), and two for the direction.
        TReportLine heading = SpanLine("Header1", GroupTitledTitle(part), 2,
                                       {entry && entry->IsSpecification ? entry->Title : window->GlassKind});
        heading.Cells.push_back({GetDirectionName(part.Direction()), 2});
        page.Lines.push_back(heading);
        const TBreakdownTable table = MakeWindowInsolationBreakdown(part, season, region, db);
        bool first = true;
        // Rows whose cells are all empty are skipped. The first printed row serves as the entry's
        // column heads, so a table whose first row is blank prints its second row as Header2.
        for (const auto& cells : GridRows(table, 5)) {
            bool empty = true;
            for (const auto& cell : cells)
                empty = empty && cell.empty();
            if (empty)
                continue;
            page.Lines.push_back(Line(first ? "Header2" : "Data", cells));
            first = false;
        }
        page.Lines.push_back(Line("", {}));
    }
    return page;
}

// A breakdown list ends with its separator line, which is not printed.
void DropFinalSeparator(TReportPage& page)
{
    // Only one trailing line is removed, the blank line of window and foundation entries or the
    // Space line of layer breakdowns. An empty page is left as it is.
    if (!page.Lines.empty() && (page.Lines.back().Kind.empty() || page.Lines.back().Kind == "Space"))
        page.Lines.pop_back();
}

} // namespace

TReportStamp CurrentReportStamp()
{
    // The time is widened to long long. The date is formatted with slashes, and
    // MakeCalculationReport parses it back to judge the retired-method notice.
    return {ProgramVersion(), SlashDateText(CalculationDate()), static_cast<long long>(CalculationTime())};
}

const TReportPage* TCalculationReport::FindPage(const std::string& name) const
{
    // Returns the first page with that name, or nullptr when none has it. The pointer is valid
    // only while Pages is not resized.
    for (const TReportPage& page : Pages)
        if (page.Name == name)
            return &page;
    return nullptr;
}

TCalculationReport MakeCalculationReport(const TBuilding& building, TAllMaterialDatabase& db,
                                         const TBuildingCalcText& text, const TReportStamp& stamp, bool isJudgePage,
                                         const std::string& materialNote)
{
    TCalculationReport report;
    report.Stamp = stamp;
    report.BuildingTitle = building.Title;
    TDetailedSheet sheet = MakeDetailedSheet(building, db);
    // Totals are added to the sheet before any list page copies its Totals rows.
    AddSheetTotals(sheet, text);
    const bool solar = building.IsSolarAbsorptionRate;
    // Region 8 gets no winter insolation or window insolation pages.
    const bool winter = building.StandardArea != 8;

    // A result made with a retired method says so on its first page, by the day of the report.
    const std::string notice = OldUnfloorMethodNotice(building, SlashDateFromText(stamp.Date));
    if (isJudgePage)
        report.Pages.push_back(JudgePage(building, text, notice, materialNote));
    report.Pages.push_back(HeatLossPage(sheet.HeatLoss));
    // Without a judgement page, the notice heads the heat-loss page instead, spanning its eight
    // columns.
    if (!isJudgePage && !notice.empty())
        report.Pages.back().Lines.insert(report.Pages.back().Lines.begin(), SpanLine("Warning", notice, 8));
    TBreakdownPages breakdowns = MakeBreakdownPages(sheet.HeatLoss, db);
    // Each breakdown page loses the separator after its last entry before it is copied into the
    // report.
    for (TReportPage* page : {&breakdowns.Portrait, &breakdowns.Landscape, &breakdowns.Window, &breakdowns.Unfloor,
                              &breakdowns.UnfloorOuter})
        DropFinalSeparator(*page);
    // The portrait breakdown page is always added, even when empty; the other breakdown pages are
    // added only when they have lines.
    report.Pages.push_back(breakdowns.Portrait);
    if (!breakdowns.Landscape.Lines.empty())
        report.Pages.push_back(breakdowns.Landscape);
    for (TReportPage* page : {&breakdowns.Window, &breakdowns.Unfloor, &breakdowns.UnfloorOuter})
        if (!page->Lines.empty())
            report.Pages.push_back(*page);
    report.Pages.push_back(InsolationPage(sheet.SummerInsolation, TSeasonType::snSummer, solar));
    TReportPage windowSummer = WindowInsolationPage(sheet.SummerInsolation, TSeasonType::snSummer,
                                                    building.StandardArea, db);
    DropFinalSeparator(windowSummer);
    report.Pages.push_back(windowSummer);
    if (winter) {
        report.Pages.push_back(InsolationPage(sheet.WinterInsolation, TSeasonType::snWinter, solar));
        TReportPage windowWinter = WindowInsolationPage(sheet.WinterInsolation, TSeasonType::snWinter,
                                                        building.StandardArea, db);
        DropFinalSeparator(windowWinter);
        report.Pages.push_back(windowWinter);
    }
    // The area page always comes last.
    report.Pages.push_back(AreaPage(sheet.Area));
    return report;
}

std::string ReportText(const TCalculationReport& report)
{
    // The first line holds the building title, report date and program version, separated by tabs.
    std::string out = "# " + report.BuildingTitle + "\t" + report.Stamp.Date + "\t" + report.Stamp.ProgramVersion + "\n";
    for (const TReportPage& page : report.Pages) {
        // Each page starts with its name and title, with a marker added when the page is
        // landscape.
        out += "\n== " + page.Name + ": " + page.Title + (page.IsLandscape ? " (横)" : "") + "\n";
        std::string heads;
        for (size_t i = 0; i < page.Columns.size(); ++i) {
            std::string head = page.Columns[i].Head;
            for (char& c : head)
                if (c == '\n')
                    c = ' ';
            heads += (i ? "\t" : "") + head;
        }
        // The head line is written only when some head is non-empty; heads that are all empty
        // leave nothing but tabs.
        if (heads.find_first_not_of('\t') != std::string::npos)
            out += "[" + heads + "]\n";
        for (const TReportLine& line : page.Lines) {
            out += line.Kind;
            // A cell spanning n columns is followed by n - 1 extra tabs, so later cells stay in
            // their columns. A label of span 1 followed by a value of span 4 writes Label, a tab,
            // 物件名, a tab, X, once the trailing tabs are cut.
            for (const TReportCell& cell : line.Cells) {
                std::string text = cell.Text;
            for (char& c : text)
                if (c == '\n')
                    c = ' ';
            out += "\t" + text;
                for (int i = 1; i < cell.Span; ++i)
                    out += "\t";
            }
            // Trailing tabs from empty or spanning cells are trimmed. The loop stops at the
            // newline that ends the previous line, so a line without cells prints just its kind.
            while (!out.empty() && out.back() == '\t')
                out.pop_back();
            out += "\n";
        }
    }
    return out;
}

} // namespace kalvora
