/*
 * Holds three constant ψ tables (W/mK) and looks values up in them. Each table has 36 rows of 16
 * columns, and a row is found as outside class × 6 + inside class. An entry the program does not
 * know is stored as NaN. TableOf picks the table for an enum value, and
 * UnfloorLineHeatTransferTableValue bounds-checks the three indexes, reads the entry and turns NaN
 * into nothing. Callers therefore get either a known value or nothing, never NaN.
 * UnfloorLineHeatTransferTableName gives each table's display name and follows the same
 * enum-to-table mapping as TableOf.
 */
#include "calc/UnfloorLineHeatTransferTables.h"

#include <array>
#include <cmath>
#include <limits>

namespace kalvora {

namespace {

// Only some rows of the published tables are known to the program. Every other row is marked
// unknown and a foundation wall landing on it is refused (the user enters ψ on the perimeter
// part instead), never estimated. To add a row, replace its kUnknownRow with the sixteen values.
//
// Rows are listed by (class of the outside wall insulation, class of the inside wall insulation).

using PsiRow = std::array<Extended, kUnfloorTableColumnCount>;
using PsiTable = std::array<PsiRow, kUnfloorResistanceClassCount * kUnfloorResistanceClassCount>;

// NaN marks an unknown entry because it cannot be confused with any real ψ. NaN compares unequal
// even to itself, so only std::isnan can detect it; a test like value == kUnknown would never be
// true.
constexpr Extended kUnknown = std::numeric_limits<Extended>::quiet_NaN();
// The sixteen entries must match kUnfloorTableColumnCount. A shorter std::array initializer is
// zero-filled, so a missing column would read back as a ψ of 0 instead of being refused.
constexpr PsiRow kUnknownRow = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown};

// 布基礎, slab insulation inside or none.
constexpr PsiTable kNunoKisoTeibanIn = {{
    /* 0,0 */ PsiRow{1.04L, 0.77L, 0.74L, 0.71L, 0.70L, 0.68L, 0.71L, 0.66L, 0.63L, 0.61L, 0.60L, 0.61L, 0.53L, 0.49L, 0.46L, 0.44L},
    /* 0,1 */ PsiRow{1.04L, 0.78L, 0.75L, 0.74L, 0.73L, 0.72L, 0.72L, 0.67L, 0.65L, 0.64L, 0.63L, 0.62L, 0.54L, 0.51L, 0.48L, 0.47L},
    /* 0,2 */ kUnknownRow,
    /* 0,3 */ kUnknownRow,
    /* 0,4 */ kUnknownRow,
    /* 0,5 */ kUnknownRow,
    /* 1,0 */ PsiRow{0.61L, 0.55L, 0.54L, 0.53L, 0.52L, 0.51L, 0.53L, 0.52L, 0.50L, 0.49L, 0.48L, 0.49L, 0.46L, 0.44L, 0.43L, 0.41L},
    /* 1,1 */ kUnknownRow,
    /* 1,2 */ kUnknownRow,
    /* 1,3 */ kUnknownRow,
    /* 1,4 */ kUnknownRow,
    /* 1,5 */ kUnknownRow,
    /* 2,0 */ kUnknownRow,
    /* 2,1 */ kUnknownRow,
    /* 2,2 */ kUnknownRow,
    /* 2,3 */ kUnknownRow,
    /* 2,4 */ kUnknownRow,
    /* 2,5 */ kUnknownRow,
    /* 3,0 */ kUnknownRow,
    /* 3,1 */ kUnknownRow,
    /* 3,2 */ kUnknownRow,
    /* 3,3 */ kUnknownRow,
    /* 3,4 */ kUnknownRow,
    /* 3,5 */ kUnknownRow,
    /* 4,0 */ kUnknownRow,
    /* 4,1 */ kUnknownRow,
    /* 4,2 */ kUnknownRow,
    /* 4,3 */ kUnknownRow,
    /* 4,4 */ kUnknownRow,
    /* 4,5 */ kUnknownRow,
    /* 5,0 */ kUnknownRow,
    /* 5,1 */ kUnknownRow,
    /* 5,2 */ kUnknownRow,
    /* 5,3 */ kUnknownRow,
    /* 5,4 */ kUnknownRow,
    /* 5,5 */ PsiRow{0.47L, 0.43L, 0.43L, 0.43L, 0.43L, 0.43L, 0.41L, 0.40L, 0.40L, 0.40L, 0.39L, 0.36L, 0.33L, 0.32L, 0.32L, 0.31L},
}};

// 布基礎, slab insulation outside.
constexpr PsiTable kNunoKisoTeibanOut = {{
    /* 0,0 */ PsiRow{0.98L, 0.95L, 0.94L, 0.93L, 0.92L, 0.91L, 0.92L, 0.91L, 0.90L, 0.89L, 0.89L, 0.87L, 0.84L, 0.83L, 0.82L, 0.81L},
    /* 0,1 */ PsiRow{0.61L, 0.57L, 0.56L, 0.55L, 0.54L, 0.54L, 0.54L, 0.53L, 0.51L, 0.51L, 0.50L, 0.49L, 0.46L, 0.44L, 0.42L, 0.41L},
    /* 0,2 */ kUnknownRow,
    /* 0,3 */ kUnknownRow,
    /* 0,4 */ kUnknownRow,
    /* 0,5 */ kUnknownRow,
    /* 1,0 */ PsiRow{0.61L, 0.58L, 0.58L, 0.57L, 0.57L, 0.57L, 0.57L, 0.56L, 0.56L, 0.55L, 0.55L, 0.54L, 0.52L, 0.51L, 0.50L, 0.49L},
    /* 1,1 */ kUnknownRow,
    /* 1,2 */ kUnknownRow,
    /* 1,3 */ kUnknownRow,
    /* 1,4 */ kUnknownRow,
    /* 1,5 */ kUnknownRow,
    /* 2,0 */ kUnknownRow,
    /* 2,1 */ kUnknownRow,
    /* 2,2 */ kUnknownRow,
    /* 2,3 */ kUnknownRow,
    /* 2,4 */ kUnknownRow,
    /* 2,5 */ kUnknownRow,
    /* 3,0 */ kUnknownRow,
    /* 3,1 */ kUnknownRow,
    /* 3,2 */ kUnknownRow,
    /* 3,3 */ kUnknownRow,
    /* 3,4 */ kUnknownRow,
    /* 3,5 */ kUnknownRow,
    /* 4,0 */ kUnknownRow,
    /* 4,1 */ kUnknownRow,
    /* 4,2 */ kUnknownRow,
    /* 4,3 */ kUnknownRow,
    /* 4,4 */ kUnknownRow,
    /* 4,5 */ kUnknownRow,
    /* 5,0 */ kUnknownRow,
    /* 5,1 */ kUnknownRow,
    /* 5,2 */ kUnknownRow,
    /* 5,3 */ kUnknownRow,
    /* 5,4 */ kUnknownRow,
    /* 5,5 */ PsiRow{0.39L, 0.37L, 0.37L, 0.36L, 0.36L, 0.36L, 0.35L, 0.35L, 0.34L, 0.34L, 0.33L, 0.32L, 0.30L, 0.29L, 0.28L, 0.27L},
}};

// べた基礎, slab insulation inside, outside or none.
constexpr PsiTable kBetakiso = {{
    /* 0,0 */ PsiRow{1.05L, 0.79L, 0.75L, 0.73L, 0.71L, 0.70L, 0.72L, 0.67L, 0.64L, 0.62L, 0.60L, 0.62L, 0.53L, 0.49L, 0.46L, 0.44L},
    /* 0,1 */ PsiRow{1.05L, 0.80L, 0.76L, 0.75L, 0.74L, 0.73L, 0.73L, 0.68L, 0.66L, 0.65L, 0.64L, 0.62L, 0.55L, 0.51L, 0.49L, 0.47L},
    /* 0,2 */ kUnknownRow,
    /* 0,3 */ kUnknownRow,
    /* 0,4 */ kUnknownRow,
    /* 0,5 */ kUnknownRow,
    /* 1,0 */ PsiRow{0.61L, 0.55L, 0.54L, 0.53L, 0.52L, 0.51L, 0.53L, 0.51L, 0.50L, 0.49L, 0.48L, 0.49L, 0.46L, 0.44L, 0.42L, 0.41L},
    /* 1,1 */ kUnknownRow,
    /* 1,2 */ kUnknownRow,
    /* 1,3 */ kUnknownRow,
    /* 1,4 */ kUnknownRow,
    /* 1,5 */ kUnknownRow,
    /* 2,0 */ kUnknownRow,
    /* 2,1 */ kUnknownRow,
    /* 2,2 */ kUnknownRow,
    /* 2,3 */ kUnknownRow,
    /* 2,4 */ kUnknownRow,
    /* 2,5 */ kUnknownRow,
    /* 3,0 */ kUnknownRow,
    /* 3,1 */ kUnknownRow,
    /* 3,2 */ kUnknownRow,
    /* 3,3 */ kUnknownRow,
    /* 3,4 */ kUnknownRow,
    /* 3,5 */ kUnknownRow,
    /* 4,0 */ kUnknownRow,
    /* 4,1 */ kUnknownRow,
    /* 4,2 */ kUnknownRow,
    /* 4,3 */ kUnknownRow,
    /* 4,4 */ kUnknownRow,
    /* 4,5 */ kUnknownRow,
    /* 5,0 */ kUnknownRow,
    /* 5,1 */ kUnknownRow,
    /* 5,2 */ kUnknownRow,
    /* 5,3 */ kUnknownRow,
    /* 5,4 */ kUnknownRow,
    /* 5,5 */ PsiRow{0.47L, 0.44L, 0.43L, 0.43L, 0.43L, 0.43L, 0.41L, 0.40L, 0.40L, 0.40L, 0.40L, 0.36L, 0.33L, 0.32L, 0.32L, 0.31L},
}};
// Any value that is not one of the two strip-foundation tables, including an int cast to the enum
// outside its range, yields kBetakiso.
const PsiTable& TableOf(TUnfloorLineHeatTransferTable table)
{
    switch (table) {
    case TUnfloorLineHeatTransferTable::ultNunoKisoTeibanIn: return kNunoKisoTeibanIn;
    case TUnfloorLineHeatTransferTable::ultNunoKisoTeibanOut: return kNunoKisoTeibanOut;
    // Breaking out to the return below, rather than returning here, gives every enum value a
    // result without a default label.
    case TUnfloorLineHeatTransferTable::ultBetakiso: break;
    }
    return kBetakiso;
}

} // namespace

// Example: outClass 1, inClass 0 gives row 1 × 6 + 0 = 6, the "1,0" row. Column 5 then picks that
// row's sixth value.
std::optional<Extended> UnfloorLineHeatTransferTableValue(TUnfloorLineHeatTransferTable table, int outClass,
                                                          int inClass, int column)
{
    // All three indexes are checked before indexing because std::array's operator[] does no bounds
    // checking.
    if (outClass < 0 || outClass >= kUnfloorResistanceClassCount || inClass < 0
        || inClass >= kUnfloorResistanceClassCount || column < 0 || column >= kUnfloorTableColumnCount)
        return std::nullopt;
    const Extended value = TableOf(table)[outClass * kUnfloorResistanceClassCount + inClass][column];
    // Unknown rows return nothing, so the caller falls back to the ψ the user entered and no value
    // is estimated.
    if (std::isnan(value))
        return std::nullopt;
    return value;
}

// Uses the same mapping as TableOf: anything that is not a strip-foundation table is named as the
// mat foundation.
std::string UnfloorLineHeatTransferTableName(TUnfloorLineHeatTransferTable table)
{
    switch (table) {
    case TUnfloorLineHeatTransferTable::ultNunoKisoTeibanIn: return "布基礎・底盤断熱なし又は室内側";
    case TUnfloorLineHeatTransferTable::ultNunoKisoTeibanOut: return "布基礎・底盤断熱室外側";
    case TUnfloorLineHeatTransferTable::ultBetakiso: break;
    }
    return "べた基礎";
}

} // namespace kalvora
