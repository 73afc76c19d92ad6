#include "calc/AverageHeatTransferCoefficientCalc.h"

#include "calc/CalcSupport.h"
#include "calc/ConstructionU.h"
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

#include <cassert>
#include <cstddef>
#include <new>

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
    return LayerU(MaterialResistanceAt(material, thickness), out, in);
}

// The U of a construction whose description was gathered (`gathered`) for the thread's kept
// values: the U kept in the run's next slot when the description is the one kept there, else
// worked out from the description and kept. `plain` works the U out from the construction itself,
// for what a description cannot hold and for every failure, so that a fault is named as always.
template <class Plain>
Extended KeptConstructionU(TConstructionValues& values, bool gathered, Plain plain)
{
    if (!gathered)
        return plain();
    TKeptConstructionUs& kept = TKeptConstructionUs::OfThisThread();
    const std::size_t slot = values.NextKeptSlot();
    if (const Extended* found = kept.Find(slot)) {
        assert(SameExtended(*found, plain()) && "a kept U differs from the construction's");
        return *found;
    }
    Extended u = 0;
    if (!ConstructionU(kept.Gathered(), u))
        return plain();
    assert(SameExtended(u, plain()) && "the U of a description differs from the construction's");
    kept.Keep(slot, u);
    return u;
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
Extended AttachedMemberResistance(TSolarShelterType shelter, bool isShutter, bool isAmado)
{
    // Rounded as resistances are; the same three numbers every time.
    static const Extended shoji = PartRoundOff(DT::dtHeatResistance, 0.18L);
    static const Extended shutter = PartRoundOff(DT::dtHeatResistance, 0.1L);
    static const Extended none = PartRoundOff(DT::dtHeatResistance, 0);
    if (shelter == TSolarShelterType::ssShoji)
        return shoji;
    if (isShutter || isAmado)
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

// The heat loss steps' results kept from the last calculations on this thread, a slot for each
// part of the kind in walk order.
struct TKeptHeatLosses {
    TKeptResults<TOpaqueLossInputs, TOpaqueLossOutputs> Opaque;
    TKeptResults<TOpeningLossInputs, TOpeningLossOutputs> Opening;
    TKeptResults<TLineLossInputs, TLineLossOutputs> Line;

    void StartWalk()
    {
        Opaque.StartWalk();
        Opening.StartWalk();
        Line.StartWalk();
    }
};

TKeptHeatLosses& KeptHeatLosses()
{
    thread_local TKeptHeatLosses kept;
    return kept;
}

// The outputs of `step` for `inputs`: those kept in the walk's next slot when its inputs are these
// to the byte, else worked out and kept there. A step that throws keeps nothing.
// The outputs are valid until the next step of the same kind.
template <class Inputs, class Outputs>
const Outputs& KeptStep(TKeptResults<Inputs, Outputs>& kept, const Inputs& inputs, Outputs (*step)(const Inputs&))
{
    const std::size_t slot = kept.NextSlot();
    if (const Outputs* found = kept.Find(slot, inputs)) {
        assert(SameOutputs(*found, step(inputs)) && "a kept result differs from what its step gives");
        return *found;
    }
    // Worked out straight into the slot (the outputs are plain bytes).
    Outputs& outputs = *::new (static_cast<void*>(&kept.Prepare(slot))) Outputs(step(inputs));
    kept.Keep(slot, inputs);
    return outputs;
}

} // namespace

Extended TConstructionValues::PlaneHeatTransferCoefficient(const TPlaneMaterial& plane, const Extended& out,
                                                           const Extended& in)
{
    for (const TEntry& entry : FEntries)
        if (entry.Plane == &plane && entry.Out == out && entry.In == in)
            return entry.U;
    const bool gathered = GatherSectionsInputs(plane, out, in, TKeptConstructionUs::OfThisThread().Gathered());
    const Extended u =
        KeptConstructionU(*this, gathered, [&] { return PlaneMaterialHeatTransferCoefficient(plane, out, in); });
    FEntries.push_back({&plane, out, in, u});
    return u;
}

Extended TAverageHeatTransferCoefficientCalc::Calc()
{
    FArea = GetOuterArea();
    if (FArea == 0)
        throw EPartError("外皮面積が0です", FBuilding);
    StartConstructionValues();
    KeptHeatLosses().StartWalk();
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
    Extended u = 0;
    try {
        u = GetPartHeatTransferCoefficient(part, *FAllMaterialDB, FValues);
    } catch (const std::exception&) {
        throw EPartError(PartMessage(part, "]の熱貫流率の計算が正しくありません"), &part);
    }
    part.HeatTransferCoefficient = u;
    const Extended a = part.Area();
    // The area the run keeps was stored long before: its bytes are copied without waiting for a
    // store of a value just worked out.
    const Extended* keptArea = part.RunNetArea();

    using TIn = TOpaqueLossInputs;
    TIn inputs;
    TSmallInputs small;
    small.Put<offsetof(TIn, Border)>(static_cast<int>(part.Border));
    small.Put<offsetof(TIn, Region)>(FBuilding->StandardArea);
    small.Put<offsetof(TIn, IsMetalHeatBridge)>(part.IsMetalHeatBridge);
    small.Put<offsetof(TIn, IsStructureHeatBridge)>(part.IsStructureHeatBridge);
    small.StoreTo(inputs);
    inputs.U.Set(u);
    if (keptArea)
        inputs.Area = TStoredExtended::Of(*keptArea);
    else
        inputs.Area.Set(a);
    if (part.IsMetalHeatBridge) {
        inputs.MetalLineCoefficient = TStoredExtended::Of(part.MetalHeatBridgeLineHeatTransferCoefficient);
        inputs.MetalLength = TStoredExtended::Of(part.MetalHeatBridgeLength);
        inputs.MetalCorrection = TStoredExtended::Of(part.MetalHeatBridgeCorrectionHeatTransferCoefficient);
    }
    if (part.IsStructureHeatBridge) {
        inputs.StructureLineCoefficient = TStoredExtended::Of(part.StructureHeatBridgeLineHeatTransferCoefficient);
        inputs.StructureLength = TStoredExtended::Of(part.StructureHeatBridgeLength);
    }

    const TOpaqueLossOutputs* kept = nullptr;
    try {
        kept = &KeptStep(KeptHeatLosses().Opaque, inputs, OpaqueHeatLoss);
    } catch (const EHeatBridgeError& e) {
        throw EPartError(PartMessage(part, e.what()), &part);
    }
    const TOpaqueLossOutputs& outputs = *kept;
    outputs.TemperatureDifferenceCoefficient.StoreTo(part.TemperatureDifferenceCoefficient);
    outputs.MetalHeatLoss.StoreTo(part.MetalHeatBridgeHeatLoss);
    if (part.IsMetalHeatBridge)
        outputs.MetalAverage.StoreTo(part.MetalHeatBridgeAverageHeatTransferCoefficient);
    outputs.StructureHeatLoss.StoreTo(part.StructureHeatBridgeHeatLoss);
    if (part.IsStructureHeatBridge)
        outputs.StructureAverage.StoreTo(part.StructureHeatBridgeAverageHeatTransferCoefficient);
    outputs.HeatLoss.StoreTo(part.HeatLoss);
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
    auto* windowPart = PartCast<TWindowPart>(&part);

    // The U the opening starts from: a double window's own, except in a windbreak porch, which
    // takes the entry's U as named.
    Extended entryU = 0;
    if (windowPart) {
        entryU = doubleWindow ? doubleWindow->HeatTransferCoefficient() : namedEntry().HeatTransferCoefficient();
        if (windowPart->IsWindbreakRoom) {
            try {
                entryU = namedEntry().HeatTransferCoefficient();
            } catch (const EPartError&) {
                throw EPartError(PartMessage(part, "]の設定が正しくありません"), &part);
            }
        }
    } else {
        entryU = namedEntry().HeatTransferCoefficient();
    }

    using TIn = TOpeningLossInputs;
    TIn inputs;
    TSmallInputs small;
    small.Put<offsetof(TIn, Region)>(FBuilding->StandardArea);
    small.Put<offsetof(TIn, IsWindbreakRoom)>(part.IsWindbreakRoom);
    small.Put<offsetof(TIn, IsAttachmentMember)>(part.IsAttachmentMember());
    if (windowPart) {
        small.Put<offsetof(TIn, IsWindow)>(true);
        small.Put<offsetof(TIn, Shelter)>(static_cast<int>(windowPart->Shelter));
        small.Put<offsetof(TIn, IsShutter)>(windowPart->IsShutter);
        small.Put<offsetof(TIn, IsAmado)>(windowPart->IsAmado);
    }
    small.StoreTo(inputs);
    inputs.EntryU.Set(entryU);
    inputs.Area = TStoredExtended::Of(part.StoredOpeningArea());
    const TOpeningLossOutputs* kept = nullptr;
    try {
        kept = &KeptStep(KeptHeatLosses().Opening, inputs, OpeningHeatLoss);
    } catch (const ECalcMathError&) {
        throw EPartError(PartMessage(part, "]の設定が正しくありません"), &part);
    }
    const TOpeningLossOutputs& outputs = *kept;
    outputs.TemperatureDifferenceCoefficient.StoreTo(part.TemperatureDifferenceCoefficient);
    outputs.U.StoreTo(part.HeatTransferCoefficient);
    outputs.HeatLoss.StoreTo(part.HeatLoss);
    return part.HeatLoss;
}

Extended TAverageHeatTransferCoefficientCalc::CalcLineHeatTransferPart(TLineHeatTransferPart& part)
{
    using TIn = TLineLossInputs;
    TIn inputs;
    TSmallInputs small;
    small.Put<offsetof(TIn, Border)>(static_cast<int>(part.Border()));
    small.Put<offsetof(TIn, Region)>(FBuilding->StandardArea);
    small.Put<offsetof(TIn, ApportionRatio)>(part.ApportionRatio);
    small.StoreTo(inputs);
    inputs.Length.Set(part.LineLength());
    inputs.Psi = TStoredExtended::Of(part.HeatTransferCoefficient);
    const TLineLossOutputs& outputs = KeptStep(KeptHeatLosses().Line, inputs, LineHeatLoss);
    outputs.TemperatureDifferenceCoefficient.StoreTo(part.TemperatureDifferenceCoefficient);
    outputs.HeatLoss.StoreTo(part.HeatLoss);
    return part.HeatLoss;
}

TOpaqueLossOutputs OpaqueHeatLoss(const TOpaqueLossInputs& inputs)
{
    TOpaqueLossOutputs outputs;
    const Extended h =
        GetTemperatureDifferenceCoefficient(static_cast<TBorderType>(inputs.Border.Value()), inputs.Region.Value());
    outputs.TemperatureDifferenceCoefficient.Set(h);
    const Extended u = inputs.U.Value();
    const Extended a = inputs.Area.Value();

    // A metal bridge raises U for the heat loss; the stored U stays the construction's own.
    Extended uWithMetal = u;
    Extended metalLoss = 0;
    if (inputs.IsMetalHeatBridge) {
        uWithMetal = u + inputs.MetalCorrection.Value();
        try {
            metalLoss = PartRoundOff(
                DT::dtHeatLoss, CalcFinite(inputs.MetalLineCoefficient.Value() * inputs.MetalLength.Value() * h));
            outputs.MetalAverage.Set(PartRoundOff(DT::dtHeatLoss, CalcDivide(a * uWithMetal + metalLoss, a)));
        } catch (const ECalcMathError&) {
            throw EHeatBridgeError("]の金属熱橋が正しくありません");
        }
    }
    outputs.MetalHeatLoss.Set(metalLoss);

    Extended structureLoss = 0;
    if (inputs.IsStructureHeatBridge) {
        try {
            structureLoss = PartRoundOff(
                DT::dtHeatLoss,
                CalcFinite(inputs.StructureLineCoefficient.Value() * inputs.StructureLength.Value() * h));
            outputs.StructureAverage.Set(PartRoundOff(DT::dtHeatLoss, CalcDivide(a * uWithMetal + structureLoss, a)));
        } catch (const ECalcMathError&) {
            throw EHeatBridgeError("]の構造熱橋が正しくありません");
        }
    }
    outputs.StructureHeatLoss.Set(structureLoss);

    outputs.HeatLoss.Set(PartRoundOff(DT::dtHeatLoss, a * uWithMetal * h + structureLoss + metalLoss));
    return outputs;
}

TLineLossOutputs LineHeatLoss(const TLineLossInputs& inputs)
{
    const Extended h =
        GetTemperatureDifferenceCoefficient(static_cast<TBorderType>(inputs.Border.Value()), inputs.Region.Value());
    TLineLossOutputs outputs;
    outputs.TemperatureDifferenceCoefficient.Set(h);
    outputs.HeatLoss.Set(PartRoundOff(
        DT::dtHeatLoss, inputs.Length.Value() * inputs.Psi.Value() * h * inputs.ApportionRatio.Value() / 100));
    return outputs;
}

TOpeningLossOutputs OpeningHeatLoss(const TOpeningLossInputs& inputs)
{
    Extended u = inputs.EntryU.Value();
    if (inputs.IsWindbreakRoom) {
        u = WindbreakRoomCoefficient(u);
    } else if (inputs.IsWindow) {
        const Extended deltaR = AttachedMemberResistance(static_cast<TSolarShelterType>(inputs.Shelter.Value()),
                                                         inputs.IsShutter, inputs.IsAmado);
        if (deltaR > 0)
            u = 0.5L * u + CalcDivide(0.5L * 1, CalcDivide(1, u) + deltaR);
    }
    u = inputs.IsAttachmentMember ? PartRoundUp(DT::dtHeatTransferCoefficient, u)
                                  : PartRoundOff(DT::dtHeatTransferCoefficient, u);

    TOpeningLossOutputs outputs;
    outputs.TemperatureDifferenceCoefficient.Set(GetTemperatureDifferenceCoefficient(TBorderType::btOpenAir, inputs.Region.Value()));
    outputs.U.Set(u);
    outputs.HeatLoss.Set(PartRoundOff(DT::dtHeatLoss, inputs.Area.Value() * u));
    return outputs;
}

Extended GetPartHeatTransferCoefficient(TGeneralPart& part, TAllMaterialDatabase& allMaterialDB,
                                        TConstructionValues* values)
{
    if (auto* wall = PartCast<TUnfloorWallPart>(&part))
        return GetUnfloorWallHeatTransferCoefficient(*wall, allMaterialDB, values);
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
        TMaterial* wood = nullptr;
        if (part.IsWoodHeatBridge) {
            wood = list->GetMaterial(part.WoodHeatBridgeMaterial);
            if (!wood)
                throw missing();
        }
        const auto plain = [&] {
            Extended u = LayerHeatTransferCoefficient(*material, part.Thickness, out, in);
            if (!wood)
                return PartRoundOff(DT::dtHeatTransferCoefficient, u);
            const Extended uWood = LayerHeatTransferCoefficient(*wood, part.Thickness, out, in);
            return WoodBridgedU(u, uWood, part.WoodHeatBridgeCoefficient);
        };
        if (!values)
            return plain();
        const bool gathered = GatherLayerInputs(*material, part.Thickness, wood, part.WoodHeatBridgeCoefficient, out,
                                                in, TKeptConstructionUs::OfThisThread().Gathered());
        return KeptConstructionU(*values, gathered, plain);
    }

    return CalcFinite(material->HeatTransferCoefficient());
}

} // namespace

Extended GetUnfloorWallHeatTransferCoefficient(TUnfloorWallPart& part, TAllMaterialDatabase& allMaterialDB,
                                               TConstructionValues* values)
{
    Extended out = 0;
    Extended in = 0;
    GetSurfaceHeatResistance(part, out, in);
    TMaterialDatabase* list = PartMaterialList(allMaterialDB, TPartKindType::pkUnfloor);
    const auto find = [list](const std::string& name) { return list ? list->GetMaterial(name) : nullptr; };
    const auto resistanceOf = [&](const std::string& name, Extended thickness) {
        const TMaterial* material = find(name);
        if (!material)
            throw EPartError(PartTitleMessage(part, "の材料[" + name + "]が見つかりません"), &part);
        return MaterialResistanceAt(*material, thickness);
    };
    const auto plain = [&] {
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
    };
    if (!values)
        return plain();
    // The wall and the insulation on either face, each as the list holds it now.
    TConstructionInputs& inputs = TKeptConstructionUs::OfThisThread().Gathered();
    StartSeriesInputs(out, in, inputs);
    const auto add = [&](const std::string& name, const Extended& thickness) {
        const TMaterial* material = find(name);
        return material && AddSeriesLayer(*material, thickness, inputs);
    };
    const bool gathered = add(part.MaterialName, part.Thickness) &&
                          (!part.IsKisoOutMaterial || add(part.KisoOutMaterial, part.KisoOutThickness)) &&
                          (!part.IsKisoInMaterial || add(part.KisoInMaterial, part.KisoInThickness));
    return KeptConstructionU(*values, gathered, plain);
}

} // namespace kalvora
