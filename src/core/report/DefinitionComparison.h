#pragma once

#include "database/MaterialDifferences.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kalvora {

class TAllMaterialDatabase;
class TCityDatabase;
struct TParsedBuildingDocument;

// What the user sees before choosing, on opening a building file, between its own definitions of
// the entries that differ from the lists' and the lists' definitions.

// One line of two definitions shown side by side: a label and each side's text (empty where that
// side has no such line).
struct TDefinitionRow {
    std::string Label;
    std::string Listed;
    std::string Carried;
    bool IsDifferent = false;
};

// The two definitions of a differing entry line by line: sections and layers (material, thickness,
// λ), a guided specification's components and ratios, U, η, glass class, a window specification's
// parts and size, a foundation specification's insulation and dimensions. Lines that only one side
// has are listed where they fall.
std::vector<TDefinitionRow> CompareDefinitions(const TMaterial& listed, const TMaterial& carried);

// The building computed with one choice.
struct TChoiceOutcome {
    bool IsCalculated = false;
    std::string Error;            // why it could not be computed
    std::string UA, UAGrade;      // as the result dialog shows them
    std::string EtaAC, EtaACGrade;
    // Per differing entry (in order): the value the first part using it gets ("U 0.46", "η 0.64",
    // "ψ 0.53") and that part ("外壁「1階 南壁」"); empty when no part uses it directly or the
    // building could not be computed.
    std::vector<std::string> Values;
    std::vector<std::string> Parts;
};

struct TChoiceOutcomes {
    TChoiceOutcome Listed;  // with the lists' definitions
    TChoiceOutcome Carried; // with the file's own
};

// Reads the document twice into copies of `set` (which does not change), once keeping the lists'
// definitions and once taking the file's, and computes the building each time.
TChoiceOutcomes CompareChoices(const TParsedBuildingDocument& document, const std::filesystem::path& fileName,
                               const TAllMaterialDatabase& set, TCityDatabase& cityDatabase,
                               const std::vector<TDifferingMaterial>& differing);

} // namespace kalvora
