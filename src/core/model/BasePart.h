#pragma once

#include "base/Errors.h"
#include "base/Extended.h"
#include "model/PartKind.h"

#include <memory>
#include <string>
#include <vector>

namespace kalvora {

// A node of the part tree: the building, a group, a room or an envelope part. A node owns its
// children; Owner points back at the node whose PartList holds it (nullptr for the root).
//
// A node starts on a line of memory of its own (64 bytes), so that the fields the calculation reads
// together (see TPart) lie on as few lines as their order allows.
class alignas(64) TBasePart {
public:
    explicit TBasePart(TBasePart* owner = nullptr);
    virtual ~TBasePart();
    TBasePart(const TBasePart&) = delete;
    TBasePart& operator=(const TBasePart&) = delete;

    // The children and the kind come first: every walk over the tree reads both of each node.
    std::vector<std::unique_ptr<TBasePart>> PartList;
    TPartKindType PartKind = TPartKindType::pkBuilding;
    TBasePart* Owner = nullptr;
    std::string Title;

    // Sum over the children (net areas, openings deducted); envelope parts override it.
    virtual Extended Area() const;
    // Sum over the children of the envelope area (gross areas); envelope parts override it.
    virtual Extended OuterArea() const;
    // Deep copy: Owner and Title from `source`, then a copy of each child made through the part
    // factory, owned by this node. Subclasses copy their own fields first and then call their base,
    // so nothing reads `source` after the old children (which may hold it) are freed.
    virtual void Assign(const TBasePart& source);

    int PartCount() const { return static_cast<int>(PartList.size()); }

    // Creates a node of `kind` appended to this node's children; nullptr (nothing appended) for
    // kinds that have no class (pkBuilding, pkWindowGlass).
    TBasePart* CreatePart(TPartKindType kind);
    void ClearPartList();
    // Appends `part` (ownership passes to this node; its Owner is left as it is).
    TBasePart* AddPart(std::unique_ptr<TBasePart> part);
    // Detaches the first occurrence of `part` and hands it back to the caller; empty when absent.
    std::unique_ptr<TBasePart> DeletePart(TBasePart* part);
    // Moves the child at curIndex to newIndex, shifting the others. Throws std::out_of_range.
    void MovePart(int curIndex, int newIndex);
    // The child at `index`; throws std::out_of_range outside 0 … PartCount-1.
    TBasePart* GetPart(int index) const;
    int IndexOf(const TBasePart* part) const;

    // This node or the first node below it, depth first in child order, whose Title equals `title`.
    TBasePart* FindTitle(const std::string& title);
    const TBasePart* FindTitle(const std::string& title) const;

    // The root reached through the owners (normally the building).
    TBasePart* TopOwner();
    const TBasePart* TopOwner() const;
    // The group nearest the root on the way up from this node (this node included); nullptr if none.
    TBasePart* TopGroup();
    const TBasePart* TopGroup() const;
    // Titles of the groups on the way up, outermost first, non-empty ones joined by a blank.
    std::string GroupTitle() const;

    // 1 for the root, one more for each owner above this node.
    int Level() const;
    // Levels of the subtree this node heads: 1 for a node without children.
    int Height() const;
};

// Deepest level a part may have (the building is level 1); the document reader refuses deeper
// trees, so the editors never build one and the writer never writes one.
inline constexpr int kMaxPartDepth = 64;
inline constexpr const char* kPartTooDeepMessage = "部位の階層が深すぎます (64 階層まで)";
// Whether a subtree of `height` levels may be placed below `owner`.
bool FitsPartDepth(const TBasePart& owner, int height);

// A titled grouping node (floors, wings, rooms as the user likes).
class TPartGroup : public TBasePart {
public:
    explicit TPartGroup(TBasePart* owner = nullptr);
};

// The part factory: creates the node for `kind` with the kind's defaults (inclination, border),
// appended to and owned by `owner`. Returns nullptr for pkBuilding and pkWindowGlass. With a
// nullptr owner the caller owns the returned node; NewPartOfKind says so in its type.
TBasePart* CreatePartOfKind(TPartKindType kind, TBasePart* owner);
// The same, detached: the caller owns the new node (Owner nullptr).
std::unique_ptr<TBasePart> NewPartOfKind(TPartKindType kind);

// An error about one node of the tree; the user interface selects `Part` and shows the message.
// Every "[]" is removed from the message, so a message built around an empty title reads cleanly.
class EPartError : public EKalvoraError {
public:
    EPartError(const std::string& message, const TBasePart* part);
    const TBasePart* Part = nullptr;

    static std::string RemoveEmptyBrackets(std::string message);
};

} // namespace kalvora
