#include "calc/BuildingDataCheck.h"

#include "base/NumberText.h"
#include "calc/CalcSupport.h"
#include "database/AllMaterialDatabase.h"
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/MaterialCast.h"
#include "materials/MultipleMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/PhysicalRange.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace kalvora {

namespace {

[[noreturn]] void Fail(const TBasePart& part, std::string_view tail)
{
    throw EPartError(PartMessage(part, tail), &part);
}

using Q = TQuantityKind;

[[noreturn]] [[gnu::noinline]] void FailOutOfRange(const TBasePart& part, const TMaterial* material, std::string_view what,
                                                   Extended value, Q kind)
{
    std::string tail = "]の";
    if (material) {
        tail += "材料「";
        tail += material->Title;
        tail += "」の";
    }
    tail += OutOfRangeText(what, value, kind);
    Fail(part, tail);
}

// Every number the calculation takes in must be a real value of its kind: a negative ψ, a U of
// -1 or a thickness of 1E300 would be judged like any other, and an impossible building would
// pass. The value is named with the part and, when it comes from a list, the entry.
inline void RequireInRange(const TBasePart& part, Extended value, Q kind, std::string_view what,
                           const TMaterial* material = nullptr)
{
    if (!IsInQuantityRange(value, kind)) [[unlikely]]
        FailOutOfRange(part, material, what, value, kind);
}

// A number a list entry holds without the calculation reading it (the λ of an air layer, the U a
// window specification stores beside the window it names) may be 0; any other must still be real.
inline void RequireZeroOrInRange(const TBasePart& part, Extended value, Q kind, std::string_view what,
                                 const TMaterial* material)
{
    if (value != 0)
        RequireInRange(part, value, kind, what, material);
}

void CheckArea(const TPart& part)
{
    if (part.AreaText.empty())
        Fail(part, "]の面積が設定されていません");
    const Extended area = part.Area();
    if (area == 0)
        Fail(part, "]の面積がゼロです");
    if (area < 0)
        Fail(part, "]の面積がマイナスです");
}

// The part's share of the envelope area, openings included.
void CheckOuterArea(const TPart& part)
{
    RequireInRange(part, part.OuterArea(), Q::qkArea, "外皮面積");
}

// The checks an entry may be found to pass once in a run, however many parts take it. What each
// finds depends on the entry (and the lists, which a run does not change) and on nothing of the
// part but the name it puts in a message. A failure is never kept: the next part that takes the
// entry fails in turn, so the first one in the tree is the one reported, as without the marks.
enum TEntryCheck : unsigned char {
    ecOwnValues = 1,    // CheckMaterialValues, in the list that holds the entry
    ecOpeningU = 2,     // CheckOpeningHeatTransfer
    ecGlassEtaFirst = 4 // CheckWindowGlass: this bit and the three above it, one for each shading
};

bool PassedInThisRun(const TMaterial& material, unsigned char check)
{
    return material.RunChecksPassed.IsCurrent() && (material.RunChecksPassed.Value & check) != 0;
}

void KeepPass(const TMaterial& material, unsigned char check)
{
    const unsigned char passed = material.RunChecksPassed.IsCurrent() ? material.RunChecksPassed.Value : 0;
    material.RunChecksPassed.Keep(static_cast<unsigned char>(passed | check));
}

bool HasFixedResistance(const TMaterial& material)
{
    return MaterialCast<const TAirLayerMaterial>(&material) || MaterialCast<const THollowLayerMaterial>(&material) ||
           MaterialCast<const TDummyMaterial>(&material) || MaterialCast<const TRadiationRatioMaterial>(&material);
}

// λ, thickness and reduction ratio of a layer or material. Layers of fixed resistance (air,
// hollow, placeholder, ventilation) use none of them but the ventilation layer's emissivity.
void CheckConductionValues(const TBasePart& part, const TConductionMaterial& material)
{
    if (HasFixedResistance(material))
        RequireZeroOrInRange(part, material.ConductionCoefficient, Q::qkConductivity, "熱伝導率", &material);
    else
        RequireInRange(part, material.ConductionCoefficient, Q::qkConductivity, "熱伝導率", &material);
    RequireInRange(part, material.Thickness, Q::qkThickness, "厚さ", &material);
    if (material.IsReductionRatio)
        RequireInRange(part, material.ReductionRatio, Q::qkFraction, "低減率", &material);
    if (const auto* venti = MaterialCast<const TRadiationRatioMaterial>(&material))
        RequireInRange(part, venti->RadiationRatio, Q::qkFraction, "放射率", &material);
}

// U of an entry that a part takes as it is: a door, a window, a U-valued construction. A double
// window's own U follows its two windows (checked with it); what it stores of them is used only
// while a window is missing from the list.
void CheckHeatTransferValue(const TBasePart& part, const TMaterial& material, const TMaterialDatabase* list)
{
    const auto* twin = MaterialCast<const TDoubleWindowMaterial>(&material);
    if (!twin) {
        RequireInRange(part, material.HeatTransferCoefficient(), Q::qkHeatTransfer, "熱貫流率", &material);
        return;
    }
    const auto member = [&](const std::string& name, Extended stored, std::string_view what) {
        const TMaterial* window = list ? list->GetMaterial(name) : nullptr;
        if (window && window != &material)
            CheckHeatTransferValue(part, *window, nullptr);
        else
            RequireInRange(part, stored, Q::qkHeatTransfer, what, &material);
    };
    member(twin->OutsideWindow, twin->OutsideWindowHeatTransfer, "外側の窓の熱貫流率");
    member(twin->InsideWindow, twin->InsideWindowHeatTransfer, "内側の窓の熱貫流率");
}

// The sections of a construction: each ratio, the ratios covering the part, every layer.
void CheckConstructionValues(const TBasePart& part, const TPlaneMaterial& plane)
{
    // A guided construction's framing share becomes the ratios of its two sections. A share below
    // zero would be taken as no framing at all, so it is refused as the user typed it.
    if (const auto* guided = MaterialCast<const TMultipleMaterial>(&plane); guided && guided->InnerInsulation)
        RequireInRange(part, guided->InnerPillarAreaRatio, Q::qkPercent, "木材熱橋比率", guided);
    const std::size_t count = std::min(plane.ChildList.size(), plane.AreaCoefficient.size());
    Extended sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Extended ratio = plane.AreaCoefficient[i];
        if (!IsInQuantityRange(ratio, Q::qkPercent)) [[unlikely]]
            FailOutOfRange(part, &plane, "区分「" + plane.ChildList[i]->Title + "」の面積比", ratio, Q::qkPercent);
        sum += ratio;
    }
    if (!(std::fabs(sum - 100) <= kAreaRatioSumTolerance)) [[unlikely]]
        Fail(part, "]の材料「" + plane.Title + "」の面積比の合計が100%になりません (" + FloatToText(sum) + "%)");
    for (const auto& section : plane.ChildList)
        for (const auto& layer : section->ChildList) {
            if (const auto* conduction = MaterialCast<const TConductionMaterial>(layer.get()))
                CheckConductionValues(part, *conduction);
            else
                CheckHeatTransferValue(part, *layer, nullptr);
        }
}

// The values of a part's own entry that its U is worked out from; `list` holds the entry.
void CheckMaterialValues(const TPart& part, const TMaterial& material, const TMaterialDatabase* list)
{
    if (PassedInThisRun(material, ecOwnValues))
        return;
    if (const auto* plane = MaterialCast<const TPlaneMaterial>(&material)) {
        // A foundation wall takes no sections from a construction (it gives it no resistance), so
        // its taking one is no pass of the construction's values.
        if (!MaterialCast<const TUnfloorDesignMaterial>(plane)) {
            if (part.PartKind == TPartKindType::pkUnfloorWall)
                return;
            CheckConstructionValues(part, *plane);
        }
    } else if (const auto* conduction = MaterialCast<const TConductionMaterial>(&material)) {
        CheckConductionValues(part, *conduction);
    } else if (const auto* window = MaterialCast<const TWindowMaterial>(&material); window && window->IsSpecification) {
        // A window specification's U is the window it names (checked with the opening).
        RequireZeroOrInRange(part, window->HeatTransferCoefficient(), Q::qkHeatTransfer, "熱貫流率", &material);
    } else {
        CheckHeatTransferValue(part, material, list);
    }
    KeepPass(material, ecOwnValues);
}

// The material set, and the design specifications whose layers were all found: a specification
// that many parts share has its layers looked up once.
struct TMaterialCheck {
    TAllMaterialDatabase& Set;
    std::vector<const TPlaneMaterial*>& CompletePlanes;
    std::span<const TPlaneMaterial* const> ListedPlanes; // layers known to be listed
};

// The part's construction, and every layer of a design specification, must be in the part's list
// and hold real values. Returns the entry (nullptr for a kind without a list).
const TMaterial* CheckMaterialExists(const TPart& part, TMaterialCheck& db)
{
    const TMaterialDatabase* list = PartMaterialList(db.Set, part.PartKind);
    if (!list)
        return nullptr;
    const TMaterial* material = PartMaterial(part, db.Set);
    if (!material)
        Fail(part, "]の材料が登録されていません");
    const auto* plane = MaterialCast<const TPlaneMaterial>(material);
    if (!plane) {
        CheckMaterialValues(part, *material, list);
        return material;
    }
    if (std::find(db.CompletePlanes.begin(), db.CompletePlanes.end(), plane) != db.CompletePlanes.end())
        return material;
    if (std::find(db.ListedPlanes.begin(), db.ListedPlanes.end(), plane) == db.ListedPlanes.end())
        for (const auto& section : plane->ChildList)
            for (const auto& layer : section->ChildList)
                if (!MaterialCast<const TDummyMaterial>(layer.get()) && !list->GetMaterial(layer->Title))
                    Fail(part, "]の材料(" + layer->Title + ")が登録されていません");
    CheckMaterialValues(part, *material, list);
    db.CompletePlanes.push_back(plane);
    return material;
}

// What every envelope part may carry: its own solar absorptance and eaves.
void CheckInsolationInputs(const TPart& part, bool usesEaves)
{
    if (part.IsSolarAbsorptionRate)
        RequireInRange(part, part.SolarAbsorptionRate, Q::qkFraction, "日射吸収率");
    if (part.IsEaves && usesEaves) {
        RequireInRange(part, part.EavesLength, Q::qkSize, "日よけの張出寸法");
        RequireInRange(part, part.EavesUpperHeight, Q::qkLevel, "日よけの垂直距離");
        if (part.IsSeasonEavesUpperHeight)
            RequireInRange(part, part.EavesUpperHeightWinter, Q::qkLevel, "暖房期の日よけの垂直距離");
    }
}

// Heat bridges of an opaque part and, for a part of one material, its thickness and the framing
// that crosses it.
void CheckOpaqueInputs(const TGeneralPart& part, const TMaterial* material, TMaterialCheck& db)
{
    CheckInsolationInputs(part, true);
    if (part.IsStructureHeatBridge) {
        RequireInRange(part, part.StructureHeatBridgeLineHeatTransferCoefficient, Q::qkLineHeatTransfer,
                       "構造熱橋の線熱貫流率");
        RequireInRange(part, part.StructureHeatBridgeLength, Q::qkLength, "構造熱橋の長さ");
    }
    if (part.IsMetalHeatBridge) {
        RequireInRange(part, part.MetalHeatBridgeLineHeatTransferCoefficient, Q::qkLineHeatTransfer,
                       "金属熱橋の線熱貫流率");
        RequireInRange(part, part.MetalHeatBridgeLength, Q::qkLength, "金属熱橋の長さ");
        RequireInRange(part, part.MetalHeatBridgeCorrectionHeatTransferCoefficient, Q::qkHeatTransferCorrection,
                       "金属熱橋の補正熱貫流率");
    }
    // A foundation wall's thickness also decides whether the tables of ψ apply.
    const bool isFoundationWall = part.PartKind == TPartKindType::pkUnfloorWall;
    if (!isFoundationWall && !MaterialCast<const TConductionMaterial>(material))
        return;
    RequireInRange(part, part.Thickness, Q::qkThickness, "厚さ");
    if (!part.IsWoodHeatBridge || isFoundationWall)
        return;
    RequireInRange(part, part.WoodHeatBridgeCoefficient, Q::qkPercent, "木材熱橋率");
    const TMaterialDatabase* list = PartMaterialList(db.Set, part.PartKind);
    if (const TMaterial* wood = list ? list->GetMaterial(part.WoodHeatBridgeMaterial) : nullptr)
        CheckMaterialValues(part, *wood, list);
}

// An insulation of the foundation list that is switched on: its thickness, and its material's
// values when the list holds it (a missing one is reported where the calculation needs it).
void CheckFoundationInsulation(const TPart& part, TMaterialCheck& db, bool isOn, const std::string& name,
                               Extended thickness, std::string_view thicknessWhat)
{
    if (!isOn)
        return;
    RequireInRange(part, thickness, Q::qkThickness, thicknessWhat);
    const TMaterialDatabase* list = PartMaterialList(db.Set, part.PartKind);
    if (const TMaterial* material = list ? list->GetMaterial(name) : nullptr)
        CheckMaterialValues(part, *material, list);
}

void CheckGeneralPart(const TGeneralPart& part, TMaterialCheck& db)
{
    if (part.MaterialName.empty())
        Fail(part, "]の材料が選択されていません");
    CheckArea(part);
    if (part.PartKind == TPartKindType::pkWall && part.Direction() == TDirectionType::dtHorizontal)
        Fail(part, "]の方位が選択されていません");
    if (part.Thickness < 0)
        Fail(part, "]の厚さがマイナスです");
    CheckOuterArea(part);
    CheckOpaqueInputs(part, CheckMaterialExists(part, db), db);
}

void CheckUnfloorOuterPart(const TUnfloorOuterPart& part, TMaterialCheck& db)
{
    if (part.PartList.empty())
        throw EPartError(PartTitleMessage(part, "に基礎壁が登録されていません\r\n一つ以上の基礎壁を登録してください"), &part);
    CheckArea(part);
    if (part.IsTeibanInMaterial && part.TeibanInMaterial.empty())
        Fail(part, "]の底盤断熱(室内)が選択されていません");
    if (part.IsTeibanInMaterial && part.TeibanInThickness <= 0)
        Fail(part, "]の底盤断熱(室内)の厚さがゼロです");
    // Its foundation walls add their own areas, each checked with its wall.
    RequireInRange(part, part.Area(), Q::qkArea, "外皮面積");
    CheckInsolationInputs(part, false);
    if (part.IsInputLineHeatTransfer) {
        RequireInRange(part, part.InputLineHeatTransfer, Q::qkLineHeatTransfer, "線熱貫流率");
        return;
    }
    RequireInRange(part, part.TeibanHeight, Q::qkLevel, "土間床上端と地盤面の差");
    RequireInRange(part, part.KisoDepth, Q::qkSize, "根入れ深さ");
    CheckFoundationInsulation(part, db, part.IsTeibanInMaterial, part.TeibanInMaterial, part.TeibanInThickness,
                              "底盤断熱(室内)の厚さ");
    if (part.IsTeibanInMaterial)
        RequireInRange(part, part.TeibanInWidth, Q::qkSize, "底盤断熱(室内)の幅");
    CheckFoundationInsulation(part, db, part.IsTeibanOutMaterial, part.TeibanOutMaterial, part.TeibanOutThickness,
                              "底盤断熱(室外)の厚さ");
    if (part.IsTeibanOutMaterial)
        RequireInRange(part, part.TeibanOutWidth, Q::qkSize, "底盤断熱(室外)の幅");
}

void CheckUnfloorWallPart(const TUnfloorWallPart& part, TMaterialCheck& db)
{
    if (part.MaterialName.empty())
        Fail(part, "]の材料が選択されていません");
    if (part.Length == 0)
        Fail(part, "]の基礎長さがゼロです");
    if (part.Length < 0)
        Fail(part, "]の基礎長さがマイナスです");
    if (part.IsKisoOutMaterial && part.KisoOutMaterial.empty())
        Fail(part, "]の基礎断熱(室外)が選択されていません");
    if (part.IsKisoOutMaterial && part.KisoOutThickness <= 0)
        Fail(part, "]の基礎断熱(室外)の厚さがゼロです");
    if (part.IsKisoInMaterial && part.KisoInMaterial.empty())
        Fail(part, "]の基礎断熱(室内)が選択されていません");
    if (part.IsKisoInMaterial && part.KisoInThickness <= 0)
        Fail(part, "]の基礎断熱(室内)の厚さがゼロです");
    if (part.Direction() == TDirectionType::dtHorizontal)
        Fail(part, "]の方位が選択されていません");
    RequireInRange(part, part.Length, Q::qkLength, "基礎長さ");
    RequireInRange(part, part.LeveeCrown, Q::qkSize, "基礎壁高さ");
    CheckOuterArea(part);
    CheckOpaqueInputs(part, CheckMaterialExists(part, db), db);
    CheckFoundationInsulation(part, db, part.IsKisoOutMaterial, part.KisoOutMaterial, part.KisoOutThickness,
                              "基礎断熱(室外)の厚さ");
    CheckFoundationInsulation(part, db, part.IsKisoInMaterial, part.KisoInMaterial, part.KisoInThickness,
                              "基礎断熱(室内)の厚さ");
}

// Which η of a glass a window's shading takes, in either season.
struct TGlassEtaUse {
    bool NotSolarShelter = false;
    bool Shoji = false;
    bool OutBlind = false;
};

// A glass that lets no sun through is no glass: an η of 0 is a value never filled in, such as the
// plain copy of a double glass that older building files carry, and would pass as a perfect shade.
void RequireGlassEta(const TBasePart& part, Extended eta, std::string_view what, const TMaterial& glass)
{
    RequireInRange(part, eta, Q::qkFraction, what, &glass);
    if (eta == 0) [[unlikely]]
        Fail(part, "]のガラス仕様「" + glass.Title + "」の" + std::string(what) +
                       "が 0 です。定義が不完全なため計算できません");
}

void CheckGlassEta(const TBasePart& part, const TWindowGlassMaterial& glass, TGlassEtaUse use)
{
    if (use.NotSolarShelter)
        RequireGlassEta(part, glass.NotSolarShelter, "日射熱取得率(ガラスのみ)", glass);
    if (use.Shoji)
        RequireGlassEta(part, glass.ShojiSolarShelter, "日射熱取得率(和障子)", glass);
    if (use.OutBlind)
        RequireGlassEta(part, glass.OutBlindSolarShelter, "日射熱取得率(外付けブラインド)", glass);
}

// The η of the window's glass as its shading selects them; a double glass takes them from its two
// glasses, or what it stores of a glass missing from the list. The glass itself must exist (the
// calculation says so when it does not).
void CheckGlassOfShading(const TWindowPart& window, const TWindowGlassMaterial& glass, TMaterialCheck& db,
                         bool isShoji, bool isBlind, bool isBlindOpen)
{
    const auto* twin = MaterialCast<const TDoubleWindowGlassMaterial>(&glass);
    if (!twin) {
        CheckGlassEta(window, glass, {(!isShoji && !isBlind) || isBlindOpen, isShoji, isBlind});
        return;
    }
    const TMaterialDatabase* glasses = PartMaterialList(db.Set, TPartKindType::pkWindowGlass);
    const auto member = [&](const std::string& name, Extended stored, TGlassEtaUse use, std::string_view what) {
        if (const auto* g = MaterialCast<const TWindowGlassMaterial>(glasses->GetMaterial(name)))
            CheckGlassEta(window, *g, use);
        else
            RequireGlassEta(window, stored, what, glass);
    };
    member(twin->OutsideWindow, twin->OutsideInsolationHeatCoefficient, {!isBlind || isBlindOpen, false, isBlind},
           "外側のガラスの日射熱取得率");
    member(twin->InsideWindow, twin->InsideInsolationHeatCoefficient, {!isShoji, isShoji, false},
           "内側のガラスの日射熱取得率");
}

void CheckWindowGlass(const TWindowPart& window, TMaterialCheck& db)
{
    const auto* glass = MaterialCast<const TWindowGlassMaterial>(WindowGlass(window, db.Set));
    if (!glass)
        return;
    const bool isShoji = window.Shelter == TSolarShelterType::ssShoji;
    const bool isBlind = window.Shelter == TSolarShelterType::ssOutBlind;
    const bool isBlindOpen = isBlind && window.IsWinterOutBlindOpen;
    // What is checked follows from the glass and these three alone: one of four shadings.
    const int shading = isBlindOpen ? 3 : isBlind ? 2 : isShoji ? 1 : 0;
    const auto check = static_cast<unsigned char>(ecGlassEtaFirst << shading);
    if (PassedInThisRun(*glass, check))
        return;
    CheckGlassOfShading(window, *glass, db, isShoji, isBlind, isBlindOpen);
    KeepPass(*glass, check);
}

// The entry an opening takes its U from: a window specification names another window of the
// list; a double window follows its two windows.
void CheckOpeningHeatTransfer(const TWidthHeightMaterialPart& part, const TMaterial& material, TMaterialCheck& db)
{
    if (PassedInThisRun(material, ecOpeningU))
        return;
    const TMaterialDatabase* list = PartMaterialList(db.Set, part.PartKind);
    const auto* window = MaterialCast<const TWindowMaterial>(&material);
    const bool isSpecification = window && window->IsSpecification;
    if (isSpecification)
        if (const TMaterial* named = WindowTypeInsulation(*window, *list))
            CheckHeatTransferValue(part, *named, list);
    if (!isSpecification || MaterialCast<const TDoubleWindowMaterial>(window))
        CheckHeatTransferValue(part, material, list);
    KeepPass(material, ecOpeningU);
}

void CheckWidthHeightMaterialPart(const TWidthHeightMaterialPart& part, TMaterialCheck& db)
{
    if (part.MaterialName.empty())
        Fail(part, "]の材料が選択されていません");
    if (part.Width <= 0)
        Fail(part, "]の幅が正しくありません");
    if (part.Height <= 0)
        Fail(part, "]の高さ正しくありません");
    const auto* window = PartCast<TWindowPart>(&part);
    if (window) {
        if (window->GlassKind.empty())
            Fail(part, "]のガラス仕様が選択されていません");
        if (window->IsEaves && !window->IsInputShadeCoefficient) {
            if (window->EavesLength == 0)
                Fail(part, "]の日よけ張出寸法がゼロです");
            if (window->EavesLength < 0)
                Fail(part, "]の日よけ張出寸法がマイナス");
        }
    }
    RequireInRange(part, part.Width, Q::qkSize, "幅");
    RequireInRange(part, part.Height, Q::qkSize, "高さ");
    CheckInsolationInputs(part, !window || !window->IsInputShadeCoefficient);
    if (window && window->IsInputShadeCoefficient) {
        RequireInRange(part, window->SummerShadeCoefficient, Q::qkFraction, "冷房期の日よけ効果係数");
        RequireInRange(part, window->WinterShadeCoefficient, Q::qkFraction, "暖房期の日よけ効果係数");
    }
    if (const TMaterial* material = CheckMaterialExists(part, db))
        CheckOpeningHeatTransfer(part, *material, db);
    if (window)
        CheckWindowGlass(*window, db);
}

void CheckUnfloorPart(const TUnfloorPart& part, TMaterialCheck& db)
{
    if (part.OpenAirLength() < 0)
        Fail(part, "]の外気に接する周長がマイナスです");
    if (part.YukauraLength() < 0)
        Fail(part, "]の床裏に接する周長がマイナスです");
    if (part.IsKisoOutMaterial && part.KisoOutMaterial.empty())
        Fail(part, "]の基礎(室外)断熱材が選択されていません");
    if (part.IsKisoOutMaterial && part.KisoOutThickness <= 0)
        Fail(part, "]の基礎(室外)断熱材の厚さが正しくありません");
    if (part.IsTeibanOutMaterial && part.MaterialName.empty())
        Fail(part, "]の底盤(室外)断熱材が選択されていません");
    if (part.IsTeibanOutMaterial && part.Thickness <= 0)
        Fail(part, "]の底盤(室外)断熱材の厚さが正しくありません");
    if (part.IsTeibanOutMaterial && part.TeibanOutWidth < 0)
        Fail(part, "]の底盤(室外)断熱幅(W3)が正しくありません");
    if (part.IsTeibanInMaterial && part.TeibanInMaterial.empty())
        Fail(part, "]の底盤(室内)断熱材が選択されていません");
    if (part.IsTeibanInMaterial && part.TeibanInThickness <= 0)
        Fail(part, "]の底盤(室内)断熱材の厚さが正しくありません");
    if (part.IsTeibanInMaterial && part.TeibanInWidth < 0)
        Fail(part, "]の底盤(室内)断熱幅(W2)が正しくありません");
    if (part.IsKisoInMaterial && part.KisoInMaterial.empty())
        Fail(part, "]の基礎(室内)断熱材が選択されていません");
    if (part.IsKisoInMaterial && part.KisoInThickness <= 0)
        Fail(part, "]の基礎(室内)断熱材の厚さが正しくありません");
    if (part.LeveeCrown < 0)
        Fail(part, "]の基礎天端高(H1)さがマイナスです");
    if (part.LeveeCrown > 0.401L)
        Fail(part, "]の基礎天端高(H1)さが0.4mを越えています\r\n0.4mを越える部分は外壁として追加してください");
    if (part.KisoDepth < 0)
        Fail(part, "]の基礎断熱深さ(W1)がマイナスです");

    const TMaterialDatabase* list = PartMaterialList(db.Set, part.PartKind);
    const auto requireListed = [&](bool isOn, const std::string& name, std::string_view tail) {
        if (!isOn)
            return;
        const TMaterial* material = list ? list->GetMaterial(name) : nullptr;
        if (!material)
            Fail(part, std::string(tail) + name + ")が登録されていません");
        CheckMaterialValues(part, *material, list);
    };
    requireListed(part.IsKisoOutMaterial, part.KisoOutMaterial, "]の基礎断熱材(室外)(");
    requireListed(part.IsKisoInMaterial, part.KisoInMaterial, "]の基礎断熱材(室内)(");
    requireListed(part.IsTeibanOutMaterial, part.MaterialName, "]の底盤断熱材(室外)(");
    requireListed(part.IsTeibanInMaterial, part.TeibanInMaterial, "]の底盤断熱材(室内)(");

    CheckOuterArea(part);
    RequireInRange(part, part.OpenAirLength(), Q::qkLength, "外気に接する周長");
    RequireInRange(part, part.YukauraLength(), Q::qkLength, "床裏に接する周長");
    RequireInRange(part, part.TeibanHeight, Q::qkLevel, "底盤高さ(H2)");
    RequireInRange(part, part.KisoDepth, Q::qkSize, "基礎断熱深さ(W1)");
    const auto insulation = [&](bool isOn, Extended thickness, std::string_view what) {
        if (isOn)
            RequireInRange(part, thickness, Q::qkThickness, what);
    };
    insulation(part.IsKisoOutMaterial, part.KisoOutThickness, "基礎(室外)断熱材の厚さ");
    insulation(part.IsKisoInMaterial, part.KisoInThickness, "基礎(室内)断熱材の厚さ");
    insulation(part.IsTeibanOutMaterial, part.Thickness, "底盤(室外)断熱材の厚さ");
    insulation(part.IsTeibanInMaterial, part.TeibanInThickness, "底盤(室内)断熱材の厚さ");
    if (part.IsTeibanOutMaterial)
        RequireInRange(part, part.TeibanOutWidth, Q::qkSize, "底盤(室外)断熱幅(W3)");
    if (part.IsTeibanInMaterial)
        RequireInRange(part, part.TeibanInWidth, Q::qkSize, "底盤(室内)断熱幅(W2)");
}

void CheckLineHeatTransferPart(const TLineHeatTransferPart& part)
{
    RequireInRange(part, part.HeatTransferCoefficient, Q::qkLineHeatTransfer, "線熱貫流率");
    RequireInRange(part, part.LineLength(), Q::qkLength, "熱橋長さ");
    RequireInRange(part, part.ApportionRatio, Q::qkPercent, "按分");
    CheckOuterArea(part);
    CheckInsolationInputs(part, false);
}

void CheckPartList(const TBasePart& node, TMaterialCheck& db)
{
    using K = TPartKindType;
    for (const auto& child : node.PartList) {
        const TBasePart& part = *child;
        // The kind tells the class (model/PartCast.h): one test per part picks its checks.
        switch (part.PartKind) {
        case K::pkUnfloorOuter: CheckUnfloorOuterPart(static_cast<const TUnfloorOuterPart&>(part), db); break;
        case K::pkUnfloorWall: CheckUnfloorWallPart(static_cast<const TUnfloorWallPart&>(part), db); break;
        case K::pkWall:
        case K::pkCeiling:
        case K::pkRoof:
        case K::pkFloor: CheckGeneralPart(static_cast<const TGeneralPart&>(part), db); break;
        case K::pkWindow:
        case K::pkDoor: CheckWidthHeightMaterialPart(static_cast<const TWidthHeightMaterialPart&>(part), db); break;
        case K::pkUnfloor: CheckUnfloorPart(static_cast<const TUnfloorPart&>(part), db); break;
        case K::pkLineHeatTransfer: CheckLineHeatTransferPart(static_cast<const TLineHeatTransferPart&>(part)); break;
        case K::pkBuilding:
        case K::pkPartGroup:
        case K::pkWindowGlass: break;
        }
        CheckPartList(part, db);
    }
}

} // namespace

void TBuildingDataCheck::CheckData()
{
    FCompletePlanes.clear();
    TMaterialCheck check{*FAllMaterialDB, FCompletePlanes, {}};
    if (FListedPlanes != nullptr)
        check.ListedPlanes = *FListedPlanes;
    CheckPartList(*FBuilding, check);
}

} // namespace kalvora
