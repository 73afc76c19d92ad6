#include "calc/BuildingDataCheck.h"

#include "calc/CalcSupport.h"
#include "database/AllMaterialDatabase.h"
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/MaterialCast.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <span>
#include <vector>

namespace kalvora {

namespace {

[[noreturn]] void Fail(const TBasePart& part, std::string_view tail)
{
    throw EPartError(PartMessage(part, tail), &part);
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

// A negative λ, thickness, U or resistance would lower the heat loss and make any building pass,
// so it never reaches the calculation (a zero is refused there as a division by zero).
void CheckMaterialValues(const TPart& part, const TMaterial& material)
{
    const auto fail = [&](const std::string& what) {
        Fail(part, "]の材料「" + material.Title + "」の" + what + "がマイナスです");
    };
    if (const auto* plane = MaterialCast<const TPlaneMaterial>(&material)) {
        for (const auto& section : plane->ChildList)
            for (const auto& layer : section->ChildList)
                CheckMaterialValues(part, *layer);
        return;
    }
    if (const auto* layer = MaterialCast<const TConductionMaterial>(&material)) {
        if (layer->ConductionCoefficient < 0)
            fail("熱伝導率");
        if (layer->Thickness < 0)
            fail("厚さ");
        if (layer->IsReductionRatio && layer->ReductionRatio < 0)
            fail("低減率");
        return;
    }
    if (const auto* twin = MaterialCast<const TDoubleWindowMaterial>(&material))
        if (twin->OutsideWindowHeatTransfer < 0 || twin->InsideWindowHeatTransfer < 0)
            fail("熱貫流率");
    if (MaterialCast<const THeatTransferMaterial>(&material) && material.HeatTransferCoefficient() < 0)
        fail("熱貫流率");
}

// The material set, and the design specifications whose layers were all found: a specification
// that many parts share has its layers looked up once.
struct TMaterialCheck {
    TAllMaterialDatabase& Set;
    std::vector<const TPlaneMaterial*> CompletePlanes;
    std::span<const TPlaneMaterial* const> ListedPlanes; // layers known to be listed
};

// The part's construction, and every layer of a design specification, must be in the part's list.
void CheckMaterialExists(const TPart& part, TMaterialCheck& db)
{
    const TMaterialDatabase* list = PartMaterialList(db.Set, part.PartKind);
    if (!list)
        return;
    const TMaterial* material = list->GetMaterial(part.MaterialName);
    if (!material)
        Fail(part, "]の材料が登録されていません");
    const auto* plane = MaterialCast<const TPlaneMaterial>(material);
    if (!plane) {
        CheckMaterialValues(part, *material);
        return;
    }
    if (std::find(db.CompletePlanes.begin(), db.CompletePlanes.end(), plane) != db.CompletePlanes.end())
        return;
    if (std::find(db.ListedPlanes.begin(), db.ListedPlanes.end(), plane) == db.ListedPlanes.end())
        for (const auto& section : plane->ChildList)
            for (const auto& layer : section->ChildList)
                if (!MaterialCast<const TDummyMaterial>(layer.get()) && !list->GetMaterial(layer->Title))
                    Fail(part, "]の材料(" + layer->Title + ")が登録されていません");
    CheckMaterialValues(part, *material);
    db.CompletePlanes.push_back(plane);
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
    CheckMaterialExists(part, db);
}

void CheckUnfloorOuterPart(const TUnfloorOuterPart& part)
{
    if (part.PartList.empty())
        throw EPartError(PartTitleMessage(part, "に基礎壁が登録されていません\r\n一つ以上の基礎壁を登録してください"), &part);
    CheckArea(part);
    if (part.IsTeibanInMaterial && part.TeibanInMaterial.empty())
        Fail(part, "]の底盤断熱(室内)が選択されていません");
    if (part.IsTeibanInMaterial && part.TeibanInThickness <= 0)
        Fail(part, "]の底盤断熱(室内)の厚さがゼロです");
}

void CheckUnfloorWallPart(const TUnfloorWallPart& part, TMaterialCheck& db)
{
    if (part.MaterialName.empty())
        Fail(part, "]の材料が選択されていません");
    if (part.Length <= 0)
        Fail(part, "]の基礎長さがゼロです");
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
    CheckMaterialExists(part, db);
}

void CheckWidthHeightMaterialPart(const TWidthHeightMaterialPart& part, TMaterialCheck& db)
{
    if (part.MaterialName.empty())
        Fail(part, "]の材料が選択されていません");
    if (part.Width <= 0)
        Fail(part, "]の幅が正しくありません");
    if (part.Height <= 0)
        Fail(part, "]の高さ正しくありません");
    if (const auto* window = PartCast<TWindowPart>(&part)) {
        if (window->GlassKind.empty())
            Fail(part, "]のガラス仕様が選択されていません");
        if (window->IsEaves && !window->IsInputShadeCoefficient) {
            if (window->EavesLength == 0)
                Fail(part, "]の日よけ張出寸法がゼロです");
            if (window->EavesLength < 0)
                Fail(part, "]の日よけ張出寸法がマイナス");
        }
    }
    CheckMaterialExists(part, db);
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
        CheckMaterialValues(part, *material);
    };
    requireListed(part.IsKisoOutMaterial, part.KisoOutMaterial, "]の基礎断熱材(室外)(");
    requireListed(part.IsKisoInMaterial, part.KisoInMaterial, "]の基礎断熱材(室内)(");
    requireListed(part.IsTeibanOutMaterial, part.MaterialName, "]の底盤断熱材(室外)(");
    requireListed(part.IsTeibanInMaterial, part.TeibanInMaterial, "]の底盤断熱材(室内)(");
}

void CheckPartList(const TBasePart& node, TMaterialCheck& db)
{
    for (const auto& child : node.PartList) {
        const TBasePart& part = *child;
        if (const auto* outer = PartCast<TUnfloorOuterPart>(&part))
            CheckUnfloorOuterPart(*outer);
        if (const auto* wall = PartCast<TUnfloorWallPart>(&part))
            CheckUnfloorWallPart(*wall, db);
        else if (const auto* general = PartCast<TGeneralPart>(&part))
            CheckGeneralPart(*general, db);
        if (const auto* opening = PartCast<TWidthHeightMaterialPart>(&part))
            CheckWidthHeightMaterialPart(*opening, db);
        if (const auto* unfloor = PartCast<TUnfloorPart>(&part))
            CheckUnfloorPart(*unfloor, db);
        CheckPartList(part, db);
    }
}

} // namespace

void TBuildingDataCheck::CheckData()
{
    TMaterialCheck check{*FAllMaterialDB, {}, {}};
    if (FListedPlanes != nullptr)
        check.ListedPlanes = *FListedPlanes;
    check.CompletePlanes.reserve(16); // one allocation for the constructions of a usual house
    CheckPartList(*FBuilding, check);
}

} // namespace kalvora
