/*
 * Reports the design specifications whose definition in a building file differs from the material
 * lists, as one human-readable line each on a stream or as a JSON array of objects.
 */
#include "cli/Commands.h"
#include "cli/Json.h"

#include "database/MaterialDifferences.h"

#include <ostream>

namespace kalvora::cli {

void WriteDifferingMaterialNotes(std::ostream& out, const std::filesystem::path& file,
                                 const std::vector<TDifferingMaterial>& differing, std::string_view done)
{
    for (const TDifferingMaterial& d : differing)
        out << file.native() << " の設計仕様「" << d.Name << "」はファイルの内容と異なります。一覧の内容で" << done
            << "(--prefer-file-materials でファイルの内容を使います)\n";
}

void AppendDifferingMaterialsJson(std::string& out, const std::vector<TDifferingMaterial>& differing, bool isFileUsed,
                                  std::string_view indent)
{
    // An empty list is written inline as "[]", so nothing after it depends on the indentation.
    if (differing.empty()) {
        out += "[]";
        return;
    }
    const std::string memberIndent = std::string(indent) + "  ";
    out += '[';
    // Each object starts on its own line two blanks deeper than `indent`, commas ending all but
    // the last line; "used" is the same for every member, taken from `isFileUsed`.
    for (std::size_t i = 0; i < differing.size(); ++i) {
        out += i ? ",\n" : "\n";
        out += memberIndent;
        TJsonObjectWriter(out, memberIndent)
            .Text("kind", GetPartKindName(differing[i].Kind))
            .Text("name", differing[i].Name)
            .Text("used", isFileUsed ? "file" : "list")
            .Close();
    }
    out += '\n';
    out += indent;
    out += ']';
}

} // namespace kalvora::cli
