#pragma once

#include "base/Extended.h"
#include "materials/Material.h"
#include "model/KeptResults.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvora {

class TPlaneMaterial;

// A construction's own U as a function of a description of everything it is worked out from: the
// part's surface resistances and, layer by layer, the values each layer's class reads. Gathered as
// the values are stored, two descriptions compare equal as bytes exactly when the U they give is
// the same, so a U kept with its description is never stale: an entry edited in place (a layer's
// λ changed in the design list) simply gives another description.

// A layer as its class reads it; the fields it does not read stay zero.
struct TLayerInputs {
    TStoredExtended Thickness;      // mm
    TStoredExtended Conductivity;   // λ
    TStoredExtended ReductionRatio; // only with IsReductionRatio
    TStoredExtended Emissivity;     // of a ventilation layer
    TMaterialClass Class = TMaterialClass::Material;
    unsigned char IsReductionRatio = 0;
    unsigned char IsAirtight = 0;
    std::array<unsigned char, 13> Zero{};
};

// A section of a construction of layers: its share of the area and how many layers follow.
struct TSectionInputs {
    TStoredExtended Ratio; // percent
    std::uint32_t LayerCount = 0;
    std::array<unsigned char, 12> Zero{};
};

enum class TConstructionShape : unsigned char {
    Sections,      // sections of layers side by side, each between the surface resistances
    Layer,         // one layer of the part's thickness
    WoodBridged,   // the same, crossed by wood framing of the part's thickness
    Series,        // layers of their own thicknesses one behind the other (a foundation wall)
};

struct TConstructionHead {
    TStoredExtended Out;       // surface resistance outside
    TStoredExtended In;        // and inside
    TStoredExtended WoodShare; // percent of framing, WoodBridged only
    TConstructionShape Shape = TConstructionShape::Sections;
    std::array<unsigned char, 15> Zero{};
};

// The description: the head, then the sections, then all their layers in order (for a single
// layer: the layer, and the wood framing's after it; in series: each layer in turn).
struct TConstructionInputs {
    TConstructionHead Head;
    std::vector<TSectionInputs> Sections;
    std::vector<TLayerInputs> Layers;

    bool SameAs(const TConstructionInputs& other) const;
    // A copy into the room this one already has.
    void CopyFrom(const TConstructionInputs& other);
};

// Describe a construction of sections, or a layer of `thickness` (with its wood framing `wood`
// covering `woodShare` percent when not null). False when the construction holds what a
// description cannot: a section or layer of another class, or ratios not one for each section.
// The values are taken as they are stored, hence by reference.
bool GatherSectionsInputs(const TPlaneMaterial& plane, const Extended& out, const Extended& in,
                          TConstructionInputs& inputs);
bool GatherLayerInputs(const TMaterial& layer, const Extended& thickness, const TMaterial* wood,
                       const Extended& woodShare, const Extended& out, const Extended& in, TConstructionInputs& inputs);
// Layers in series: started with their surface resistances, then each layer added in turn.
void StartSeriesInputs(const Extended& out, const Extended& in, TConstructionInputs& inputs);
bool AddSeriesLayer(const TMaterial& layer, const Extended& thickness, TConstructionInputs& inputs);

// The U the described construction has, worked out as for the construction itself; false where
// that fails (a layer with λ 0, a section without resistance, a value out of range), and only
// there: the plain calculation then names the fault.
bool ConstructionU(const TConstructionInputs& inputs, Extended& u);

// U of one layer of resistance `r` between the surface resistances; and the same with the wood
// framing's U taking `woodShare` percent, at two decimals.
Extended LayerU(Extended r, Extended out, Extended in);
Extended WoodBridgedU(Extended u, Extended woodU, Extended woodShare);

// The U values kept from the last calculations on this thread, a slot for each U a calculation
// run asks for in turn. A slot gives its U only for the very description it was worked out from.
class TKeptConstructionUs {
public:
    static TKeptConstructionUs& OfThisThread();

    // Where the description of the construction asked for next is gathered.
    TConstructionInputs& Gathered() { return FGathered; }
    // The U slot `n` keeps for the gathered description; nullptr when it keeps another or none.
    const Extended* Find(std::size_t n) const;
    // Slot `n` keeps `u` for the gathered description.
    void Keep(std::size_t n, Extended u);

private:
    struct TSlot {
        std::uint64_t Generation = 0; // the slot is forgotten when the thread's generation moves on
        TConstructionInputs Inputs;
        Extended U = 0;
    };
    TConstructionInputs FGathered;
    std::vector<TSlot> FSlots;
};

} // namespace kalvora
