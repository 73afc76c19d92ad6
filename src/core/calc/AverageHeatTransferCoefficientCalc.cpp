#include "calc/AverageHeatTransferCoefficientCalc.h"

#include "calc/CalcSupport.h"
#include "calc/UnfloorLineHeatTransfer.h"
#include "database/AllMaterialDatabase.h"
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/MaterialCast.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/PartRoundOffUtils.h"
#include "model/UnfloorPart.h"

namespace kalvora {

using DT = TBuildingDataType;

namespace {

// U of a design specification; a layer without a finite resistance (λ = 0) is a fault, not a
// silently perfect insulator. A ventilation layer's own resistance is never used by its section.
Extended PlaneMaterialHeatTransferCoefficient(const TPlaneMaterial& plane, Extended out, Extended in)
{
    for (const auto& section : plane.ChildList)
        for (const auto& layer : section->ChildList)
            if (!MaterialCast<const TRadiationRatioMaterial>(layer.get()))
                MaterialResistance(*layer);
    return CalcFinite(plane.GetAverageHeatTransferCoefficient(out, in));
}

// U of one conduction material of the part's thickness between the surface resistances.
Extended LayerHeatTransferCoefficient(const TMaterial& material, Extended thickness, Extended out, Extended in)
{
    const Extended r = MaterialResistanceAt(material, thickness);
    return CalcDivide(1, r + in + out);
}

// A double window's U follows the current U of its two member windows in the list.
void RefreshDoubleWindow(TDoubleWindowMaterial& window, const TMaterialDatabase& list)
{
    if (const TMaterial* outside = list.GetMaterial(window.OutsideWindow))
        window.OutsideWindowHeatTransfer = outside->HeatTransferCoefficient();
    if (const TMaterial* inside = list.GetMaterial(window.InsideWindow))
        window.InsideWindowHeatTransfer = inside->HeatTransferCoefficient();
}

// The list entry a window or door takes its U from (`entry`, the list's for `name`); a double
// window first takes the current U of its two member windows.
TMaterial& UsedEntry(TPart& part, TMaterialDatabase* list, const std::string& name, TMaterial* entry)
{
    if (!entry)
        throw EPartError(PartMessage(part, "]の[" + name + "]が登録されていません"), &part);
    if (auto* doubleWindow = MaterialCast<TDoubleWindowMaterial>(entry))
        RefreshDoubleWindow(*doubleWindow, *list);
    return *entry;
}

TMaterial& UsedEntry(TPart& part, TMaterialDatabase* list, const std::string& name)
{
    return UsedEntry(part, list, name, list ? list->GetMaterial(name) : nullptr);
}

// The resistance an attached member adds to a window. Only the first attached member counts: a
// paper screen, else a shutter, else storm shutters.
Extended AttachedMemberResistance(const TWindowPart& window)
{
    // Rounded as resistances are; the same three numbers every time.
    static const Extended shoji = PartRoundOff(DT::dtHeatResistance, 0.18L);
    static const Extended shutter = PartRoundOff(DT::dtHeatResistance, 0.1L);
    static const Extended none = PartRoundOff(DT::dtHeatResistance, 0);
    if (window.Shelter == TSolarShelterType::ssShoji)
        return shoji;
    if (window.IsShutter || window.IsAmado)
        return shutter;
    return none;
}

// An opening into a windbreak porch gains the porch's 0.1 m²K/W.
Extended WindbreakRoomCoefficient(Extended u)
{
    return CalcDivide(1, CalcDivide(1, u) + 0.1L);
}

// U of an opaque part other than a foundation wall; arithmetic faults escape as ECalcMathError.
Extended ConstructionHeatTransferCoefficient(TGeneralPart& part, TAllMaterialDatabase& allMaterialDB,
                                             TConstructionValues* values);

} // namespace

Extended TConstructionValues::PlaneHeatTransferCoefficient(const TPlaneMaterial& plane, Extended out, Extended in)
{
    for (const TEntry& entry : FEntries)
        if (entry.Plane == &plane && entry.Out == out && entry.In == in)
            return entry.U;
    const Extended u = PlaneMaterialHeatTransferCoefficient(plane, out, in);
    FEntries.push_back({&plane, out, in, u});
    return u;
}

Extended TAverageHeatTransferCoefficientCalc::Calc()
{
    FArea = GetOuterArea();
    if (FArea == 0)
        throw EPartError("外皮面積が0です", FBuilding);
    StartConstructionValues();
    FHeatLoss = 0;
    CalcPartList(*FBuilding);
    FHeatLoss = PartRoundOff(DT::dtTotalHeatLoss, FHeatLoss);
    FCalcResult = PartRoundUp(DT::dtHeatTransferCoefficient, FHeatLoss / FArea);
    FValues->SetPartValues(FArea);
    return FCalcResult;
}

void TAverageHeatTransferCoefficientCalc::CalcPartList(TBasePart& node)
{
    const int region = FBuilding->StandardArea;
    for (const auto& child : node.PartList) {
        TBasePart& part = *child;
        if (auto* general = PartCast<TGeneralPart>(&part))
            FHeatLoss += CalcGeneralPart(*general);
        else if (auto* unfloor = PartCast<TUnfloorPart>(&part))
            FHeatLoss += CalcUnfloorHeatLoss(*unfloor, region, *FAllMaterialDB);
        else if (auto* outer = PartCast<TUnfloorOuterPart>(&part))
            FHeatLoss += CalcUnfloorOuterHeatLoss(*outer, region, *FAllMaterialDB);
        else if (auto* opening = PartCast<TWidthHeightMaterialPart>(&part))
            FHeatLoss += CalcWidthHeightMaterialPart(*opening);
        else if (auto* line = PartCast<TLineHeatTransferPart>(&part))
            FHeatLoss += CalcLineHeatTransferPart(*line);
        if (!part.PartList.empty())
            CalcPartList(part);
    }
}

Extended TAverageHeatTransferCoefficientCalc::CalcGeneralPart(TGeneralPart& part)
{
    const Extended h = GetTemperatureDifferenceCoefficient(part.Border, FBuilding->StandardArea);
    part.TemperatureDifferenceCoefficient = h;

    Extended u = 0;
    try {
        u = GetPartHeatTransferCoefficient(part, *FAllMaterialDB, FValues);
    } catch (const std::exception&) {
        throw EPartError(PartMessage(part, "]の熱貫流率の計算が正しくありません"), &part);
    }
    part.HeatTransferCoefficient = u;

    const Extended a = part.Area();

    // A metal bridge raises U for the heat loss; the stored U stays the construction's own.
    Extended uWithMetal = u;
    if (part.IsMetalHeatBridge) {
        uWithMetal = u + part.MetalHeatBridgeCorrectionHeatTransferCoefficient;
        try {
            part.MetalHeatBridgeHeatLoss = PartRoundOff(
                DT::dtHeatLoss,
                CalcFinite(part.MetalHeatBridgeLineHeatTransferCoefficient * part.MetalHeatBridgeLength * h));
            part.MetalHeatBridgeAverageHeatTransferCoefficient =
                PartRoundOff(DT::dtHeatLoss, CalcDivide(a * uWithMetal + part.MetalHeatBridgeHeatLoss, a));
        } catch (const ECalcMathError&) {
            throw EPartError(PartMessage(part, "]の金属熱橋が正しくありません"), &part);
        }
    } else {
        part.MetalHeatBridgeHeatLoss = 0;
    }

    if (part.IsStructureHeatBridge) {
        try {
            part.StructureHeatBridgeHeatLoss = PartRoundOff(
                DT::dtHeatLoss,
                CalcFinite(part.StructureHeatBridgeLineHeatTransferCoefficient * part.StructureHeatBridgeLength * h));
            part.StructureHeatBridgeAverageHeatTransferCoefficient =
                PartRoundOff(DT::dtHeatLoss, CalcDivide(a * uWithMetal + part.StructureHeatBridgeHeatLoss, a));
        } catch (const ECalcMathError&) {
            throw EPartError(PartMessage(part, "]の構造熱橋が正しくありません"), &part);
        }
    } else {
        part.StructureHeatBridgeHeatLoss = 0;
    }

    part.HeatLoss = PartRoundOff(DT::dtHeatLoss, a * uWithMetal * h + part.StructureHeatBridgeHeatLoss
                                                                   + part.MetalHeatBridgeHeatLoss);
    return part.HeatLoss;
}

Extended TAverageHeatTransferCoefficientCalc::CalcWidthHeightMaterialPart(TWidthHeightMaterialPart& part)
{
    TMaterialDatabase* list = PartMaterialList(*FAllMaterialDB, part.PartKind);
    TMaterial& material = UsedEntry(part, list, part.MaterialName, PartMaterial(part, *FAllMaterialDB));
    // A window type (窓仕様) carries its U in the window entry it names; that entry is looked up
    // where it is first needed, so that a missing one is reported as before.
    auto* windowType = MaterialCast<TWindowMaterial>(&material);
    if (windowType && !windowType->IsSpecification)
        windowType = nullptr;
    TMaterial* named = !windowType && material.Title == part.MaterialName ? &material : nullptr;
    const auto namedEntry = [&]() -> TMaterial& {
        if (!named)
            named = windowType ? &UsedEntry(part, list, windowType->Insulation, WindowTypeInsulation(*windowType, *list))
                               : &UsedEntry(part, list, material.Title);
        return *named;
    };
    auto* doubleWindow = MaterialCast<TDoubleWindowMaterial>(&material);

    Extended u = 0;
    if (auto* windowPart = PartCast<TWindowPart>(&part)) {
        u = doubleWindow ? doubleWindow->HeatTransferCoefficient() : namedEntry().HeatTransferCoefficient();
        try {
            if (windowPart->IsWindbreakRoom) {
                u = WindbreakRoomCoefficient(namedEntry().HeatTransferCoefficient());
            } else {
                const Extended deltaR = AttachedMemberResistance(*windowPart);
                if (deltaR > 0)
                    u = 0.5L * u + CalcDivide(0.5L * 1, CalcDivide(1, u) + deltaR);
            }
        } catch (const EPartError&) {
            throw EPartError(PartMessage(part, "]の設定が正しくありません"), &part);
        } catch (const ECalcMathError&) {
            throw EPartError(PartMessage(part, "]の設定が正しくありません"), &part);
        }
    } else {
        u = namedEntry().HeatTransferCoefficient();
        if (part.IsWindbreakRoom) {
            try {
                u = WindbreakRoomCoefficient(u);
            } catch (const ECalcMathError&) {
                throw EPartError(PartMessage(part, "]の設定が正しくありません"), &part);
            }
        }
    }
    u = part.IsAttachmentMember() ? PartRoundUp(DT::dtHeatTransferCoefficient, u)
                                  : PartRoundOff(DT::dtHeatTransferCoefficient, u);

    part.TemperatureDifferenceCoefficient = GetTemperatureDifferenceCoefficient(TBorderType::btOpenAir, FBuilding->StandardArea);
    part.HeatTransferCoefficient = u;
    part.HeatLoss = PartRoundOff(DT::dtHeatLoss, part.Area() * u);
    return part.HeatLoss;
}

Extended TAverageHeatTransferCoefficientCalc::CalcLineHeatTransferPart(TLineHeatTransferPart& part)
{
    const Extended h = GetTemperatureDifferenceCoefficient(part.Border(), FBuilding->StandardArea);
    part.TemperatureDifferenceCoefficient = h;
    part.HeatLoss = PartRoundOff(
        DT::dtHeatLoss, part.LineLength() * part.HeatTransferCoefficient * h * part.ApportionRatio / 100);
    return part.HeatLoss;
}

Extended GetPartHeatTransferCoefficient(TGeneralPart& part, TAllMaterialDatabase& allMaterialDB,
                                        TConstructionValues* values)
{
    if (auto* wall = PartCast<TUnfloorWallPart>(&part))
        return GetUnfloorWallHeatTransferCoefficient(*wall, allMaterialDB);
    try {
        return ConstructionHeatTransferCoefficient(part, allMaterialDB, values);
    } catch (const ECalcMathError&) {
        throw EPartError(PartMessage(part, "]の熱貫流率の計算が正しくありません"), &part);
    }
}

namespace {

Extended ConstructionHeatTransferCoefficient(TGeneralPart& part, TAllMaterialDatabase& allMaterialDB,
                                             TConstructionValues* values)
{
    Extended out = 0;
    Extended in = 0;
    GetSurfaceHeatResistance(part, out, in);
    const auto missing = [&part] {
        return EPartError(PartMessage(part, "]の熱貫流率の計算が正しくありません"), &part);
    };
    TMaterialDatabase* list = PartMaterialList(allMaterialDB, part.PartKind);
    TMaterial* material = PartMaterial(part, allMaterialDB);
    if (!material)
        throw missing();

    if (auto* plane = MaterialCast<TPlaneMaterial>(material))
        return values ? values->PlaneHeatTransferCoefficient(*plane, out, in)
                      : PlaneMaterialHeatTransferCoefficient(*plane, out, in);

    if (MaterialCast<TConductionMaterial>(material)) {
        Extended u = LayerHeatTransferCoefficient(*material, part.Thickness, out, in);
        if (part.IsWoodHeatBridge) {
            TMaterial* wood = list->GetMaterial(part.WoodHeatBridgeMaterial);
            if (!wood)
                throw missing();
            const Extended uWood = LayerHeatTransferCoefficient(*wood, part.Thickness, out, in);
            const Extended c = part.WoodHeatBridgeCoefficient;
            u = (1 - c / 100) * u + uWood * c / 100;
        }
        return PartRoundOff(DT::dtHeatTransferCoefficient, u);
    }

    return CalcFinite(material->HeatTransferCoefficient());
}

} // namespace

Extended GetUnfloorWallHeatTransferCoefficient(TUnfloorWallPart& part, TAllMaterialDatabase& allMaterialDB)
{
    Extended out = 0;
    Extended in = 0;
    GetSurfaceHeatResistance(part, out, in);
    TMaterialDatabase* list = PartMaterialList(allMaterialDB, TPartKindType::pkUnfloor);
    const auto resistanceOf = [&](const std::string& name, Extended thickness) {
        const TMaterial* material = list ? list->GetMaterial(name) : nullptr;
        if (!material)
            throw EPartError(PartTitleMessage(part, "の材料[" + name + "]が見つかりません"), &part);
        return MaterialResistanceAt(*material, thickness);
    };
    try {
        Extended r = resistanceOf(part.MaterialName, part.Thickness);
        if (part.IsKisoOutMaterial)
            r += resistanceOf(part.KisoOutMaterial, part.KisoOutThickness);
        if (part.IsKisoInMaterial)
            r += resistanceOf(part.KisoInMaterial, part.KisoInThickness);
        return PartRoundOff(DT::dtHeatTransferCoefficient, CalcDivide(1, r + in + out));
    } catch (const ECalcMathError&) {
        throw EPartError(PartMessage(part, "]の熱貫流率の計算が正しくありません"), &part);
    }
}

} // namespace kalvora
