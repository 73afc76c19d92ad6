#pragma once

#include "base/Extended.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kalvora {

// The kinds of physical value a calculation takes in, whether typed into a part, read from a
// building file or the data folder, worked out from a formula or given on the command line.
enum class TQuantityKind : unsigned char {
    qkConductivity,           // λ, W/mK
    qkHeatTransfer,           // U, W/m²K
    qkHeatTransferCorrection, // a correction added to U, W/m²K
    qkLineHeatTransfer,       // ψ, W/mK
    qkTableLineHeatTransfer,  // ψ of a foundation wall in the data folder's tables, W/mK
    qkThickness,              // of a layer or insulation, mm
    qkLength,                 // of a perimeter, a foundation wall or a thermal bridge, m
    qkSize,                   // width, height, depth or projection, m
    qkLevel,                  // a height that may lie below its reference (a slab, eaves below a head), m
    qkArea,                   // m²
    qkPercent,                // area and framing ratios, apportioning, %
    qkFraction,               // absorptance, η, emissivity, reduction and shading factors, 0 to 1
};

struct TQuantityRange {
    Extended Min;
    Extended Max;
    const char* Unit; // empty for plain numbers
};

// Every value the calculation judges must lie within these bounds, both included. They are wide on
// purpose: no house, however large or well built, comes near them, so a value beyond one is a typing
// or file fault. Each lower bound of λ and U keeps a value from passing as an insulator better than
// anything made (R above 100 m²K/W); each upper bound keeps an absurd but finite number from
// overflowing into a result that compares as a pass.
inline constexpr std::array<TQuantityRange, 12> kQuantityRanges = {{
    {0.001L, 1000, "W/mK"}, // λ: vacuum panels ~0.002, copper ~400
    {0.01L, 100, "W/m²K"},  // U: from R 100 to bare metal with no surface at all
    {0, 100, "W/m²K"},
    {0, 10, "W/mK"},        // ψ: the worst slab edges and balconies stay below 3
    {0.01L, 5, "W/mK"},     // a table cell is a real foundation's ψ: never zero (an unfilled cell)
    {0, 10000, "mm"},
    {0, 10000, "m"},
    {0, 100, "m"},
    {-100, 100, "m"},
    {0, 1000000, "m²"},
    {0, 100, "%"},
    {0, 1, ""},
}};
static_assert(kQuantityRanges.size() == static_cast<std::size_t>(TQuantityKind::qkFraction) + 1,
              "one range per kind of value");

// The sections of a construction must cover the part: their area ratios add up to 100 % within
// this many percentage points (ratios typed in thirds and the like never land exactly on 100).
inline constexpr Extended kAreaRatioSumTolerance = 0.5L;

inline const TQuantityRange& QuantityRange(TQuantityKind kind)
{
    return kQuantityRanges[static_cast<std::size_t>(kind)];
}

// A finite number within the range of its kind (NaN and the infinities are not). In line: the
// input check asks it for every value of every part.
inline bool IsInQuantityRange(Extended value, TQuantityKind kind)
{
    const TQuantityRange& range = QuantityRange(kind);
    return value >= range.Min && value <= range.Max;
}

// The range as a user reads it: "0.001〜1000 W/mK".
std::string QuantityRangeText(TQuantityKind kind);
// "<what> -0.038 は範囲外です (0.001〜1000 W/mK)": the refusal of a value, naming it and the range.
std::string OutOfRangeText(std::string_view what, Extended value, TQuantityKind kind);
// OutOfRangeText when the value is out of range, else empty.
std::string QuantityRangeError(std::string_view what, Extended value, TQuantityKind kind);

} // namespace kalvora
