/*
 * Converts a guided construction, made of filled and exterior insulation, into editable text
 * fields and back again. `TMultipleMaterialInput::Of` fills the fields from an existing material.
 * `CheckMultipleMaterialInput` returns the first problem it finds, together with the field to
 * focus. `BuildMultipleMaterial` rewrites a target from the fields, keeps the structural, panel
 * and plywood layers of a carried material, and lets `CreatePlaneMaterial` derive the sections.
 * Run the check before building: the build reads numbers with `NumberOrZero`, so text the check
 * would reject becomes 0.
 */
#include "database/MaterialEditing.h"

#include "database/MaterialEditingInput.h"
#include "materials/ConductionMaterial.h"

namespace kalvora {

using namespace editing;

// ---- Guided construction --------------------------------------------------------------------

TMultipleMaterialInput TMultipleMaterialInput::Of(const TMultipleMaterial& material)
{
    // The inner fields are filled only when the material has filled insulation, and the outer
    // fields only when it has exterior insulation; otherwise they keep their defaults.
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

// Checks the inner fields before the outer ones and stops at the first failure. `carried` may be
// null. An empty result means the input can be built.
TInputError CheckMultipleMaterialInput(const TMultipleMaterialInput& input, const TMultipleMaterial* carried)
{
    if (input.IsInner) {
        if (input.InnerMaterial.empty())
            return {"充填断熱材を選択してください", "InnerMaterial"};
        if (auto error = QuantityInputError(input.InnerThickness, TQuantityKind::qkThickness, "充填断熱材の厚さ",
                                            "充填断熱材の厚さが正しくありません");
            !error.empty())
            return {error, "InnerThickness"};
        if (auto error = QuantityInputError(input.InnerRatio, TQuantityKind::qkPercent, "充填断熱時の柱面積比率",
                                            "充填断熱時の柱面積比率が正しくありません");
            !error.empty())
            return {error, "InnerRatio"};
    }
    if (input.IsOuter) {
        if (input.OuterMaterial.empty())
            return {"外張断熱材を選択してください", "OuterMaterial"};
        if (auto error = QuantityInputError(input.OuterThickness, TQuantityKind::qkThickness, "外張断熱材の厚さ",
                                            "外張断熱材の厚さが正しくありません");
            !error.empty())
            return {error, "OuterThickness"};
        // An outer-only construction is rejected when the carried material has a finish panel with
        // a title, because the build would carry that panel into a construction with no filled
        // layer.
        if (!input.IsInner && carried && carried->InnerPanelMaterial && !carried->InnerPanelMaterial->Title.empty())
            return {"外張断熱のみの場合は仕上げ材を考慮できません", "IsInner"};
    }
    return {};
}

namespace {

// Returns a layer holding only a name and a thickness. Its other properties keep the
// `TConductionMaterial` defaults; the preview fills the conduction coefficient later by looking up
// the title.
std::unique_ptr<TConductionMaterial> ConductionLayer(const std::string& name, Extended thickness)
{
    auto layer = std::make_unique<TConductionMaterial>();
    layer->Title = name;
    layer->Thickness = thickness;
    return layer;
}

// Makes a deep copy of a carried component. A null component and an untitled one both yield null,
// so an empty slot is not carried.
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
    // `Initialize` resets the target, so anything not set below is lost. This is why the four
    // carried layers were copied out above.
    target.Initialize();
    target.Title = input.Title;
    target.Category = input.Category;
    if (input.IsInner) {
        const Extended thickness = NumberOrZero(input.InnerThickness);
        target.InnerInsulation = ConductionLayer(input.InnerMaterial, thickness);
        target.InnerMethod = input.InnerMethod;
        // The framing layer is named `kFraming` and gets the same thickness as the filled
        // insulation.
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
    // Builds the sections from the layers set above. The floor flag comes from the part kind.
    target.CreatePlaneMaterial(kind == TPartKindType::pkFloor);
}

} // namespace kalvora
