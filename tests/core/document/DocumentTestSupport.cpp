/*
 * Builds a sample material set and a sample building, and compares two part trees or two material
 * lists field by field through gtest expectations. The two samples fit together: each material a
 * part names (a wall's MaterialName, a window's GlassKind, an unfloor part's DesignMaterial) is
 * the title of an item FillSampleMaterials adds. ExpectSameTree walks both trees depth first.
 * ExpectSameList compares two lists item by item through ExpectSameMaterialFields. A field that
 * differs is reported with the owning part's or material's title in brackets and the field's name.
 */
#include "DocumentTestSupport.h"

#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/MultipleMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace kalvora::testing {

namespace {

// Makes a one-layer conduction material. The category defaults to empty, which is how the layers
// inside the plane and multiple materials below are made.
std::unique_ptr<TConductionMaterial> Conduction(const std::string& title, Extended thickness, Extended lambda,
                                                const std::string& category = "")
{
    auto m = std::make_unique<TConductionMaterial>();
    m->Title = title;
    m->Category = category;
    m->Thickness = thickness;
    m->ConductionCoefficient = lambda;
    return m;
}

// CreatePartOfKind builds the part for the kind with owner as its owner. The cast checks that the
// kind's class is T, and a mismatch throws std::logic_error instead of returning a reference of
// the wrong class.
template <typename T>
T& Make(TBasePart& owner, TPartKindType kind, const std::string& title)
{
    auto* part = dynamic_cast<T*>(CreatePartOfKind(kind, &owner));
    if (!part)
        throw std::logic_error("part class");
    part->Title = title;
    return *part;
}

// Adds a plane material with two sections that share the same layer thicknesses. The first section
// takes the layers as given. The second section swaps the high-performance glass wool layer for
// the natural wood layer. Every layer gets a conduction coefficient of 0 and no category.
void AddPlane(TMaterialDatabase& list, const std::string& title, std::initializer_list<std::pair<std::string, Extended>> layers)
{
    auto plane = std::make_unique<TPlaneMaterial>();
    plane->Title = title;
    plane->Category = "設計仕様";
    // SetNumber(2) comes before the section loop, which fills ChildList[0] and ChildList[1].
    // AreaCoefficient holds one share per section, 83 and 17, together 100.
    plane->SetNumber(2);
    plane->AreaCoefficient = {83, 17};
    for (int s = 0; s < 2; ++s) {
        plane->ChildList[s]->Title = s == 0 ? "断熱部" : "熱橋部";
        // Example for 充填断熱壁105: section 0 gets せっこうボード 12.5, 高性能グラスウール16K 105 and 合板 9. Section 1
        // gets せっこうボード 12.5, 天然木材 105 and 合板 9.
        for (const auto& [name, thickness] : layers)
            plane->ChildList[s]->ChildList.push_back(Conduction(s == 1 && name == "高性能グラスウール16K" ? "天然木材" : name,
                                                               thickness, 0));
    }
    list.Add(std::move(plane));
}

} // namespace

// Fills every list in the set: the wall, ceiling, floor, roof, door, window, window glass and
// unfloor lists. Each plain layer comes before the plane or multiple material built from its
// title. Items are added in a fixed order, and ExpectSameList compares by index, so a round trip
// must keep that order.
void FillSampleMaterials(TAllMaterialDatabase& set)
{
    TMaterialDatabase& wall = *set.WallMaterialDB;
    wall.Add(Conduction("せっこうボード", 12.5L, 0.221L, "ボード"));
    wall.Add(Conduction("高性能グラスウール16K", 105, 0.038L, "断熱材"));
    wall.Add(Conduction("天然木材", 105, 0.12L, "木材"));
    wall.Add(Conduction("合板", 9, 0.16L, "ボード"));
    AddPlane(wall, "充填断熱壁105", {{"せっこうボード", 12.5L}, {"高性能グラスウール16K", 105}, {"合板", 9}});
    // A multiple material keeps its components as separate owned conduction materials, each a
    // fresh copy, not a pointer into the wall list. ExpectSameMaterialFields compares these
    // components one by one.
    auto multiple = std::make_unique<TMultipleMaterial>();
    multiple->Title = "外張断熱壁";
    multiple->Category = "設計仕様";
    multiple->InnerInsulation = Conduction("高性能グラスウール16K", 105, 0.038L);
    multiple->InnerPillarMaterial = Conduction("天然木材", 105, 0.12L);
    multiple->InnerPillarAreaRatio = 17;
    multiple->InnerMethod = TWoodHeatBridgeType::wbZairaiWall;
    multiple->OuterInsulation = Conduction("押出法ポリスチレンフォーム3種", 25, 0.028L);
    multiple->IsReductionRatio = true;
    multiple->ReductionRatio = 0.85L;
    multiple->InnerPanelMaterial = Conduction("せっこうボード", 12.5L, 0.221L);
    // Called only after every component, the pillar area ratio, the method and the reduction ratio
    // are set.
    multiple->CreatePlaneMaterial(false);
    wall.Add(std::move(multiple));
    // The extruded polystyrene layer is added after the multiple material that already holds a
    // copy of it. List order therefore differs from order of first use.
    wall.Add(Conduction("押出法ポリスチレンフォーム3種", 25, 0.028L, "断熱材"));

    TMaterialDatabase& ceiling = *set.CeilingMaterialDB;
    ceiling.Add(Conduction("吹込用グラスウール", 200, 0.052L, "断熱材"));
    ceiling.Add(Conduction("せっこうボード", 9.5L, 0.221L, "ボード"));
    AddPlane(ceiling, "天井GW200", {{"せっこうボード", 9.5L}, {"吹込用グラスウール", 200}});

    TMaterialDatabase& floor = *set.FloorMaterialDB;
    floor.Add(Conduction("押出法ポリスチレンフォーム3種", 65, 0.028L, "断熱材"));
    floor.Add(Conduction("合板", 24, 0.16L, "ボード"));
    AddPlane(floor, "床XPS65", {{"合板", 24}, {"押出法ポリスチレンフォーム3種", 65}});

    TMaterialDatabase& roof = *set.RoofMaterialDB;
    roof.Add(Conduction("硬質ウレタンフォーム", 90, 0.024L, "断熱材"));

    // The door and the frame carry only a heat transfer coefficient set through its setter.
    // ExpectSameMaterialFields reads these back through HeatTransferCoefficient().
    auto door = std::make_unique<THeatTransferMaterial>();
    door->Title = "断熱玄関ドア";
    door->Category = "ドア";
    door->SetHeatTransferCoefficient(2.33L);
    set.DoorMaterialDB->Add(std::move(door));

    auto frame = std::make_unique<TWindowMaterial>();
    frame->Title = "樹脂サッシ";
    frame->Category = "建具";
    frame->SetHeatTransferCoefficient(2.33L);
    set.WindowMaterialDB->Add(std::move(frame));
    // A window specification. Insulation names the frame added just above, and GlassKind names the
    // Low-E glass added to WindowGlassDB below. Size and frame kind are set as well.
    auto spec = std::make_unique<TWindowMaterial>();
    spec->Title = "樹脂サッシ+Low-E複層";
    spec->Category = "窓仕様";
    spec->SetHeatTransferCoefficient(1.9L);
    spec->IsSpecification = true;
    spec->Insulation = "樹脂サッシ";
    spec->GlassKind = "Low-E複層A10";
    spec->IsSize = true;
    spec->Width = 1.69L;
    spec->Height = 1.37L;
    spec->FrameKind = TWindowFrameKindType::wfkWoodenResin;
    set.WindowMaterialDB->Add(std::move(spec));
    // No category is set on this window, nor on the single-pane glass below, so those lists also
    // hold items whose Category keeps its default.
    auto plain = std::make_unique<TWindowMaterial>();
    plain->Title = "アルミサッシ単板";
    plain->SetHeatTransferCoefficient(6.51L);
    set.WindowMaterialDB->Add(std::move(plain));

    // Each glass holds one solar value per shelter kind: none, shoji and outside blind. The window
    // parts pick ssOutBlind and ssShoji among these.
    auto glass = std::make_unique<TWindowGlassMaterial>();
    glass->Title = "Low-E複層A10";
    glass->Category = "複層";
    glass->GlassKindDivision = "2枚複層Low-E日射取得型";
    glass->GlassSpec = 2;
    glass->NotSolarShelter = 0.64L;
    glass->ShojiSolarShelter = 0.38L;
    glass->OutBlindSolarShelter = 0.15L;
    set.WindowGlassDB->Add(std::move(glass));
    auto single = std::make_unique<TWindowGlassMaterial>();
    single->Title = "単板ガラス";
    single->GlassSpec = 1;
    single->NotSolarShelter = 0.88L;
    single->ShojiSolarShelter = 0.49L;
    single->OutBlindSolarShelter = 0.17L;
    set.WindowGlassDB->Add(std::move(single));

    TMaterialDatabase& unfloor = *set.UnfloorMaterialDB;
    unfloor.Add(Conduction("押出法ポリスチレンフォーム3種", 50, 0.028L, "断熱材"));
    unfloor.Add(Conduction("コンクリート", 150, 1.6L, "コンクリート"));
    // The design names the foundation insulation by title and keeps its own thicknesses, 50 for
    // the foundation and 30 for the slab. These stand apart from the 50 of the list item it names.
    auto design = std::make_unique<TUnfloorDesignMaterial>();
    design->Title = "べた基礎外断熱";
    design->Category = "基礎";
    design->UnfloorKind = TUnfloorType::utBetakiso;
    design->IsKisoOutMaterial = true;
    design->KisoOutMaterial = "押出法ポリスチレンフォーム3種";
    design->KisoOutThickness = 50;
    design->IsTeibanOutMaterial = true;
    design->TeibanOutMaterial = "押出法ポリスチレンフォーム3種";
    design->TeibanOutThickness = 30;
    design->LeveeCrown = 0.4L;
    design->TeibanHeight = 0.1L;
    design->KisoDepth = 0.3L;
    design->TeibanInWidth = 0.9L;
    design->TeibanOutWidth = 0.45L;
    unfloor.Add(std::move(design));
}

// Builds a building with two rooms and a group holding the south and north walls. The openings
// hang from those walls. Ceiling, floor, roof, an unfloor part and an unfloor outer part with one
// foundation wall sit directly under the building. Many Is… flags are set true together with their
// values, giving non-default values to most fields the comparison checks.
std::unique_ptr<TBuilding> MakeSampleBuilding()
{
    auto b = std::make_unique<TBuilding>();
    b->Title = "山田邸 新築工事";
    b->Prefecture = "東京都";
    b->City = "八王子市";
    b->HeatingCity = "東京";
    b->StandardArea = 6;
    b->Form = THouseFormType::hfSingle;
    b->HouseMaterial = THouseMaterialType::hmWood;
    b->IsWallVentiLayer = true;
    b->IsSolarAbsorptionRate = true;
    b->IsWoodenConstruction = true;
    b->Method = TBuildingMethodType::hmWakugumi;
    b->InsulationMethod = TInsulationMethodType::imOuter;
    b->HeatingSystem = "エアコン";
    b->HeatingTemperature = 20;
    b->HeatingUnitPrice = 27.5L;
    b->AirConSystem = "エアコン";
    b->AirConTemperature = 27;
    b->AirConUnitPrice = 27.5L;
    b->VentilationTimes = 0.5L;
    b->Capacity = 297.36L;
    b->Soutousukimamenseki = 1.2L;
    b->IsAirflow = true;
    // AddRoom returns the new room, whose floor area is given as expression text such as
    // "3.64*4.55".
    b->ClearRoom();
    b->AddRoom("リビング", TRoomType::rtMain)->FloorAreaText = "3.64*4.55";
    // The room title holds '<' and '>', and the south wall's title holds a quote, '&' and angle
    // brackets. XML must escape all of these when the document is saved.
    b->AddRoom("寝室 <2階>", TRoomType::rtElseMain)->FloorAreaText = "3.64*3.64";

    // Each part is created with the part passed to Make as its owner: the group under the
    // building, the walls under the group, and the openings under the south or north wall.
    auto& group = Make<TPartGroup>(*b, TPartKindType::pkPartGroup, "1階");
    auto& south = Make<TGeneralPart>(group, TPartKindType::pkWall, "南壁 \"A\" & <B>");
    south.MaterialName = "充填断熱壁105";
    south.Thickness = 126.5L;
    // Areas stay expression texts such as "9.1*2.7" or "9.1*2.7-0.5", and ExpectSameTree compares
    // them as text.
    south.AreaText = "9.1*2.7";
    // Direction is set through SetDirection and compared through Direction().
    south.SetDirection(TDirectionType::dtS);
    south.Inclination = 90;
    south.IsEaves = true;
    south.EavesLength = 0.6L;
    south.EavesUpperHeight = 0.35L;
    south.EavesUpperHeightWinter = 0.2L;
    south.IsSeasonEavesUpperHeight = true;
    south.IsSolarAbsorptionRate = true;
    south.SolarAbsorptionRate = 0.45L;
    south.Border = TBorderType::btOpenAir;
    south.IsVentiLayer = true;
    south.IsWoodHeatBridge = true;
    south.WoodHeatBridgeCoefficient = 17;
    south.IsStructureHeatBridge = true;
    south.StructureHeatBridgeLineHeatTransferCoefficient = 0.12L;
    south.StructureHeatBridgeLength = 3.64L;
    south.StructureHeatBridgeIndex = 2;
    south.IsMetalHeatBridge = true;
    south.MetalHeatBridgeLineHeatTransferCoefficient = 0.05L;
    south.MetalHeatBridgeLength = 1.5L;
    south.MetalHeatBridgeCorrectionHeatTransferCoefficient = 0.01L;
    south.MetalHeatBridgeIndex = 1;

    // The window names the specification and glass defined in FillSampleMaterials. It sets the
    // shade coefficients together with IsInputShadeCoefficient, and an outside blind left open in
    // winter.
    auto& window = Make<TWindowPart>(south, TPartKindType::pkWindow, "掃出し窓");
    window.MaterialName = "樹脂サッシ+Low-E複層";
    window.GlassKind = "Low-E複層A10";
    window.Width = 1.69L;
    window.Height = 2.03L;
    window.IsWindbreakRoom = true;
    window.Shelter = TSolarShelterType::ssOutBlind;
    window.IsWinterOutBlindOpen = true;
    window.IsShutter = true;
    window.IsInputShadeCoefficient = true;
    window.SummerShadeCoefficient = 0.7L;
    window.WinterShadeCoefficient = 0.6L;
    window.IsEaves = true;
    window.EavesLength = 0.91L;
    window.EavesUpperHeight = 0.3L;
    window.SetDirection(TDirectionType::dtS);
    // The door is a plain TWidthHeightMaterialPart, so only its width, height and windbreak flag
    // are compared beyond the TPart fields.
    auto& door = Make<TWidthHeightMaterialPart>(south, TPartKindType::pkDoor, "玄関");
    door.MaterialName = "断熱玄関ドア";
    door.Width = 0.9L;
    door.Height = 2.1L;
    door.SetDirection(TDirectionType::dtS);
    // The line's length is kept as text, "3.64". ApportionRatio 50 is a plain number.
    auto& line = Make<TLineHeatTransferPart>(south, TPartKindType::pkLineHeatTransfer, "バルコニー");
    line.HeatTransferCoefficient = 0.6L;
    line.LineLengthStr = "3.64";
    line.ApportionRatio = 50;
    line.SetDirection(TDirectionType::dtS);

    auto& north = Make<TGeneralPart>(group, TPartKindType::pkWall, "北壁");
    north.MaterialName = "外張断熱壁";
    north.AreaText = "9.1*2.7-0.5";
    north.SetDirection(TDirectionType::dtN);
    north.Inclination = 90;
    auto& small = Make<TWindowPart>(north, TPartKindType::pkWindow, "トイレ窓");
    small.MaterialName = "アルミサッシ単板";
    small.GlassKind = "単板ガラス";
    small.Width = 0.6L;
    small.Height = 0.9L;
    small.Shelter = TSolarShelterType::ssShoji;
    small.IsAmado = true;
    small.SetDirection(TDirectionType::dtN);

    // Ceiling, floor and roof hang from the building itself, not from the group, so the tree has
    // parts at two depths.
    auto& ceiling = Make<TGeneralPart>(*b, TPartKindType::pkCeiling, "天井");
    ceiling.MaterialName = "天井GW200";
    ceiling.AreaText = "9.1*7.28";
    ceiling.Border = TBorderType::btKoyaura;
    auto& floor = Make<TGeneralPart>(*b, TPartKindType::pkFloor, "床");
    floor.MaterialName = "床XPS65";
    floor.AreaText = "9.1*7.28-3.31";
    floor.Border = TBorderType::btYukaura;
    auto& roof = Make<TGeneralPart>(*b, TPartKindType::pkRoof, "下屋");
    roof.MaterialName = "硬質ウレタンフォーム";
    roof.AreaText = "2";
    roof.Inclination = 21.8L;
    roof.SetDirection(TDirectionType::dtSE);

    // MaterialName and Thickness hold the same insulation and 30 as the design's TeibanOutMaterial
    // and TeibanOutThickness.
    auto& old = Make<TUnfloorPart>(*b, TPartKindType::pkUnfloor, "玄関土間");
    old.AreaText = "1.82*1.82";
    old.DesignMaterial = "べた基礎外断熱";
    old.OpenAirLengthStr = "1.82+1.82";
    old.YukauraLengthStr = "1.82";
    old.UnfloorKind = TUnfloorType::utBetakiso;
    old.IsKisoOutMaterial = true;
    old.KisoOutMaterial = "押出法ポリスチレンフォーム3種";
    old.KisoOutThickness = 50;
    old.IsTeibanOutMaterial = true;
    old.MaterialName = "押出法ポリスチレンフォーム3種";
    old.Thickness = 30;
    old.TeibanHeight = 0.1L;
    old.KisoDepth = 0.3L;
    old.TeibanInWidth = 0.9L;
    old.TeibanOutWidth = 0.45L;

    // The outer part sets its line heat transfer as an input value and names insulation for both
    // the inner and outer slab.
    auto& outer = Make<TUnfloorOuterPart>(*b, TPartKindType::pkUnfloorOuter, "浴室土間");
    outer.AreaText = "1.82*1.82";
    outer.IsInputLineHeatTransfer = true;
    outer.InputLineHeatTransfer = 0.43L;
    outer.UnfloorKind = TUnfloorOuterType::uotBetakiso;
    outer.IsTeibanInMaterial = true;
    outer.TeibanInMaterial = "押出法ポリスチレンフォーム3種";
    outer.TeibanInThickness = 50;
    outer.IsTeibanOutMaterial = true;
    outer.TeibanOutMaterial = "押出法ポリスチレンフォーム3種";
    outer.TeibanOutThickness = 30;
    outer.TeibanHeight = 0.15L;
    outer.KisoDepth = 0.35L;
    outer.TeibanInWidth = 0.9L;
    outer.TeibanOutWidth = 0.6L;
    // The foundation wall hangs under the outer part, so an unfloor wall is checked one level
    // below the building's direct parts.
    auto& foundationWall = Make<TUnfloorWallPart>(outer, TPartKindType::pkUnfloorWall, "基礎壁 南");
    foundationWall.MaterialName = "コンクリート";
    foundationWall.Thickness = 150;
    foundationWall.SetDirection(TDirectionType::dtS);
    foundationWall.Border = TBorderType::btOpenAir;
    foundationWall.IsKisoOutMaterial = true;
    foundationWall.KisoOutMaterial = "押出法ポリスチレンフォーム3種";
    foundationWall.KisoOutThickness = 50;
    foundationWall.LeveeCrown = 0.45L;
    foundationWall.Length = 1.82L;
    return b;
}

// ---- comparison -------------------------------------------------------------------------------

#define SAME(field) EXPECT_EQ(e.field, a.field) << where << " " #field

// Compares two part trees recursively: type, title and kind first, then the fields of each class
// the part is, then its children in order. The whole building can be passed as the root.
void ExpectSameTree(const TBasePart& expected, const TBasePart& actual)
{
    const std::string where = "[" + expected.Title + "]";
    // ASSERT returns from this call only, ending the checks of this part and its subtree. The
    // static_casts below therefore run only on parts of the same dynamic type.
    ASSERT_EQ(typeid(expected), typeid(actual)) << where;
    EXPECT_EQ(expected.Title, actual.Title) << where;
    EXPECT_EQ(expected.PartKind, actual.PartKind) << where;
    // Each dynamic_cast branch below applies to every class the expected part is or derives from,
    // so one part can get several field sets compared.
    if (const auto* eb = dynamic_cast<const TBuilding*>(&expected)) {
        const auto& e = *eb;
        const auto& a = static_cast<const TBuilding&>(actual);
        SAME(Prefecture); SAME(City); SAME(HeatingCity); SAME(StandardArea); SAME(Form); SAME(HouseMaterial);
        SAME(IsWallVentiLayer); SAME(IsRoofVentiLayer); SAME(IsSolarAbsorptionRate);
        SAME(IsReinforcedConcreteConstruction); SAME(IsSteelConstruction); SAME(IsWoodenConstruction);
        SAME(Method); SAME(InsulationMethod); SAME(HeatingSystem); SAME(HeatingTemperature);
        SAME(HeatingUnitPrice); SAME(AirConSystem); SAME(AirConTemperature); SAME(AirConUnitPrice);
        SAME(VentilationTimes); SAME(Capacity); SAME(Soutousukimamenseki); SAME(IsAirflow);
        // Rooms are compared in order. Each loaded room's Owner must point at the actual building,
        // so loading must set owners back.
        ASSERT_EQ(e.RoomList.size(), a.RoomList.size());
        for (std::size_t i = 0; i < e.RoomList.size(); ++i) {
            SAME(RoomList[i]->Title); SAME(RoomList[i]->Kind); SAME(RoomList[i]->FloorAreaText);
            EXPECT_EQ(a.RoomList[i]->Owner, &a);
        }
    }
    if (const auto* ep = dynamic_cast<const TPart*>(&expected)) {
        const auto& e = *ep;
        const auto& a = static_cast<const TPart&>(actual);
        SAME(MaterialName); SAME(Thickness); SAME(AreaText); SAME(Direction()); SAME(Inclination); SAME(IsEaves);
        SAME(EavesLength); SAME(EavesUpperHeight); SAME(EavesUpperHeightWinter); SAME(IsSeasonEavesUpperHeight);
        SAME(IsSolarAbsorptionRate); SAME(SolarAbsorptionRate);
    }
    // Because of the else, a part that is a TUnfloorWallPart is never compared against the
    // TGeneralPart field set, whatever its base classes.
    if (const auto* ew = dynamic_cast<const TUnfloorWallPart*>(&expected)) {
        const auto& e = *ew;
        const auto& a = static_cast<const TUnfloorWallPart&>(actual);
        SAME(Border); SAME(IsKisoOutMaterial); SAME(KisoOutMaterial); SAME(KisoOutThickness); SAME(IsKisoInMaterial);
        SAME(KisoInMaterial); SAME(KisoInThickness); SAME(LeveeCrown); SAME(Length);
    } else if (const auto* eg = dynamic_cast<const TGeneralPart*>(&expected)) {
        const auto& e = *eg;
        const auto& a = static_cast<const TGeneralPart&>(actual);
        SAME(Border); SAME(IsVentiLayer); SAME(IsWoodHeatBridge); SAME(WoodHeatBridgeCoefficient);
        SAME(WoodHeatBridgeMaterial); SAME(IsStructureHeatBridge); SAME(StructureHeatBridgeLineHeatTransferCoefficient);
        SAME(StructureHeatBridgeLength); SAME(StructureHeatBridgeIndex); SAME(IsMetalHeatBridge);
        SAME(MetalHeatBridgeLineHeatTransferCoefficient); SAME(MetalHeatBridgeLength);
        SAME(MetalHeatBridgeCorrectionHeatTransferCoefficient); SAME(MetalHeatBridgeIndex);
    }
    if (const auto* eo = dynamic_cast<const TWidthHeightMaterialPart*>(&expected)) {
        const auto& e = *eo;
        const auto& a = static_cast<const TWidthHeightMaterialPart&>(actual);
        SAME(Width); SAME(Height); SAME(IsWindbreakRoom);
    }
    if (const auto* ewin = dynamic_cast<const TWindowPart*>(&expected)) {
        const auto& e = *ewin;
        const auto& a = static_cast<const TWindowPart&>(actual);
        SAME(GlassKind); SAME(Shelter); SAME(IsShutter); SAME(IsAmado); SAME(IsWinterOutBlindOpen);
        SAME(IsInputShadeCoefficient); SAME(SummerShadeCoefficient); SAME(WinterShadeCoefficient);
    }
    if (const auto* el = dynamic_cast<const TLineHeatTransferPart*>(&expected)) {
        const auto& e = *el;
        const auto& a = static_cast<const TLineHeatTransferPart&>(actual);
        SAME(HeatTransferCoefficient); SAME(LineLengthStr); SAME(ApportionRatio);
    }
    if (const auto* eu = dynamic_cast<const TUnfloorPart*>(&expected)) {
        const auto& e = *eu;
        const auto& a = static_cast<const TUnfloorPart&>(actual);
        SAME(DesignMaterial); SAME(OpenAirLengthStr); SAME(YukauraLengthStr); SAME(UnfloorKind);
        SAME(IsKisoOutMaterial); SAME(KisoOutMaterial); SAME(KisoOutThickness); SAME(IsKisoInMaterial);
        SAME(KisoInMaterial); SAME(KisoInThickness); SAME(IsTeibanOutMaterial); SAME(IsTeibanInMaterial);
        SAME(TeibanInMaterial); SAME(TeibanInThickness); SAME(LeveeCrown); SAME(TeibanHeight); SAME(KisoDepth);
        SAME(TeibanInWidth); SAME(TeibanOutWidth);
    }
    if (const auto* eu = dynamic_cast<const TUnfloorOuterPart*>(&expected)) {
        const auto& e = *eu;
        const auto& a = static_cast<const TUnfloorOuterPart&>(actual);
        SAME(IsInputLineHeatTransfer); SAME(InputLineHeatTransfer); SAME(DesignMaterial); SAME(UnfloorKind);
        SAME(IsTeibanInMaterial); SAME(TeibanInMaterial); SAME(TeibanInThickness); SAME(TeibanInWidth);
        SAME(IsTeibanOutMaterial); SAME(TeibanOutMaterial); SAME(TeibanOutThickness); SAME(TeibanOutWidth);
        SAME(TeibanHeight); SAME(KisoDepth);
    }
    // Children are compared in order. Each actual child's Owner must be its actual parent before
    // the recursion descends into it.
    ASSERT_EQ(expected.PartList.size(), actual.PartList.size()) << where;
    for (std::size_t i = 0; i < expected.PartList.size(); ++i) {
        EXPECT_EQ(actual.PartList[i]->Owner, &actual) << where;
        ExpectSameTree(*expected.PartList[i], *actual.PartList[i]);
    }
}

// Compares two materials of the same dynamic type: title, category, then the fields of each class
// the material is, recursing into the components of multiple materials and the layers of planes.
void ExpectSameMaterialFields(const TMaterial& expected, const TMaterial& actual)
{
    const std::string where = "[" + expected.Title + "]";
    ASSERT_EQ(typeid(expected), typeid(actual)) << where;
    EXPECT_EQ(expected.Title, actual.Title);
    EXPECT_EQ(expected.Category, actual.Category) << where;
    if (const auto* ec = dynamic_cast<const TConductionMaterial*>(&expected)) {
        const auto& e = *ec;
        const auto& a = static_cast<const TConductionMaterial&>(actual);
        SAME(Thickness); SAME(ConductionCoefficient); SAME(IsReductionRatio); SAME(ReductionRatio);
    }
    // Only the coefficient is compared here, read through the accessor.
    if (dynamic_cast<const THeatTransferMaterial*>(&expected)) {
        EXPECT_EQ(expected.HeatTransferCoefficient(), actual.HeatTransferCoefficient()) << where;
    }
    if (const auto* ew = dynamic_cast<const TWindowMaterial*>(&expected)) {
        const auto& e = *ew;
        const auto& a = static_cast<const TWindowMaterial&>(actual);
        SAME(IsSpecification); SAME(Insulation); SAME(GlassKind); SAME(IsSize); SAME(Width); SAME(Height);
        SAME(FrameKind);
    }
    if (const auto* eg = dynamic_cast<const TWindowGlassMaterial*>(&expected)) {
        const auto& e = *eg;
        const auto& a = static_cast<const TWindowGlassMaterial&>(actual);
        SAME(GlassKindDivision); SAME(GlassSpec); SAME(NotSolarShelter); SAME(ShojiSolarShelter);
        SAME(OutBlindSolarShelter);
    }
    if (const auto* ed = dynamic_cast<const TDoubleWindowMaterial*>(&expected)) {
        const auto& e = *ed;
        const auto& a = static_cast<const TDoubleWindowMaterial&>(actual);
        SAME(OutsideWindow); SAME(InsideWindow); SAME(OutsideWindowHeatTransfer); SAME(InsideWindowHeatTransfer);
    }
    if (const auto* ed = dynamic_cast<const TDoubleWindowGlassMaterial*>(&expected)) {
        const auto& e = *ed;
        const auto& a = static_cast<const TDoubleWindowGlassMaterial&>(actual);
        SAME(OutsideWindow); SAME(InsideWindow); SAME(OutsideInsolationHeatCoefficient);
        SAME(InsideInsolationHeatCoefficient); SAME(WindowFrame);
    }
    if (const auto* em = dynamic_cast<const TMultipleMaterial*>(&expected)) {
        const auto& e = *em;
        const auto& a = static_cast<const TMultipleMaterial&>(actual);
        SAME(InnerPillarAreaRatio); SAME(InnerMethod); SAME(IsReductionRatio); SAME(ReductionRatio);
        // Steps through the multiple material's seven component slots by pointer to member.
        for (auto member : {&TMultipleMaterial::InnerInsulation, &TMultipleMaterial::InnerPillarMaterial,
                            &TMultipleMaterial::OuterInsulation, &TMultipleMaterial::StructuralPlywood,
                            &TMultipleMaterial::StructuralMaterial, &TMultipleMaterial::InnerPanelMaterial,
                            &TMultipleMaterial::InnerPlywood}) {
            // A component must be present on both sides or absent on both. A mismatch ends this
            // material's comparison before a null could be dereferenced.
            ASSERT_EQ(bool(e.*member), bool(a.*member)) << where;
            if (e.*member)
                ExpectSameMaterialFields(*(e.*member), *(a.*member));
        }
    }
    if (const auto* eu = dynamic_cast<const TUnfloorDesignMaterial*>(&expected)) {
        const auto& e = *eu;
        const auto& a = static_cast<const TUnfloorDesignMaterial&>(actual);
        SAME(UnfloorKind); SAME(IsKisoOutMaterial); SAME(KisoOutMaterial); SAME(KisoOutThickness);
        SAME(IsTeibanOutMaterial); SAME(TeibanOutMaterial); SAME(TeibanOutThickness); SAME(IsTeibanInMaterial);
        SAME(TeibanInMaterial); SAME(TeibanInThickness); SAME(IsKisoInMaterial); SAME(KisoInMaterial);
        SAME(KisoInThickness); SAME(LeveeCrown); SAME(TeibanHeight); SAME(KisoDepth); SAME(TeibanInWidth);
        SAME(TeibanOutWidth);
    }
    // Sections are matched by position. Within each section the layers are matched by position and
    // compared with the full material comparison.
    if (const auto* ep = dynamic_cast<const TPlaneMaterial*>(&expected)) {
        const auto& e = *ep;
        const auto& a = static_cast<const TPlaneMaterial&>(actual);
        SAME(AreaCoefficient);
        ASSERT_EQ(e.ChildList.size(), a.ChildList.size()) << where;
        for (std::size_t i = 0; i < e.ChildList.size(); ++i) {
            SAME(ChildList[i]->Title);
            ASSERT_EQ(e.ChildList[i]->ChildList.size(), a.ChildList[i]->ChildList.size()) << where;
            for (std::size_t j = 0; j < e.ChildList[i]->ChildList.size(); ++j)
                ExpectSameMaterialFields(*e.ChildList[i]->ChildList[j], *a.ChildList[i]->ChildList[j]);
        }
    }
}

#undef SAME

// Equal counts are asserted first, then items are compared by index. The same items in another
// order fail, for example two conduction layers swapped.
void ExpectSameList(const TMaterialDatabase& expected, const TMaterialDatabase& actual)
{
    ASSERT_EQ(expected.Count(), actual.Count());
    for (int i = 0; i < expected.Count(); ++i)
        ExpectSameMaterialFields(*expected.Items(i), *actual.Items(i));
}

} // namespace kalvora::testing
