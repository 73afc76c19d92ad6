#pragma once

#include "calc/EnergyCalc.h"
#include "model/KeptResults.h"
#include "model/PartKind.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace kalvora {

class TBasePart;
class TGeneralPart;
class TUnfloorWallPart;
class TWidthHeightMaterialPart;
class TLineHeatTransferPart;

// UA: the envelope's total heat loss per kelvin divided by its area, rounded up to two decimals.
// Writes U, H and the heat loss of every envelope part into the part on the way.
class TAverageHeatTransferCoefficientCalc : public TEnergySavingStandardCalc {
public:
    Extended Calc() override;

    // Total heat loss of the last calculation, W/K (one decimal).
    Extended HeatLoss() const { return FHeatLoss; }

private:
    // Adds the heat loss of every part below `node` to FHeatLoss, in tree order.
    void CalcPartList(TBasePart& node);
    Extended CalcGeneralPart(TGeneralPart& part);
    Extended CalcWidthHeightMaterialPart(TWidthHeightMaterialPart& part);
    Extended CalcLineHeatTransferPart(TLineHeatTransferPart& part);

    Extended FHeatLoss = 0;
};

// A whole number as it is stored, for inputs compared as bytes. Its bytes have no alignment, so
// that the small inputs of a step fill one 16-byte block ahead of its stored values.
struct TStoredInt {
    std::array<unsigned char, sizeof(int)> Bytes{};

    static TStoredInt Of(int value)
    {
        TStoredInt stored;
        std::memcpy(stored.Bytes.data(), &value, sizeof value);
        return stored;
    }
    int Value() const
    {
        int value = 0;
        std::memcpy(&value, Bytes.data(), sizeof value);
        return value;
    }
};

// Everything the heat loss of an opaque part is worked out from (OpaqueHeatLoss), as stored.
struct TOpaqueLossInputs {
    TStoredInt Border; // TBorderType
    TStoredInt Region;
    bool IsMetalHeatBridge = false;
    bool IsStructureHeatBridge = false;
    unsigned char Unused[6] = {};
    TStoredExtended U;    // of the construction
    TStoredExtended Area; // net of the openings
    TStoredExtended MetalLineCoefficient;
    TStoredExtended MetalLength;
    TStoredExtended MetalCorrection;
    TStoredExtended StructureLineCoefficient;
    TStoredExtended StructureLength;
};

// What it gives: every field the step stores into the part. The average U of a bridge the part
// does not have is not stored.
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
    TStoredInt Region;
    TStoredInt Shelter; // TSolarShelterType
    bool IsWindow = false;
    bool IsWindbreakRoom = false;
    bool IsShutter = false;
    bool IsAmado = false;
    bool IsAttachmentMember = false; // U rounded up, to the safe side
    unsigned char Unused[3] = {};
    TStoredExtended EntryU; // of the list entry it names
    TStoredExtended Area;
};

struct TOpeningLossOutputs {
    TStoredExtended TemperatureDifferenceCoefficient;
    TStoredExtended U;
    TStoredExtended HeatLoss;
};

// Everything the heat loss of a line thermal bridge is worked out from, as stored.
struct TLineLossInputs {
    TStoredInt Border; // of the opaque part it belongs to
    TStoredInt Region;
    TStoredInt ApportionRatio; // percent
    unsigned char Unused[4] = {};
    TStoredExtended Length;
    TStoredExtended Psi;
};

struct TLineLossOutputs {
    TStoredExtended TemperatureDifferenceCoefficient;
    TStoredExtended HeatLoss;
};

// The heat loss step of an opaque part: its temperature difference coefficient, the heat loss of
// its thermal bridges and its own, from its U and net area. A bridge that gives no finite number
// throws EHeatBridgeError, whose text the message naming the part ends with.
TOpaqueLossOutputs OpaqueHeatLoss(const TOpaqueLossInputs& inputs);

// The U and heat loss step of a window or door: the U of its list entry with the attached members
// or the windbreak porch, rounded, times its area. Throws ECalcMathError when that gives no number.
TOpeningLossOutputs OpeningHeatLoss(const TOpeningLossInputs& inputs);

// The heat loss step of a line thermal bridge: length × ψ × h × its share, rounded.
TLineLossOutputs LineHeatLoss(const TLineLossInputs& inputs);

class EHeatBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// U of an opaque part from its construction and its surface resistances, taking the U of a design
// specification from `values` when given. Throws EPartError naming the part when the construction
// cannot give one (missing material, zero conductivity).
Extended GetPartHeatTransferCoefficient(TGeneralPart& part, TAllMaterialDatabase& allMaterialDB,
                                        TConstructionValues* values = nullptr);

// U of a foundation wall: its own material and the insulation on either face, in series with the
// wall's surface resistances, rounded to two decimals. A material missing from the foundation list
// throws EPartError "<Title>(基礎壁)の材料[<name>]が見つかりません".
// With `values`, the U is kept across calculations like a construction's.
Extended GetUnfloorWallHeatTransferCoefficient(TUnfloorWallPart& part, TAllMaterialDatabase& allMaterialDB,
                                               TConstructionValues* values = nullptr);

} // namespace kalvora
