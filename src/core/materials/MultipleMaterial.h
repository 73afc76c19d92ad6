#pragma once

#include "materials/ConductionMaterial.h"
#include "materials/PlaneMaterial.h"
#include "model/PartKind.h"

#include <memory>

namespace kalvora {

struct TGuidedSections;

// A design specification in guided form: the user picks the filled insulation with its framing, an
// external insulation, boards and finishes; the sections are derived from those components by
// CreatePlaneMaterial. Each component is owned and absent (null) when not used.
class TMultipleMaterial : public TPlaneMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::Multiple; }
    TMultipleMaterial() = default;
    ~TMultipleMaterial() override;

    std::unique_ptr<TConductionMaterial> InnerInsulation;     // 充填断熱, with its thickness
    std::unique_ptr<TConductionMaterial> InnerPillarMaterial; // 柱: framing beside the filled insulation
    Extended InnerPillarAreaRatio = 0;                        // framing share, percent
    TWoodHeatBridgeType InnerMethod = TWoodHeatBridgeType::wbElse;
    std::unique_ptr<TConductionMaterial> OuterInsulation;     // 外張断熱, with its thickness
    bool IsReductionRatio = false;                            // members cross the external insulation
    Extended ReductionRatio = 0.9L;
    std::unique_ptr<TConductionMaterial> StructuralPlywood;   // 合板
    std::unique_ptr<TConductionMaterial> StructuralMaterial;  // 合板側材料
    std::unique_ptr<TConductionMaterial> InnerPanelMaterial;  // 内装材
    std::unique_ptr<TConductionMaterial> InnerPlywood;        // 内装側材料

    // Back to the defaults: no components, no sections.
    void Initialize();

    bool IsInsulator() const override;
    // Copies the components (not the sections: they stay empty until CreatePlaneMaterial).
    void Assign(const TMaterial& source) override;
    // Sum of the components' thicknesses; the framing is parallel to the filled insulation.
    Extended Thickness() const override;

    // Rebuilds the sections from the components, outside to inside, or inside to outside when
    // `IsReverse` (floors are listed from the room side down). The new layers carry names and
    // thicknesses only; UpdatePlaneMaterialConduction fills their conductivities from the list.
    // Sections that already are what a rebuild makes are kept, their conductivities set back to 0;
    // true when the sections were made anew.
    bool CreatePlaneMaterial(bool IsReverse);

private:
    // Whether the sections are, value for value, those `plan` describes (conductivities aside).
    bool HoldsSections(const TGuidedSections& plan) const;
};

} // namespace kalvora
