/*
 * Declares the attribute tables that map the part tree's XML attributes onto members of TBuilding,
 * TRoom and the part classes. It also declares the two custom hooks used by the building form and
 * winter blind attributes. Each table is a constexpr tuple of descriptors from attr.
 * PartElements.cpp passes them to ReadAttributes and WriteAttributes, and reads every element's
 * tables through one attribute cursor. Its static_asserts check that each combination of tables
 * read for one element has distinct names.
 */
#pragma once

#include "document/AttributeTable.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

namespace kalvora {

// The attribute tables of the part tree's elements ("部位", and "部屋" below the building's), in
// document order. A part's element holds its title and kind, then the common table of envelope
// parts and the table of its class.

// 戸建形式: older files kept the reinforced-concrete flat as a third form.
void ReadBuildingForm(const TDocumentReader& r, pugi::xml_node e, const TAttributeName& name, const char* found,
                      TBuilding& b);
// Writes the form as its plain integer; only ReadBuildingForm maps the older third value.
void WriteBuildingForm(pugi::xml_node e, const char* name, const TBuilding& b);
// 暖房期ブラインド開: written "False" unless there is an outside blind.
void ReadWinterOutBlindOpen(const TDocumentReader& r, pugi::xml_node e, const TAttributeName& name,
                            const char* found, TWindowPart& p);
// Reads with the flag reader, so any value the writer produces reads back as a flag.
void WriteWinterOutBlindOpen(pugi::xml_node e, const char* name, const TWindowPart& p);

namespace part_attributes {

using namespace attr;
using B = TBuilding;

// Written in this order. 戸建形式 follows 構造種別, so an old file's form 2 sets HouseMaterial to concrete
// after 構造種別 has been read. For Ordinal, the trailing number is the count of values accepted, the
// same role kPartKindCount plays when ReadKind reads a kind.
inline constexpr std::tuple kBuilding{
    Text("名称", &B::Title),
    Text("都道府県", &B::Prefecture),
    Text("市町村", &B::City),
    Text("暖冷房費用市町村", &B::HeatingCity),
    Integer("省エネ基準地域", &B::StandardArea),
    Number("換気回数", &B::VentilationTimes),
    Number("気積", &B::Capacity),
    Number("C値", &B::Soutousukimamenseki),
    Flag("通風", &B::IsAirflow),
    Optional(Ordinal("構造種別", &B::HouseMaterial, 3)),
    Custom<B>("戸建形式", ReadBuildingForm, WriteBuildingForm),
    Optional(Flag("外壁通気層", &B::IsWallVentiLayer)),
    Optional(Flag("屋根通気層", &B::IsRoofVentiLayer)),
    Optional(Flag("日射吸収率", &B::IsSolarAbsorptionRate)),
    Text("暖房設備", &B::HeatingSystem),
    Number("暖房温度", &B::HeatingTemperature),
    Number("暖房燃料単価", &B::HeatingUnitPrice),
    Text("冷房設備", &B::AirConSystem),
    Number("冷房温度", &B::AirConTemperature),
    Number("冷房燃料単価", &B::AirConUnitPrice),
    Flag("鉄筋コンクリート造", &B::IsReinforcedConcreteConstruction),
    Flag("鉄骨造", &B::IsSteelConstruction),
    Flag("木造", &B::IsWoodenConstruction),
    Ordinal("工法", &B::Method, 3),
    Ordinal("断熱方法", &B::InsulationMethod, 2),
};

// One table per room element ("部屋0", "部屋1", and so on below the building's "部屋" element).
inline constexpr std::tuple kRoom{
    Text("タイトル", &TRoom::Title),
    Ordinal("種類", &TRoom::Kind, 3),
    AreaFormula("床面積", &TRoom::FloorAreaText),
};

// Read and written for every TPart before its class table. The orientation entry is written from
// OwnDirection and read back through SetDirection, so reading goes through the setter rather than
// the raw member.
inline constexpr std::tuple kCommon{
    Text("材料", &TPart::MaterialName),
    Number("厚さ", &TPart::Thickness),
    AreaFormula("面積", &TPart::AreaText),
    // The part's own orientation: an opening below a wall faces the wall's way whatever it stores,
    // and keeps what it stores for when it is moved elsewhere.
    Ordinal("方位", &TPart::OwnDirection, &TPart::SetDirection, kDirectionCount),
    Number("傾き", &TPart::Inclination),
    Optional(Flag("日除け", &TPart::IsEaves)),
    WithOptional(Number("日除け張出し寸法", &TPart::EavesLength)),
    WithOptional(Number("日除け垂直距離", &TPart::EavesUpperHeight)),
    WithOptional(Number("日除け垂直距離-冬", &TPart::EavesUpperHeightWinter)),
    WithOptional(Flag("日除け安全側垂直距離", &TPart::IsSeasonEavesUpperHeight)),
    Optional(Flag("日射吸収率入力", &TPart::IsSolarAbsorptionRate)),
    WithOptional(Number("日射吸収率", &TPart::SolarAbsorptionRate)),
};

// The table of plain envelope parts (TGeneralPart). 境界 also appears in kUnfloorWall; a part reads
// only one of the two, and each combination is asserted separately.
inline constexpr std::tuple kGeneral{
    Ordinal("境界", &TGeneralPart::Border, kBorderCount),
    Flag1("通気層", &TGeneralPart::IsVentiLayer),
    Flag("木材熱橋", &TGeneralPart::IsWoodHeatBridge),
    Number("木材熱橋率", &TGeneralPart::WoodHeatBridgeCoefficient),
    Text("木材熱橋材料", &TGeneralPart::WoodHeatBridgeMaterial),
    Flag("構造熱橋", &TGeneralPart::IsStructureHeatBridge),
    Number("構造熱橋線熱貫流率", &TGeneralPart::StructureHeatBridgeLineHeatTransferCoefficient),
    Number("構造熱橋長さ", &TGeneralPart::StructureHeatBridgeLength),
    Integer("構造熱橋図", &TGeneralPart::StructureHeatBridgeIndex),
    Flag("金属熱橋", &TGeneralPart::IsMetalHeatBridge),
    Number("金属熱橋線熱貫流率", &TGeneralPart::MetalHeatBridgeLineHeatTransferCoefficient),
    Number("金属熱橋長さ", &TGeneralPart::MetalHeatBridgeLength),
    Number("金属熱橋補正熱貫流率", &TGeneralPart::MetalHeatBridgeCorrectionHeatTransferCoefficient),
    Integer("金属熱橋図", &TGeneralPart::MetalHeatBridgeIndex),
};

// Shared by every TWidthHeightMaterialPart. A window reads and writes kWindow right after it, on
// the same element.
inline constexpr std::tuple kOpening{
    Number("幅", &TWidthHeightMaterialPart::Width),
    Number("高さ", &TWidthHeightMaterialPart::Height),
    Flag("風除室", &TWidthHeightMaterialPart::IsWindbreakRoom),
};

// The winter blind attribute goes through ReadWinterOutBlindOpen and WriteWinterOutBlindOpen
// instead of a member pointer, since what is written depends on Shelter.
inline constexpr std::tuple kWindow{
    Text("ガラス", &TWindowPart::GlassKind),
    Ordinal("日射遮蔽物", &TWindowPart::Shelter, kSolarShelterCount),
    Flag("シャッター", &TWindowPart::IsShutter),
    Flag("雨戸", &TWindowPart::IsAmado),
    Optional(Custom<TWindowPart>("暖房期ブラインド開", ReadWinterOutBlindOpen, WriteWinterOutBlindOpen)),
    Optional(Flag("日除け効果係数", &TWindowPart::IsInputShadeCoefficient)),
    WithOptional(Number("日除け効果係数-夏", &TWindowPart::SummerShadeCoefficient)),
    WithOptional(Number("日除け効果係数-冬", &TWindowPart::WinterShadeCoefficient)),
};

// 設計仕様 names the part's design material by text; the materials themselves are stored in the
// document's material section.
inline constexpr std::tuple kUnfloor{
    Optional(Text("設計仕様", &TUnfloorPart::DesignMaterial)),
    LengthFormula("外気側周長", &TUnfloorPart::OpenAirLengthStr),
    LengthFormula("床裏側周長", &TUnfloorPart::YukauraLengthStr),
    Ordinal("基礎タイプ", &TUnfloorPart::UnfloorKind, 2),
    Flag("外気側基礎断熱", &TUnfloorPart::IsKisoOutMaterial),
    Text("外気側基礎断熱材料", &TUnfloorPart::KisoOutMaterial),
    Number("外気側基礎断熱厚さ", &TUnfloorPart::KisoOutThickness),
    Flag("地盤側基礎断熱", &TUnfloorPart::IsTeibanOutMaterial),
    Flag("室内側床面断熱", &TUnfloorPart::IsTeibanInMaterial),
    Text("室内側床面断熱材料", &TUnfloorPart::TeibanInMaterial),
    Number("室内側床面断熱厚さ", &TUnfloorPart::TeibanInThickness),
    Flag("室内側基礎断熱", &TUnfloorPart::IsKisoInMaterial),
    Text("室内側基礎断熱材料", &TUnfloorPart::KisoInMaterial),
    Number("室内側基礎断熱厚さ", &TUnfloorPart::KisoInThickness),
    Number("基礎断熱天端高さ", &TUnfloorPart::LeveeCrown),
    Number("基礎断熱底盤高さ", &TUnfloorPart::TeibanHeight),
    Number("基礎断熱深さ", &TUnfloorPart::KisoDepth),
    Number("室内側底盤断熱材幅", &TUnfloorPart::TeibanInWidth),
    Number("外気側底盤断熱材幅", &TUnfloorPart::TeibanOutWidth),
};

// Line heat-transfer parts store a coefficient and a length formula; 線熱貫流率 also appears in
// kUnfloorOuter, but never on the same element.
inline constexpr std::tuple kLine{
    Number("線熱貫流率", &TLineHeatTransferPart::HeatTransferCoefficient),
    LengthFormula("長さ", &TLineHeatTransferPart::LineLengthStr),
    Integer("按分", &TLineHeatTransferPart::ApportionRatio),
};

// The Bool entry decides whether the typed 線熱貫流率 is used. The outside floor insulation entries are
// grouped under one Optional flag, and the outside slab width stands alone as Optional.
inline constexpr std::tuple kUnfloorOuter{
    Bool("線熱貫流率入力", &TUnfloorOuterPart::IsInputLineHeatTransfer),
    Number("線熱貫流率", &TUnfloorOuterPart::InputLineHeatTransfer),
    Text("設計仕様", &TUnfloorOuterPart::DesignMaterial),
    Ordinal("基礎タイプ", &TUnfloorOuterPart::UnfloorKind, 2),
    Flag("室内側床面断熱", &TUnfloorOuterPart::IsTeibanInMaterial),
    Text("室内側床面断熱材料", &TUnfloorOuterPart::TeibanInMaterial),
    Number("室内側床面断熱厚さ", &TUnfloorOuterPart::TeibanInThickness),
    Optional(Flag("外気側床面断熱", &TUnfloorOuterPart::IsTeibanOutMaterial)),
    WithOptional(Text("外気側床面断熱材料", &TUnfloorOuterPart::TeibanOutMaterial)),
    WithOptional(Number("外気側床面断熱厚さ", &TUnfloorOuterPart::TeibanOutThickness)),
    Number("土間床上端高さ", &TUnfloorOuterPart::TeibanHeight),
    Number("基礎根入れ深さ", &TUnfloorOuterPart::KisoDepth),
    Number("底盤断熱長さ", &TUnfloorOuterPart::TeibanInWidth),
    Optional(Number("外気側底盤断熱長さ", &TUnfloorOuterPart::TeibanOutWidth)),
};

// Used for TUnfloorWallPart. ReadKindTables and WriteKindTables test this class before the other
// unfloor classes.
inline constexpr std::tuple kUnfloorWall{
    Ordinal("境界", &TUnfloorWallPart::Border, kBorderCount),
    Flag("外気側基礎断熱", &TUnfloorWallPart::IsKisoOutMaterial),
    Text("外気側基礎断熱材料", &TUnfloorWallPart::KisoOutMaterial),
    Number("外気側基礎断熱厚さ", &TUnfloorWallPart::KisoOutThickness),
    Flag("室内側基礎断熱", &TUnfloorWallPart::IsKisoInMaterial),
    Text("室内側基礎断熱材料", &TUnfloorWallPart::KisoInMaterial),
    Number("室内側基礎断熱厚さ", &TUnfloorWallPart::KisoInThickness),
    Number("基礎高さ", &TUnfloorWallPart::LeveeCrown),
    Number("基礎長さ", &TUnfloorWallPart::Length),
};

} // namespace part_attributes

} // namespace kalvora
