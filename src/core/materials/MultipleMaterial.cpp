/*
 * Derives the sections of a guided specification from its owned components, and copies those
 * components between specifications. Assign deep-copies each component through CloneMaterial and
 * keeps a copy only when it is still a conduction material. CreatePlaneMaterial first lays out a
 * TGuidedSections plan of titles, area ratios and one stack of layers per section. HoldsSections
 * then compares the present sections with that plan value for value, and only on a mismatch are
 * the sections discarded and rebuilt from it. Thickness sums the component thicknesses, not the
 * sections'.
 */
#include "materials/MultipleMaterial.h"

#include "materials/MaterialCast.h"
#include "materials/MaterialUtils.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kalvora {

namespace {

// Deep copy of one component. A null component gives null, and so does one whose copy
// CloneMaterial cannot make or whose copy is not a conduction material.
std::unique_ptr<TConductionMaterial> CloneComponent(const std::unique_ptr<TConductionMaterial>& component)
{
    if (!component)
        return nullptr;
    std::unique_ptr<TMaterial> copy = CloneMaterial(*component);
    if (auto* conduction = MaterialCast<TConductionMaterial>(copy.get())) {
        // Ownership passes from the base-class pointer to the typed one only after the cast
        // succeeded, so the object is neither leaked nor freed twice.
        copy.release();
        return std::unique_ptr<TConductionMaterial>(conduction);
    }
    return nullptr;
}

// An absent component counts as 0, so Thickness can add all six slots without tests.
Extended ThicknessOf(const std::unique_ptr<TConductionMaterial>& component)
{
    return component ? component->Thickness : 0;
}

} // namespace

TMultipleMaterial::~TMultipleMaterial()
{
    // Initialize drops the components and, through Clear, frees the sections before the base
    // destructor runs.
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
    // Without this guard, Initialize below would reset this object's components before they could
    // be read as the source's.
    if (&source == this)
        return;
    TPlaneMaterial::Assign(source);
    // The base Assign has just copied the sections; Initialize empties them again through Clear,
    // so the copy ends up holding components only.
    Initialize();
    auto* s = MaterialCast<const TMultipleMaterial>(&source);
    if (!s)
        return;
    // The framing, its area ratio and the method are taken only together with the filled
    // insulation; without it they keep their defaults.
    if (s->InnerInsulation) {
        InnerInsulation = CloneComponent(s->InnerInsulation);
        InnerPillarMaterial = CloneComponent(s->InnerPillarMaterial);
        InnerPillarAreaRatio = s->InnerPillarAreaRatio;
        InnerMethod = s->InnerMethod;
    }
    // The reduction settings are copied only with the external insulation they apply to.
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

// One layer of a section as CreatePlaneMaterial makes it: a new layer of the class its name
// stands for, with this name and thickness and, for the external insulation crossed by members,
// the reduction.
struct TGuidedLayer {
    const std::string* Name = nullptr;
    Extended Thickness = 0;
    bool IsReductionRatio = false;
    Extended ReductionRatio = 0.9L; // a new layer's
};

// The sections of a guided construction: titles, area ratios and layers, outside to inside.
struct TGuidedSections {
    // Six is the most steps the stack can have: external insulation, plywood, structural material,
    // the filled layer, inner plywood and inner panel.
    static constexpr std::size_t kMaxLayers = 6;
    // One section unless the framing share is positive; then the filled insulation and the framing
    // each get a section.
    std::size_t SectionCount = 1;
    const char* Titles[2] = {"", ""};
    // A single section covers the whole area, 100 percent.
    Extended Ratios[2] = {100, 0};
    std::size_t LayerCount = 0;
    TGuidedLayer Layers[2][kMaxLayers];
};

namespace {

// Name given to the framing layer when no framing material is set; it has static lifetime because
// plan layers keep a pointer to it.
const std::string kNoName;

// Whether `layer` is, value for value, the new layer `planned` describes; its conductivity aside,
// which a new layer has as 0 until the list's is filled in.
bool IsPlannedLayer(const TMaterial& layer, const TGuidedLayer& planned)
{
    // A layer that is not a conduction material never matches. The class test also catches a layer
    // whose name now stands for a different class.
    const auto* c = MaterialCast<const TConductionMaterial>(&layer);
    if (!c || layer.Class() != MaterialClassByName(*planned.Name) || layer.Title != *planned.Name ||
        !layer.Category.empty() || !SameExtended(layer.CapacitySpecificHeat(), 0) ||
        !SameExtended(c->Thickness, planned.Thickness) || c->IsReductionRatio != planned.IsReductionRatio ||
        !SameExtended(c->ReductionRatio, planned.ReductionRatio))
        return false;
    // A ventilation layer must also have radiation ratio 0, as a newly made one has.
    const auto* venti = MaterialCast<const TRadiationRatioMaterial>(&layer);
    return !venti || SameExtended(venti->RadiationRatio, 0);
}

} // namespace

bool TMultipleMaterial::CreatePlaneMaterial(bool IsReverse)
{
    TGuidedSections plan;
    if (InnerInsulation) {
        plan.Titles[0] = "充填断熱";
        // Example: InnerPillarAreaRatio 17 gives section 0 "充填断熱" at 83 percent and section 1 "柱"
        // at 17 percent.
        if (InnerPillarAreaRatio > 0) {
            plan.SectionCount = 2;
            plan.Ratios[0] = 100 - InnerPillarAreaRatio;
            plan.Titles[1] = "柱";
            plan.Ratios[1] = InnerPillarAreaRatio;
        }
    } else {
        // Without filled insulation there is one section, titled for the external insulation when
        // there is one and untitled otherwise.
        plan.Titles[0] = OuterInsulation ? "外張断熱" : "";
    }

    // A step of the stack: either one component (same layer in every section) or the filled layer
    // (insulation in section 0, framing in section 1).
    const auto add = [&](const std::unique_ptr<TConductionMaterial>& c, bool isOuter = false) {
        if (!c)
            return;
        TGuidedLayer layer{&c->Title, c->Thickness};
        // The reduction is carried only by the external insulation, and only when members cross
        // it.
        if (isOuter && IsReductionRatio) {
            layer.IsReductionRatio = true;
            layer.ReductionRatio = ReductionRatio;
        }
        // Both rows are written even with one section; row 1 is then never read, because every
        // later loop stops at SectionCount.
        plan.Layers[0][plan.LayerCount] = layer;
        plan.Layers[1][plan.LayerCount] = layer;
        ++plan.LayerCount;
    };
    add(OuterInsulation, true);
    add(StructuralPlywood);
    add(StructuralMaterial);
    // The inner plywood and inner panel are stacked only when there is filled insulation; without
    // it they do not appear in the sections.
    if (InnerInsulation) {
        // The filled step differs between sections: insulation in section 0 and framing in section
        // 1, both at the insulation's thickness.
        plan.Layers[0][plan.LayerCount] = {&InnerInsulation->Title, InnerInsulation->Thickness};
        plan.Layers[1][plan.LayerCount] = {InnerPillarMaterial ? &InnerPillarMaterial->Title : &kNoName,
                                           InnerInsulation->Thickness};
        ++plan.LayerCount;
        add(InnerPlywood);
        add(InnerPanelMaterial);
    }
    if (IsReverse)
        for (auto& section : plan.Layers)
            std::reverse(section, section + plan.LayerCount);

    // The calculation rebuilds every guided construction it uses, each time: sections that already
    // are what a rebuild makes are kept, and only their conductivities start again from nothing.
    if (HoldsSections(plan)) {
        for (const auto& section : ChildList)
            for (const auto& layer : section->ChildList)
                MaterialCast<TConductionMaterial>(layer.get())->ConductionCoefficient = 0;
        return false;
    }

    // SetNumber frees the old sections and makes SectionCount empty ones with ratio 0; the loop
    // below fills in their titles, ratios and layers.
    SetNumber(static_cast<int>(plan.SectionCount));
    for (std::size_t i = 0; i < plan.SectionCount; ++i) {
        ChildList[i]->Title = plan.Titles[i];
        AreaCoefficient[i] = plan.Ratios[i];
        for (std::size_t k = 0; k < plan.LayerCount; ++k) {
            const TGuidedLayer& planned = plan.Layers[i][k];
            // The class comes from the name; a layer that is not a conduction material keeps only
            // the title CreateMaterialByName gave it.
            auto layer = CreateMaterialByName(*planned.Name);
            if (auto* c = MaterialCast<TConductionMaterial>(layer.get())) {
                c->Thickness = planned.Thickness;
                c->IsReductionRatio = planned.IsReductionRatio;
                c->ReductionRatio = planned.ReductionRatio;
            }
            ChildList[i]->ChildList.push_back(std::move(layer));
        }
    }
    return true;
}

bool TMultipleMaterial::HoldsSections(const TGuidedSections& plan) const
{
    // Both arrays must have the planned length before any section is compared.
    if (ChildList.size() != plan.SectionCount || AreaCoefficient.size() != plan.SectionCount)
        return false;
    for (std::size_t i = 0; i < plan.SectionCount; ++i) {
        const TLayerMaterial& section = *ChildList[i];
        // A kept section must be a plain layer stack with the planned title and ratio, no
        // category, capacity 0, and the planned number of layers.
        if (section.Class() != TMaterialClass::Layer || section.Title != plan.Titles[i] ||
            !section.Category.empty() || !SameExtended(section.CapacitySpecificHeat(), 0) ||
            !SameExtended(AreaCoefficient[i], plan.Ratios[i]) || section.ChildList.size() != plan.LayerCount)
            return false;
        for (std::size_t k = 0; k < plan.LayerCount; ++k)
            if (!IsPlannedLayer(*section.ChildList[k], plan.Layers[i][k]))
                return false;
    }
    return true;
}

} // namespace kalvora
