#pragma once

#include "base/Extended.h"
#include "model/PartKind.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace kalvora {

// The fixed tables of the insolation calculation and the shading factor formulas of a window.
// Everything here is a pure function of its arguments, so the calculation, the breakdown views and
// the tests share one source of every coefficient.

// Orientation coefficient ν of the eight compass directions for a region (1 to 8) and season; 0 for
// dtHorizontal and for a region outside 1 to 8. Region 8 has no heating-season gain (all 0).
Extended GetStandardDirectionCoefficient(int region, TSeasonType season, TDirectionType direction);
// The eight ν of a region and season, N, NE, E, SE, S, SW, W, NW; nullptr for a region outside 1
// to 8.
const Extended* StandardDirectionCoefficients(int region, TSeasonType season);

// Default factor f of a window without eaves, by region, glass class (1 single, 2 double, 3 triple
// or more), season and direction (dtHorizontal included); 0 outside the table, and 0 for region 8
// in winter. Like DefaultWindowFactor it has three decimals, those of an insolation value: rounded
// as one, it stays the same to the bit, so the calculation takes it as it is.
Extended GetStandardInsolationHeatCoefficient(int region, int glassSpec, TSeasonType season,
                                              TDirectionType direction);

// The f that replaces a default factor of 0 (glass class unknown, or region 8 in winter).
Extended DefaultWindowFactor(TSeasonType season); // 0.93 summer, 0.51 winter

// Reader of the default-factor table with the property interface of the calculation.
class TStandardInsolationHeatCoefficient {
public:
    void SetSeason(TSeasonType season) { FSeason = season; }
    void SetGlassSpec(int glassSpec) { FGlassSpec = glassSpec; }
    void SetStandardArea(int region) { FStandardArea = region; }
    void SetDirection(TDirectionType direction) { FDirection = direction; }
    Extended Coefficient() const
    {
        return GetStandardInsolationHeatCoefficient(FStandardArea, FGlassSpec, FSeason, FDirection);
    }

private:
    TSeasonType FSeason = TSeasonType::snSummer;
    int FGlassSpec = 0;
    int FStandardArea = 0;
    TDirectionType FDirection = TDirectionType::dtHorizontal;
};

// Heights of a window under eaves as the formulas use them. When the eaves lie below the window
// head (y1 < 0) only the part of the window below the eaves counts: y1' = 0, y2' = h + y1 (at least
// 0), and the factor is scaled by y2' / h afterwards.
struct TWindowEavesHeights {
    Extended Y1 = 0;
    Extended Y2 = 0;
    bool IsScaled = false;
};
TWindowEavesHeights WindowEavesHeights(Extended eavesUpperHeight, Extended windowHeight);

// Factor f of a window with eaves (unrounded): y1 the vertical distance from the eaves to the
// window head, h the window height, z the eaves projection. Summer f is capped at 0.93, winter f at
// 0.72 in regions 1 to 7 and is 1.0 in region 8. Empty on a math error (z = 0, a result that is not
// a finite number).
std::optional<Extended> WindowEavesFactor(int region, TSeasonType season, TDirectionType direction,
                                          Extended y1, Extended h, Extended z);

// The inputs of a window's eaves ratios and eaves factor in a season.
struct TEavesInputs {
    int Region = 0;
    TSeasonType Season = TSeasonType::snSummer;
    TDirectionType Direction = TDirectionType::dtHorizontal;
    Extended Y1 = 0;     // from the eaves to the window head, the season's value
    Extended Height = 0; // of the window
    Extended Length = 0; // the eaves projection Zy

    // The same inputs, the lengths compared as they are stored (bit for bit).
    bool IsSameAs(const TEavesInputs& other) const
    {
        return Region == other.Region && Season == other.Season && Direction == other.Direction &&
               SameExtended(Y1, other.Y1) && SameExtended(Height, other.Height) && SameExtended(Length, other.Length);
    }
};

// What the calculation works out from them: the ratios L1 and L2 and the factor f, rounded.
struct TEavesFactors {
    Extended L1 = 0;
    Extended L2 = 0;
    Extended F = 0;
};

// Eaves factors kept by their inputs. They are a function of those inputs alone, so what is found
// for the same inputs is what working them out again gives, whichever window they came from. A
// small table of 2^SlotBits slots in which a newer entry takes the slot of an older one.
template <int SlotBits>
class TEavesFactorTableOf {
public:
    // The factors kept for these inputs; nullptr when there are none.
    const TEavesFactors* Find(const TEavesInputs& inputs) const
    {
        const TEntry& entry = FEntries[Slot(inputs)];
        return entry.IsSet && entry.Inputs.IsSameAs(inputs) ? &entry.Factors : nullptr;
    }
    void Keep(const TEavesInputs& inputs, const TEavesFactors& factors)
    {
        FEntries[Slot(inputs)] = {true, inputs, factors};
    }

private:
    struct TEntry {
        bool IsSet = false;
        TEavesInputs Inputs;
        TEavesFactors Factors;
    };

    // Mixes the exponent and upper mantissa bytes of the three lengths with the other inputs.
    static size_t Slot(const TEavesInputs& inputs)
    {
        if constexpr (SlotBits == 0) {
            return 0;
        } else {
            auto upperBytes = [](const Extended& value) {
                constexpr size_t kOffset = sizeof(Extended) >= 10 ? 2 : 0;
                std::uint64_t bytes = 0;
                std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(&value) + kOffset,
                            std::min(sizeof bytes, sizeof(Extended) - kOffset));
                return bytes;
            };
            std::uint64_t hash = upperBytes(inputs.Y1) * 0x9E3779B97F4A7C15ULL;
            hash ^= upperBytes(inputs.Height) * 0xC2B2AE3D27D4EB4FULL;
            hash ^= upperBytes(inputs.Length) * 0x165667B19E3779F9ULL;
            hash ^= static_cast<std::uint64_t>(inputs.Region * 32 + static_cast<int>(inputs.Season) * 16 +
                                               static_cast<int>(inputs.Direction)) *
                    0x27D4EB2F165667C5ULL;
            return static_cast<size_t>(hash >> (64 - SlotBits));
        }
    }

    std::array<TEntry, size_t{1} << SlotBits> FEntries{};
};
// The calculation's: 256 slots, one table per thread.
using TEavesFactorTable = TEavesFactorTableOf<8>;

// The formula of WindowEavesFactor as shown to the user ("0.01*(24+9*(3*y1+y2)/Zy)" …); empty in
// region 8 in winter, where f is 1.0.
std::string WindowEavesFactorFormula(int region, TSeasonType season, TDirectionType direction);

// Southern directions for the formulas: dtSE, dtS and dtSW.
bool IsSouthernDirection(TDirectionType direction);

} // namespace kalvora
