/*
 * Keeps each part kind's materials in an owning vector in display order, beside a hash index from
 * title to pointer. Every call that changes which entries are held, under which keys or in which
 * order first draws a new revision that is unique across the program. Look-ups by name go through
 * a small per-list cache of recent hits tied to that revision, so any such change makes every
 * cached answer stale without clearing it. The free functions at the end copy conductivities and
 * heat transfer values from list entries into the constructions and windows that name them.
 */
#include "database/MaterialDatabase.h"

#include "base/Errors.h"
#include "base/SameText.h"
#include "materials/ConductionMaterial.h"
#include "materials/MaterialCast.h"
#include "materials/MaterialUtils.h"
#include "materials/MultipleMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace kalvora {

namespace {

void CheckIndex(int index, std::size_t size, const char* what)
{
    // Negatives are rejected before the cast, so a negative index cannot become a huge unsigned
    // value.
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        throw std::out_of_range(std::string(what) + ": リストの範囲外の位置です (" + std::to_string(index) + ")");
}

} // namespace

TMaterialDatabase::~TMaterialDatabase()
{
    TMaterialDatabase::Clear();
}

TMaterial* TMaterialDatabase::GetItems(int Index) const
{
    CheckIndex(Index, MaterialList.size(), "GetItems");
    return MaterialList[static_cast<std::size_t>(Index)].get();
}

std::size_t TMaterialDatabase::RecentSlot(const std::string& name)
{
    // The length and the first and last eight bytes: names of one list differ there as a rule,
    // and names that do not merely share a slot.
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    const std::size_t size = name.size();
    if (size >= sizeof head) {
        // Whole words load straight into registers; a copy of a varying length goes through memory.
        std::memcpy(&head, name.data(), sizeof head);
        std::memcpy(&tail, name.data() + (size - sizeof tail), sizeof tail);
    } else {
        // A name shorter than eight bytes copies only its own bytes into the zeroed word, and that
        // word then stands for both ends.
        std::memcpy(&head, name.data(), size);
        tail = head;
    }
    const std::uint64_t mixed = (head ^ (tail * 0x9E3779B97F4A7C15ULL) ^ size) * 0xC2B2AE3D27D4EB4FULL;
    // The top five bits of the mixed word give 0 to 31, and the modulo keeps that within
    // kRecentLookups.
    return static_cast<std::size_t>(mixed >> 59) % kRecentLookups;
}

std::uint64_t TMaterialDatabase::NextRevision()
{
    // One counter serves every list, so no two lists and no two states of one list share a
    // revision. Relaxed order is enough because only distinct values are needed, and adding one to
    // fetch_add's old value makes the first revision 1.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

TMaterial* TMaterialDatabase::FindAndKeep(const std::string& name, TKeptLookup& kept) const
{
    // Reset first, so a failed look-up leaves nothing kept that a later call could take for a hit.
    kept = {};
    if (name.empty())
        return nullptr;
    const auto found = MaterialDict.find(name);
    if (found == MaterialDict.end())
        return nullptr;
    // The index's own key stays where it is until a change of the list, which moves the revision on.
    kept = {FRevision, &found->first, found->second};
    return found->second;
}

TMaterial* TMaterialDatabase::GetMaterial(const std::string& MaterialName) const
{
    if (MaterialName.empty())
        return nullptr;
    TRecentSlot& slot = FRecent[RecentSlot(MaterialName)];
    // An unused slot entry has Revision 0, and every list revision is at least 1. So the first
    // test fails and the entry's null Key is never read.
    if (slot.Newer.Revision == FRevision && SameText(*slot.Newer.Key, MaterialName))
        return slot.Newer.Material;
    if (slot.Older.Revision == FRevision && SameText(*slot.Older.Key, MaterialName))
        return slot.Older.Material;
    auto found = MaterialDict.find(MaterialName);
    if (found == MaterialDict.end())
        return nullptr;
    // On a miss the newer entry moves to the older place and the found one becomes the newer; the
    // previous older entry is dropped.
    slot.Older = slot.Newer;
    slot.Newer = {&found->first, found->second, FRevision};
    return found->second;
}

int TMaterialDatabase::Add(std::unique_ptr<TMaterial> AMaterial)
{
    Insert(Count(), std::move(AMaterial));
    // Insert placed the material at Count, so the new entry is the last one, at Count() - 1.
    return Count() - 1;
}

void TMaterialDatabase::Insert(int Index, std::unique_ptr<TMaterial> AMaterial)
{
    if (!AMaterial)
        throw std::invalid_argument("Insert: 材料がありません");
    if (Index < 0 || Index > Count())
        throw std::out_of_range("Insert: リストの範囲外の位置です (" + std::to_string(Index) + ")");
    // All three checks come before any change, so a refused material leaves the list, the index
    // and the revision as they were; the refused material is freed along with the argument.
    if (MaterialDict.contains(AMaterial->Title))
        throw EDuplicateKey("同じ名前の材料がすでにあります: " + AMaterial->Title);
    FRevision = NextRevision();
    MaterialDict.emplace(AMaterial->Title, AMaterial.get());
    MaterialList.insert(MaterialList.begin() + Index, std::move(AMaterial));
}

std::unique_ptr<TMaterial> TMaterialDatabase::Delete(int Index)
{
    CheckIndex(Index, MaterialList.size(), "Delete");
    auto position = MaterialList.begin() + Index;
    FRevision = NextRevision();
    std::unique_ptr<TMaterial> material = std::move(*position);
    MaterialList.erase(position);
    // The index entry may stand under another key after a Rename; drop the one that points here.
    for (auto entry = MaterialDict.begin(); entry != MaterialDict.end(); ++entry) {
        if (entry->second == material.get()) {
            MaterialDict.erase(entry);
            break;
        }
    }
    return material;
}

int TMaterialDatabase::Remove(const std::string& MaterialName)
{
    // Uses the cached look-up. The material is freed when its unique_ptr is erased from the list.
    TMaterial* material = GetMaterial(MaterialName);
    if (!material)
        return -1;
    FRevision = NextRevision();
    const int position = IndexOf(material);
    MaterialDict.erase(MaterialName);
    if (position >= 0)
        MaterialList.erase(MaterialList.begin() + position);
    return position;
}

void TMaterialDatabase::Rename(const std::string& SourceName, const std::string& DestName)
{
    auto found = MaterialDict.find(SourceName);
    if (found == MaterialDict.end())
        throw EKeyNotFound("材料が見つかりません: " + SourceName);
    // An unknown SourceName raises even when both names are equal. An equal, known name returns
    // without moving the revision.
    if (SourceName == DestName)
        return;
    // Two entries under one key would lose one of them from the index for good.
    if (MaterialDict.contains(DestName))
        throw EDuplicateKey("同じ名前の材料がすでにあります: " + DestName);
    FRevision = NextRevision();
    TMaterial* material = found->second;
    MaterialDict.erase(found);
    MaterialDict.emplace(DestName, material);
}

int TMaterialDatabase::IndexOf(const TMaterial* AMaterial) const
{
    for (std::size_t i = 0; i < MaterialList.size(); ++i)
        if (MaterialList[i].get() == AMaterial)
            return static_cast<int>(i);
    return -1;
}

void TMaterialDatabase::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex, MaterialList.size(), "Move");
    CheckIndex(NewIndex, MaterialList.size(), "Move");
    FRevision = NextRevision();
    // Takes the entry out and then reinserts it, so NewIndex counts in the list after the removal:
    // with A B C, Move(0, 2) gives B C A.
    std::unique_ptr<TMaterial> material = std::move(MaterialList[static_cast<std::size_t>(CurIndex)]);
    MaterialList.erase(MaterialList.begin() + CurIndex);
    MaterialList.insert(MaterialList.begin() + NewIndex, std::move(material));
}

void TMaterialDatabase::Clear()
{
    FRevision = NextRevision();
    MaterialDict.clear();
    while (!MaterialList.empty())
        MaterialList.pop_back();
}

void TMaterialDatabase::Assign(const TMaterialDatabase& Source)
{
    if (&Source == this)
        return;
    Clear();
    // The file state is shared with Source, not copied. Materials that CloneMaterial gives no copy
    // for are skipped, so Count can end below Source's.
    FileState = Source.FileState;
    MaterialList.reserve(Source.MaterialList.size());
    MaterialDict.reserve(Source.MaterialList.size());
    for (const auto& material : Source.MaterialList) {
        if (auto copy = CloneMaterial(*material))
            Add(std::move(copy));
    }
}

bool UpdatePlaneMaterialConduction(TPartKindType PartKind, const TMaterialDatabase& list, TPlaneMaterial& plane,
                                   bool* sectionsMadeAnew)
{
    bool madeAnew = false;
    // Only guided specifications have their sections rebuilt; the flag tells the rebuild whether
    // the part is a floor.
    if (auto* multiple = MaterialCast<TMultipleMaterial>(&plane))
        madeAnew = multiple->CreatePlaneMaterial(PartKind == TPartKindType::pkFloor);
    if (sectionsMadeAnew)
        *sectionsMadeAnew = madeAnew;
    bool isEveryLayerListed = true;
    for (const auto& section : plane.ChildList) {
        for (const auto& layer : section->ChildList) {
            const TMaterial* entry = list.GetMaterial(layer->Title);
            // A layer the list lacks counts against the result unless it is a placeholder; either
            // way it keeps its own conductivity.
            if (!entry && !MaterialCast<const TDummyMaterial>(layer.get()))
                isEveryLayerListed = false;
            auto* target = MaterialCast<TConductionMaterial>(layer.get());
            auto* named = MaterialCast<const TConductionMaterial>(entry);
            // Copies only between two conduction materials; a matching name of another class is
            // left alone.
            if (target && named)
                target->ConductionCoefficient = named->ConductionCoefficient;
        }
    }
    return isEveryLayerListed;
}

void UpdatePlaneMaterialConduction(TPartKindType PartKind, TMaterialDatabase& list)
{
    for (const auto& material : list.Materials())
        if (auto* plane = MaterialCast<TPlaneMaterial>(material.get()))
            UpdatePlaneMaterialConduction(PartKind, list, *plane);
}

void UpdateMultipleMaterialConduction(TMaterialDatabase& list)
{
    for (const auto& material : list.Materials()) {
        auto* multiple = MaterialCast<TMultipleMaterial>(material.get());
        if (!multiple)
            continue;
        // Goes through the seven component slots in turn and skips any slot left empty.
        for (TConductionMaterial* component :
             {multiple->InnerInsulation.get(), multiple->InnerPillarMaterial.get(), multiple->OuterInsulation.get(),
              multiple->StructuralPlywood.get(), multiple->StructuralMaterial.get(),
              multiple->InnerPanelMaterial.get(), multiple->InnerPlywood.get()}) {
            if (!component)
                continue;
            if (auto* named = MaterialCast<const TConductionMaterial>(list.GetMaterial(component->Title)))
                component->ConductionCoefficient = named->ConductionCoefficient;
        }
    }
}

void RefreshWindowHeatTransfer(TMaterialDatabase& list)
{
    for (const auto& material : list.Materials()) {
        if (auto* window = MaterialCast<TWindowMaterial>(material.get()))
            window->SetHeatTransferCoefficient(window->HeatTransferCoefficient());
    }
}

} // namespace kalvora
