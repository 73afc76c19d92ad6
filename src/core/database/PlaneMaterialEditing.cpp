/*
 * Edits a detailed plane construction as a grid of text. Sections are the columns, each with a
 * title and an area ratio. Layers are the rows, each with one thickness and one material name per
 * section. `New` and `Of` create the grid, and the editing methods keep every row's `Materials` as
 * long as `Sections`. `CheckPlaneMaterialInput` requires numeric ratios summing to 100 and
 * parseable thicknesses, and `BuildPlaneMaterial` then writes the material. The file also lists
 * the framing choices for filled insulation and computes a U value preview on a copy of the
 * construction.
 */
#include "database/MaterialEditing.h"

#include "database/MaterialEditingInput.h"
#include "materials/ConductionMaterial.h"
#include "materials/MaterialUtils.h"

#include <cmath>

namespace kalvora {

using namespace editing;

// ---- Detailed construction ------------------------------------------------------------------

bool ParseLayerThickness(const std::string& text, TLayerThickness& result)
{
    // A leading '#' marks a thickness with a reduction ratio. For example, "#50" gives {50, true}
    // and "50" gives {50, false}.
    const bool isReduction = !text.empty() && text.front() == '#';
    Extended value = 0;
    if (!TryTextToFloat(isReduction ? std::string_view(text).substr(1) : std::string_view(text), value))
        return false;
    result = {value, isReduction};
    return true;
}

std::string LayerThicknessText(Extended thickness, bool isReductionRatio)
{
    // Does the reverse of `ParseLayerThickness`: it prefixes '#' when the layer uses a reduction
    // ratio.
    return (isReductionRatio ? "#" : "") + FloatToText(thickness);
}

// A fresh grid has one section at ratio 100 and one empty row with a single cell, so its ratios
// already pass the sum check.
TPlaneMaterialInput TPlaneMaterialInput::New()
{
    TPlaneMaterialInput input;
    input.Sections.push_back({"面1", "100"});
    input.Layers.push_back({"", {""}});
    return input;
}

TPlaneMaterialInput TPlaneMaterialInput::Of(const TPlaneMaterial& material)
{
    TPlaneMaterialInput input;
    input.Title = material.Title;
    input.Category = material.Category;
    for (int s = 0; s < material.Number(); ++s)
        input.Sections.push_back({material.ChildList[s]->Title, FloatToText(material.AreaCoefficient[s])});
    // A material with no sections yields a fresh grid from `New`, and its title and category are
    // not kept.
    if (input.Sections.empty())
        return New();
    // Every section has as many layers as the first in a well-formed construction; a shorter
    // section shows empty cells instead of being cut.
    std::size_t rows = 0;
    // There are as many rows as the longest section has layers. For example, sections with 3 and 2
    // layers give 3 rows, and the second section's third cell is left empty.
    for (const auto& section : material.ChildList)
        rows = std::max(rows, section->ChildList.size());
    for (std::size_t r = 0; r < rows; ++r) {
        TPlaneLayerInput layer;
        // The row's thickness comes only from the first section's layer. If that section is
        // shorter, or its layer is not a conduction layer, the thickness is not set.
        const TMaterial* first = r < material.ChildList[0]->ChildList.size() ? material.ChildList[0]->ChildList[r].get() : nullptr;
        if (const auto* c = dynamic_cast<const TConductionMaterial*>(first))
            layer.Thickness = LayerThicknessText(c->Thickness, c->IsReductionRatio);
        for (const auto& section : material.ChildList)
            layer.Materials.push_back(r < section->ChildList.size() ? section->ChildList[r]->Title : std::string());
        input.Layers.push_back(std::move(layer));
    }
    // Sections without layers still get one empty row, with one cell per section.
    if (input.Layers.empty())
        input.Layers.push_back({"", std::vector<std::string>(input.Sections.size())});
    return input;
}

bool TPlaneMaterialInput::AddSection()
{
    // Adding fails (returns false) once `kMaxSectionCount` sections exist. Otherwise every row
    // gains an empty cell, so the grid stays rectangular.
    if (static_cast<int>(Sections.size()) >= kMaxSectionCount)
        return false;
    Sections.push_back({"", ""});
    for (auto& layer : Layers)
        layer.Materials.resize(Sections.size());
    return true;
}

void TPlaneMaterialInput::DeleteSection(int section)
{
    // An index out of range is ignored.
    if (section < 0 || section >= static_cast<int>(Sections.size()))
        return;
    // The only section is cleared rather than removed, so the grid always keeps one column and
    // every row keeps one cell.
    if (Sections.size() == 1) {
        Sections[0] = {"", ""};
        for (auto& layer : Layers)
            layer.Materials[0].clear();
        return;
    }
    Sections.erase(Sections.begin() + section);
    for (auto& layer : Layers)
        layer.Materials.erase(layer.Materials.begin() + section);
}

int TPlaneMaterialInput::AppendLayer()
{
    // If the last row's cells are all empty, that row's index is returned instead of adding a row.
    // This keeps repeated appends from stacking empty rows.
    if (!Layers.empty()) {
        const auto& last = Layers.back().Materials;
        if (std::all_of(last.begin(), last.end(), [](const std::string& m) { return m.empty(); }))
            return static_cast<int>(Layers.size()) - 1;
    }
    Layers.push_back({"", std::vector<std::string>(Sections.size())});
    return static_cast<int>(Layers.size()) - 1;
}

// Suggests 100 minus the sum of the other sections' numeric ratios; non-numeric ratios are
// skipped. For example, with "60", "" and "25", section 1 gets "15". The result is empty when the
// others sum to 0 or less.
std::string TPlaneMaterialInput::SuggestedRatio(int section) const
{
    Extended others = 0;
    for (int s = 0; s < static_cast<int>(Sections.size()); ++s) {
        Extended value = 0;
        if (s != section && IsNumber(Sections[s].Ratio, value))
            others += value;
    }
    return others > 0 ? FloatToText(100 - others) : std::string();
}

void TPlaneMaterialInput::SetFilledInsulation(int row, const std::string& insulation, const std::string& thickness,
                                              Extended framingRatio)
{
    // With a single section, a second one is added and each row's first cell is copied into it.
    if (Sections.size() < 2) {
        // The layers already entered run through the framing as well.
        AddSection();
        for (auto& other : Layers)
            other.Materials[1] = other.Materials[0];
    }
    // `at` throws `std::out_of_range` for a row that does not exist.
    auto& layer = Layers.at(row);
    layer.Thickness = thickness;
    layer.Materials[0] = insulation;
    layer.Materials[1] = kFraming;
    // The two ratios always sum to 100. For example, `framingRatio` 17 gives "83" for the
    // insulation part and "17" for the framing part.
    Sections[0].Ratio = FloatToText(100 - framingRatio);
    Sections[1].Ratio = FloatToText(framingRatio);
    // Default titles are set only where the user has left a title empty.
    if (Sections[0].Title.empty())
        Sections[0].Title = "断熱部";
    if (Sections[1].Title.empty())
        Sections[1].Title = "柱部";
}

void TPlaneMaterialInput::SetLayerForAllSections(int row, const std::string& material, const std::string& thickness)
{
    auto& layer = Layers.at(row);
    layer.Thickness = thickness;
    // Every cell of the row gets the same material, one per section.
    std::fill(layer.Materials.begin(), layer.Materials.end(), material);
}

TInputError CheckPlaneMaterialInput(const TPlaneMaterialInput& input)
{
    // Ratios are checked before layers, and the first failure is returned.
    Extended sum = 0;
    for (const auto& section : input.Sections) {
        Extended value = 0;
        if (!IsNumber(section.Ratio, value))
            return {"面積比の設定が正しくありません", "Ratio"};
        if (auto range = QuantityRangeError("区分「" + section.Title + "」の面積比", value, TQuantityKind::qkPercent);
            !range.empty())
            return {range, "Ratio"};
        sum += value;
    }
    // Exactly 100: a construction whose sections do not cover the part would weight its U wrongly.
    if (sum != 100)
        return {"面積比の合計が100になりません", "Ratio"};
    // The message numbers rows from 1.
    for (std::size_t r = 0; r < input.Layers.size(); ++r) {
        TLayerThickness thickness;
        if (!ParseLayerThickness(input.Layers[r].Thickness, thickness))
            return {"層" + std::to_string(r + 1) + "の厚さの設定が正しくありません", "Thickness"};
    }
    return {};
}

void BuildPlaneMaterial(const TPlaneMaterialInput& input, TPlaneMaterial& target)
{
    // Each section gets one layer per grid row, in row order, so every section has as many layers
    // as there are rows. A missing cell passes an empty name to `CreateMaterialByName`.
    target.Clear();
    target.Title = input.Title;
    target.Category = input.Category;
    target.SetNumber(static_cast<int>(input.Sections.size()));
    for (std::size_t s = 0; s < input.Sections.size(); ++s) {
        auto& section = *target.ChildList[s];
        section.Title = input.Sections[s].Title;
        target.AreaCoefficient[s] = NumberOrZero(input.Sections[s].Ratio);
        for (const auto& row : input.Layers) {
            TLayerThickness thickness;
            // The parse result is not checked here; `CheckPlaneMaterialInput` is the step that
            // rejects bad thickness text.
            ParseLayerThickness(row.Thickness, thickness);
            auto layer = CreateMaterialByName(s < row.Materials.size() ? row.Materials[s] : std::string());
            // Only conduction layers take the thickness. Layers of other kinds keep what
            // `CreateMaterialByName` gave them.
            if (auto* c = dynamic_cast<TConductionMaterial*>(layer.get())) {
                c->Thickness = thickness.Thickness;
                // A '#' thickness turns on the reduction ratio with a fixed ratio of 0.9.
                if (thickness.IsReductionRatio) {
                    c->IsReductionRatio = true;
                    c->ReductionRatio = 0.9L;
                }
            }
            section.ChildList.push_back(std::move(layer));
        }
    }
}

// ---- Framing of filled insulation -----------------------------------------------------------

std::vector<TWoodHeatBridgeType> WoodHeatBridgeChoices(TPartKindType kind)
{
    using W = TWoodHeatBridgeType;
    // The list order is the order of the choices offered to the user, and `wbElse` always comes
    // last. Kinds not listed here get only `wbElse`.
    std::vector<W> choices;
    switch (kind) {
    case TPartKindType::pkWall:
        choices = {W::wbZairaiWall, W::wbWakugumiWall};
        break;
    case TPartKindType::pkCeiling:
        choices = {W::wbZairaiCeiling};
        break;
    case TPartKindType::pkRoof:
        choices = {W::wbZairaiRoof, W::wbWakugumiRoof};
        break;
    case TPartKindType::pkFloor:
        choices = {W::wbZairaiFloorYukabariNeda,  W::wbZairaiFloorTukadateNeda,       W::wbZairaiFloorTukadateOobiki,
                   W::wbZairaiFloorGousyou,       W::wbZairaiFloorYukabariDodaiNeda, W::wbWakugumiFloor};
        break;
    default:
        break;
    }
    choices.push_back(W::wbElse);
    return choices;
}

// Maps a choice index back through the same list, and an index out of range gives `wbElse`.
TWoodHeatBridgeType WoodHeatBridgeOfChoice(TPartKindType kind, int index)
{
    // A ceiling has one framing method; "その他" there is not a free ratio.
    if (kind == TPartKindType::pkCeiling)
        return TWoodHeatBridgeType::wbZairaiCeiling;
    const auto choices = WoodHeatBridgeChoices(kind);
    if (index < 0 || index >= static_cast<int>(choices.size()))
        return TWoodHeatBridgeType::wbElse;
    return choices[static_cast<std::size_t>(index)];
}

std::string WoodHeatBridgeRatioText(TWoodHeatBridgeType method)
{
    // `wbElse` has no fixed ratio, so its text is "0". Other methods give their ratio rounded to a
    // whole number.
    if (method == TWoodHeatBridgeType::wbElse)
        return "0";
    return FloatToText(std::round(static_cast<double>(GetWoodHeatBridgeRatio(method))));
}

// ---- U as the user types --------------------------------------------------------------------

std::optional<Extended> PreviewHeatTransferCoefficient(TPartKindType kind, const TPlaneMaterial& construction,
                                                       const TMaterialDatabase& list)
{
    // Works on a clone so the construction being edited is left untouched. A guided construction
    // regenerates its sections on the copy.
    auto copy = CloneMaterial(construction);
    auto* plane = dynamic_cast<TPlaneMaterial*>(copy.get());
    if (!plane)
        return std::nullopt;
    if (auto* multiple = dynamic_cast<TMultipleMaterial*>(plane))
        multiple->CreatePlaneMaterial(kind == TPartKindType::pkFloor);
    if (plane->Number() == 0)
        return std::nullopt;
    // Each layer takes the conduction coefficient of the list entry with the same title. Layers
    // with no conduction entry of that name keep their own coefficient.
    for (const auto& section : plane->ChildList) {
        for (const auto& layer : section->ChildList) {
            auto* target = dynamic_cast<TConductionMaterial*>(layer.get());
            const auto* named = dynamic_cast<const TConductionMaterial*>(list.GetMaterial(layer->Title));
            if (target && named)
                target->ConductionCoefficient = named->ConductionCoefficient;
        }
    }
    Extended out = 0, in = 0;
    // The surface resistances are those of a border to open air.
    GetSurfaceHeatResistance(kind, TBorderType::btOpenAir, plane->IsOutsideMaterial(), out, in);
    // A calculation that throws, or that gives a non-finite value, shows as no value.
    try {
        const Extended u = plane->GetAverageHeatTransferCoefficient(out, in);
        if (!std::isfinite(static_cast<double>(u)))
            return std::nullopt;
        return u;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string PreviewHeatTransferText(TPartKindType kind, const TPlaneMaterial& construction,
                                    const TMaterialDatabase& list)
{
    const auto u = PreviewHeatTransferCoefficient(kind, construction, list);
    // With no value, the text reads "U値 -".
    return u ? "U値 " + UValueText(*u) + " W/㎡K" : std::string("U値 -");
}

} // namespace kalvora
