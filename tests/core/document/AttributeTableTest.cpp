/*
 * Tests the attribute tables that map the fields of each part and material type to XML attributes.
 * Each table is a tuple of field descriptors, and the helpers walk every descriptor with
 * std::apply and fold expressions. A round trip gives each field a distinct value, writes it to a
 * pugixml element, reads it into a fresh object and compares field by field. Other tests check
 * that tables sharing one element never repeat an attribute name, and that missing optional
 * attributes keep the object's own values while required ones still fail.
 */
#include "document/MaterialAttributes.h"
#include "document/PartAttributes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

using namespace kalvora;

namespace {

// Gives the field of `a` a value that differs from the object's own and from the other fields'.
template <typename A, typename T> void SetDistinctValue(const A& a, T& object, int index)
{
    // Descriptors without a Get for this object are skipped, both here and in ExpectSameValue.
    if constexpr (requires { a.Get(object); }) {
        using F = typename A::Value;
        if constexpr (std::is_same_v<F, std::string>) {
            // The index makes each string field's value different from every other field's.
            a.Set(object, "値" + std::to_string(index));
        } else if constexpr (std::is_same_v<F, bool>) {
            // Flipping the bool guarantees a value that differs from the object's own.
            a.Set(object, !a.Get(object));
        } else if constexpr (std::is_floating_point_v<F>) {
            // The fraction 0.375 is exact in binary, and adding the index keeps each float field
            // distinct.
            a.Set(object, F(index) + 0.375L);
        } else if constexpr (A::ValueKind == TAttributeKind::akOrdinal) {
            // Takes the next ordinal modulo Count and skips OmittedAt if omittable. Example: Count
            // 3, current 0, OmittedAt 1 gives 1, which is skipped, so 2 is used.
            int ordinal = (static_cast<int>(a.Get(object)) + 1) % a.Count;
            if (a.IsOmittable && ordinal == a.OmittedAt)
                ordinal = (ordinal + 1) % a.Count;
            a.Set(object, static_cast<F>(ordinal));
        } else {
            a.Set(object, static_cast<F>(1000 + index));
        }
    }
}

template <typename A, typename T> void ExpectSameValue(const A& a, const T& written, const T& read)
{
    if constexpr (requires { a.Get(written); })
        EXPECT_TRUE(a.Get(read) == a.Get(written)) << "属性「" << a.Name << "」";
}

// Every field of the table, given a value of its own, is written and read back as it was.
template <typename T, typename Table> void ExpectRoundTrip(const Table& table)
{
    T written;
    int index = 0;
    // The comma fold runs left to right, so each descriptor receives its position in the table as
    // its index.
    std::apply([&](const auto&... a) { (SetDistinctValue(a, written, index++), ...); }, table);
    pugi::xml_document doc;
    const pugi::xml_node e = doc.append_child("要素");
    WriteAttributes(e, table, written);
    T read;
    ReadAttributes(TDocumentReader("表"), e, table, read);
    std::apply([&](const auto&... a) { (ExpectSameValue(a, written, read), ...); }, table);
}

// The attribute names of one element's tables, each once (besides `names`, written elsewhere).
template <typename... Tables> void ExpectNamesOnce(std::set<std::string> names, const Tables&... tables)
{
    // insert returns false for a name already present, and the failure names that attribute.
    // Because names is taken by value, each call starts only from its own seed.
    auto add = [&](const auto& a) { EXPECT_TRUE(names.insert(a.Name).second) << "属性「" << a.Name << "」"; };
    (std::apply([&](const auto&... a) { (add(a), ...); }, tables), ...);
}

} // namespace

TEST(AttributeTable, EveryPartAttributeRoundTrips)
{
    using namespace part_attributes;
    ExpectRoundTrip<TBuilding>(kBuilding);
    ExpectRoundTrip<TRoom>(kRoom);
    ExpectRoundTrip<TGeneralPart>(kCommon);
    ExpectRoundTrip<TGeneralPart>(kGeneral);
    ExpectRoundTrip<TWidthHeightMaterialPart>(kOpening);
    ExpectRoundTrip<TWindowPart>(kWindow);
    ExpectRoundTrip<TUnfloorPart>(kUnfloor);
    ExpectRoundTrip<TLineHeatTransferPart>(kLine);
    ExpectRoundTrip<TUnfloorOuterPart>(kUnfloorOuter);
    ExpectRoundTrip<TUnfloorWallPart>(kUnfloorWall);

    // Each call lists the tables written together on one element: the common table plus each
    // kind-specific table.
    ExpectNamesOnce({"タイトル", "種類"}, kCommon, kGeneral);
    ExpectNamesOnce({"タイトル", "種類"}, kCommon, kOpening, kWindow);
    ExpectNamesOnce({"タイトル", "種類"}, kCommon, kUnfloor);
    ExpectNamesOnce({"タイトル", "種類"}, kCommon, kLine);
    ExpectNamesOnce({"タイトル", "種類"}, kCommon, kUnfloorOuter);
    ExpectNamesOnce({"タイトル", "種類"}, kCommon, kUnfloorWall);
}

TEST(AttributeTable, EveryMaterialAttributeRoundTrips)
{
    using namespace material_attributes;
    ExpectRoundTrip<TConductionMaterial>(kConduction);
    ExpectRoundTrip<TMultipleMaterial>(kMultiple);
    ExpectRoundTrip<TUnfloorDesignMaterial>(kUnfloorDesign);
    ExpectRoundTrip<TWindowMaterial>(kWindow);
    ExpectRoundTrip<TDoubleWindowMaterial>(kDoubleWindow);
    ExpectRoundTrip<TWindowGlassMaterial>(kGlass);
    ExpectRoundTrip<TDoubleWindowGlassMaterial>(kDoubleGlass);
    ExpectRoundTrip<THeatTransferMaterial>(kDoor);

    // The window tables share one element, as do the glass tables; neither pair needs a seed.
    ExpectNamesOnce({}, kWindow, kDoubleWindow);
    ExpectNamesOnce({}, kGlass, kDoubleGlass);
}

// Older documents lack the attributes added later: an optional attribute that is missing keeps the
// field's own value, and the attributes that came with it are not asked for.
TEST(AttributeTable, AMissingOptionalAttributeKeepsItsGroupAsItIs)
{
    using namespace part_attributes;
    TGeneralPart part;
    // These values differ from the defaults, so a read that kept them would show the written
    // values rather than the fresh object's own.
    part.IsEaves = true;
    part.EavesLength = 1.5L;
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("部位");
    WriteAttributes(e, kCommon, part);
    // Removes the eaves group as a document that predates it would lack.
    for (const char* added : {"日除け", "日除け張出し寸法", "日除け垂直距離", "日除け垂直距離-冬", "日除け安全側垂直距離"})
        e.remove_attribute(added);
    TGeneralPart read;
    ReadAttributes(TDocumentReader("表"), e, kCommon, read);
    EXPECT_FALSE(read.IsEaves);
    EXPECT_EQ(read.EavesLength, TGeneralPart().EavesLength);

    // A required attribute is still required.
    e.remove_attribute("傾き");
    // With 傾き removed, the read fails with EFileError even though the eaves group may still be
    // omitted.
    EXPECT_THROW(ReadAttributes(TDocumentReader("表"), e, kCommon, read), EFileError);
}
