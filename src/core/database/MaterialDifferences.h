#pragma once

#include "materials/Material.h"
#include "model/PartKind.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

class TMaterialDatabase;

// A building document carries a copy of every construction, window, glass, door and foundation
// specification its parts use. When the lists in use hold an entry of the same name with another
// definition, the building computes differently depending on which of the two it is given; the
// user has to be told which one was used.

// One entry the document carries whose definition differs from the list's entry of the same name.
struct TDifferingMaterial {
    TPartKindType Kind = TPartKindType::pkWall; // the kind of the list (pkUnfloor: the foundation list)
    std::string Name;
    std::unique_ptr<TMaterial> Listed;  // the list's definition
    std::unique_ptr<TMaterial> Carried; // the document's definition
};

// Finds the entry of a name among a document's entries of one list; null when it carries none.
using TCarriedMaterials = std::function<const TMaterial*(std::string_view name)>;

// Whether the document's entry `carried` defines what the list's entry `listed` of the same name
// defines, as far as the calculation uses it: layers and sections (material, thickness, λ, area
// ratio, reduction), the guided specification's components and ratios, U, η and glass class, a
// window's frame kind, a window specification's parts and size, a foundation specification's
// insulation and dimensions.
// Names and captions the calculation does not read (category, section titles) do not count.
//
// Numbers are compared as the files write them (number text, 15 significant digits), so 0.040 and
// 4E-2 are the same. A layer's λ is the one the calculation gives it: that of the list entry of the
// layer's name on the same side (the list, or the document's entries found by `carriedEntries`),
// else on the other side, else the layer's own. A double window or double glass is compared by its
// two member entries and what it stores of them; documents written before those travelled hold a
// plain entry in its place, which is compared as such.
bool IsSameDefinition(const TMaterial& listed, const TMaterial& carried, const TMaterialDatabase& list,
                      const TCarriedMaterials& carriedEntries);

// The sentence the result dialog and the report show when entries differed:
// 「設計仕様「A」「B」はファイルの内容と一覧の内容が異なります。一覧の内容で計算しました。」 (or
// 「ファイルの内容で計算しました。」). Empty when nothing differed.
std::string DifferingMaterialsNote(const std::vector<std::string>& names, bool isFileUsed);

// The names of `differences`, in order, each once.
std::vector<std::string> DifferingMaterialNames(const std::vector<TDifferingMaterial>& differences);
// The names each in 「」, one after the other: 「A」「B」.
std::string QuotedMaterialNames(const std::vector<std::string>& names);

} // namespace kalvora
