/*
 * Turns a part's construction into a flat description of the stored values its U depends on, works
 * the U out from that description alone, and keeps U values per thread against the description
 * they came from. A gathering call (GatherSectionsInputs, GatherLayerInputs, or StartSeriesInputs
 * followed by AddSeriesLayer for each layer) fills a TConstructionInputs, such as the one
 * TKeptConstructionUs::Gathered returns. Find then looks for a slot kept for that exact
 * description; on a miss ConstructionU works U out and Keep stores it. Descriptions are compared
 * as raw bytes, so every gathering path first resets the records it writes.
 */
#include "calc/ConstructionU.h"

#include "calc/CalcSupport.h"
#include "materials/ConductionMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/MaterialCast.h"
#include "materials/PlaneMaterial.h"
#include "model/PartRoundOffUtils.h"

#include <cmath>
#include <type_traits>

namespace kalvora {

// Byte comparison is sound only when no padding bytes exist; these checks stop the build if a
// change to a record's fields opens a gap that the Zero arrays no longer fill.
static_assert(std::has_unique_object_representations_v<TLayerInputs>, "compared as bytes: no padding");
static_assert(std::has_unique_object_representations_v<TSectionInputs>, "compared as bytes: no padding");
static_assert(std::has_unique_object_representations_v<TConstructionHead>, "compared as bytes: no padding");

namespace {

// Record by record, each compared in line: the descriptions are short.
template <class T>
bool SameRecords(const std::vector<T>& a, const std::vector<T>& b)
{
    // Different lengths differ even when one is a prefix of the other, and two empty vectors
    // compare equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameBytes(a[i], b[i]))
            return false;
    return true;
}

// The layer classes a description holds; the rest (a U-valued entry among the layers) is left to
// the plain calculation.
bool IsDescribedLayer(TMaterialClass c)
{
    // Any class counted as a TConductionMaterial kind is accepted; the gatherers return false on
    // anything else.
    return IsMaterialClassOf<TConductionMaterial>(c);
}

// These classes have a resistance fixed by the class, so LayerAt records no thickness or λ for
// them.
bool HasFixedResistance(TMaterialClass c)
{
    return c == TMaterialClass::AirLayer || c == TMaterialClass::Dummy || c == TMaterialClass::HollowLayer;
}

// A layer of fixed resistance, or a conduction layer of `thickness` with its own λ.
TLayerInputs LayerAt(const TConductionMaterial& layer, TMaterialClass c, const Extended& thickness)
{
    // Starts from the type's defaults, so fields this class does not read stay at those defaults
    // in every description.
    TLayerInputs inputs;
    inputs.Class = c;
    if (c == TMaterialClass::HollowLayer) {
        // Airtightness is all that tells hollow layers apart, so it is the only value stored for
        // them.
        inputs.IsAirtight = static_cast<const THollowLayerMaterial&>(layer).IsAirtight;
    } else if (!HasFixedResistance(c)) {
        // The thickness comes from the caller: the part's thickness for a single layer, the
        // layer's own for sections and series.
        inputs.Thickness = TStoredExtended::Of(thickness);
        inputs.Conductivity = TStoredExtended::Of(layer.ConductionCoefficient);
        inputs.IsReductionRatio = layer.IsReductionRatio;
        // The ratio is written only when it is applied, so an unused stored ratio cannot make two
        // otherwise equal descriptions differ.
        if (layer.IsReductionRatio)
            inputs.ReductionRatio = TStoredExtended::Of(layer.ReductionRatio);
    }
    return inputs;
}

// R of a described layer as the layer itself gives it; false when it has no finite value.
bool LayerResistance(const TLayerInputs& layer, Extended& r)
{
    switch (layer.Class) {
    case TMaterialClass::AirLayer:
        r = TAirLayerMaterial::kResistance;
        return true;
    case TMaterialClass::Dummy:
        r = 0;
        return true;
    case TMaterialClass::HollowLayer:
        r = THollowLayerMaterial::ResistanceOf(layer.IsAirtight != 0);
        return true;
    default: {
        const Extended conductivity = layer.Conductivity.Value();
        // A λ of zero returns false rather than dividing, so the plain calculation handles that
        // layer.
        if (conductivity == 0)
            return false;
        r = TConductionMaterial::Resistance(layer.Thickness.Value(), conductivity, layer.IsReductionRatio != 0,
                                            layer.ReductionRatio.Value());
        // An overflow, such as a huge thickness over a tiny λ, is refused the same way.
        return std::isfinite(r);
    }
    }
}

// Walks the sections in order with one pointer into Layers that is never reset: each section's
// layers must directly follow the previous section's, and the LayerCounts must not add up to more
// than Layers.size().
bool SectionsU(const TConstructionInputs& inputs, Extended& u)
{
    const Extended out = inputs.Head.Out.Value();
    const Extended in = inputs.Head.In.Value();
    TAverageHeatTransfer average;
    const TLayerInputs* layer = inputs.Layers.data();
    for (const TSectionInputs& section : inputs.Sections) {
        TSectionResistance r;
        for (const TLayerInputs* end = layer + section.LayerCount; layer != end; ++layer) {
            // A ventilation layer's own resistance is never asked for.
            if (layer->Class == TMaterialClass::RadiationRatio) {
                r.AddVentilationLayer(layer->Emissivity.Value());
                continue;
            }
            Extended layerR = 0;
            if (!LayerResistance(*layer, layerR))
                return false;
            // Outside-class layers go through their own call, so TSectionResistance can treat them
            // apart from ordinary layers.
            if (layer->Class == TMaterialClass::Outside)
                r.AddOutsideLayer(layerR);
            else
                r.AddLayer(layerR);
        }
        // Each section's total resistance joins the area-weighted average with its Ratio percent;
        // a section the average refuses fails the whole description.
        if (!average.AddSection(r.Total(), section.Ratio.Value(), out, in))
            return false;
    }
    u = average.Value();
    return std::isfinite(u);
}

// U = 1 / (R + in + out), left unrounded; for example R 2.0, in 0.11 and out 0.04 give 1 / 2.15 ≈
// 0.465.
bool OneLayerU(const TLayerInputs& layer, Extended out, Extended in, Extended& u)
{
    Extended r = 0;
    if (!LayerResistance(layer, r))
        return false;
    const Extended divisor = r + in + out;
    // A zero sum, such as a dummy layer with both surface resistances 0, would divide by zero.
    if (divisor == 0)
        return false;
    u = 1 / divisor;
    return std::isfinite(u);
}

// The layers' resistances summed in turn, then U with the surfaces at two decimals.
bool SeriesU(const TConstructionInputs& inputs, Extended& u)
{
    Extended r = 0;
    for (std::size_t i = 0; i < inputs.Layers.size(); ++i) {
        Extended layerR = 0;
        if (!LayerResistance(inputs.Layers[i], layerR))
            return false;
        // With no layers r stays 0 and U becomes 1 / (in + out).
        r = i == 0 ? layerR : r + layerR;
    }
    const Extended divisor = r + inputs.Head.In.Value() + inputs.Head.Out.Value();
    // Finiteness is checked before rounding, so only a finite value reaches PartRoundOff.
    if (divisor == 0 || !std::isfinite(1 / divisor))
        return false;
    u = PartRoundOff(TBuildingDataType::dtHeatTransferCoefficient, 1 / divisor);
    return true;
}

} // namespace

bool TConstructionInputs::SameAs(const TConstructionInputs& other) const
{
    // The head is compared first and holds the shape, so descriptions of different shapes differ
    // there without the vectors being read.
    return SameBytes(Head, other.Head) && SameRecords(Sections, other.Sections) && SameRecords(Layers, other.Layers);
}

void TConstructionInputs::CopyFrom(const TConstructionInputs& other)
{
    Head = other.Head;
    Sections.assign(other.Sections.begin(), other.Sections.end());
    Layers.assign(other.Layers.begin(), other.Layers.end());
}

bool GatherSectionsInputs(const TPlaneMaterial& plane, const Extended& out, const Extended& in,
                          TConstructionInputs& inputs)
{
    // Each section is paired by index with its area share; unequal lengths cannot be paired.
    if (plane.ChildList.size() != plane.AreaCoefficient.size())
        return false;
    // Shape is left at the default, Sections, which is the value ConstructionU dispatches on.
    inputs.Head = TConstructionHead{};
    inputs.Head.Out = TStoredExtended::Of(out);
    inputs.Head.In = TStoredExtended::Of(in);
    inputs.Sections.clear();
    inputs.Layers.clear();
    for (std::size_t i = 0; i < plane.ChildList.size(); ++i) {
        const TLayerMaterial& section = *plane.ChildList[i];
        // Only plain layer-list sections are described; any other class returns false with inputs
        // partly filled.
        if (section.KeptClass() != TMaterialClass::Layer)
            return false;
        TSectionInputs& sectionInputs = inputs.Sections.emplace_back();
        sectionInputs.Ratio = TStoredExtended::Of(plane.AreaCoefficient[i]);
        // LayerCount is set before the layers are pushed, and the loop below pushes exactly one
        // entry per child, which SectionsU relies on.
        sectionInputs.LayerCount = static_cast<std::uint32_t>(section.ChildList.size());
        for (const auto& layer : section.ChildList) {
            const TMaterialClass c = layer->KeptClass();
            if (!IsDescribedLayer(c))
                return false;
            const auto& conduction = static_cast<const TConductionMaterial&>(*layer);
            if (c == TMaterialClass::RadiationRatio) {
                // A ventilation layer records only its class and emissivity, with no thickness.
                TLayerInputs& venti = inputs.Layers.emplace_back();
                venti.Class = c;
                venti.Emissivity = TStoredExtended::Of(static_cast<const TRadiationRatioMaterial&>(conduction).RadiationRatio);
            } else {
                inputs.Layers.push_back(LayerAt(conduction, c, conduction.Thickness));
            }
        }
    }
    return true;
}

bool GatherLayerInputs(const TMaterial& layer, const Extended& thickness, const TMaterial* wood,
                       const Extended& woodShare, const Extended& out, const Extended& in, TConstructionInputs& inputs)
{
    const TMaterialClass c = layer.KeptClass();
    // The placeholder class is never tested: the check below reads woodClass only when wood is
    // set.
    const TMaterialClass woodClass = wood ? wood->KeptClass() : TMaterialClass::Material;
    if (!IsDescribedLayer(c) || (wood && !IsDescribedLayer(woodClass)))
        return false;
    inputs.Head = TConstructionHead{};
    inputs.Head.Out = TStoredExtended::Of(out);
    inputs.Head.In = TStoredExtended::Of(in);
    // The shape records whether Layers[1] exists, and ConstructionU reads it without checking the
    // vector's size.
    inputs.Head.Shape = wood ? TConstructionShape::WoodBridged : TConstructionShape::Layer;
    inputs.Sections.clear();
    inputs.Layers.clear();
    inputs.Layers.push_back(LayerAt(static_cast<const TConductionMaterial&>(layer), c, thickness));
    if (wood) {
        // WoodShare is set only with wood, so a Layer description never carries an unused share.
        inputs.Head.WoodShare = TStoredExtended::Of(woodShare);
        // The framing takes the same thickness as the layer it crosses.
        inputs.Layers.push_back(LayerAt(static_cast<const TConductionMaterial&>(*wood), woodClass, thickness));
    }
    return true;
}

void StartSeriesInputs(const Extended& out, const Extended& in, TConstructionInputs& inputs)
{
    // Resets the head and both vectors; AddSeriesLayer then appends, and ConstructionU also
    // accepts a series with no layers added.
    inputs.Head = TConstructionHead{};
    inputs.Head.Out = TStoredExtended::Of(out);
    inputs.Head.In = TStoredExtended::Of(in);
    inputs.Head.Shape = TConstructionShape::Series;
    inputs.Sections.clear();
    inputs.Layers.clear();
}

bool AddSeriesLayer(const TMaterial& layer, const Extended& thickness, TConstructionInputs& inputs)
{
    const TMaterialClass c = layer.KeptClass();
    // A rejected layer returns false and leaves the layers already added in place.
    if (!IsDescribedLayer(c))
        return false;
    inputs.Layers.push_back(LayerAt(static_cast<const TConductionMaterial&>(layer), c, thickness));
    return true;
}

bool ConstructionU(const TConstructionInputs& inputs, Extended& u)
{
    const TConstructionHead& head = inputs.Head;
    if (head.Shape == TConstructionShape::Sections)
        return SectionsU(inputs, u);
    if (head.Shape == TConstructionShape::Series)
        return SeriesU(inputs, u);
    const Extended out = head.Out.Value();
    const Extended in = head.In.Value();
    // The Layer and WoodBridged shapes read Layers[0] (and Layers[1]) directly, so they need the
    // layers their gatherer pushes.
    if (!OneLayerU(inputs.Layers[0], out, in, u))
        return false;
    if (head.Shape == TConstructionShape::WoodBridged) {
        Extended woodU = 0;
        if (!OneLayerU(inputs.Layers[1], out, in, woodU))
            return false;
        u = WoodBridgedU(u, woodU, head.WoodShare.Value());
    } else {
        // A single layer is rounded here; a wood-bridged U is rounded once, after blending, inside
        // WoodBridgedU.
        u = PartRoundOff(TBuildingDataType::dtHeatTransferCoefficient, u);
    }
    return true;
}

Extended LayerU(Extended r, Extended out, Extended in)
{
    return CalcDivide(1, r + in + out);
}

Extended WoodBridgedU(Extended u, Extended woodU, Extended woodShare)
{
    // woodShare is a percent: u 0.50, woodU 1.00 and share 20 give 0.8 × 0.50 + 0.2 × 1.00 = 0.60
    // before rounding.
    return PartRoundOff(TBuildingDataType::dtHeatTransferCoefficient,
                        (1 - woodShare / 100) * u + woodU * woodShare / 100);
}

TKeptConstructionUs& TKeptConstructionUs::OfThisThread()
{
    // There is one instance per thread, so calculations on different threads never share slots.
    thread_local TKeptConstructionUs kept;
    return kept;
}

const Extended* TKeptConstructionUs::Find(std::size_t n) const
{
    // An index that was never kept has no U.
    if (n >= FSlots.size())
        return nullptr;
    const TSlot& slot = FSlots[n];
    // The generation drops results from earlier runs, and the byte comparison rejects a slot kept
    // for another description; both must pass.
    return slot.Generation == gKeptResultsGeneration && slot.Inputs.SameAs(FGathered) ? &slot.U : nullptr;
}

void TKeptConstructionUs::Keep(std::size_t n, Extended u)
{
    // Slots grow on demand, and any skipped indices get default slots.
    if (n >= FSlots.size())
        FSlots.resize(n + 1);
    TSlot& slot = FSlots[n];
    // Keep stores FGathered, so it must be called while that still holds the description u was
    // worked out from.
    slot.Inputs.CopyFrom(FGathered);
    slot.U = u;
    slot.Generation = gKeptResultsGeneration;
}

} // namespace kalvora
