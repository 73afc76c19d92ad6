#pragma once

#include "materials/PlaneMaterial.h"
#include "model/PartKind.h"

#include <string>

namespace kalvora {

// A reusable set of foundation inputs stored under a name in the foundation list. It holds no
// sections; picking it copies its values into a foundation part.
class TUnfloorDesignMaterial : public TPlaneMaterial {
public:
    TMaterialClass Class() const override { return TMaterialClass::UnfloorDesign; }
    TUnfloorType UnfloorKind = TUnfloorType::utNunoKiso;
    bool IsKisoOutMaterial = false;
    std::string KisoOutMaterial;
    Extended KisoOutThickness = 0; // mm
    bool IsKisoInMaterial = false;
    std::string KisoInMaterial;
    Extended KisoInThickness = 0;
    bool IsTeibanOutMaterial = false;
    std::string TeibanOutMaterial;
    Extended TeibanOutThickness = 0;
    bool IsTeibanInMaterial = false;
    std::string TeibanInMaterial;
    Extended TeibanInThickness = 0;
    Extended LeveeCrown = 0;     // m
    Extended TeibanHeight = 0;   // m
    Extended KisoDepth = 0;      // m
    Extended TeibanInWidth = 0;  // m
    Extended TeibanOutWidth = 0; // m

    // The values a new specification starts from (布基礎, heights and depth 0.4 m).
    void Initialize();
    void Assign(const TMaterial& source) override;
};

} // namespace kalvora
