/*
 * Checks the display strings MakeBuildingCalcText derives from a building and a calculation
 * result. Totals, standards, judges and grades come from the result, while the sums for each kind
 * of part and for rooms come from the building's parts and room formulas. Texts fills a result
 * from Results and calls the maker. The fixture builds a region-6 house whose part values the
 * tests trace to the expected strings, and other tests vary the region, the foundation method and
 * formulas that fail to evaluate.
 */
#include "calc/BuildingCalcText.h"
#include "calc/StandardCalculation.h"

#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kalvora;
using K = TPartKindType;

namespace {

// Sets the stored loss and insolation directly, so the texts are compared with known per-part
// values without running any calculation.
TPart& AddPart(TBasePart& owner, K kind, const char* area, Extended heatLoss, Extended summer, Extended winter)
{
    auto& part = dynamic_cast<TPart&>(*CreatePartOfKind(kind, &owner));
    part.AreaText = area;
    part.HeatLoss = heatLoss;
    part.InsolationHeatQuantitySummer = summer;
    part.InsolationHeatQuantityWinter = winter;
    return part;
}

struct Results {
    // The defaults sit exactly on region 6's standards, UA 0.87 and ηAC 2.8, so the default case
    // reads as meeting them.
    Extended ua = 0.87L, etaAC = 2.8L, etaAH = 3.1L, area = 250.5L, heatLoss = 217.9L;
    Extended summer = 7.01L, winter = 8.25L;
};

TBuildingCalcText Texts(const TBuilding& building, const Results& r = {})
{
    TStandardCalcResult result;
    result.AverageHeatTransferCoefficient = r.ua;
    result.AverageInsolationHeatCoefficientSummer = r.etaAC;
    result.AverageInsolationHeatCoefficientWinter = r.etaAH;
    result.Area = r.area;
    result.HeatLoss = r.heatLoss;
    result.InsolationHeatSummer = r.summer;
    result.InsolationHeatWinter = r.winter;
    return MakeBuildingCalcText(building, result);
}

class BuildingCalcTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        building.Prefecture = "東京都";
        building.City = "千代田区";
        building.StandardArea = 6;
        TBasePart& wall = AddPart(building, K::pkWall, "30", 15.3L, 0.5L, 0.7L);
        AddPart(wall, K::pkWindow, "", 0, 0, 0);
        // The window is the wall's last child; its area comes from width × height, 1.69 × 1.8 =
        // 3.042 m², not from its empty area text.
        auto& window = dynamic_cast<TWindowPart&>(*wall.PartList.back());
        window.Width = 1.69L;
        window.Height = 1.8L;
        window.HeatLoss = 7.05L;
        window.InsolationHeatQuantitySummer = 0.801L;
        window.InsolationHeatQuantityWinter = 1.2345L;
        auto& bridge = dynamic_cast<TPart&>(*CreatePartOfKind(K::pkLineHeatTransfer, &wall));
        bridge.HeatLoss = 1.25L; // counts towards the walls
        AddPart(building, K::pkWall, "12.5", 5.0L, 0.25L, 0.125L);
        AddPart(building, K::pkCeiling, "40", 8.0L, 0.3L, 0.4L);
        AddPart(building, K::pkFloor, "40", 10.4L, 0, 0);
        // The text is a formula evaluated to 12.346; the three indices pick one room from each
        // group the room totals sort rooms into.
        building.RoomList[0]->FloorAreaText = "10+2.346"; // リビング, main room
        building.RoomList[3]->FloorAreaText = "9.72";     // 和室, other room
        building.RoomList[4]->FloorAreaText = "3.3";      // 浴室, non-room
    }
    TBuilding building;
};

} // namespace

TEST_F(BuildingCalcTextTest, RegionSixDetachedHouse)
{
    const TBuildingCalcText t = Texts(building);
    EXPECT_EQ(t.Region, "6");
    EXPECT_EQ(t.City, "東京都 千代田区");
    EXPECT_EQ(t.AverageHeatTransferCoefficient, "0.87");
    EXPECT_EQ(t.StandardAverageHeatTransferCoefficient, "0.87");
    EXPECT_EQ(t.AverageHeatTransferCoefficientJudge, "◯"); // equal to the standard meets it
    EXPECT_EQ(t.AverageHeatTransferCoefficientGrade, "4");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummer, "2.8");
    EXPECT_EQ(t.StandardAverageInsolationHeatCoefficientSummer, "2.8");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummerJudge, "◯");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummerGrade, "4"); // 7, brought down to the UA grade
    EXPECT_EQ(t.AverageInsolationHeatCoefficientWinter, "3.1");
    EXPECT_EQ(t.HeatLoss, "217.9");
    EXPECT_EQ(t.SummerInsolationHeat, "7.01");
    EXPECT_EQ(t.WinterInsolationHeat, "8.25");
    EXPECT_EQ(t.OuterArea, "250.50");
    // walls: net 30 − 3.04 = 26.96 and 12.5; the line bridge adds its loss, not an area
    EXPECT_EQ(t.WallArea, "39.46");
    // 15.3 + 1.25 from the bridge + 5.0 = 21.55; the window's 7.05 is reported on its own and not
    // in the wall total.
    EXPECT_EQ(t.WallHeatLoss, "21.55");
    // 0.5 + 0.25 = 0.75 and 0.7 + 0.125 = 0.825, shown with three decimals where areas and losses
    // take two.
    EXPECT_EQ(t.WallSummerInsolationHeat, "0.750");
    EXPECT_EQ(t.WallWinterInsolationHeat, "0.825");
    EXPECT_EQ(t.WindowArea, "3.04");
    EXPECT_EQ(t.WindowHeatLoss, "7.05");
    EXPECT_EQ(t.WindowSummerInsolationHeat, "0.801");
    EXPECT_EQ(t.WindowWinterInsolationHeat, "1.235"); // 1.2345 to three decimals, half up
    EXPECT_EQ(t.CeilingArea, "40.00");
    EXPECT_EQ(t.FloorArea, "40.00");
    EXPECT_EQ(t.FloorHeatLoss, "10.40");
    // A kind with no parts reads " - " with spaces, unlike the bare "-" used where a region has no
    // standard.
    for (const std::string* s : {&t.DoorArea, &t.DoorHeatLoss, &t.DoorSummerInsolationHeat,
                                 &t.DoorWinterInsolationHeat, &t.RoofArea, &t.UnfloorArea, &t.UnfloorHeatLoss,
                                 &t.UnfloorOuterArea, &t.UnfloorWallWinterInsolationHeat})
        EXPECT_EQ(*s, " - ");
    // 12.346 rounds to 12.35; the total 12.346 + 9.72 + 3.3 = 25.366 includes the non-room and
    // rounds to 25.37.
    EXPECT_EQ(t.RoomFloorArea, "12.35");
    EXPECT_EQ(t.ElseRoomFloorArea, "9.72");
    EXPECT_EQ(t.RoomFloorTotalArea, "25.37");
}

TEST_F(BuildingCalcTextTest, EtaACGradeFollowsALowerUAGrade)
{
    // Region 6, detached, ηAC 2.5 reaches grade 7 on its own.
    struct Case {
        Extended ua;
        const char* uaGrade;
        const char* etaGrade;
    } cases[] = {
        {0.26L, "7", "7"}, {0.46L, "6", "6"}, {0.60L, "5", "5"},
        {0.87L, "4", "4"}, {1.00L, "3", "7"}, {1.60L, "2", "7"},
    };
    // With ηAC at 2.5, the ηAC grade equals the UA grade while that is 4 to 7, and stays at its
    // own 7 when the UA grade is 3 or 2.
    for (const Case& c : cases) {
        Results r;
        r.ua = c.ua;
        r.etaAC = 2.5L;
        const TBuildingCalcText t = Texts(building, r);
        EXPECT_EQ(t.AverageHeatTransferCoefficientGrade, c.uaGrade) << (double)c.ua;
        EXPECT_EQ(t.AverageInsolationHeatCoefficientSummerGrade, c.etaGrade) << (double)c.ua;
    }
    Results worse;
    worse.ua = 0.60L;
    worse.etaAC = 3.0L; // grade 3 is never raised
    const TBuildingCalcText t = Texts(building, worse);
    // 3.0 is above region 6's 2.8, so the judge fails even though the UA grade here is 5.
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummerJudge, "✕");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummerGrade, "3");
}

// Region 8 marks its missing UA standard, judge and grade with a bare "-", and blanks every winter
// figure with " - " while the summer wall sum still shows.
TEST_F(BuildingCalcTextTest, RegionEightHasNoUAStandardAndNoHeatingSeason)
{
    building.StandardArea = 8;
    Results r;
    r.ua = 1.20L;
    r.etaAC = 6.8L;
    const TBuildingCalcText t = Texts(building, r);
    EXPECT_EQ(t.AverageHeatTransferCoefficient, "1.20");
    EXPECT_EQ(t.StandardAverageHeatTransferCoefficient, "-");
    EXPECT_EQ(t.AverageHeatTransferCoefficientJudge, "-");
    EXPECT_EQ(t.AverageHeatTransferCoefficientGrade, "-");
    // 6.8 against the standard 6.7 fails, which gives grade 3.
    EXPECT_EQ(t.StandardAverageInsolationHeatCoefficientSummer, "6.7");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummerJudge, "✕");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummerGrade, "3");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientWinter, " - ");
    EXPECT_EQ(t.WinterInsolationHeat, " - ");
    EXPECT_EQ(t.WallWinterInsolationHeat, " - ");
    EXPECT_EQ(t.WindowWinterInsolationHeat, " - ");
    EXPECT_EQ(t.WallSummerInsolationHeat, "0.750");
}

TEST_F(BuildingCalcTextTest, RegionsOneToFourHaveNoEtaACStandard)
{
    building.StandardArea = 3;
    Results r;
    r.ua = 0.57L;
    // Region 3's standard is 0.56, so 0.57 fails with grade 3, and ηAC is still shown although it
    // has no standard here.
    const TBuildingCalcText t = Texts(building, r);
    EXPECT_EQ(t.StandardAverageHeatTransferCoefficient, "0.56");
    EXPECT_EQ(t.AverageHeatTransferCoefficientJudge, "✕");
    EXPECT_EQ(t.AverageHeatTransferCoefficientGrade, "3");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummer, "2.8");
    EXPECT_EQ(t.StandardAverageInsolationHeatCoefficientSummer, "-");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummerJudge, "-");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientSummerGrade, "-");
    EXPECT_EQ(t.AverageInsolationHeatCoefficientWinter, "3.1");
}

TEST(BuildingCalcText, FoundationTextsOfTheOldAndTheNewMethod)
{
    TBuilding building;
    building.StandardArea = 5;
    auto& outer = dynamic_cast<TUnfloorOuterPart&>(*CreatePartOfKind(K::pkUnfloorOuter, &building));
    outer.AreaText = "20";
    outer.HeatLoss = 12.34L;
    auto& kisoWall = dynamic_cast<TUnfloorWallPart&>(*CreatePartOfKind(K::pkUnfloorWall, &outer));
    kisoWall.Length = 18.2L; // 0.4 m high: 7.28 m²
    kisoWall.HeatLoss = 3.5L;
    kisoWall.InsolationHeatQuantitySummer = 0.0125L;
    kisoWall.InsolationHeatQuantityWinter = 0.02L;
    auto& unfloor = dynamic_cast<TPart&>(*CreatePartOfKind(K::pkUnfloor, &building));
    unfloor.AreaText = "5";
    unfloor.HeatLoss = 1;

    // 0.0125 shows as 0.013 at three decimals, and the old-method part's own 5 m² is not reported
    // while the perimeter exists.
    TBuildingCalcText t = Texts(building);
    EXPECT_EQ(t.UnfloorOuterArea, "20.00");
    EXPECT_EQ(t.UnfloorOuterHeatLoss, "12.34");
    EXPECT_EQ(t.UnfloorWallArea, "7.28");
    EXPECT_EQ(t.UnfloorWallHeatLoss, "3.50");
    EXPECT_EQ(t.UnfloorWallSummerInsolationHeat, "0.013");
    EXPECT_EQ(t.UnfloorWallWinterInsolationHeat, "0.020");
    EXPECT_EQ(t.UnfloorArea, ""); // the old-method texts are left as they were
    EXPECT_EQ(t.UnfloorHeatLoss, "");
    EXPECT_EQ(t.WallArea, " - "); // a building without walls

    // Erasing the perimeter also removes its foundation wall, so the new-method texts fall to " -
    // " and the old-method ones take the part's values.
    building.PartList.erase(building.PartList.begin()); // only the old-method foundation remains
    t = Texts(building);
    EXPECT_EQ(t.UnfloorArea, "5.00");
    EXPECT_EQ(t.UnfloorHeatLoss, "1.00");
    EXPECT_EQ(t.UnfloorOuterArea, " - ");
    EXPECT_EQ(t.UnfloorWallSummerInsolationHeat, " - ");
}

TEST(BuildingCalcText, EveryTextFieldIsListedOnceByName)
{
    const auto& fields = TBuildingCalcText::TextFields();
    // Each entry pairs a name with a pointer to a string member of TBuildingCalcText, read through
    // text.*field.Member.
    EXPECT_EQ(fields.size(), 48u);
    EXPECT_STREQ(fields.front().Name, "Region");
    EXPECT_STREQ(fields.back().Name, "RoomFloorTotalArea");
    TBuildingCalcText text;
    text.WallArea = "1.00";
    int found = 0;
    for (const auto& field : fields)
        found += std::string(field.Name) == "WallArea" && text.*field.Member == "1.00";
    EXPECT_EQ(found, 1);
}

TEST_F(BuildingCalcTextTest, AFormulaThatDoesNotEvaluateRaisesTheErrorOfTheFirstTotalAsked)
{
    // The floor comes first in the tree, the ceiling's total is asked first: the ceiling's error.
    std::rotate(building.PartList.begin(), building.PartList.end() - 1, building.PartList.end());
    dynamic_cast<TPart&>(*building.PartList.front()).AreaText = "40*";
    // Both formulas fail to evaluate, with messages that differ, which the next check confirms so
    // that the final comparison can tell them apart.
    dynamic_cast<TPart&>(*building.PartList.back()).AreaText = "40+(";
    // Returns the what() text of any std::exception the call throws, or "no error" when it returns
    // normally.
    const auto message = [](const std::function<void()>& ask) {
        try {
            ask();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const std::string ceiling = message([&] { building.GetPartKindData(K::pkCeiling, TBuildingDataType::dtArea); });
    EXPECT_NE(ceiling, message([&] { building.GetPartKindData(K::pkFloor, TBuildingDataType::dtArea); }));
    // The texts throw the same text as the ceiling's own total, so they stop at the first failing
    // total they ask for.
    EXPECT_EQ(message([&] { Texts(building); }), ceiling);

    dynamic_cast<TPart&>(*building.PartList.front()).AreaText = "40";
    dynamic_cast<TPart&>(*building.PartList.back()).AreaText = "40";
    // With the part areas valid again, only the room formulas fail, and the texts throw what the
    // main-room total throws.
    building.RoomList[4]->FloorAreaText = "3.3*"; // non-room, asked last
    building.RoomList[0]->FloorAreaText = "10+";  // main room, asked first
    EXPECT_EQ(message([&] { Texts(building); }),
              message([&] { building.GetRoomTypeArea(TRoomType::rtMain); }));
}
