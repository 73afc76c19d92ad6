#pragma once

#include "base/Extended.h"
#include "model/KeptResults.h"
#include "model/PartKind.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvora {

class TConductionMaterial;
class TMaterialDatabase;
class TPlaneMaterial;

// Refreshing the constructions a calculation uses (UpdatePlaneMaterialConduction: a guided
// construction's sections rebuilt from its components, every layer given its list's λ), skipped
// where it would change nothing.
//
// Components, sections and list entries are edited in place, so what a refresh reads is described
// in full, as stored bytes: the construction's class and direction, each component's and each
// section's and layer's class, name, category, thickness, λ, reduction, emissivity and airtightness,
// the sections' ratios and counts; and beside it the list's revision (which entries stand under
// which names) and the λ of each entry a layer takes its λ from. A construction found exactly as
// the last refresh on this thread left it, with the same list and entries, is what a refresh gives
// already; anything else is refreshed the plain way. A refresh that made the sections anew is not
// kept: its new layers are kept by the next calculation, once a refresh finds them as they are.
class TKeptRefreshes {
public:
    static TKeptRefreshes& OfThisThread();

    // Refreshes `plane` of `list` for parts of `kind`, the n-th construction a calculation
    // refreshes, as UpdatePlaneMaterialConduction does, and gives what it gives.
    bool Refresh(std::size_t n, TPartKindType kind, const TMaterialDatabase& list, TPlaneMaterial& plane);

private:
    // A list entry a layer took its λ from, and that λ.
    struct TEntry {
        const TConductionMaterial* Material = nullptr;
        TStoredExtended Conductivity;
    };
    struct TSlot {
        std::uint64_t Generation = 0; // the slot is forgotten when the thread's generation moves on
        const TMaterialDatabase* List = nullptr;
        std::uint64_t Revision = 0;
        std::vector<unsigned char> Description; // the construction as the refresh left it
        std::vector<TEntry> Entries;
        bool IsEveryLayerListed = false;
    };
    bool Holds(const TSlot& slot, TPartKindType kind, const TMaterialDatabase& list, const TPlaneMaterial& plane) const;
    void Keep(TSlot& slot, TPartKindType kind, const TMaterialDatabase& list, const TPlaneMaterial& plane,
              bool isEveryLayerListed);

    std::vector<TSlot> FSlots;
};

} // namespace kalvora
