#include "calc/ConstructionRefresh.h"

#include "base/SameText.h"

#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/MaterialCast.h"
#include "materials/MultipleMaterial.h"
#include "materials/PlaneMaterial.h"

#include <cassert>
#include <cstring>
#include <string>

namespace kalvora {

namespace {

// Values go in as their significant bytes, counts as 8 bytes, names as their length and bytes: no
// byte of a description is padding.
constexpr std::size_t kValueBytes = TStoredExtended::kBytes;
static_assert(kValueBytes >= 8);

// Writes a description into a buffer that only grows.
class TWriteDescription {
public:
    explicit TWriteDescription(std::vector<unsigned char>& to) : FTo(to) { FTo.clear(); }
    bool Value(const Extended& stored) { return Put(&stored, kValueBytes); }
    bool Byte(unsigned char byte) { return Put(&byte, 1); }
    bool Count(std::uint64_t count) { return Put(&count, sizeof count); }
    bool Text(const std::string& text) { return Count(text.size()) && Put(text.data(), text.size()); }

private:
    bool Put(const void* bytes, std::size_t n)
    {
        const auto* from = static_cast<const unsigned char*>(bytes);
        FTo.insert(FTo.end(), from, from + n);
        return true;
    }

    std::vector<unsigned char>& FTo;
};

// Compares a construction with a description as it reads it, up to the first difference; each
// value in line, as a word and the bytes after it.
class TCompareDescription {
public:
    explicit TCompareDescription(const std::vector<unsigned char>& with)
        : FAt(with.data()), FEnd(with.data() + with.size())
    {
    }
    bool Value(const Extended& stored)
    {
        if (Left() < kValueBytes)
            return false;
        const auto* value = reinterpret_cast<const unsigned char*>(&stored);
        const bool same = Word(FAt) == Word(value) && Word(FAt + kValueBytes - 8) == Word(value + kValueBytes - 8);
        FAt += kValueBytes;
        return same;
    }
    bool Byte(unsigned char byte)
    {
        if (Left() < 1 || *FAt != byte)
            return false;
        ++FAt;
        return true;
    }
    bool Count(std::uint64_t count)
    {
        if (Left() < sizeof count || Word(FAt) != count)
            return false;
        FAt += sizeof count;
        return true;
    }
    bool Text(const std::string& text)
    {
        if (!Count(text.size()) || Left() < text.size() ||
            !SameText(std::string_view(reinterpret_cast<const char*>(FAt), text.size()), text))
            return false;
        FAt += text.size();
        return true;
    }
    bool IsWhole() const { return FAt == FEnd; }

private:
    std::size_t Left() const { return static_cast<std::size_t>(FEnd - FAt); }
    static std::uint64_t Word(const void* at)
    {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }

    const unsigned char* FAt;
    const unsigned char* FEnd;
};

template <class Sink>
bool PutClass(Sink& sink, const TMaterial& material)
{
    return sink.Byte(static_cast<unsigned char>(material.KeptClass()));
}

// A free-form construction's layer: the name its λ is looked up by and the λ, and its class, which
// tells whether it takes one and whether a placeholder needs none.
template <class Sink>
bool DescribeListedLayer(Sink& sink, const TMaterial& layer)
{
    if (!(PutClass(sink, layer) && sink.Text(layer.Title)))
        return false;
    const auto* conduction = MaterialCast<const TConductionMaterial>(&layer);
    return !conduction || sink.Value(conduction->ConductionCoefficient);
}

// A guided construction's section or layer, with every value its rebuild compares.
template <class Sink>
bool DescribeGuidedMaterial(Sink& sink, const TMaterial& material)
{
    return PutClass(sink, material) && sink.Text(material.Title) && sink.Byte(material.Category.empty()) &&
           sink.Value(material.CapacitySpecificHeat());
}

template <class Sink>
bool DescribeGuidedLayer(Sink& sink, const TMaterial& layer)
{
    if (!DescribeGuidedMaterial(sink, layer))
        return false;
    const auto* conduction = MaterialCast<const TConductionMaterial>(&layer);
    if (!conduction)
        return true;
    if (!(sink.Value(conduction->Thickness) && sink.Value(conduction->ConductionCoefficient) &&
          sink.Byte(conduction->IsReductionRatio) && sink.Value(conduction->ReductionRatio)))
        return false;
    const auto* venti = MaterialCast<const TRadiationRatioMaterial>(&layer);
    return !venti || sink.Value(venti->RadiationRatio);
}

// A component as the plan reads it: whether there is one, its name and thickness.
template <class Sink>
bool DescribeComponent(Sink& sink, const std::unique_ptr<TConductionMaterial>& component)
{
    return component ? sink.Byte(1) && sink.Text(component->Title) && sink.Value(component->Thickness)
                     : sink.Byte(0);
}

template <class Sink>
bool DescribeGuided(Sink& sink, const TMultipleMaterial& guided)
{
    for (const auto* component : {&guided.InnerInsulation, &guided.InnerPillarMaterial, &guided.OuterInsulation,
                                  &guided.StructuralPlywood, &guided.StructuralMaterial, &guided.InnerPanelMaterial,
                                  &guided.InnerPlywood})
        if (!DescribeComponent(sink, *component))
            return false;
    if (!(sink.Value(guided.InnerPillarAreaRatio) && sink.Byte(guided.IsReductionRatio) &&
          sink.Value(guided.ReductionRatio)))
        return false;
    if (!(sink.Count(guided.ChildList.size()) && sink.Count(guided.AreaCoefficient.size())))
        return false;
    for (const Extended& ratio : guided.AreaCoefficient)
        if (!sink.Value(ratio))
            return false;
    for (const auto& section : guided.ChildList) {
        if (!(DescribeGuidedMaterial(sink, *section) && sink.Count(section->ChildList.size())))
            return false;
        for (const auto& layer : section->ChildList)
            if (!DescribeGuidedLayer(sink, *layer))
                return false;
    }
    return true;
}

// Everything of a construction a refresh reads, and the λ it writes: of a free-form construction
// the layers' names, classes and λ; of a guided one also its components and whatever of the
// sections a rebuild compares with them.
template <class Sink>
bool Describe(Sink& sink, TPartKindType kind, const TPlaneMaterial& plane)
{
    if (!(PutClass(sink, plane) && sink.Byte(static_cast<unsigned char>(kind))))
        return false;
    if (const auto* guided = MaterialCast<const TMultipleMaterial>(&plane))
        return DescribeGuided(sink, *guided);
    if (!sink.Count(plane.ChildList.size()))
        return false;
    for (const auto& section : plane.ChildList) {
        if (!sink.Count(section->ChildList.size()))
            return false;
        for (const auto& layer : section->ChildList)
            if (!DescribeListedLayer(sink, *layer))
                return false;
    }
    return true;
}

bool SameConductivity(const TConductionMaterial& entry, const TStoredExtended& kept)
{
    return std::memcmp(&entry.ConductionCoefficient, kept.Bytes.data(), TStoredExtended::kBytes) == 0;
}

} // namespace

TKeptRefreshes& TKeptRefreshes::OfThisThread()
{
    thread_local TKeptRefreshes kept;
    return kept;
}

bool TKeptRefreshes::Holds(const TSlot& slot, TPartKindType kind, const TMaterialDatabase& list,
                           const TPlaneMaterial& plane) const
{
    // The same revision: the same entries under the same names, so the layers of the same names
    // take their λ from the same entries.
    if (slot.Generation != gKeptResultsGeneration || slot.List != &list || slot.Revision != list.Revision())
        return false;
    TCompareDescription compare(slot.Description);
    if (!Describe(compare, kind, plane) || !compare.IsWhole())
        return false;
    for (const TEntry& entry : slot.Entries)
        if (!SameConductivity(*entry.Material, entry.Conductivity))
            return false;
    return true;
}

void TKeptRefreshes::Keep(TSlot& slot, TPartKindType kind, const TMaterialDatabase& list,
                          const TPlaneMaterial& plane, bool isEveryLayerListed)
{
    TWriteDescription write(slot.Description);
    Describe(write, kind, plane);
    slot.Entries.clear();
    for (const auto& section : plane.ChildList)
        for (const auto& layer : section->ChildList)
            if (MaterialCast<const TConductionMaterial>(layer.get()))
                if (auto* entry = MaterialCast<const TConductionMaterial>(list.GetMaterial(layer->Title)))
                    slot.Entries.push_back({entry, TStoredExtended::Of(entry->ConductionCoefficient)});
    slot.List = &list;
    slot.Revision = list.Revision();
    slot.IsEveryLayerListed = isEveryLayerListed;
    slot.Generation = gKeptResultsGeneration;
}

bool TKeptRefreshes::Refresh(std::size_t n, TPartKindType kind, const TMaterialDatabase& list, TPlaneMaterial& plane)
{
    if (n >= FSlots.size())
        FSlots.resize(n + 1);
    TSlot& slot = FSlots[n];
    if (Holds(slot, kind, list, plane)) {
#ifndef NDEBUG
        bool madeAnew = false;
        const bool listed = UpdatePlaneMaterialConduction(kind, list, plane, &madeAnew);
        TCompareDescription compare(slot.Description);
        assert(!madeAnew && listed == slot.IsEveryLayerListed && Describe(compare, kind, plane) &&
               compare.IsWhole() && "a kept refresh differs from what refreshing the construction gives");
#endif
        return slot.IsEveryLayerListed;
    }
    bool madeAnew = false;
    const bool listed = UpdatePlaneMaterialConduction(kind, list, plane, &madeAnew);
    slot.Generation = 0;
    if (!madeAnew)
        Keep(slot, kind, list, plane, listed);
    return listed;
}

} // namespace kalvora
