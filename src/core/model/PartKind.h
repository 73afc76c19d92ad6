#pragma once

#include "base/Extended.h"

#include <array>
#include <string>
#include <string_view>

namespace kalvora {

// The ordinals of every enumeration here are stored in building documents and database files:
// never reorder or insert members.

enum class TPartKindType : int {
    pkBuilding,
    pkPartGroup,
    pkWall,
    pkWindow,
    pkDoor,
    pkCeiling,
    pkRoof,
    pkFloor,
    pkUnfloor,
    pkWindowGlass,
    pkLineHeatTransfer,
    pkUnfloorOuter,
    pkUnfloorWall,
};
inline constexpr int kPartKindCount = 13;

enum class TDirectionType : int { dtHorizontal, dtN, dtNE, dtE, dtSE, dtS, dtSW, dtW, dtNW };
inline constexpr int kDirectionCount = 9;

enum class TBorderType : int {
    btOpenAir,
    btKoyaura,
    btYukaura,
    btRinka,
    btElevatingRoom,
    btMachineRoom,
    btBarn,
    btIndoorParking,
    btKyouyoubu,
    btKutyoKyouyoubu,
    btGaikiTujinaiYukaura,
    btGaikiTujiruKukan,
    btGaikiTujinaiKukan,
    btOndosa1GaikiR004,
    btOndosa1GaikiR011,
    btOndosa07GaikiR004,
    btOndosa07GaikiR011,
    btRinkaOndosa0,
};
inline constexpr int kBorderCount = 18;

enum class TSolarShelterType : int { ssNot, ssShoji, ssOutBlind };
inline constexpr int kSolarShelterCount = 3;

enum class TWoodHeatBridgeType : int {
    wbZairaiFloorYukabariNeda,
    wbZairaiFloorTukadateNeda,
    wbZairaiFloorTukadateOobiki,
    wbZairaiFloorGousyou,
    wbZairaiFloorYukabariDodaiNeda,
    wbZairaiWall,
    wbZairaiCeiling,
    wbZairaiRoof,
    wbWakugumiFloor,
    wbWakugumiWall,
    wbWakugumiRoof,
    wbElse,
};
inline constexpr int kWoodHeatBridgeCount = 12;

// Foundation type of an old-method foundation and of an earth-floor perimeter (same meaning).
enum class TUnfloorType : int { utNunoKiso, utBetakiso };
enum class TUnfloorOuterType : int { uotNunoKiso, uotBetakiso };
extern const std::array<std::string_view, 2> UnfloorTypeNames; // "布基礎", "べた基礎"

enum class TSeasonType : int { snSummer, snWinter };

enum class TBuildingDataType : int {
    dtArea,
    dtHeatLoss,
    dtInsolationHeatQuantitySummer,
    dtInsolationHeatQuantityWinter,
    dtHeatTransferCoefficient,
    dtInsolationHeatCoefficient,
    dtHeatResistance,
    dtEavesCoefficient,
    dtInsolationHeatQuantity,
    dtTotalInsolationHeatQuantity,
    dtTotalHeatLoss,
    dtAverageInsolationHeatCoefficient,
    dtLength,
    dtConductionCoefficient,
    dtThickness,
    dtSolarAbsorptionRateCoefficient,
};
inline constexpr int kBuildingDataTypeCount = 16;

// Name tables, in ordinal order; the user-interface fills its selection lists from them.
extern const std::array<std::string_view, kPartKindCount> PartKindNames;
extern const std::array<std::string_view, kDirectionCount> DirectionNames;
extern const std::array<std::string_view, kBorderCount> BorderNames;
extern const std::array<std::string_view, kSolarShelterCount> SolarShelterNames;
extern const std::array<std::string_view, kWoodHeatBridgeCount> WoodHeatBridgeNames;

std::string GetPartKindName(TPartKindType kind);
int GetPartKindImageIndex(TPartKindType kind);

// Empty text for a value outside the table.
std::string GetDirectionName(TDirectionType direction);
// First ordinal whose name equals `name` exactly; dtHorizontal when none does.
TDirectionType GetDirectionIndex(std::string_view name);

std::string GetBorderName(TBorderType border);
// First ordinal whose name equals `name` exactly; btOpenAir when none does.
TBorderType GetBorderIndex(std::string_view name);

// Temperature-difference coefficient H of the space beyond a surface; `region` is the building's
// energy-saving region (1 to 8, 0 when not set). A value outside the table gives 0.
Extended GetTemperatureDifferenceCoefficient(TBorderType border, int region);

// Surface heat resistances (m²K/W) of an opaque part by its kind, its border and whether a
// ventilation layer lies behind its outer face.
void GetSurfaceHeatResistance(TPartKindType kind, TBorderType border, bool isVentiLayer,
                              Extended& out, Extended& in);

// Framing-area ratio of a timber heat-bridge type, in percent (the ratio × 100).
Extended GetWoodHeatBridgeRatio(TWoodHeatBridgeType type);

} // namespace kalvora
