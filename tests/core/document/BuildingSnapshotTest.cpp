// The in-memory building state behind undo: a snapshot read back gives the same building, field by
// field and in tree order, and writes the same snapshot again; node paths survive the round trip.

#include "DocumentTestSupport.h"
#include "base/Errors.h"
#include "document/BuildingSnapshot.h"
#include "model/Part.h"

#include <gtest/gtest.h>

using namespace kalvora;
using namespace kalvora::testing;

TEST(BuildingSnapshot, RestoresEveryFieldAndTheTreeOrder)
{
    const std::unique_ptr<TBuilding> original = MakeSampleBuilding();
    const std::string snapshot = TakeBuildingSnapshot(*original);

    const std::unique_ptr<TBuilding> restored = RestoreBuildingSnapshot(snapshot);
    ExpectSameTree(*original, *restored);
    EXPECT_EQ(TakeBuildingSnapshot(*restored), snapshot);
    // The building's own table and the room list travel too.
    EXPECT_EQ(restored->StandardArea, original->StandardArea);
    ASSERT_EQ(restored->RoomList.size(), original->RoomList.size());
    EXPECT_EQ(restored->RoomList.back()->FloorAreaText, original->RoomList.back()->FloorAreaText);
}

TEST(BuildingSnapshot, DiffersExactlyWhenTheBuildingDoes)
{
    const std::unique_ptr<TBuilding> building = MakeSampleBuilding();
    const std::string before = TakeBuildingSnapshot(*building);
    EXPECT_EQ(TakeBuildingSnapshot(*building), before) << "the same building, the same text";

    ASSERT_GE(building->PartCount(), 2);
    building->MovePart(0, 1);
    const std::string moved = TakeBuildingSnapshot(*building);
    EXPECT_NE(moved, before) << "tree order is part of the state";
    building->MovePart(1, 0);
    EXPECT_EQ(TakeBuildingSnapshot(*building), before);

    auto* part = dynamic_cast<TPart*>(PartAtPath(*building, {0, 0}));
    ASSERT_NE(part, nullptr);
    part->AreaText += "+0";
    EXPECT_NE(TakeBuildingSnapshot(*building), before) << "a single field is part of the state";
}

TEST(BuildingSnapshot, PathsNameTheSameNodeInTheRestoredTree)
{
    const std::unique_ptr<TBuilding> original = MakeSampleBuilding();
    const std::unique_ptr<TBuilding> restored = RestoreBuildingSnapshot(TakeBuildingSnapshot(*original));

    EXPECT_TRUE(PartPath(*original).empty());
    EXPECT_EQ(PartAtPath(*restored, {}), restored.get());
    // Every node of the original is found at its path in the copy, with its title and kind.
    std::function<void(const TBasePart&)> visit = [&](const TBasePart& node) {
        const std::vector<int> path = PartPath(node);
        const TBasePart* twin = PartAtPath(*restored, path);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->Title, node.Title);
        EXPECT_EQ(twin->PartKind, node.PartKind);
        EXPECT_EQ(PartPath(*twin), path);
        for (const auto& child : node.PartList)
            visit(*child);
    };
    visit(*original);
    EXPECT_EQ(PartAtPath(*restored, {restored->PartCount()}), nullptr);
    EXPECT_EQ(PartAtPath(*restored, {-1}), nullptr);
    EXPECT_EQ(PartAtPath(*restored, {0, 0, 0, 0, 0, 0, 0}), nullptr);
}

TEST(BuildingSnapshot, DamagedTextFailsWithAMessage)
{
    for (const char* text : {"", "<部位", "<建物/>", "<部位 タイトル=\"\" 種類=\"2\"/>"}) {
        SCOPED_TRACE(text);
        try {
            RestoreBuildingSnapshot(text);
            ADD_FAILURE() << "no error";
        } catch (const EFileError& error) {
            EXPECT_NE(std::string(error.what()).find("建物の状態"), std::string::npos) << error.what();
        }
    }
}
