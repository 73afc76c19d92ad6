/*
 * Holds the name tables of the part enumerations, the conversions between ordinals and names, and
 * the fixed values the calculation reads per part: temperature-difference coefficients by border
 * and region, surface heat resistances by kind and border, and timber framing ratios. Names and
 * ratios are indexed by ordinal, so each table follows its enumeration's order.
 */
#include "model/PartKind.h"

namespace kalvora {

const std::array<std::string_view, kPartKindCount> PartKindNames = {
    "住宅", "グループ", "外壁", "窓", "ドア", "天井", "屋根", "床", "基礎・土間床", "ガラス", "線熱橋", "土間外周", "基礎壁",
};

const std::array<std::string_view, kDirectionCount> DirectionNames = {
    "水平", "北", "北東", "東", "南東", "南", "南西", "西", "北西",
};

// Matched by exact text in GetBorderIndex, so a stored name worded in any other way reads back as
// btOpenAir.
const std::array<std::string_view, kBorderCount> BorderNames = {
    "外気",
    "外気に通ずる小屋裏",
    "外気に通じる床裏",
    "住戸",
    "昇降機室",
    "共用機械室",
    "倉庫",
    "屋内駐車場",
    "共用部",
    "空調された共用部",
    "外気に通じない床裏",
    "外気に通じる空間(温度差係数1)",
    "外気に通じない空間(温度差係数0.7)",
    "温度差係数1 外気表面熱抵抗0.04",
    "温度差係数1 外気表面熱抵抗0.11",
    "温度差係数0.7 外気表面熱抵抗0.04",
    "温度差係数0.7 外気表面熱抵抗0.11",
    "住戸(温度差係数0)",
};

const std::array<std::string_view, kSolarShelterCount> SolarShelterNames = {"なし", "障子", "外付ブラインド"};

const std::array<std::string_view, kWoodHeatBridgeCount> WoodHeatBridgeNames = {
    "軸組構法-床-床梁工法-根太間断熱",
    "軸組構法-床-束立大引工法-根太間断熱",
    "軸組構法-床-束立大引工法-大引間断熱",
    "軸組構法-床-剛床工法",
    "軸組構法-床-床梁土台同面工法-根太間断熱",
    "軸組構法-外壁-柱・間柱間に断熱",
    "軸組構法-天井-桁・梁間に断熱",
    "軸組構法-屋根-たるき間に断熱",
    "枠組壁工法-床-根太間に断熱",
    "枠組壁工法-外壁-たて枠間に断熱",
    "枠組壁工法-屋根-たるき間に断熱",
    "その他",
};

const std::array<std::string_view, 2> UnfloorTypeNames = {"布基礎", "べた基礎"};

namespace {

// Framing-area ratios as fractions; the percentage is formed by one extended multiplication.
const std::array<Extended, kWoodHeatBridgeCount> kWoodHeatBridgeRatios = {
    0.20L, 0.20L, 0.15L, 0.15L, 0.30L, 0.17L, 0.13L, 0.14L, 0.13L, 0.23L, 0.14L, 0.0L,
};

} // namespace

std::string GetPartKindName(TPartKindType kind)
{
    const int i = static_cast<int>(kind);
    // An ordinal outside the table, such as a cast from a bad stored value, gives empty text
    // instead of reading past the array.
    return i >= 0 && i < kPartKindCount ? std::string(PartKindNames[i]) : std::string();
}

int GetPartKindImageIndex(TPartKindType kind)
{
    // The image index is the kind's ordinal except for these three kinds, which use fixed indices.
    switch (kind) {
    case TPartKindType::pkLineHeatTransfer: return 16;
    case TPartKindType::pkUnfloorOuter: return 40;
    case TPartKindType::pkUnfloorWall: return 41;
    default: return static_cast<int>(kind);
    }
}

std::string GetDirectionName(TDirectionType direction)
{
    const int i = static_cast<int>(direction);
    return i >= 0 && i < kDirectionCount ? std::string(DirectionNames[i]) : std::string();
}

TDirectionType GetDirectionIndex(std::string_view name)
{
    // A linear search over the table; the first exact match wins.
    for (int i = 0; i < kDirectionCount; ++i)
        if (DirectionNames[i] == name)
            return static_cast<TDirectionType>(i);
    return TDirectionType::dtHorizontal;
}

std::string GetBorderName(TBorderType border)
{
    const int i = static_cast<int>(border);
    return i >= 0 && i < kBorderCount ? std::string(BorderNames[i]) : std::string();
}

TBorderType GetBorderIndex(std::string_view name)
{
    for (int i = 0; i < kBorderCount; ++i)
        if (BorderNames[i] == name)
            return static_cast<TBorderType>(i);
    return TBorderType::btOpenAir;
}

Extended GetTemperatureDifferenceCoefficient(TBorderType border, int region)
{
    // Regions 1 to 3 give 0.05; every other value, including 0 for an unset region, gives 0.15.
    // For btRinka, region 2 gives 0.05 and region 5 gives 0.15.
    const Extended adjoining = region <= 3 && region >= 1 ? 0.05L : 0.15L;
    switch (border) {
    case TBorderType::btOpenAir:
    case TBorderType::btKoyaura:
    case TBorderType::btIndoorParking:
    case TBorderType::btKyouyoubu:
    case TBorderType::btGaikiTujiruKukan:
    case TBorderType::btOndosa1GaikiR004:
    case TBorderType::btOndosa1GaikiR011:
        return 1.0L;
    case TBorderType::btYukaura:
    case TBorderType::btElevatingRoom:
    case TBorderType::btMachineRoom:
    case TBorderType::btBarn:
    case TBorderType::btGaikiTujinaiKukan:
    case TBorderType::btOndosa07GaikiR004:
    case TBorderType::btOndosa07GaikiR011:
        return 0.7L;
    case TBorderType::btRinka:
    case TBorderType::btKutyoKyouyoubu:
    case TBorderType::btGaikiTujinaiYukaura:
        return adjoining;
    case TBorderType::btRinkaOndosa0:
        return 0.0L;
    }
    // Reached only for a value that names no enumerator, which gives 0.
    return 0.0L;
}

void GetSurfaceHeatResistance(TPartKindType kind, TBorderType border, bool isVentiLayer,
                              Extended& out, Extended& in)
{
    // A ventilation layer shelters even an open-air face: an open-air wall gives out 0.04, and
    // with the layer 0.11.
    const bool exposed = !isVentiLayer && border == TBorderType::btOpenAir;
    switch (kind) {
    case TPartKindType::pkWall:
    case TPartKindType::pkUnfloorWall:
        in = 0.11L;
        out = exposed || border == TBorderType::btOndosa1GaikiR004 || border == TBorderType::btOndosa07GaikiR004
                  ? 0.04L
                  : 0.11L;
        return;
    // A ceiling takes 0.09 on both sides whatever its border.
    case TPartKindType::pkCeiling:
        in = 0.09L;
        out = 0.09L;
        return;
    case TPartKindType::pkRoof:
        in = 0.09L;
        out = exposed ? 0.04L : 0.09L;
        return;
    case TPartKindType::pkFloor:
        in = 0.15L;
        out = exposed ? 0.04L : 0.15L;
        return;
    default:
        in = 0;
        out = 0;
        return;
    }
}

Extended GetWoodHeatBridgeRatio(TWoodHeatBridgeType type)
{
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kWoodHeatBridgeCount)
        return 0;
    // Out-of-range types give 0; wbZairaiWall gives 0.17 × 100 = 17, and wbElse gives 0.
    return kWoodHeatBridgeRatios[i] * 100;
}

} // namespace kalvora
