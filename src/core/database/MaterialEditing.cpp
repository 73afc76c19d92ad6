#include "database/MaterialEditing.h"

#include "base/DisplayNumber.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/MaterialUtils.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {

constexpr std::string_view kSealedAirLayerName = "空気層(面材で密閉されたもの)";
constexpr const char* kFraming = "天然木材";

bool IsNumber(const std::string& text, Extended& value)
{
    return TryTextToFloat(text, value);
}

bool IsNumber(const std::string& text)
{
    Extended value = 0;
    return TryTextToFloat(text, value);
}

Extended NumberOrZero(const std::string& text)
{
    Extended value = 0;
    return TryTextToFloat(text, value) ? value : 0;
}

} // namespace

// ---- Names ----------------------------------------------------------------------------------

std::string MaterialNameError(const std::string& name, const std::string& oldName, const TMaterialDatabase& list)
{
    if (name.empty())
        return "材料名が入力されていません";
    const char first = name.front();
    if (first == '[' || first == '@' || first == '$')
        return std::string("材料名に\"") + first + "\"を使用することはできません";
    if (std::string_view(name).starts_with(kSealedAirLayerName))
        return "材料名に\"" + std::string(kSealedAirLayerName) + "\"を使用することはできません";
    if (name != oldName && list.GetMaterial(name))
        return "同じ材料名が存在します";
    return {};
}

std::string SpecificationNameError(const std::string& name, const std::string& oldName,
                                   const TMaterialDatabase& list, const std::string& duplicateMessage)
{
    if (name.empty())
        return "名称を設定して下さい";
    if (name != oldName && list.GetMaterial(name))
        return duplicateMessage;
    return {};
}

std::string CopyTitle(const std::string& source, const TMaterialDatabase& list)
{
    const std::string base = source + " - コピー";
    if (!list.GetMaterial(base))
        return base;
    for (int n = 2;; ++n) {
        std::string title = base + "(" + std::to_string(n) + ")";
        if (!list.GetMaterial(title))
            return title;
    }
}

std::string DuplicateTitle(const std::string& source, const TMaterialDatabase& list)
{
    for (int n = 2;; ++n) {
        std::string title = source + "(" + std::to_string(n) + ")";
        if (!list.GetMaterial(title))
            return title;
    }
}

// ---- Categories -----------------------------------------------------------------------------

std::vector<std::string> SplitCategory(const std::string& category)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = category.find(';', start);
        pieces.push_back(category.substr(start, end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

bool CategoryMatches(const std::string& category, const std::string& chosen)
{
    if (chosen == kAllCategories)
        return true;
    if (category.empty())
        return chosen == kNoCategory;
    const auto pieces = SplitCategory(category);
    return std::find(pieces.begin(), pieces.end(), chosen) != pieces.end();
}

std::vector<std::string> CollectCategories(const TMaterialDatabase& list,
                                           const std::function<bool(const TMaterial&)>& include)
{
    std::vector<std::string> items;
    auto listed = [&](const std::string& text) { return std::find(items.begin(), items.end(), text) != items.end(); };
    for (const auto& material : list.Materials()) {
        if (!include(*material))
            continue;
        const std::string category = material->Category.empty() ? std::string(kNoCategory) : material->Category;
        if (listed(category))
            continue;
        for (const std::string& piece : SplitCategory(category))
            if (!listed(piece))
                items.push_back(piece);
    }
    return items;
}

bool IsDesignSpecification(const TMaterial& material)
{
    return dynamic_cast<const TPlaneMaterial*>(&material) != nullptr;
}

bool IsWindowSpecification(const TMaterial& material)
{
    const auto* window = dynamic_cast<const TWindowMaterial*>(&material);
    return window && window->IsSpecification;
}

// ---- Numbers as the lists show them ---------------------------------------------------------

std::string ConductionText(Extended lambda)
{
    std::string text = FormatFixed(lambda, 3);
    return text == "0.000" ? "-" : text;
}

std::string UValueText(Extended u)
{
    return FormatFixed(u, 2);
}

std::string EtaText(Extended eta)
{
    return FormatFixed(eta, 3);
}

std::string MaterialValueText(const TMaterial& material, bool isGlassList)
{
    if (isGlassList) {
        if (const auto* doubleGlass = dynamic_cast<const TDoubleWindowGlassMaterial*>(&material))
            return EtaText(doubleGlass->InsolationHeatCoefficient());
        if (const auto* glass = dynamic_cast<const TWindowGlassMaterial*>(&material))
            return EtaText(glass->NotSolarShelter);
        return {};
    }
    if (const auto* conduction = dynamic_cast<const TConductionMaterial*>(&material))
        return ConductionText(conduction->ConductionCoefficient);
    if (dynamic_cast<const THeatTransferMaterial*>(&material))
        return UValueText(material.HeatTransferCoefficient());
    return {};
}

// ---- The design specification list ----------------------------------------------------------

namespace {

bool IsConstructionKind(TPartKindType kind)
{
    return kind == TPartKindType::pkWall || kind == TPartKindType::pkCeiling || kind == TPartKindType::pkRoof ||
           kind == TPartKindType::pkFloor;
}

bool IsFoundationKind(TPartKindType kind)
{
    return kind == TPartKindType::pkUnfloor;
}

} // namespace

bool IsDesignListEntry(TPartKindType kind, const TMaterial& material)
{
    if (IsConstructionKind(kind))
        return dynamic_cast<const TPlaneMaterial*>(&material) && !dynamic_cast<const TUnfloorDesignMaterial*>(&material);
    if (kind == TPartKindType::pkWindow)
        return IsWindowSpecification(material);
    if (kind == TPartKindType::pkDoor)
        return dynamic_cast<const THeatTransferMaterial*>(&material) != nullptr;
    if (IsFoundationKind(kind))
        return dynamic_cast<const TUnfloorDesignMaterial*>(&material) != nullptr;
    return false;
}

std::vector<std::string> DesignListColumns(TPartKindType kind)
{
    if (IsConstructionKind(kind))
        return {"設計仕様名", "種類", "U値", "断熱", "断熱材", "厚さ", "熱橋比率", "断熱", "断熱材", "厚さ"};
    if (kind == TPartKindType::pkWindow)
        return {"窓仕様名", "断熱仕様", "U値", "ガラス仕様", "幅", "高さ", "建具の種類"};
    if (kind == TPartKindType::pkDoor)
        return {"ドア", "U値"};
    if (IsFoundationKind(kind))
        return {"設計仕様", "種類", "断熱仕様"};
    return {};
}

bool IsDesignListNumberColumn(TPartKindType kind, int column)
{
    if (IsConstructionKind(kind))
        return column == 2 || column == 5 || column == 6 || column == 9;
    if (kind == TPartKindType::pkWindow)
        return column == 2 || column == 4 || column == 5;
    if (kind == TPartKindType::pkDoor)
        return column == 1;
    return false;
}

std::vector<std::string> DesignListCells(TPartKindType kind, const TMaterial& material, const TMaterialDatabase& list)
{
    std::vector<std::string> cells{material.Title};
    if (IsConstructionKind(kind)) {
        // The U the construction gives against the outside air, as its dialog shows it.
        auto uText = [&](const TPlaneMaterial& plane) {
            const auto u = PreviewHeatTransferCoefficient(kind, plane, list);
            return u ? UValueText(*u) : std::string("-");
        };
        if (const auto* multiple = dynamic_cast<const TMultipleMaterial*>(&material)) {
            cells.push_back("定形");
            cells.push_back(uText(*multiple));
            if (multiple->InnerInsulation) {
                cells.insert(cells.end(), {"充填", multiple->InnerInsulation->Title,
                                           FloatToText(multiple->InnerInsulation->Thickness),
                                           FloatToText(multiple->InnerPillarAreaRatio)});
            }
            if (multiple->OuterInsulation) {
                cells.insert(cells.end(), {"外張", multiple->OuterInsulation->Title,
                                           FloatToText(multiple->OuterInsulation->Thickness)});
                if (!multiple->InnerInsulation)
                    cells.push_back("-");
            }
        } else if (const auto* plane = dynamic_cast<const TPlaneMaterial*>(&material)) {
            cells.push_back("詳細");
            cells.push_back(uText(*plane));
            int shown = 0;
            for (const auto& section : plane->ChildList) {
                for (const auto& layer : section->ChildList) {
                    const TMaterial* named = list.GetMaterial(layer->Title);
                    if (shown == 2 || !named || named->Category.find("断熱材") == std::string::npos)
                        continue;
                    const auto* c = dynamic_cast<const TConductionMaterial*>(layer.get());
                    cells.insert(cells.end(), {"-", layer->Title, c ? FloatToText(c->Thickness) : "", "-"});
                    ++shown;
                }
            }
        }
    } else if (kind == TPartKindType::pkWindow) {
        const auto& window = dynamic_cast<const TWindowMaterial&>(material);
        const TMaterial* insulation = list.GetMaterial(window.Insulation);
        cells.push_back(window.Insulation);
        cells.push_back(insulation ? UValueText(insulation->HeatTransferCoefficient()) : "");
        cells.push_back(window.GlassKind);
        cells.push_back(window.IsSize ? FormatFixed(window.Width, 2) : "-");
        cells.push_back(window.IsSize ? FormatFixed(window.Height, 2) : "-");
        cells.push_back(std::string(WindowFrameKindInfo(window.FrameKind).ShortName));
    } else if (kind == TPartKindType::pkDoor) {
        cells.push_back(UValueText(material.HeatTransferCoefficient()));
    } else if (const auto* unfloor = dynamic_cast<const TUnfloorDesignMaterial*>(&material)) {
        cells.push_back(unfloor->UnfloorKind == TUnfloorType::utBetakiso ? "べた基礎" : "布基礎");
        cells.push_back(UnfloorInsulationText(*unfloor));
    }
    return cells;
}

// ---- Moving entries -------------------------------------------------------------------------

int MoveTarget(const TMaterialDatabase& list, int index, int step,
               const std::function<bool(const TMaterial&)>& isPeer)
{
    for (int i = index + step; i >= 0 && i < list.Count(); i += step)
        if (isPeer(*list.Items(i)))
            return i;
    return -1;
}

// ---- Detailed construction ------------------------------------------------------------------

bool ParseLayerThickness(const std::string& text, TLayerThickness& result)
{
    const bool isReduction = !text.empty() && text.front() == '#';
    Extended value = 0;
    if (!TryTextToFloat(isReduction ? std::string_view(text).substr(1) : std::string_view(text), value))
        return false;
    result = {value, isReduction};
    return true;
}

std::string LayerThicknessText(Extended thickness, bool isReductionRatio)
{
    return (isReductionRatio ? "#" : "") + FloatToText(thickness);
}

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
    if (input.Sections.empty())
        return New();
    // Every section has as many layers as the first in a well-formed construction; a shorter
    // section shows empty cells instead of being cut.
    std::size_t rows = 0;
    for (const auto& section : material.ChildList)
        rows = std::max(rows, section->ChildList.size());
    for (std::size_t r = 0; r < rows; ++r) {
        TPlaneLayerInput layer;
        const TMaterial* first = r < material.ChildList[0]->ChildList.size() ? material.ChildList[0]->ChildList[r].get() : nullptr;
        if (const auto* c = dynamic_cast<const TConductionMaterial*>(first))
            layer.Thickness = LayerThicknessText(c->Thickness, c->IsReductionRatio);
        for (const auto& section : material.ChildList)
            layer.Materials.push_back(r < section->ChildList.size() ? section->ChildList[r]->Title : std::string());
        input.Layers.push_back(std::move(layer));
    }
    if (input.Layers.empty())
        input.Layers.push_back({"", std::vector<std::string>(input.Sections.size())});
    return input;
}

bool TPlaneMaterialInput::AddSection()
{
    if (static_cast<int>(Sections.size()) >= kMaxSectionCount)
        return false;
    Sections.push_back({"", ""});
    for (auto& layer : Layers)
        layer.Materials.resize(Sections.size());
    return true;
}

void TPlaneMaterialInput::DeleteSection(int section)
{
    if (section < 0 || section >= static_cast<int>(Sections.size()))
        return;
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
    if (!Layers.empty()) {
        const auto& last = Layers.back().Materials;
        if (std::all_of(last.begin(), last.end(), [](const std::string& m) { return m.empty(); }))
            return static_cast<int>(Layers.size()) - 1;
    }
    Layers.push_back({"", std::vector<std::string>(Sections.size())});
    return static_cast<int>(Layers.size()) - 1;
}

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
    if (Sections.size() < 2) {
        // The layers already entered run through the framing as well.
        AddSection();
        for (auto& other : Layers)
            other.Materials[1] = other.Materials[0];
    }
    auto& layer = Layers.at(row);
    layer.Thickness = thickness;
    layer.Materials[0] = insulation;
    layer.Materials[1] = kFraming;
    Sections[0].Ratio = FloatToText(100 - framingRatio);
    Sections[1].Ratio = FloatToText(framingRatio);
    if (Sections[0].Title.empty())
        Sections[0].Title = "断熱部";
    if (Sections[1].Title.empty())
        Sections[1].Title = "柱部";
}

void TPlaneMaterialInput::SetLayerForAllSections(int row, const std::string& material, const std::string& thickness)
{
    auto& layer = Layers.at(row);
    layer.Thickness = thickness;
    std::fill(layer.Materials.begin(), layer.Materials.end(), material);
}

TInputError CheckPlaneMaterialInput(const TPlaneMaterialInput& input)
{
    Extended sum = 0;
    for (const auto& section : input.Sections) {
        Extended value = 0;
        if (!IsNumber(section.Ratio, value))
            return {"面積比の設定が正しくありません", "Ratio"};
        sum += value;
    }
    // Exactly 100: a construction whose sections do not cover the part would weight its U wrongly.
    if (sum != 100)
        return {"面積比の合計が100になりません", "Ratio"};
    for (std::size_t r = 0; r < input.Layers.size(); ++r) {
        TLayerThickness thickness;
        if (!ParseLayerThickness(input.Layers[r].Thickness, thickness))
            return {"層" + std::to_string(r + 1) + "の厚さの設定が正しくありません", "Thickness"};
    }
    return {};
}

void BuildPlaneMaterial(const TPlaneMaterialInput& input, TPlaneMaterial& target)
{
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
            ParseLayerThickness(row.Thickness, thickness);
            auto layer = CreateMaterialByName(s < row.Materials.size() ? row.Materials[s] : std::string());
            if (auto* c = dynamic_cast<TConductionMaterial*>(layer.get())) {
                c->Thickness = thickness.Thickness;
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
    if (method == TWoodHeatBridgeType::wbElse)
        return "0";
    return FloatToText(std::round(static_cast<double>(GetWoodHeatBridgeRatio(method))));
}

// ---- Guided construction --------------------------------------------------------------------

TMultipleMaterialInput TMultipleMaterialInput::Of(const TMultipleMaterial& material)
{
    TMultipleMaterialInput input;
    input.Title = material.Title;
    input.Category = material.Category;
    if (material.InnerInsulation) {
        input.IsInner = true;
        input.InnerMaterial = material.InnerInsulation->Title;
        input.InnerThickness = FloatToText(material.InnerInsulation->Thickness);
        input.InnerMethod = material.InnerMethod;
        input.InnerRatio = FloatToText(material.InnerPillarAreaRatio);
    }
    if (material.OuterInsulation) {
        input.IsOuter = true;
        input.OuterMaterial = material.OuterInsulation->Title;
        input.OuterThickness = FloatToText(material.OuterInsulation->Thickness);
        input.IsOuterReduction = material.IsReductionRatio;
    }
    return input;
}

TInputError CheckMultipleMaterialInput(const TMultipleMaterialInput& input, const TMultipleMaterial* carried)
{
    if (input.IsInner) {
        if (input.InnerMaterial.empty())
            return {"充填断熱材を選択してください", "InnerMaterial"};
        if (!IsNumber(input.InnerThickness))
            return {"充填断熱材の厚さが正しくありません", "InnerThickness"};
        if (!IsNumber(input.InnerRatio))
            return {"充填断熱時の柱面積比率が正しくありません", "InnerRatio"};
    }
    if (input.IsOuter) {
        if (input.OuterMaterial.empty())
            return {"外張断熱材を選択してください", "OuterMaterial"};
        if (!IsNumber(input.OuterThickness))
            return {"外張断熱材の厚さが正しくありません", "OuterThickness"};
        if (!input.IsInner && carried && carried->InnerPanelMaterial && !carried->InnerPanelMaterial->Title.empty())
            return {"外張断熱のみの場合は仕上げ材を考慮できません", "IsInner"};
    }
    return {};
}

namespace {

std::unique_ptr<TConductionMaterial> ConductionLayer(const std::string& name, Extended thickness)
{
    auto layer = std::make_unique<TConductionMaterial>();
    layer->Title = name;
    layer->Thickness = thickness;
    return layer;
}

std::unique_ptr<TConductionMaterial> CarriedCopy(const std::unique_ptr<TConductionMaterial>& component)
{
    if (!component || component->Title.empty())
        return nullptr;
    auto copy = std::make_unique<TConductionMaterial>();
    copy->Assign(*component);
    return copy;
}

} // namespace

void BuildMultipleMaterial(const TMultipleMaterialInput& input, TPartKindType kind,
                           const TMultipleMaterial* carried, TMultipleMaterial& target)
{
    // Copies first: `carried` may be `target` itself.
    std::unique_ptr<TConductionMaterial> plywood, structural, panel, innerPlywood;
    if (carried) {
        plywood = CarriedCopy(carried->StructuralPlywood);
        structural = CarriedCopy(carried->StructuralMaterial);
        panel = CarriedCopy(carried->InnerPanelMaterial);
        innerPlywood = CarriedCopy(carried->InnerPlywood);
    }
    target.Initialize();
    target.Title = input.Title;
    target.Category = input.Category;
    if (input.IsInner) {
        const Extended thickness = NumberOrZero(input.InnerThickness);
        target.InnerInsulation = ConductionLayer(input.InnerMaterial, thickness);
        target.InnerMethod = input.InnerMethod;
        target.InnerPillarMaterial = ConductionLayer(kFraming, thickness);
        target.InnerPillarAreaRatio = NumberOrZero(input.InnerRatio);
    }
    if (input.IsOuter) {
        target.OuterInsulation = ConductionLayer(input.OuterMaterial, NumberOrZero(input.OuterThickness));
        target.IsReductionRatio = input.IsOuterReduction;
    }
    target.StructuralPlywood = std::move(plywood);
    target.StructuralMaterial = std::move(structural);
    target.InnerPanelMaterial = std::move(panel);
    target.InnerPlywood = std::move(innerPlywood);
    target.CreatePlaneMaterial(kind == TPartKindType::pkFloor);
}

// ---- Foundation specification ---------------------------------------------------------------

const std::vector<std::string> UnfloorGroupCaptions = {"基礎（室外）", "基礎（室内）", "底盤（室外）", "底盤（室内）"};

TUnfloorDesignInput TUnfloorDesignInput::Of(const TUnfloorDesignMaterial& m)
{
    TUnfloorDesignInput input;
    input.Title = m.Title;
    input.Category = m.Category;
    input.Kind = m.UnfloorKind;
    input.KisoOut = {m.IsKisoOutMaterial, m.KisoOutMaterial, FloatToText(m.KisoOutThickness), "0"};
    input.KisoIn = {m.IsKisoInMaterial, m.KisoInMaterial, FloatToText(m.KisoInThickness), "0"};
    input.TeibanOut = {m.IsTeibanOutMaterial, m.TeibanOutMaterial, FloatToText(m.TeibanOutThickness),
                       FloatToText(m.TeibanOutWidth)};
    input.TeibanIn = {m.IsTeibanInMaterial, m.TeibanInMaterial, FloatToText(m.TeibanInThickness),
                      FloatToText(m.TeibanInWidth)};
    input.LeveeCrown = FloatToText(m.LeveeCrown);
    input.TeibanHeight = FloatToText(m.TeibanHeight);
    input.KisoDepth = FloatToText(m.KisoDepth);
    return input;
}

std::string NunoKisoTeibanHeightText(const std::string& kisoDepth)
{
    Extended depth = 0;
    if (!IsNumber(kisoDepth, depth))
        return {};
    return FloatToText(depth == 0 ? 0 : -depth);
}

TInputError CheckUnfloorDesignInput(const TUnfloorDesignInput& input)
{
    const bool isBeta = input.Kind == TUnfloorType::utBetakiso;
    const TUnfloorGroupInput* groups[] = {&input.KisoOut, &input.KisoIn, &input.TeibanOut, &input.TeibanIn};
    for (int g = 0; g < 4; ++g) {
        const auto& group = *groups[g];
        if (!group.IsOn || (g >= 2 && !isBeta))
            continue;
        if (group.Material.empty())
            return {UnfloorGroupCaptions[g] + "の断熱材を選択してください", "Material" + std::to_string(g)};
        Extended thickness = 0;
        if (!IsNumber(group.Thickness, thickness) || thickness == 0)
            return {UnfloorGroupCaptions[g] + "の厚さが正しくありません", "Thickness" + std::to_string(g)};
    }
    const bool isSlab = isBeta && (input.TeibanOut.IsOn || input.TeibanIn.IsOn);
    const bool isKiso = input.KisoOut.IsOn || input.KisoIn.IsOn;
    if (!IsNumber(input.LeveeCrown))
        return {"天端高さが正しくありません", "LeveeCrown"};
    if (isSlab && !IsNumber(input.TeibanHeight))
        return {"底盤高さが正しくありません", "TeibanHeight"};
    if (isKiso && !IsNumber(input.KisoDepth))
        return {"基礎断熱深さが正しくありません", "KisoDepth"};
    if (isBeta && input.TeibanIn.IsOn && !IsNumber(input.TeibanIn.Width))
        return {"底盤断熱幅(室内)が正しくありません", "Width3"};
    if (isBeta && input.TeibanOut.IsOn && !IsNumber(input.TeibanOut.Width))
        return {"底盤断熱幅(室外)が正しくありません", "Width2"};
    return {};
}

void BuildUnfloorDesignMaterial(const TUnfloorDesignInput& input, TUnfloorDesignMaterial& target)
{
    target.Initialize();
    target.Title = input.Title;
    target.Category = input.Category;
    target.UnfloorKind = input.Kind;
    const bool isBeta = input.Kind == TUnfloorType::utBetakiso;
    auto store = [](const TUnfloorGroupInput& group, bool allowed, bool& flag, std::string& name, Extended& thickness) {
        flag = allowed && group.IsOn;
        name = flag ? group.Material : std::string();
        thickness = flag ? NumberOrZero(group.Thickness) : 0;
    };
    store(input.KisoOut, true, target.IsKisoOutMaterial, target.KisoOutMaterial, target.KisoOutThickness);
    store(input.KisoIn, true, target.IsKisoInMaterial, target.KisoInMaterial, target.KisoInThickness);
    store(input.TeibanOut, isBeta, target.IsTeibanOutMaterial, target.TeibanOutMaterial, target.TeibanOutThickness);
    store(input.TeibanIn, isBeta, target.IsTeibanInMaterial, target.TeibanInMaterial, target.TeibanInThickness);
    target.TeibanOutWidth = target.IsTeibanOutMaterial ? NumberOrZero(input.TeibanOut.Width) : 0;
    target.TeibanInWidth = target.IsTeibanInMaterial ? NumberOrZero(input.TeibanIn.Width) : 0;
    target.LeveeCrown = NumberOrZero(input.LeveeCrown);
    target.KisoDepth = NumberOrZero(input.KisoDepth);
    target.TeibanHeight = isBeta ? NumberOrZero(input.TeibanHeight) : NumberOrZero(NunoKisoTeibanHeightText(input.KisoDepth));
}

std::string UnfloorInsulationText(const TUnfloorDesignMaterial& m)
{
    std::string text;
    auto add = [&](bool isOn, const char* caption, const std::string& name, Extended thickness) {
        if (!isOn)
            return;
        if (!text.empty())
            text += " + ";
        text += std::string(caption) + "[" + name + "(" + FloatToText(thickness) + ")]";
    };
    add(m.IsKisoOutMaterial, "基礎(室外)", m.KisoOutMaterial, m.KisoOutThickness);
    add(m.IsKisoInMaterial, "基礎(室内)", m.KisoInMaterial, m.KisoInThickness);
    add(m.IsTeibanOutMaterial, "底盤(室外)", m.TeibanOutMaterial, m.TeibanOutThickness);
    add(m.IsTeibanInMaterial, "底盤(室内)", m.TeibanInMaterial, m.TeibanInThickness);
    return text;
}

// ---- A window in one step ------------------------------------------------------------------

std::string WindowAddGlassName(const TWindowAddInput& input)
{
    return input.Title + "(" + input.Eta[0] + ")";
}

std::string WindowAddWindowName(const TWindowAddInput& input)
{
    return input.Title + "(" + input.HeatTransfer + ")";
}

std::string CheckWindowAddInput(const TWindowAddInput& input, const TMaterialDatabase& windows,
                                const TMaterialDatabase& glasses)
{
    if (input.Title.empty())
        return "名称を設定して下さい";
    if (!IsNumber(input.HeatTransfer))
        return "熱貫流率が正しくありません";
    for (const std::string& eta : input.Eta)
        if (!IsNumber(eta))
            return "日射熱取得率が正しくありません";
    if (windows.GetMaterial(input.Title))
        return input.Title + "はすでに登録されています";
    if (glasses.GetMaterial(WindowAddGlassName(input)))
        return WindowAddGlassName(input) + "はすでに登録されています";
    if (windows.GetMaterial(WindowAddWindowName(input)))
        return WindowAddWindowName(input) + "はすでに登録されています";
    return {};
}

std::unique_ptr<TMaterial> AddWindowInOneStep(const TWindowAddInput& input, TMaterialDatabase& windows,
                                              TMaterialDatabase& glasses)
{
    const std::string glassName = WindowAddGlassName(input);
    const std::string windowName = WindowAddWindowName(input);
    for (const std::string* name : {&glassName, &windowName, &input.Title})
        if ((name == &glassName ? glasses : windows).GetMaterial(*name))
            throw EDuplicateKey(*name + "はすでに登録されています");
    auto glass = std::make_unique<TWindowGlassMaterial>();
    glass->Title = glassName;
    glass->Category = input.Category;
    glass->NotSolarShelter = NumberOrZero(input.Eta[0]);
    glass->ShojiSolarShelter = NumberOrZero(input.Eta[1]);
    glass->OutBlindSolarShelter = NumberOrZero(input.Eta[2]);
    glass->GlassSpec = input.GlassSpec;
    auto window = std::make_unique<TWindowMaterial>();
    window->Title = windowName;
    window->Category = input.Category;
    window->SetHeatTransferCoefficient(NumberOrZero(input.HeatTransfer));
    auto specification = std::make_unique<TWindowMaterial>();
    specification->Title = input.Title;
    specification->Category = input.Category;
    specification->IsSpecification = true;
    specification->Insulation = windowName;
    specification->GlassKind = glassName;
    specification->SetHeatTransferCoefficient(window->HeatTransferCoefficient());
    glasses.Insert(0, std::move(glass));
    windows.Insert(0, std::move(window));
    return specification;
}

// ---- U as the user types --------------------------------------------------------------------

std::optional<Extended> PreviewHeatTransferCoefficient(TPartKindType kind, const TPlaneMaterial& construction,
                                                       const TMaterialDatabase& list)
{
    auto copy = CloneMaterial(construction);
    auto* plane = dynamic_cast<TPlaneMaterial*>(copy.get());
    if (!plane)
        return std::nullopt;
    if (auto* multiple = dynamic_cast<TMultipleMaterial*>(plane))
        multiple->CreatePlaneMaterial(kind == TPartKindType::pkFloor);
    if (plane->Number() == 0)
        return std::nullopt;
    for (const auto& section : plane->ChildList) {
        for (const auto& layer : section->ChildList) {
            auto* target = dynamic_cast<TConductionMaterial*>(layer.get());
            const auto* named = dynamic_cast<const TConductionMaterial*>(list.GetMaterial(layer->Title));
            if (target && named)
                target->ConductionCoefficient = named->ConductionCoefficient;
        }
    }
    Extended out = 0, in = 0;
    GetSurfaceHeatResistance(kind, TBorderType::btOpenAir, plane->IsOutsideMaterial(), out, in);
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
    return u ? "U値 " + UValueText(*u) + " W/㎡K" : std::string("U値 -");
}

} // namespace kalvora

#include "database/ConductionMaterialDatabaseFile.h"
#include "database/WindowGlassDatabase.h"

namespace kalvora {

namespace {

std::unique_ptr<TMaterialDatabaseFile> ListFileOf(const std::filesystem::path& dir, TPartKindType kind, bool isGlassList,
                                                  TMaterialDatabase& list)
{
    std::unique_ptr<TMaterialDatabaseFile> file;
    if (isGlassList)
        file = std::make_unique<TWindowGlassDatabaseFile>();
    else if (kind == TPartKindType::pkWindow)
        file = std::make_unique<TWindowDatabaseFile>();
    else if (kind == TPartKindType::pkDoor)
        file = std::make_unique<THeatTransferMaterialDatabaseFile>();
    else
        file = std::make_unique<TConductionMaterialDatabaseFile>();
    file->SetPath(dir);
    file->SetPartKind(kind == TPartKindType::pkUnfloorOuter || kind == TPartKindType::pkUnfloorWall
                          ? TPartKindType::pkUnfloor
                          : kind);
    file->MaterialDatabase = &list;
    return file;
}

// `shown` takes what the files hold now. Entries it holds that its files never had (brought by an
// open document) stay, as the building may use them.
void ReloadMaterialList(const std::filesystem::path& dir, TPartKindType kind, bool isGlassList, TMaterialDatabase& shown)
{
    std::vector<std::unique_ptr<TMaterial>> own;
    for (const auto& material : shown.Materials())
        if (!shown.FileState || !shown.FileState->Texts.count(material->Title))
            if (auto copy = CloneMaterial(*material))
                own.push_back(std::move(copy));
    const auto file = ListFileOf(dir, kind, isGlassList, shown);
    file->Read();
    file->RecordFileState();
    for (auto& material : own)
        if (!shown.GetMaterial(material->Title))
            shown.Add(std::move(material));
}

} // namespace

std::vector<std::string> WriteMaterialListFiles(const std::filesystem::path& dir, TPartKindType kind, bool isGlassList,
                                                TMaterialDatabase& list, TMaterialDatabase* shown)
{
    try {
        return ListFileOf(dir, kind, isGlassList, list)->Write();
    } catch (const EListChangedElsewhere&) {
        if (shown) {
            try {
                ReloadMaterialList(dir, kind, isGlassList, *shown);
            } catch (const std::exception&) {
                // The refusal is what the user needs to hear; the list stays as it was.
            }
        }
        throw;
    }
}

} // namespace kalvora
