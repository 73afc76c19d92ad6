#pragma once

#include "base/Extended.h"
#include "model/PartKind.h"

#include <memory>
#include <string>

namespace kalvora {

class TAllMaterialDatabase;
class TBasePart;
class TMaterial;
class TMaterialDatabase;
class TPlaneMaterial;

// The insulation layer of a design specification, which the new-building wizard lets the user
// change: a guided specification's filled insulation (or its external one when there is none); for
// a free-form one the first layer, section by section, whose material in `list` is filed under a
// category containing "断熱材". Null when there is none.
TMaterial* SpecificationInsulationLayer(const TPlaneMaterial& specification, const TMaterialDatabase& list);

// Whether the wizard's choice of insulation and thickness departs from the construction, so that a
// construction under a new name is needed. The thickness is compared as text with the layer's own
// thickness in number text, so "100.0" departs from a layer of 100.
bool SpecificationNeedsNewName(const TPlaneMaterial& specification, const TMaterialDatabase& list,
                               const std::string& insulationTitle, const std::string& thicknessText);

// An insulation thickness typed in the wizard: a number of millimetres above zero. An empty field
// or 0 would make a construction with an insulation layer of no thickness.
bool ReadInsulationThickness(const std::string& text, Extended& thickness);

// A copy of `specification` of the same class under `newTitle`, whose insulation layer is named
// `insulationTitle` (taking the list's conductivity of that name) and, when it is a conduction
// layer, is `thickness` mm thick. Null when the construction has no insulation layer. A guided
// copy gets its sections when its list is refreshed (UpdatePlaneMaterialConduction).
std::unique_ptr<TPlaneMaterial> DeriveSpecification(const TPlaneMaterial& specification, const TMaterialDatabase& list,
                                                    const std::string& newTitle, const std::string& insulationTitle,
                                                    Extended thickness);

// Writes the wizard's construction choices into every part of a generated building: walls,
// ceilings, roofs and floors get their kind's specification and thickness (and no framing heat
// bridge); old-method foundations get the external foundation insulation.
class TBuildingPartMaterial {
public:
    TBasePart* Building = nullptr;
    std::string WallInsulation, CeilingInsulation, RoofInsulation, FloorInsulation;
    std::string UnfloorInsulation;
    Extended WallThickness = 0, CeilingThickness = 0, RoofThickness = 0, FloorThickness = 0;
    Extended UnfloorThickness = 0;
    TAllMaterialDatabase* AllMaterialDB = nullptr;

    void SetMaterial();
};

} // namespace kalvora
