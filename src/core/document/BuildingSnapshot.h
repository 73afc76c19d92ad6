#pragma once

#include "model/Building.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// A building held in memory the way the building document holds it: the part tree element of the
// document writer (the building's fields, its rooms, every part with every stored field, in tree
// order) as compact XML text. Two buildings that would be saved alike have equal snapshots, so a
// snapshot also answers "does the building differ from the file?". Numbers keep the document's
// precision (15 significant digits), exactly as saving and opening again would.
std::string TakeBuildingSnapshot(const TBuilding& building);

// A new building read back from a snapshot through the document reader. A text that is not a
// snapshot fails with EFileError naming "建物の状態"; nothing outside the new building changes.
std::unique_ptr<TBuilding> RestoreBuildingSnapshot(std::string_view snapshot);

// Where a node sits in its tree: the child index at each level from the top owner down (empty for
// the top owner itself). Paths stay meaningful across a snapshot and its restore, where the parts
// themselves are new objects.
std::vector<int> PartPath(const TBasePart& part);
// The node at `path` below `root`; nullptr when the tree has no such node.
TBasePart* PartAtPath(TBasePart& root, const std::vector<int>& path);

} // namespace kalvora
