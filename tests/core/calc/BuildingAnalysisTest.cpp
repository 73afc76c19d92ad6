/*
 * Checks the advice lines the building analysis writes for a small house, built fresh in each test
 * and analysed with a chosen share of heat loss through windows. Analyze gives a new analysis the
 * building, then the share, then runs it and reads its message, and each expected message is
 * compared whole with the fixed cautions appended.
 */
#include "calc/BuildingAnalysis.h"

#include "model/Building.h"
#include "model/Part.h"

#include <gtest/gtest.h>

using namespace kalvora;
using K = TPartKindType;

namespace {

// Every message ends with these lines in this order, so a change to the cautions must be made here
// as well.
const std::vector<std::string> kCautions = {
    "[注意事項]",
    "\u3000本分析は一般的な住宅をベースに分析しています。",
    "\u3000そのため、住宅によっては当てはまらない場合があります。",
    "\u3000また、一部の性能が低くても、全体の性能でカバーできる可能性もあります。",
    "\u3000他のタブのグラフやデータ、計算書などをご参照のうえ、総合的にご判断ください。",
};

// A wall of 100 m² with one window of width × 1 m, and two floors with the given U.
struct House {
    // The region goes into StandardArea; the default floor U values 0.3 and 0.2 stay under every
    // floor limit the tests reach, so only tests passing larger values get floor advice.
    House(int region, Extended windowWidth, Extended yukauraU = 0.3L, Extended openAirU = 0.2L)
    {
        building.StandardArea = region;
        auto& wall = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkWall, &building));
        wall.AreaText = "100";
        auto& window = dynamic_cast<TWindowPart&>(*wall.AddPart(K::pkWindow));
        window.Width = windowWidth;
        window.Height = 1;
        auto& yukaura = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkFloor, &building));
        yukaura.AreaText = "40";
        yukaura.HeatTransferCoefficient = yukauraU;
        auto& openAir = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkFloor, &building));
        openAir.AreaText = "10";
        openAir.Border = TBorderType::btOpenAir;
        openAir.HeatTransferCoefficient = openAirU;
    }
    // The default share 0.3 is below one half, so only tests passing a larger share reach the
    // heat-loss line.
    std::vector<std::string> Analyze(Extended windowHeatLossRatio = 0.3L)
    {
        TBuildingAnalysis analysis;
        analysis.SetBuilding(&building);
        analysis.SetWindowHeatLossRatio(windowHeatLossRatio);
        analysis.Analyze();
        return analysis.AnalysisMessage();
    }
    TBuilding building;
};

std::vector<std::string> WithCautions(std::vector<std::string> lines)
{
    lines.insert(lines.end(), kCautions.begin(), kCautions.end());
    return lines;
}

} // namespace

// 9 m² of 150 m² is 6 %, under every region limit, so the message is the header, the no-problem
// line and a blank line.
TEST(BuildingAnalysis, NoAdviceReadsTheNoProblemLineThenTheCautions)
{
    // Outer area 150 m² (wall 100 + floors 50), window 9 m²: 6 %.
    EXPECT_EQ(House(5, 9).Analyze(),
              WithCautions({"[分析結果]", "\u3000特に問題のある部位は見つかりませんでした。", ""}));
}

TEST(BuildingAnalysis, OpeningShareOfTheOuterAreaAgainstTheRegionLimit)
{
    const std::vector<std::string> advice = {"[分析結果]", "●窓", "\u3000開口部の面積が大きい可能性があります。",
                                             "\u3000開口部の大きさを見直すことをお勧めします。", ""};
    // 18 m² of 150 m² = 12 % reaches the limit of regions 4 to 8; 16.5 m² = 11 % does not.
    EXPECT_EQ(House(5, 18).Analyze(), WithCautions(advice));
    EXPECT_EQ(House(5, 16.5L).Analyze().size(), 3u + kCautions.size());
    // regions 1 to 3 already advise at 10 %
    EXPECT_EQ(House(2, 15).Analyze(), WithCautions(advice));
}

TEST(BuildingAnalysis, WindowHeatLossShareAboveOneHalf)
{
    // A share above one half adds nothing while the window is small; in the next case the same
    // kind of share adds its line and a blank after the opening-size advice.
    EXPECT_EQ(House(5, 9).Analyze(0.51L).size(), 3u + kCautions.size());
    EXPECT_EQ(House(5, 18).Analyze(0.52L),
              WithCautions({"[分析結果]", "●窓", "\u3000開口部の面積が大きい可能性があります。",
                            "\u3000開口部の大きさを見直すことをお勧めします。", "",
                            "\u3000開口部からの熱損失が全体の5割を超えています。", ""}));
}

TEST(BuildingAnalysis, FloorsBelowTheRecommendedValue)
{
    // In region 3, 0.35 and 0.25 each exceed the limits 0.34 and 0.24, so both floors get two
    // lines and a blank under one heading; in region 6 the 40 m² floor at exactly 0.48 gets no
    // advice, which is why index 3 holds the open-air floor's line.
    EXPECT_EQ(House(3, 9, 0.35L, 0.25L).Analyze(),
              WithCautions({"[分析結果]", "●床", "\u3000床裏に接している床の断熱性能が不足している可能性があります。",
                            "\u3000熱貫流率は0.34W/㎡K以下にすることをお勧めします。", "",
                            "\u3000外気に接している床の断熱性能が不足している可能性があります。",
                            "\u3000熱貫流率は0.24W/㎡K以下にすることをお勧めします。", ""}));
    // regions 4 to 7 recommend 0.48 and 0.34
    EXPECT_EQ(House(6, 9, 0.48L, 0.35L).Analyze()[3], "\u3000熱貫流率は0.34W/㎡K以下にすることをお勧めします。");
    // region 8 never gets floor advice
    EXPECT_EQ(House(8, 9, 2.0L, 2.0L).Analyze().size(), 3u + kCautions.size());
}
