#pragma once

#include "model/PartKind.h"

#include <optional>
#include <string>
#include <vector>

namespace kalvora {

class TBasePart;
class TBuilding;
class TMaterialDatabase;

// One row of the part search: the texts of its seven columns ("部位", "タイトル", "設計仕様",
// "厚さ", "面積", "方位", "隣接空間") and the part it stands for. An earth-floor perimeter gives one
// row per foundation wall below it, each standing for the perimeter.
struct TPartSearchRow {
    const TBasePart* Part = nullptr;
    std::string Kind, Title, Material, Thickness, Area, Direction, Border;
};

// What the search looks for; an empty field does not filter.
struct TPartSearchFilter {
    std::optional<TPartKindType> Kind; // none: every kind
    std::string Title;                 // part of the title, case-sensitive
    std::string Material;              // the material in use, whole name
};

// The rows of every envelope part of the building that passes the filter, grouped by part kind
// (in kind order) and in tree order within a kind. A foundation matches a material in any of its
// insulation slots that is switched on.
std::vector<TPartSearchRow> SearchParts(const TBuilding& building, const TPartSearchFilter& filter);

// The materials the tree uses for parts of `kind` (for foundations, the insulation slots that are on),
// in tree order without repeats, keeping only names that `list` holds: what the search can filter by.
std::vector<std::string> GetUsedMaterialNames(const TBuilding& building, TPartKindType kind,
                                              const TMaterialDatabase* list);

} // namespace kalvora
