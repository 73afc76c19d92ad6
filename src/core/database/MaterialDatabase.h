#pragma once

#include "base/SameText.h"
#include "materials/Material.h"
#include "model/CalculationRun.h"
#include "model/PartKind.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalvora {

class TPlaneMaterial;
struct TListFileState;

// The materials of one part kind: an ordered list (display and file order) that owns its materials,
// with an index by Title. Titles are unique within a list and compared exactly.
class TMaterialDatabase {
public:
    TMaterialDatabase() = default;
    virtual ~TMaterialDatabase();
    TMaterialDatabase(const TMaterialDatabase&) = delete;
    TMaterialDatabase& operator=(const TMaterialDatabase&) = delete;

    int Count() const { return static_cast<int>(MaterialList.size()); }
    // The material at `Index`; std::out_of_range outside the list.
    TMaterial* GetItems(int Index) const;
    TMaterial* Items(int Index) const { return GetItems(Index); }
    // The material of that title; null for an empty or unknown name.
    TMaterial* GetMaterial(const std::string& MaterialName) const;
    TMaterial* Material(const std::string& MaterialName) const { return GetMaterial(MaterialName); }
    // The same, answered from `kept` when it was found in this list as it is now under the same
    // name, and kept there otherwise (a name the list does not hold is not kept).
    TMaterial* GetMaterial(const std::string& MaterialName, TKeptLookup& kept) const
    {
        if (kept.Revision == FRevision && SameText(*kept.Key, MaterialName))
            return kept.Material;
        return FindAndKeep(MaterialName, kept);
    }

    // Appends the material and returns its position. A title already in the list raises
    // EDuplicateKey before anything changes.
    int Add(std::unique_ptr<TMaterial> AMaterial);
    // Inserts at `Index` (0..Count); EDuplicateKey or std::out_of_range before anything changes.
    void Insert(int Index, std::unique_ptr<TMaterial> AMaterial);
    // Takes the entry at `Index` out of the list and the index and hands it to the caller.
    std::unique_ptr<TMaterial> Delete(int Index);
    // Frees the material of that name and returns the position it had; -1 when there is none.
    int Remove(const std::string& MaterialName);
    // Moves the index entry from SourceName to DestName; the caller changes the material's Title.
    // EKeyNotFound for an unknown SourceName, EDuplicateKey when DestName is another entry's key.
    void Rename(const std::string& SourceName, const std::string& DestName);
    int IndexOf(const TMaterial* AMaterial) const;
    // Reorders the list; std::out_of_range for an index outside it.
    void Move(int CurIndex, int NewIndex);

    // Frees every material, last to first.
    virtual void Clear();
    // Clear, then a copy of every material of `Source` in order; classes that cannot be copied are skipped.
    virtual void Assign(const TMaterialDatabase& Source);

    // Read-only views for walking the list.
    const std::vector<std::unique_ptr<TMaterial>>& Materials() const { return MaterialList; }

    // Moves on with every change to which entries the list holds, under which names and in which
    // order (every Insert, Delete, Remove, Rename, Move, Clear and Assign). Two equal readings mean
    // the list still holds the same material objects under the same names; what is inside them is
    // not counted. No two states of any lists of the program share a revision.
    std::uint64_t Revision() const { return FRevision; }

    // What the list's files held when it last read or wrote them (none for a list that never
    // did); copies of the list share it, so that a copy changed and written knows what it was.
    std::shared_ptr<const TListFileState> FileState;

private:
    // Recent look-ups in front of the index: a calculation asks for the same few entries over and
    // over, and comparing one key is cheaper than hashing a long name. A slot holds the index's own
    // key and the revision it was found in, so a hit answers exactly what the index would; every
    // change of the index moves the revision on, which empties the slots. Each slot keeps two
    // names, the newer first: names of one family (the same window with another glass) often
    // share a slot, and a calculation asks for both in turn. Not for look-ups from several
    // threads at once.
    struct TRecentLookup {
        const std::string* Key = nullptr;
        TMaterial* Material = nullptr;
        std::uint64_t Revision = 0; // never the list's
    };
    struct TRecentSlot {
        TRecentLookup Newer;
        TRecentLookup Older;
    };
    static constexpr std::size_t kRecentLookups = 32;
    static std::size_t RecentSlot(const std::string& name);
    static std::uint64_t NextRevision();
    TMaterial* FindAndKeep(const std::string& name, TKeptLookup& kept) const;

    std::vector<std::unique_ptr<TMaterial>> MaterialList;
    std::unordered_map<std::string, TMaterial*> MaterialDict;
    std::uint64_t FRevision = NextRevision();
    mutable std::array<TRecentSlot, kRecentLookups> FRecent{};
};

// Rebuilds the sections of every guided specification of the list (floors inside to outside) and
// gives every layer of every design specification the conductivity of the list's material of the
// same name; layers without such a material keep their own value.
void UpdatePlaneMaterialConduction(TPartKindType PartKind, TMaterialDatabase& list);
// The same for one construction of the list. It reads nothing but the construction and
// the list's conduction materials, so refreshing some constructions gives them the numbers that
// refreshing the whole list would. True when the list has an entry for every layer other than a
// placeholder (TDummyMaterial). `sectionsMadeAnew`, when given, tells whether a guided
// construction's sections were made anew from its components.
bool UpdatePlaneMaterialConduction(TPartKindType PartKind, const TMaterialDatabase& list, TPlaneMaterial& plane,
                                   bool* sectionsMadeAnew = nullptr);

// Gives every component of every guided specification the conductivity of the list's material of
// the same name, where there is one.
void UpdateMultipleMaterialConduction(TMaterialDatabase& list);

// Stores every window's U back through its setter, so that a double window's stored value follows
// its two member values.
void RefreshWindowHeatTransfer(TMaterialDatabase& list);

} // namespace kalvora
