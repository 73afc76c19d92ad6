/*
 * Builds the two views shown when a building file carries its own definitions of list entries: a
 * side-by-side text comparison of two material definitions, and the building's results under each
 * choice. Describe turns a material into labelled lines according to its concrete type, and
 * CompareDefinitions merges two such line lists by label. CompareChoices runs Compute twice on the
 * same parsed document, each time into a fresh copy of the material set. Each run computes the
 * building and, for every differing entry, reports the value of the first part that uses it.
 */
#include "report/DefinitionComparison.h"

#include "base/NumberText.h"
#include "calc/BuildingCalcText.h"
#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "document/BuildingFile.h"
#include "materials/MaterialCast.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <utility>

namespace kalvora {

namespace {

using TLines = std::vector<std::pair<std::string, std::string>>;

std::string Number(Extended value)
{
    // Every number in the descriptions is printed by FloatToText, so two sides compare equal only
    // when they print alike.
    return FloatToText(value);
}

std::string LayerText(const TMaterial& layer)
{
    // Only conduction layers get a thickness and λ; any other layer shows its title alone. An
    // untitled conduction layer gets a placeholder so its line never starts with the thickness.
    const auto* c = MaterialCast<const TConductionMaterial>(&layer);
    if (!c)
        return layer.Title;
    std::string text = (layer.Title.empty() ? std::string("(なし)") : layer.Title) + "  " + Number(c->Thickness) +
                       " mm  λ " + Number(c->ConductionCoefficient);
    if (c->IsReductionRatio)
        text += "  低減率 " + Number(c->ReductionRatio);
    return text;
}

void DescribeConduction(const TConductionMaterial& m, TLines& lines)
{
    lines.emplace_back("熱伝導率 λ (W/mK)", Number(m.ConductionCoefficient));
    if (m.IsReductionRatio)
        lines.emplace_back("低減率", Number(m.ReductionRatio));
}

void DescribeWindow(const TWindowMaterial& m, TLines& lines)
{
    lines.emplace_back("建具の種類", std::string(WindowFrameKindInfo(m.FrameKind).Name));
    // A window given by U alone prints its frame kind and U. A specification instead prints its
    // insulated frame, glass and size, with no U line.
    if (!m.IsSpecification) {
        lines.emplace_back("熱貫流率 U (W/㎡K)", Number(m.HeatTransferCoefficient()));
        return;
    }
    lines.emplace_back("建具 (断熱仕様)", m.Insulation);
    lines.emplace_back("ガラス", m.GlassKind);
    lines.emplace_back("寸法 (m)", m.IsSize ? Number(m.Width) + " × " + Number(m.Height) : std::string("指定なし"));
}

void DescribeGlass(const TWindowGlassMaterial& m, TLines& lines)
{
    static const char* const kPanes[] = {"-", "単板", "複層", "三層以上"};
    lines.emplace_back("取得日射量補正係数の種別", m.GlassKindDivision.empty() ? std::string("-") : m.GlassKindDivision);
    // GlassSpec 0 to 3 picks a word from kPanes; any other value is printed as its number rather
    // than indexing past the table.
    lines.emplace_back("ガラスの層", m.GlassSpec >= 0 && m.GlassSpec < 4 ? kPanes[m.GlassSpec] : std::to_string(m.GlassSpec));
    lines.emplace_back("日射熱取得率 η ガラスのみ", Number(m.NotSolarShelter));
    lines.emplace_back("日射熱取得率 η 和障子", Number(m.ShojiSolarShelter));
    lines.emplace_back("日射熱取得率 η 外付けブラインド", Number(m.OutBlindSolarShelter));
}

void DescribeMultiple(const TMultipleMaterial& m, TLines& lines)
{
    using M = TMultipleMaterial;
    // Pointers to members let one loop print the seven layers in a fixed order. A role whose
    // pointer is empty prints a placeholder instead of a layer.
    const std::pair<const char*, std::unique_ptr<TConductionMaterial> M::*> roles[] = {
        {"外張断熱", &M::OuterInsulation},   {"合板", &M::StructuralPlywood},    {"合板側材料", &M::StructuralMaterial},
        {"充填断熱", &M::InnerInsulation},   {"充填柱", &M::InnerPillarMaterial}, {"内装側材料", &M::InnerPlywood},
        {"内装材", &M::InnerPanelMaterial},
    };
    const int method = static_cast<int>(m.InnerMethod);
    // An out-of-range method prints as its number, as an out-of-range foundation kind does below.
    lines.emplace_back("工法", method >= 0 && method < kWoodHeatBridgeCount ? std::string(WoodHeatBridgeNames[method])
                                                                           : std::to_string(method));
    lines.emplace_back("充填柱面積率 (%)", Number(m.InnerPillarAreaRatio));
    lines.emplace_back("外張下地材の低減", m.IsReductionRatio ? Number(m.ReductionRatio) : std::string("なし"));
    for (const auto& [role, member] : roles)
        lines.emplace_back(role, (m.*member) ? LayerText(*(m.*member)) : std::string("なし"));
}

void DescribeInsulation(const char* label, bool is, const std::string& name, Extended thickness, TLines& lines)
{
    lines.emplace_back(label, is ? name + "  " + Number(thickness) + " mm" : std::string("なし"));
}

void DescribeUnfloorDesign(const TUnfloorDesignMaterial& m, TLines& lines)
{
    const int kind = static_cast<int>(m.UnfloorKind);
    lines.emplace_back("基礎", kind >= 0 && kind < 2 ? std::string(UnfloorTypeNames[kind]) : std::to_string(kind));
    DescribeInsulation("外気側基礎断熱", m.IsKisoOutMaterial, m.KisoOutMaterial, m.KisoOutThickness, lines);
    DescribeInsulation("室内側基礎断熱", m.IsKisoInMaterial, m.KisoInMaterial, m.KisoInThickness, lines);
    DescribeInsulation("地盤側床面断熱", m.IsTeibanOutMaterial, m.TeibanOutMaterial, m.TeibanOutThickness, lines);
    DescribeInsulation("室内側床面断熱", m.IsTeibanInMaterial, m.TeibanInMaterial, m.TeibanInThickness, lines);
    lines.emplace_back("基礎天端高さ (m)", Number(m.LeveeCrown));
    lines.emplace_back("基礎底盤高さ (m)", Number(m.TeibanHeight));
    lines.emplace_back("基礎断熱深さ (m)", Number(m.KisoDepth));
    lines.emplace_back("底盤断熱材幅 室内 (m)", Number(m.TeibanInWidth));
    lines.emplace_back("底盤断熱材幅 室外 (m)", Number(m.TeibanOutWidth));
}

void DescribePlane(const TPlaneMaterial& m, TLines& lines)
{
    for (std::size_t i = 0; i < m.ChildList.size(); ++i) {
        // Labels carry the 1-based section and layer numbers. Because CompareDefinitions matches
        // lines by label, a layer is compared with the layer at the same position on the other
        // side. A section beyond AreaCoefficient's size prints "-" for its ratio.
        const std::string section = "部分" + std::to_string(i + 1);
        const std::string& title = m.ChildList[i]->Title;
        lines.emplace_back(section + " 面積比 (%)",
                           (i < m.AreaCoefficient.size() ? Number(m.AreaCoefficient[i]) : std::string("-")) +
                               (title.empty() ? "" : "  (" + title + ")"));
        const auto& layers = m.ChildList[i]->ChildList;
        for (std::size_t j = 0; j < layers.size(); ++j)
            lines.emplace_back(section + " 層" + std::to_string(j + 1), LayerText(*layers[j]));
    }
}

TLines Describe(const TMaterial& m)
{
    TLines lines;
    // The first type the material casts to decides its lines; a material of none of these types
    // gives no lines.
    if (const auto* c = MaterialCast<const TConductionMaterial>(&m))
        DescribeConduction(*c, lines);
    else if (const auto* w = MaterialCast<const TWindowMaterial>(&m))
        DescribeWindow(*w, lines);
    else if (const auto* g = MaterialCast<const TWindowGlassMaterial>(&m))
        DescribeGlass(*g, lines);
    else if (MaterialCast<const THeatTransferMaterial>(&m))
        lines.emplace_back("熱貫流率 U (W/㎡K)", Number(m.HeatTransferCoefficient()));
    else if (const auto* multiple = MaterialCast<const TMultipleMaterial>(&m))
        DescribeMultiple(*multiple, lines);
    else if (const auto* design = MaterialCast<const TUnfloorDesignMaterial>(&m))
        DescribeUnfloorDesign(*design, lines);
    else if (const auto* plane = MaterialCast<const TPlaneMaterial>(&m))
        DescribePlane(*plane, lines);
    return lines;
}

// ---- one choice computed ------------------------------------------------------------------------

// Whether `node` names the entry `name` of the list of `kind` (pkUnfloor: the foundation list),
// directly or, for a construction, as one of its layers in `set`.
bool UsesEntry(const TBasePart& node, TPartKindType kind, const std::string& name, const TAllMaterialDatabase& set)
{
    // Only TPart nodes can name an entry, which is why FirstUser may cast a match to TPart.
    const auto* part = PartCast<TPart>(&node);
    if (!part)
        return false;
    // Glass is matched by a window part's GlassKind alone, with no comparison of lists.
    if (kind == TPartKindType::pkWindowGlass) {
        const auto* window = PartCast<TWindowPart>(part);
        return window && window->GlassKind == name;
    }
    // Lists are compared by pointer. Kinds that share one list are treated alike, so a name
    // matches across them; kinds with different lists never match.
    if (set.GetPartMaterialDB(part->PartKind) != set.GetPartMaterialDB(kind))
        return false;
    if (part->MaterialName == name)
        return true;
    // Foundation parts are decided here, by their design and by each insulation name, counted only
    // while its flag is set. They never reach the layer search below.
    if (const auto* u = PartCast<TUnfloorPart>(part))
        return u->DesignMaterial == name || (u->IsKisoOutMaterial && u->KisoOutMaterial == name) ||
               (u->IsKisoInMaterial && u->KisoInMaterial == name) ||
               (u->IsTeibanInMaterial && u->TeibanInMaterial == name);
    if (const auto* o = PartCast<TUnfloorOuterPart>(part))
        return o->DesignMaterial == name || (o->IsTeibanInMaterial && o->TeibanInMaterial == name) ||
               (o->IsTeibanOutMaterial && o->TeibanOutMaterial == name);
    if (const auto* w = PartCast<TUnfloorWallPart>(part))
        return (w->IsKisoOutMaterial && w->KisoOutMaterial == name) || (w->IsKisoInMaterial && w->KisoInMaterial == name);
    // Indirect use: the part's material is looked up in the list of `kind`. A window specification
    // then matches through its insulated frame name, and a sectioned construction through any
    // layer's title.
    const TMaterialDatabase* list = set.GetPartMaterialDB(kind);
    const TMaterial* used = list ? list->GetMaterial(part->MaterialName) : nullptr;
    if (const auto* window = MaterialCast<const TWindowMaterial>(used))
        return window->IsSpecification && window->Insulation == name;
    if (const auto* plane = MaterialCast<const TPlaneMaterial>(used))
        for (const auto& section : plane->ChildList)
            for (const auto& layer : section->ChildList)
                if (layer->Title == name)
                    return true;
    return false;
}

const TPart* FirstUser(const TBasePart& node, TPartKindType kind, const std::string& name, const TAllMaterialDatabase& set)
{
    // The search is depth-first and pre-order: a child is tested before its own children, and the
    // node passed in is never tested itself.
    for (const auto& child : node.PartList) {
        if (UsesEntry(*child, kind, name, set))
            return static_cast<const TPart*>(child.get());
        if (const TPart* found = FirstUser(*child, kind, name, set))
            return found;
    }
    return nullptr;
}

// The value a part gets from its construction, window, glass or foundation.
std::string PartValue(const TPart& part, TPartKindType kind)
{
    // Glass reports the part's summer η. An outer foundation part reports the first of its wall
    // coefficients, or nothing when it has none. Other foundation parts report ψ and everything
    // else reports U, both taken from HeatTransferCoefficient.
    if (kind == TPartKindType::pkWindowGlass)
        return "η " + Number(part.InsolationHeatCoefficientSummer);
    if (const auto* outer = PartCast<TUnfloorOuterPart>(&part))
        return outer->WallHeatTransferCoefficient.empty() ? std::string()
                                                          : "ψ " + Number(outer->WallHeatTransferCoefficient.front());
    if (PartCast<TUnfloorPart>(&part))
        return "ψ " + Number(part.HeatTransferCoefficient);
    return "U " + Number(part.HeatTransferCoefficient);
}

TChoiceOutcome Compute(const TParsedBuildingDocument& document, const std::filesystem::path& fileName,
                       const TAllMaterialDatabase& set, TCityDatabase& cityDatabase,
                       const std::vector<TDifferingMaterial>& differing, bool isFileUsed)
{
    TChoiceOutcome outcome;
    // Both vectors are sized before the try, so they always hold one slot per differing entry; the
    // slots stay empty when loading or calculation throws.
    outcome.Values.resize(differing.size());
    outcome.Parts.resize(differing.size());
    // Each run loads into its own copy, so `set` is not changed and neither run sees the other's
    // replacements.
    TMaterialSetCopy materials(set);
    TBuilding building;
    try {
        TBuildingFile file;
        file.FileName = fileName;
        file.Building = &building;
        file.AllMaterialDB = &materials.Set();
        // This flag alone separates the two choices: false keeps the lists' definitions, true
        // takes the file's.
        file.IsMaterialReplace = isFileUsed;
        file.Load(document);
        const TStandardCalcResult result = RunStandardCalculation(building, materials.Set(), cityDatabase);
        const TBuildingCalcText text = MakeBuildingCalcText(building, result);
        outcome.UA = text.AverageHeatTransferCoefficient;
        outcome.UAGrade = text.AverageHeatTransferCoefficientGrade;
        outcome.EtaAC = text.AverageInsolationHeatCoefficientSummer;
        outcome.EtaACGrade = text.AverageInsolationHeatCoefficientSummerGrade;
        outcome.IsCalculated = true;
    } catch (const std::exception& error) {
        outcome.Error = error.what();
        return outcome;
    }
    for (std::size_t i = 0; i < differing.size(); ++i) {
        // Parts are searched in the copy the load just changed, so the values reflect this run's
        // choice.
        if (const TPart* part = FirstUser(building, differing[i].Kind, differing[i].Name, materials.Set())) {
            outcome.Values[i] = PartValue(*part, differing[i].Kind);
            outcome.Parts[i] = GetPartKindName(part->PartKind) + "「" + part->Title + "」";
        }
    }
    return outcome;
}

} // namespace

std::vector<TDefinitionRow> CompareDefinitions(const TMaterial& listed, const TMaterial& carried)
{
    const TLines a = Describe(listed);
    const TLines b = Describe(carried);
    std::vector<TDefinitionRow> rows;
    auto find = [&rows](const std::string& label) {
        return std::find_if(rows.begin(), rows.end(), [&](const TDefinitionRow& row) { return row.Label == label; });
    };
    // Rows start as the listed side's lines in their order, with Carried empty. Each carried line
    // then fills the row with its label; when labels repeat, the first such row is used.
    for (const auto& [label, text] : a)
        rows.push_back({label, text, {}, false});
    // A line only the file's definition has goes after the line it follows there.
    auto insertAt = rows.begin();
    // Example: listed [A, B] and carried [A, X, B]. A is found and insertAt moves after it, X is
    // inserted there, and B is found, giving [A, X, B]. A carried-only line that comes before any
    // match goes to the front.
    for (const auto& [label, text] : b) {
        auto row = find(label);
        if (row == rows.end())
            row = rows.insert(insertAt, {label, {}, text, false});
        else
            row->Carried = text;
        // Taken from `row`, which insert returns, so it stays valid after the vector grows.
        insertAt = row + 1;
    }
    // A line that only one side has differs unless its text is empty, since the missing side
    // compares as an empty string.
    for (TDefinitionRow& row : rows)
        row.IsDifferent = row.Listed != row.Carried;
    return rows;
}

TChoiceOutcomes CompareChoices(const TParsedBuildingDocument& document, const std::filesystem::path& fileName,
                               const TAllMaterialDatabase& set, TCityDatabase& cityDatabase,
                               const std::vector<TDifferingMaterial>& differing)
{
    // The braced list computes Listed first; both runs share `cityDatabase`.
    return {Compute(document, fileName, set, cityDatabase, differing, false),
            Compute(document, fileName, set, cityDatabase, differing, true)};
}

} // namespace kalvora
