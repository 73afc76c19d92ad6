/*
 * Writes a building's part tree as nested "部位" elements and reads it back, using the attribute
 * tables of PartAttributes.h. Each element carries a title and kind, then the tables of its class;
 * the building's element also holds a "部屋" list of rooms. Reading takes title and kind first and
 * creates each child through its owner's CreatePart for that kind. It then fills the tables
 * through one cursor per element and recurses into children up to kMaxPartDepth. The two custom
 * hooks for building form and winter blind are defined here too.
 */
#include "document/PartElements.h"

#include "document/PartAttributes.h"

#include <iterator>
#include <memory>
#include <typeinfo>

namespace kalvora {

void ReadBuildingForm(const TDocumentReader& r, pugi::xml_node e, const TAttributeName& name, const char* found,
                      TBuilding& b)
{
    // Older files kept the reinforced-concrete flat as a third building form.
    const int form = r.Ordinal(e, name, 3, found);
    // Old value 2 becomes a concrete collective building; any other value is cast directly, so 1
    // becomes THouseFormType value 1.
    if (form == 2) {
        b.HouseMaterial = THouseMaterialType::hmConcrete;
        b.Form = THouseFormType::hfCooperation;
    } else {
        b.Form = static_cast<THouseFormType>(form);
    }
}

void WriteBuildingForm(pugi::xml_node e, const char* name, const TBuilding& b)
{
    // Writes only the current form values, never the old third form.
    PutI(e, name, static_cast<int>(b.Form));
}

void ReadWinterOutBlindOpen(const TDocumentReader& r, pugi::xml_node e, const TAttributeName& name,
                            const char* found, TWindowPart& p)
{
    p.IsWinterOutBlindOpen = r.F(e, name, found);
}

void WriteWinterOutBlindOpen(pugi::xml_node e, const char* name, const TWindowPart& p)
{
    // The blind can only be open in winter when there is an outside blind.
    if (p.Shelter == TSolarShelterType::ssOutBlind)
        PutF(e, name, p.IsWinterOutBlindOpen);
    else
        PutS(e, name, "False");
}

namespace {

using namespace part_attributes;

// ---- writing ----------------------------------------------------------------------------------

void WriteRooms(pugi::xml_node e, const TBuilding& b)
{
    // Children are named by index. ReadRooms ignores these names and reads every element child in
    // document order.
    pugi::xml_node rooms = e.append_child("部屋");
    for (std::size_t i = 0; i < b.RoomList.size(); ++i)
        WriteAttributes(rooms.append_child(("部屋" + std::to_string(i)).c_str()), kRoom, *b.RoomList[i]);
}

void WriteKindTables(pugi::xml_node e, const TBasePart& part)
{
    // The building takes only its own table; a non-TPart group gets nothing beyond title and kind.
    if (const auto* building = dynamic_cast<const TBuilding*>(&part)) {
        WriteAttributes(e, kBuilding, *building);
        return;
    }
    const auto* p = dynamic_cast<const TPart*>(&part);
    if (!p)
        return; // a group: title and kind only
    // The cast chain below mirrors the fallback chain of ReadKindTables, so each class writes the
    // same tables it reads.
    WriteAttributes(e, kCommon, *p);
    if (const auto* wall = dynamic_cast<const TUnfloorWallPart*>(p))
        WriteAttributes(e, kUnfloorWall, *wall);
    else if (const auto* outer = dynamic_cast<const TUnfloorOuterPart*>(p))
        WriteAttributes(e, kUnfloorOuter, *outer);
    else if (const auto* unfloor = dynamic_cast<const TUnfloorPart*>(p))
        WriteAttributes(e, kUnfloor, *unfloor);
    else if (const auto* line = dynamic_cast<const TLineHeatTransferPart*>(p))
        WriteAttributes(e, kLine, *line);
    else if (const auto* opening = dynamic_cast<const TWidthHeightMaterialPart*>(p)) {
        WriteAttributes(e, kOpening, *opening);
        if (const auto* window = dynamic_cast<const TWindowPart*>(p))
            WriteAttributes(e, kWindow, *window);
    } else if (const auto* general = dynamic_cast<const TGeneralPart*>(p))
        WriteAttributes(e, kGeneral, *general);
}

// ---- reading ----------------------------------------------------------------------------------

constexpr TAttributeName kTitleName = TDocumentReader::Named("タイトル");
constexpr TAttributeName kKindName = TDocumentReader::Named("種類");

// Every element's attributes are read through one cursor (its title and kind, then its tables):
// each name once.
constexpr std::tuple kPartHead{TOtherAttribute{kTitleName.text}, TOtherAttribute{kKindName.text}};
// One assert per combination of tables that ReadKindTables or ReadBuildingElement reads through a
// single cursor.
static_assert(HaveDistinctNames(kPartHead, kBuilding));
static_assert(HaveDistinctNames(kRoom));
static_assert(HaveDistinctNames(kPartHead, kCommon, kGeneral));
static_assert(HaveDistinctNames(kPartHead, kCommon, kOpening, kWindow));
static_assert(HaveDistinctNames(kPartHead, kCommon, kUnfloorWall));
static_assert(HaveDistinctNames(kPartHead, kCommon, kUnfloorOuter));
static_assert(HaveDistinctNames(kPartHead, kCommon, kUnfloor));
static_assert(HaveDistinctNames(kPartHead, kCommon, kLine));

TPartKindType ReadKind(const TDocumentReader& r, pugi::xml_node e, const char* found)
{
    // The cast relies on Ordinal keeping the value below kPartKindCount.
    return static_cast<TPartKindType>(r.Ordinal(e, kKindName, kPartKindCount, found));
}

void ReadRooms(const TDocumentReader& r, pugi::xml_node e, TBuilding& b)
{
    // Existing rooms are cleared first, so reading replaces the list rather than extending it.
    b.ClearRoom();
    const pugi::xml_node rooms = e.child("部屋");
    // Counting element children first lets the list reserve once; non-element nodes are skipped in
    // both loops.
    std::size_t count = 0;
    for (pugi::xml_node element : rooms.children())
        count += element.type() == pugi::node_element ? 1 : 0;
    b.RoomList.reserve(count);
    // Each room is read into the room the building keeps (as TBuilding::AddRoom makes it), and
    // joins the list once it is read whole.
    for (pugi::xml_node element : rooms.children()) {
        if (element.type() != pugi::node_element)
            continue;
        auto room = std::make_unique<TRoom>(&b);
        ReadAttributes(r, element, kRoom, *room);
        b.RoomList.push_back(std::move(room));
    }
}

void ReadKindTables(const TDocumentReader& r, pugi::xml_node e, TBasePart& part, TAttributeCursor& cursor)
{
    // The part classes by their exact type first: one comparison each instead of a chain of casts.
    // The casts below serve every other class (one derived from these reads as its base does).
    const std::type_info& type = typeid(part);
    // Each fast path reads the same tables, in the same order, as the cast chain below would for
    // that class.
    if (type == typeid(TGeneralPart)) {
        auto& general = static_cast<TGeneralPart&>(part);
        ReadAttributes(r, e, kCommon, general, cursor);
        ReadAttributes(r, e, kGeneral, general, cursor);
        return;
    }
    if (type == typeid(TWindowPart)) {
        auto& window = static_cast<TWindowPart&>(part);
        ReadAttributes(r, e, kCommon, window, cursor);
        ReadAttributes(r, e, kOpening, window, cursor);
        ReadAttributes(r, e, kWindow, window, cursor);
        return;
    }
    if (type == typeid(TWidthHeightMaterialPart)) {
        auto& opening = static_cast<TWidthHeightMaterialPart&>(part);
        ReadAttributes(r, e, kCommon, opening, cursor);
        ReadAttributes(r, e, kOpening, opening, cursor);
        return;
    }
    // Any part that is not a TPart (a group) has nothing beyond title and kind to read.
    auto* p = dynamic_cast<TPart*>(&part);
    if (!p)
        return;
    ReadAttributes(r, e, kCommon, *p, cursor);
    if (auto* wall = dynamic_cast<TUnfloorWallPart*>(p))
        ReadAttributes(r, e, kUnfloorWall, *wall, cursor);
    else if (auto* outer = dynamic_cast<TUnfloorOuterPart*>(p))
        ReadAttributes(r, e, kUnfloorOuter, *outer, cursor);
    else if (auto* unfloor = dynamic_cast<TUnfloorPart*>(p))
        ReadAttributes(r, e, kUnfloor, *unfloor, cursor);
    else if (auto* line = dynamic_cast<TLineHeatTransferPart*>(p))
        ReadAttributes(r, e, kLine, *line, cursor);
    else if (auto* opening = dynamic_cast<TWidthHeightMaterialPart*>(p)) {
        ReadAttributes(r, e, kOpening, *opening, cursor);
        if (auto* window = dynamic_cast<TWindowPart*>(p))
            ReadAttributes(r, e, kWindow, *window, cursor);
    } else if (auto* general = dynamic_cast<TGeneralPart*>(p))
        ReadAttributes(r, e, kGeneral, *general, cursor);
}

void ReadChildParts(const TDocumentReader& r, pugi::xml_node e, TBasePart& owner, int depth)
{
    // Only "部位" children are parts; rooms and other children are ignored here.
    const auto children = e.children("部位");
    if (const auto count = std::distance(children.begin(), children.end()); count > 0)
        owner.PartList.reserve(owner.PartList.size() + static_cast<std::size_t>(count));
    for (pugi::xml_node child : children) {
        // Checked before the child is created. The building's own children start at depth 1, so
        // the limit counts levels below the building.
        if (depth >= kMaxPartDepth)
            r.Fail(child, "の階層が深すぎます");
        // Written title first; the kind is read first, as it decides the part.
        TAttributeCursor cursor(child);
        const char* title = r.Take(cursor, kTitleName);
        const auto kind = ReadKind(r, child, r.Take(cursor, kKindName));
        std::string titleText = r.S(child, kTitleName, title);
        // The kind must already be known here: the owner creates the part class for it.
        TBasePart* part = owner.CreatePart(kind);
        if (!part)
            r.Fail(child, "の属性「種類」の部位は作成できません");
        // Title and kind are set before the tables are read and before the children are.
        part->Title = std::move(titleText);
        part->PartKind = kind;
        ReadKindTables(r, child, *part, cursor);
        // Each level passes depth + 1 down, which is what the check above compares against.
        ReadChildParts(r, child, *part, depth + 1);
    }
}

} // namespace

void WritePartElement(pugi::xml_node parent, const TBasePart& part)
{
    pugi::xml_node e = parent.append_child("部位");
    // Title and kind come first, matching the order in which reading takes them from the cursor.
    PutS(e, "タイトル", part.Title);
    PutI(e, "種類", static_cast<int>(part.PartKind));
    WriteKindTables(e, part);
    // Rooms follow the building's table and come before its child parts.
    if (const auto* building = dynamic_cast<const TBuilding*>(&part))
        WriteRooms(e, *building);
    for (const auto& child : part.PartList)
        WritePartElement(e, *child);
}

void ReadBuildingElement(const TDocumentReader& r, pugi::xml_node e, TBuilding& building)
{
    TAttributeCursor cursor(e);
    building.Title = r.S(e, kTitleName, r.Take(cursor, kTitleName));
    // The root element must be of the building kind; any other kind fails.
    if (ReadKind(r, e, r.Take(cursor, kKindName)) != TPartKindType::pkBuilding)
        r.Fail(e, "の属性「種類」が住宅ではありません");
    building.PartKind = TPartKindType::pkBuilding;
    ReadAttributes(r, e, kBuilding, building, cursor);
    ReadRooms(r, e, building);
    // Depth starts at 1 for the building's direct children.
    ReadChildParts(r, e, building, 1);
}

} // namespace kalvora
