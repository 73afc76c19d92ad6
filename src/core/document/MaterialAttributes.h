#pragma once

#include "document/AttributeTable.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/MultipleMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

namespace kalvora {

// The attribute tables of the material elements of the building document, in document order. Every
// element begins with the entry's title and category.
namespace material_attributes {

using namespace attr;

inline constexpr std::tuple kTitled{
    Text("タイトル", &TMaterial::Title),
    Text("カテゴリ", &TMaterial::Category),
};

// A layer's material: an entry of a conduction list ("材料N"), a layer of a construction
// ("LayerN") or a component of a guided construction.
inline constexpr auto kConduction = std::tuple_cat(kTitled, std::tuple{
    Number("厚さ", &TConductionMaterial::Thickness),
    Number("熱伝導率", &TConductionMaterial::ConductionCoefficient),
    Flag("低減率使用", &TConductionMaterial::IsReductionRatio),
    Number("低減率", &TConductionMaterial::ReductionRatio),
});

// "Multiple", before its components.
inline constexpr auto kMultiple = std::tuple_cat(kTitled, std::tuple{
    Number("充填柱面積率", &TMultipleMaterial::InnerPillarAreaRatio),
    Ordinal("充填工法", &TMultipleMaterial::InnerMethod, kWoodHeatBridgeCount),
    Flag("外張下地材", &TMultipleMaterial::IsReductionRatio),
    Number("外張低減率", &TMultipleMaterial::ReductionRatio),
});

// "UnfloorDesign".
inline constexpr auto kUnfloorDesign = std::tuple_cat(kTitled, std::tuple{
    Ordinal("基礎", &TUnfloorDesignMaterial::UnfloorKind, 2),
    Flag("外気側基礎断熱", &TUnfloorDesignMaterial::IsKisoOutMaterial),
    Text("外気側基礎断熱材料", &TUnfloorDesignMaterial::KisoOutMaterial),
    Number("外気側基礎断熱材料厚さ", &TUnfloorDesignMaterial::KisoOutThickness),
    Flag("地盤側床面断熱", &TUnfloorDesignMaterial::IsTeibanOutMaterial),
    Text("地盤側床面断熱材料", &TUnfloorDesignMaterial::TeibanOutMaterial),
    Number("地盤側床面断熱材料厚さ", &TUnfloorDesignMaterial::TeibanOutThickness),
    Flag("室内側床面断熱", &TUnfloorDesignMaterial::IsTeibanInMaterial),
    Text("室内側床面断熱材料", &TUnfloorDesignMaterial::TeibanInMaterial),
    Number("室内側床面断熱材料厚さ", &TUnfloorDesignMaterial::TeibanInThickness),
    Flag("室内側基礎断熱", &TUnfloorDesignMaterial::IsKisoInMaterial),
    Text("室内側基礎断熱材料", &TUnfloorDesignMaterial::KisoInMaterial),
    Number("室内側基礎断熱材料厚さ", &TUnfloorDesignMaterial::KisoInThickness),
    Number("基礎天端高さ", &TUnfloorDesignMaterial::LeveeCrown),
    Number("基礎底盤高さ", &TUnfloorDesignMaterial::TeibanHeight),
    Number("基礎断熱深さ", &TUnfloorDesignMaterial::KisoDepth),
    Number("底盤断熱材幅室内", &TUnfloorDesignMaterial::TeibanInWidth),
    Number("底盤断熱材幅室外", &TUnfloorDesignMaterial::TeibanOutWidth),
});

// "窓".
inline constexpr auto kWindow = std::tuple_cat(kTitled, std::tuple{
    Number("熱貫流率", &THeatTransferMaterial::HeatTransferCoefficient,
           &THeatTransferMaterial::SetHeatTransferCoefficient),
    Optional(Flag("設計仕様", &TWindowMaterial::IsSpecification)),
    Text("断熱仕様", &TWindowMaterial::Insulation),
    Text("ガラス", &TWindowMaterial::GlassKind),
    Flag("幅高さ入力", &TWindowMaterial::IsSize),
    Number("幅", &TWindowMaterial::Width),
    Number("高さ", &TWindowMaterial::Height),
    // Documents written before frames were known have no frame; one that does not count keeps it so.
    OmittedAt(Optional(Ordinal("建具の種類", &TWindowMaterial::FrameKind, kWindowFrameKindCount)),
              TWindowFrameKindType::wfkNotConsidered),
});

// A double window carries its two windows (which travel as entries of their own) and the U each
// had, so that it is the same double window where the lists lack it. The first attribute tells a
// double window's element from a plain window's.
inline constexpr std::tuple kDoubleWindow{
    Text("外側の窓", &TDoubleWindowMaterial::OutsideWindow),
    Text("内側の窓", &TDoubleWindowMaterial::InsideWindow),
    Number("外側の窓の熱貫流率", &TDoubleWindowMaterial::OutsideWindowHeatTransfer),
    Number("内側の窓の熱貫流率", &TDoubleWindowMaterial::InsideWindowHeatTransfer),
};

// "ガラス".
inline constexpr auto kGlass = std::tuple_cat(kTitled, std::tuple{
    Text("ガラス仕様", &TWindowGlassMaterial::GlassKindDivision),
    Optional(Ordinal("ガラス仕様3", &TWindowGlassMaterial::GlassSpec, 4)),
    Number("日射熱取得率-なし", &TWindowGlassMaterial::NotSolarShelter),
    Number("日射熱取得率-障子", &TWindowGlassMaterial::ShojiSolarShelter),
    Number("日射熱取得率-外ブラインド", &TWindowGlassMaterial::OutBlindSolarShelter),
});

// A double glass carries its two glasses (which travel as entries of their own), the η each had
// and its frame: its η comes from them, not from the three values above.
inline constexpr std::tuple kDoubleGlass{
    Text("外側のガラス", &TDoubleWindowGlassMaterial::OutsideWindow),
    Text("内側のガラス", &TDoubleWindowGlassMaterial::InsideWindow),
    Number("外側のガラスの日射熱取得率", &TDoubleWindowGlassMaterial::OutsideInsolationHeatCoefficient),
    Number("内側のガラスの日射熱取得率", &TDoubleWindowGlassMaterial::InsideInsolationHeatCoefficient),
    Ordinal("二重窓の建具", &TDoubleWindowGlassMaterial::WindowFrame, kWindowFrameCount),
};

// "ドア".
inline constexpr auto kDoor = std::tuple_cat(kTitled, std::tuple{
    Number("熱貫流率", &THeatTransferMaterial::HeatTransferCoefficient,
           &THeatTransferMaterial::SetHeatTransferCoefficient),
});

} // namespace material_attributes

} // namespace kalvora
