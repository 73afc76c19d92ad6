/*
 * Maintains the tree of parts, in which each node owns its children in PartList and points back to
 * its Owner. Area and OuterArea sum down the tree, and Assign deep-copies a subtree through
 * NewPartOfKind. CreatePartOfKind builds a part of a given kind with that kind's defaults and
 * hangs it under an owner. Look-ups walk down by title or up through Owner to find the root, the
 * outermost group, the group path and the level. Height, Level and FitsPartDepth together bound
 * the nesting by kMaxPartDepth.
 */
#include "model/BasePart.h"

#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <stdexcept>

namespace kalvora {

TBasePart::TBasePart(TBasePart* owner) : Owner(owner) {}

TBasePart::~TBasePart()
{
    ClearPartList();
}

Extended TBasePart::Area() const
{
    // Sum of the direct children's Area, which in turn covers their own children; a node without
    // children gives 0.
    Extended sum = 0;
    for (const auto& child : PartList)
        sum += child->Area();
    return sum;
}

Extended TBasePart::OuterArea() const
{
    Extended sum = 0;
    for (const auto& child : PartList)
        sum += child->OuterArea();
    return sum;
}

void TBasePart::Assign(const TBasePart& source)
{
    if (&source == this)
        return;
    // The copies are made before the old children go, so a source that lies below this node
    // survives its own copying.
    std::vector<std::unique_ptr<TBasePart>> copies;
    copies.reserve(source.PartList.size());
    for (const auto& child : source.PartList) {
        // A child of a kind NewPartOfKind cannot build is left out of the copy.
        auto copy = NewPartOfKind(child->PartKind);
        if (!copy)
            continue;
        copy->Assign(*child);
        // The copies hang under this node, not under the source.
        copy->Owner = this;
        copies.push_back(std::move(copy));
    }
    // This node takes the source's owner pointer, but it is not added to that owner's PartList.
    Owner = source.Owner;
    Title = source.Title;
    // The old children are freed only now, after every copy exists.
    ClearPartList();
    PartList = std::move(copies);
}

TBasePart* TBasePart::CreatePart(TPartKindType kind)
{
    return CreatePartOfKind(kind, this);
}

void TBasePart::ClearPartList()
{
    // Frees the whole subtree without recursion, so a very deep tree cannot exhaust the stack.
    std::vector<std::unique_ptr<TBasePart>> pending;
    while (!PartList.empty()) {
        pending.push_back(std::move(PartList.back()));
        PartList.pop_back();
    }
    while (!pending.empty()) {
        std::unique_ptr<TBasePart> node = std::move(pending.back());
        pending.pop_back();
        // Each node's children move to pending before the node is destroyed at the end of this
        // pass, so its destructor only finds an empty list.
        while (!node->PartList.empty()) {
            pending.push_back(std::move(node->PartList.back()));
            node->PartList.pop_back();
        }
    }
}

TBasePart* TBasePart::AddPart(std::unique_ptr<TBasePart> part)
{
    if (!part)
        return nullptr;
    // The part's Owner is not set here; CreatePartOfKind sets it before calling.
    PartList.push_back(std::move(part));
    return PartList.back().get();
}

std::unique_ptr<TBasePart> TBasePart::DeletePart(TBasePart* part)
{
    // Only direct children are searched; a detached part keeps its Owner pointer to this node, and
    // the caller gets ownership.
    auto it = std::find_if(PartList.begin(), PartList.end(), [&](const auto& p) { return p.get() == part; });
    if (it == PartList.end())
        return nullptr;
    std::unique_ptr<TBasePart> detached = std::move(*it);
    PartList.erase(it);
    return detached;
}

void TBasePart::MovePart(int curIndex, int newIndex)
{
    const int count = PartCount();
    // Both indices are checked against the count before removal, and newIndex counts positions
    // after removal: moving 0 to 2 in [a, b, c] gives [b, c, a].
    if (curIndex < 0 || curIndex >= count || newIndex < 0 || newIndex >= count)
        throw std::out_of_range("リストのインデックスが範囲を超えています (" + std::to_string(curIndex) + " → " +
                                std::to_string(newIndex) + ")");
    std::unique_ptr<TBasePart> moved = std::move(PartList[static_cast<std::size_t>(curIndex)]);
    PartList.erase(PartList.begin() + curIndex);
    PartList.insert(PartList.begin() + newIndex, std::move(moved));
}

TBasePart* TBasePart::GetPart(int index) const
{
    if (index < 0 || index >= PartCount())
        throw std::out_of_range("リストのインデックスが範囲を超えています (" + std::to_string(index) + ")");
    return PartList[static_cast<std::size_t>(index)].get();
}

int TBasePart::IndexOf(const TBasePart* part) const
{
    for (int i = 0; i < PartCount(); ++i)
        if (PartList[static_cast<std::size_t>(i)].get() == part)
            return i;
    return -1;
}

const TBasePart* TBasePart::FindTitle(const std::string& title) const
{
    // Depth-first, pre-order search: this node first, then each child's subtree in list order; the
    // first match wins.
    if (Title == title)
        return this;
    for (const auto& child : PartList)
        if (const TBasePart* found = child->FindTitle(title))
            return found;
    return nullptr;
}

TBasePart* TBasePart::FindTitle(const std::string& title)
{
    return const_cast<TBasePart*>(static_cast<const TBasePart*>(this)->FindTitle(title));
}

const TBasePart* TBasePart::TopOwner() const
{
    const TBasePart* node = this;
    while (node->Owner != nullptr)
        node = node->Owner;
    return node;
}

TBasePart* TBasePart::TopOwner()
{
    return const_cast<TBasePart*>(static_cast<const TBasePart*>(this)->TopOwner());
}

const TBasePart* TBasePart::TopGroup() const
{
    // The variable is overwritten at each group on the way up, so the group nearest the root wins;
    // the node itself counts, and the result is null when there is no group on the path.
    const TBasePart* group = nullptr;
    for (const TBasePart* node = this; node != nullptr; node = node->Owner)
        if (dynamic_cast<const TPartGroup*>(node) != nullptr)
            group = node;
    return group;
}

TBasePart* TBasePart::TopGroup()
{
    return const_cast<TBasePart*>(static_cast<const TBasePart*>(this)->TopGroup());
}

std::string TBasePart::GroupTitle() const
{
    // Group titles are collected from this node upward, then joined from the root down with
    // spaces, skipping empty ones: a wall inside group "North" inside group "1F" gives "1F North".
    std::vector<const std::string*> titles;
    for (const TBasePart* node = this; node != nullptr; node = node->Owner)
        if (dynamic_cast<const TPartGroup*>(node) != nullptr)
            titles.push_back(&node->Title);
    std::string result;
    for (auto it = titles.rbegin(); it != titles.rend(); ++it) {
        if ((*it)->empty())
            continue;
        if (!result.empty())
            result.push_back(' ');
        result += **it;
    }
    return result;
}

TPartGroup::TPartGroup(TBasePart* owner) : TBasePart(owner)
{
    PartKind = TPartKindType::pkPartGroup;
}

std::unique_ptr<TBasePart> NewPartOfKind(TPartKindType kind)
{
    std::unique_ptr<TBasePart> part;
    switch (kind) {
    case TPartKindType::pkPartGroup:
        part = std::make_unique<TPartGroup>();
        break;
    case TPartKindType::pkWall: {
        auto wall = std::make_unique<TGeneralPart>();
        wall->Inclination = 90;
        wall->Border = TBorderType::btOpenAir;
        part = std::move(wall);
        break;
    }
    case TPartKindType::pkWindow: {
        auto window = std::make_unique<TWindowPart>();
        window->Inclination = 90;
        part = std::move(window);
        break;
    }
    case TPartKindType::pkDoor: {
        auto door = std::make_unique<TWidthHeightMaterialPart>();
        door->Inclination = 90;
        part = std::move(door);
        break;
    }
    case TPartKindType::pkCeiling:
    case TPartKindType::pkRoof:
    case TPartKindType::pkFloor: {
        auto general = std::make_unique<TGeneralPart>();
        // A ceiling borders the attic side and a floor the underfloor side; a roof borders open
        // air.
        general->Border = kind == TPartKindType::pkCeiling ? TBorderType::btKoyaura
                          : kind == TPartKindType::pkFloor ? TBorderType::btYukaura
                                                            : TBorderType::btOpenAir;
        part = std::move(general);
        break;
    }
    case TPartKindType::pkUnfloor:
        part = std::make_unique<TUnfloorPart>();
        break;
    case TPartKindType::pkLineHeatTransfer:
        part = std::make_unique<TLineHeatTransferPart>();
        break;
    case TPartKindType::pkUnfloorOuter:
        part = std::make_unique<TUnfloorOuterPart>();
        break;
    case TPartKindType::pkUnfloorWall:
        part = std::make_unique<TUnfloorWallPart>();
        break;
    // An unknown kind gives null, and both Assign and CreatePartOfKind skip it.
    default:
        return nullptr;
    }
    // PartKind is set after construction for every kind, so walls, ceilings, roofs and floors,
    // which share TGeneralPart, are told apart.
    part->PartKind = kind;
    return part;
}

TBasePart* CreatePartOfKind(TPartKindType kind, TBasePart* owner)
{
    std::unique_ptr<TBasePart> part = NewPartOfKind(kind);
    if (!part)
        return nullptr;
    part->Owner = owner;
    if (owner == nullptr)
        return part.release(); // the caller owns a node created without owner
    // The owner takes ownership; the returned pointer is only borrowed.
    return owner->AddPart(std::move(part));
}

EPartError::EPartError(const std::string& message, const TBasePart* part)
    : EKalvoraError(RemoveEmptyBrackets(message)), Part(part)
{
}

std::string EPartError::RemoveEmptyBrackets(std::string message)
{
    std::size_t pos = 0;
    // pos is not advanced after an erase, so a pair that becomes adjacent at that point is removed
    // too: "a[][]b" gives "ab".
    while ((pos = message.find("[]", pos)) != std::string::npos)
        message.erase(pos, 2);
    return message;
}

int TBasePart::Level() const
{
    // The root is at level 1, and each owner above this node adds 1.
    int level = 1;
    for (const TBasePart* node = Owner; node; node = node->Owner)
        ++level;
    return level;
}

int TBasePart::Height() const
{
    // A node without children has height 1.
    int height = 0;
    for (const auto& child : PartList)
        height = std::max(height, child->Height());
    return height + 1;
}

bool FitsPartDepth(const TBasePart& owner, int height)
{
    // Example: an owner at level 2 can take a subtree of height 3 only when kMaxPartDepth is at
    // least 5.
    return owner.Level() + height <= kMaxPartDepth;
}

} // namespace kalvora
