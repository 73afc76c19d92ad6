#include "materials/MultipleMaterial.h"

#include "materials/MaterialCast.h"
#include "materials/MaterialUtils.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace kalvora {

namespace {

std::unique_ptr<TConductionMaterial> CloneComponent(const std::unique_ptr<TConductionMaterial>& component)
{
    if (!component)
        return nullptr;
    std::unique_ptr<TMaterial> copy = CloneMaterial(*component);
    if (auto* conduction = MaterialCast<TConductionMaterial>(copy.get())) {
        copy.release();
        return std::unique_ptr<TConductionMaterial>(conduction);
    }
    return nullptr;
}

Extended ThicknessOf(const std::unique_ptr<TConductionMaterial>& component)
{
    return component ? component->Thickness : 0;
}

} // namespace

TMultipleMaterial::~TMultipleMaterial()
{
    Initialize();
}

void TMultipleMaterial::Initialize()
{
    InnerPillarAreaRatio = 0;
    InnerMethod = TWoodHeatBridgeType::wbElse;
    IsReductionRatio = false;
    ReductionRatio = 0.9L;
    InnerInsulation.reset();
    InnerPillarMaterial.reset();
    OuterInsulation.reset();
    StructuralPlywood.reset();
    StructuralMaterial.reset();
    InnerPanelMaterial.reset();
    InnerPlywood.reset();
    Clear();
}

bool TMultipleMaterial::IsInsulator() const
{
    return InnerInsulation != nullptr || OuterInsulation != nullptr;
}

void TMultipleMaterial::Assign(const TMaterial& source)
{
    if (&source == this)
        return;
    TPlaneMaterial::Assign(source);
    Initialize();
    auto* s = MaterialCast<const TMultipleMaterial>(&source);
    if (!s)
        return;
    if (s->InnerInsulation) {
        InnerInsulation = CloneComponent(s->InnerInsulation);
        InnerPillarMaterial = CloneComponent(s->InnerPillarMaterial);
        InnerPillarAreaRatio = s->InnerPillarAreaRatio;
        InnerMethod = s->InnerMethod;
    }
    if (s->OuterInsulation) {
        OuterInsulation = CloneComponent(s->OuterInsulation);
        IsReductionRatio = s->IsReductionRatio;
        ReductionRatio = s->ReductionRatio;
    }
    StructuralPlywood = CloneComponent(s->StructuralPlywood);
    StructuralMaterial = CloneComponent(s->StructuralMaterial);
    InnerPanelMaterial = CloneComponent(s->InnerPanelMaterial);
    InnerPlywood = CloneComponent(s->InnerPlywood);
}

Extended TMultipleMaterial::Thickness() const
{
    return ThicknessOf(InnerInsulation) + ThicknessOf(OuterInsulation) + ThicknessOf(StructuralPlywood) +
           ThicknessOf(StructuralMaterial) + ThicknessOf(InnerPanelMaterial) + ThicknessOf(InnerPlywood);
}

void TMultipleMaterial::CreatePlaneMaterial(bool IsReverse)
{
    Clear();
    if (InnerInsulation) {
        if (InnerPillarAreaRatio > 0) {
            SetNumber(2);
            ChildList[0]->Title = "充填断熱";
            AreaCoefficient[0] = 100 - InnerPillarAreaRatio;
            ChildList[1]->Title = "柱";
            AreaCoefficient[1] = InnerPillarAreaRatio;
        } else {
            SetNumber(1);
            ChildList[0]->Title = "充填断熱";
            AreaCoefficient[0] = 100;
        }
    } else {
        SetNumber(1);
        ChildList[0]->Title = OuterInsulation ? "外張断熱" : "";
        AreaCoefficient[0] = 100;
    }

    // A step of the stack: either one component (same layer in every section) or the filled layer
    // (insulation in section 0, framing in section 1).
    struct Step {
        const TConductionMaterial* component;
        bool isOuter;
        bool isFilled;
    };
    // At most six steps: kept in place, as the calculation rebuilds every guided construction it uses.
    std::array<Step, 6> stepList{};
    std::size_t stepCount = 0;
    auto add = [&](const std::unique_ptr<TConductionMaterial>& c, bool isOuter = false) {
        if (c)
            stepList[stepCount++] = {c.get(), isOuter, false};
    };
    add(OuterInsulation, true);
    add(StructuralPlywood);
    add(StructuralMaterial);
    if (InnerInsulation) {
        stepList[stepCount++] = {InnerInsulation.get(), false, true};
        add(InnerPlywood);
        add(InnerPanelMaterial);
    }
    const std::span<const Step> steps(stepList.data(), stepCount);
    if (IsReverse)
        std::reverse(stepList.begin(), stepList.begin() + static_cast<std::ptrdiff_t>(stepCount));

    for (const Step& step : steps) {
        if (step.isFilled) {
            auto filled = CreateMaterialByName(InnerInsulation->Title);
            if (auto* c = MaterialCast<TConductionMaterial>(filled.get()))
                c->Thickness = InnerInsulation->Thickness;
            ChildList[0]->ChildList.push_back(std::move(filled));
            if (ChildList.size() > 1) {
                auto pillar = CreateMaterialByName(InnerPillarMaterial ? InnerPillarMaterial->Title : "");
                if (auto* c = MaterialCast<TConductionMaterial>(pillar.get()))
                    c->Thickness = InnerInsulation->Thickness;
                ChildList[1]->ChildList.push_back(std::move(pillar));
            }
            continue;
        }
        auto layer = CreateMaterialByName(step.component->Title);
        if (auto* c = MaterialCast<TConductionMaterial>(layer.get())) {
            c->Thickness = step.component->Thickness;
            if (step.isOuter && IsReductionRatio) {
                c->IsReductionRatio = true;
                c->ReductionRatio = ReductionRatio;
            }
        }
        if (ChildList.size() > 1) {
            auto copy = CloneMaterial(*layer);
            ChildList[1]->ChildList.push_back(std::move(copy));
        }
        ChildList[0]->ChildList.push_back(std::move(layer));
    }
}

} // namespace kalvora
