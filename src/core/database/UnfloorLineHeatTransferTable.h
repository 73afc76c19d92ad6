#pragma once

#include "base/Extended.h"
#include "model/PartKind.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace kalvora {

// The representative-specification tables of foundation walls: ψ (W/mK) by the foundation kind,
// the side of the slab insulation, the class of the wall's outside insulation resistance (row a)
// and of its inside one (row b), and a column for the slab insulation. The national rules publish
// them and have changed them before, so they are data of the data folder, not of the program.

// Which slab table a row belongs to: slab insulation on top (inside) or none, or under the slab
// (outside). The ordinals are stored in the file.
enum class TTeibanSideType : int { tsInside, tsOutside };
inline constexpr int kTeibanSideCount = 2;

// Rows a and b: resistance classes 0 to 5.
inline constexpr int kUnfloorResistanceClassCount = 6;
// Column 0: no slab insulation; 1-5, 6-10, 11-15: slab insulation 0.3-0.45 m, 0.45-0.9 m and at
// least 0.9 m wide, each by the class (1 to 5) of the slab insulation resistance.
inline constexpr int kUnfloorTableColumnCount = 16;

struct TUnfloorLineHeatTransferRow {
    TUnfloorOuterType Kind = TUnfloorOuterType::uotNunoKiso;
    TTeibanSideType Side = TTeibanSideType::tsInside;
    int OutClass = 0; // row a
    int InClass = 0;  // row b
    std::array<Extended, kUnfloorTableColumnCount> Values{};

    bool SameKey(const TUnfloorLineHeatTransferRow& other) const
    {
        return Kind == other.Kind && Side == other.Side && OutClass == other.OutClass && InClass == other.InClass;
    }
};

class TUnfloorLineHeatTransferTable {
public:
    const std::vector<TUnfloorLineHeatTransferRow>& Rows() const { return FRows; }
    // The row of that key; null when the table does not hold it.
    const TUnfloorLineHeatTransferRow* Find(TUnfloorOuterType kind, TTeibanSideType side, int outClass,
                                            int inClass) const;
    // Appends a row; EDuplicateKey when a row of the same key is there already.
    void Add(const TUnfloorLineHeatTransferRow& row);
    void Clear() { FRows.clear(); }

private:
    std::vector<TUnfloorLineHeatTransferRow> FRows;
};

// The texts of one row: kind, side, a, b and the sixteen values, and back. Reading checks every
// field (kind and side by their ordinal, classes 0 to 5, each ψ a number within the range of
// TQuantityKind::qkTableLineHeatTransfer)
// and throws EConvertError naming the field.
TUnfloorLineHeatTransferRow UnfloorLineHeatTransferRowFromFields(const std::vector<std::string>& fields);
std::vector<std::string> UnfloorLineHeatTransferRowFields(const TUnfloorLineHeatTransferRow& row);

// Names the user reads: of a foundation kind, a slab side, and a column of the table.
std::string UnfloorTableKindName(TUnfloorOuterType kind);
std::string TeibanSideName(TTeibanSideType side);
std::string UnfloorTableColumnName(int column);

// The file "UnfloorLineHeatTransferTable.txt" of the data folder: a header line, then one row per
// line, TAB separated, code page 932. Blank lines carry nothing.
class TUnfloorLineHeatTransferTableFile {
public:
    static constexpr const char* FileName = "UnfloorLineHeatTransferTable.txt";

    // Replaces the table with the file's rows. A damaged line throws EConvertError (or
    // EDuplicateKey) whose message names the file and the line; the table is then left as it was.
    static void Read(const std::filesystem::path& file, TUnfloorLineHeatTransferTable& table);
    // Writes the table, replacing the file only once everything is written.
    static void Write(const std::filesystem::path& file, const TUnfloorLineHeatTransferTable& table);
};

} // namespace kalvora
