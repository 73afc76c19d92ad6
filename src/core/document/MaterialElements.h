#pragma once

#include "document/DocumentValues.h"
#include "materials/Material.h"
#include "model/PartKind.h"

#include <pugixml.hpp>

#include <memory>

namespace kalvora {

// The materials in the building document's "Material" section: one element per material, named by
// its class ("Multiple", "UnfloorDesign", "Plane", "窓", "ガラス", "ドア", or "材料" + position for a
// conduction material).

// Appends the element of `material`, the `position`-th of its kind element.
void WriteMaterialElement(pugi::xml_node kindElement, const TMaterial& material, int position);

// Reads the `position`-th child of a kind element; null for an element name that stands for no
// material at that position (such an element is skipped). Guided specifications of the floor kind
// get their sections built from the room side down.
std::unique_ptr<TMaterial> ReadMaterialElement(const TDocumentReader& reader, pugi::xml_node element, int position,
                                               TPartKindType kind);

// Whether a document's material M describes the same construction as the list's material E of the
// same name: same class and equal values (see the comparison table in the implementation).
bool IsSameMaterial(const TMaterial& E, const TMaterial& M);

} // namespace kalvora
