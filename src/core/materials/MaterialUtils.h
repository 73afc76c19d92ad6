#pragma once

#include "materials/Material.h"

#include <memory>
#include <string>

namespace kalvora {

// The layer class a name stands for: a sealed air layer by its leading name, a placeholder for an
// empty name, the ventilation layer "<通気層>", a conduction material otherwise.
TMaterialClass MaterialClassByName(const std::string& name);
// A new layer of that class; only Title is set.
std::unique_ptr<TMaterial> CreateMaterialByName(std::string name);

// A new empty material of exactly the class of `material`; null for a class this program does not
// know how to copy.
std::unique_ptr<TMaterial> CreateSameClassMaterial(const TMaterial& material);

// CreateSameClassMaterial followed by Assign; null when the class is unknown.
std::unique_ptr<TMaterial> CloneMaterial(const TMaterial& material);

} // namespace kalvora
