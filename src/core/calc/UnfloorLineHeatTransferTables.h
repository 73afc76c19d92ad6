#pragma once

#include "base/Extended.h"

#include <optional>
#include <string>

namespace kalvora {

// The ψ tables of foundation walls (W/mK). A strip foundation has one table for slab insulation on
// the inside (also used without slab insulation) and one for slab insulation on the outside; a mat
// foundation uses the same values for both.
enum class TUnfloorLineHeatTransferTable : int {
    ultNunoKisoTeibanIn,  // 布基礎, slab insulation inside or none
    ultNunoKisoTeibanOut, // 布基礎, slab insulation outside
    ultBetakiso,          // べた基礎
};

// Rows: class of the wall's outside insulation resistance × class of its inside one.
inline constexpr int kUnfloorResistanceClassCount = 6;
// Column 0: no slab insulation; 1-5, 6-10, 11-15: slab insulation 0.3-0.45 m, 0.45-0.9 m and at
// least 0.9 m wide, each by the class (1 to 5) of the slab insulation resistance.
inline constexpr int kUnfloorTableColumnCount = 16;

// The entry of a table, or nothing when that entry is not known to the program. Indexes outside
// the table give nothing as well.
std::optional<Extended> UnfloorLineHeatTransferTableValue(TUnfloorLineHeatTransferTable table, int outClass,
                                                          int inClass, int column);

// Name of a table as the user reads it in messages.
std::string UnfloorLineHeatTransferTableName(TUnfloorLineHeatTransferTable table);

} // namespace kalvora
