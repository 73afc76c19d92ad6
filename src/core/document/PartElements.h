#pragma once

#include "document/DocumentValues.h"
#include "model/Building.h"

#include <pugixml.hpp>

namespace kalvora {

// The part tree in the building document: one "部位" element per node, its children nested in tree
// order; the building's element also holds the room list ("部屋").

// Appends the "部位" element of `part` (and of everything below it) to `parent`.
void WritePartElement(pugi::xml_node parent, const TBasePart& part);

// Fills `building` (expected fresh and empty) from the building's "部位" element. An error stops the
// reading and leaves the parts read so far in the building.
void ReadBuildingElement(const TDocumentReader& reader, pugi::xml_node element, TBuilding& building);

} // namespace kalvora
