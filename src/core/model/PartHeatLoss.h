#pragma once

#include "model/KeptResult.h"
#include "model/PartKind.h"

namespace kalvora {

// Everything the heat loss of an opaque part is worked out from (TOpaqueHeatLoss), as stored.
struct TOpaqueLossInputs {
    TBorderType Border = TBorderType::btOpenAir;
    int Region = 0;
    TStoredExtended U;    // of the construction
    TStoredExtended Area; // net of the openings
    TStoredExtended MetalLineCoefficient;
    TStoredExtended MetalLength;
    TStoredExtended MetalCorrection;
    TStoredExtended StructureLineCoefficient;
    TStoredExtended StructureLength;
    bool IsMetalHeatBridge = false;
    bool IsStructureHeatBridge = false;
};

// What it gives: every field the step stores into the part. The averages of a bridge the part does
// not have are not stored.
struct TOpaqueLossOutputs {
    TStoredExtended TemperatureDifferenceCoefficient;
    TStoredExtended MetalHeatLoss;
    TStoredExtended MetalAverage;
    TStoredExtended StructureHeatLoss;
    TStoredExtended StructureAverage;
    TStoredExtended HeatLoss;
};

// Everything the U and heat loss of a window or door are worked out from, as stored.
struct TOpeningLossInputs {
    int Region = 0;
    TSolarShelterType Shelter = TSolarShelterType::ssNot;
    TStoredExtended EntryU; // of the list entry it names
    TStoredExtended Area;
    bool IsWindow = false;
    bool IsWindbreakRoom = false;
    bool IsShutter = false;
    bool IsAmado = false;
    bool IsAttachmentMember = false; // U rounded up, to the safe side
    char Unused[3] = {};             // no padding: every byte is compared
};

struct TOpeningLossOutputs {
    TStoredExtended TemperatureDifferenceCoefficient;
    TStoredExtended U;
    TStoredExtended HeatLoss;
};

using TKeptOpaqueLoss = TKeptResult<TOpaqueLossInputs, TOpaqueLossOutputs>;
using TKeptOpeningLoss = TKeptResult<TOpeningLossInputs, TOpeningLossOutputs>;

} // namespace kalvora
