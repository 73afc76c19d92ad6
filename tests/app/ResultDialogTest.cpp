/*
 * Checks the energy-saving standard result dialog. It must fill its labels from a building and a
 * TStandardCalcResult, mark a failed check in red bold, and pick the foundation row by calculation
 * method. Label finds a QLabel by object name and records a failure if it is missing. RedBold only
 * looks for the words "bold" and "color" in the label's style sheet. The fixture gives the
 * building a wall with a stored heat loss, so the per-kind rows have numbers without a calculation
 * being run.
 */
#include "report/EnergySavingStandardDlg.h"

#include "calc/StandardCalculation.h"
#include "model/Building.h"
#include "model/Part.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace kalvora;
using namespace kalvora::app;

namespace {

QString Label(const QDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    // An empty string lets the test go on after the recorded failure.
    return label ? label->text() : QString();
}

bool RedBold(const QDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label && label->styleSheet().contains(QStringLiteral("bold")) &&
           label->styleSheet().contains(QStringLiteral("color"));
}

// A building of region 6 with one wall whose last calculation stored its heat loss.
struct Fixture {
    Fixture(int region)
    {
        building.StandardArea = region;
        building.Prefecture = "東京都";
        building.City = "千代田区";
        // The wall is created directly under the building, and its area and heat loss feed the
        // wall row.
        auto* wall = static_cast<TPart*>(building.CreatePart(TPartKindType::pkWall));
        wall->AreaText = "100";
        wall->HeatLoss = 40.5L;
    }
    TBuilding building;
};

} // namespace

TEST(ResultDialog, ShowsTheResultsAndMarksAFailedStandardRedAndBold)
{
    Fixture fixture(6);
    TEnergySavingStandardDialog dialog;
    TStandardCalcResult values;
    values.AverageHeatTransferCoefficient = 0.95L; // above the region's 0.87
    values.AverageInsolationHeatCoefficientSummer = 2.1L;
    values.AverageInsolationHeatCoefficientWinter = 3.4L;
    values.Area = 100;
    values.HeatLoss = 95;
    // Coefficients show two decimals, as in 0.95, and insolation shows one, as in 3.4. Areas and
    // heat losses show two, so 100 becomes "100.00" and 40.5 becomes "40.50". Kinds with no part,
    // such as windows here, show " - ".
    dialog.SetResult(fixture.building, values);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("省エネルギー基準"));
    EXPECT_EQ(Label(dialog, "RegionText"), QStringLiteral("6"));
    EXPECT_EQ(Label(dialog, "AverageHeatTransferCoefficientText"), QStringLiteral("0.95"));
    EXPECT_EQ(Label(dialog, "StandardAverageHeatTransferCoefficientText"), QStringLiteral("0.87"));
    EXPECT_EQ(Label(dialog, "AverageHeatTransferCoefficientJudgeText"), QStringLiteral("✕"));
    EXPECT_TRUE(RedBold(dialog, "AverageHeatTransferCoefficientText"));
    EXPECT_TRUE(RedBold(dialog, "AverageHeatTransferCoefficientJudgeText"));
    EXPECT_EQ(Label(dialog, "AverageInsolationHeatCoefficientSummerJudgeText"), QStringLiteral("◯"));
    EXPECT_FALSE(RedBold(dialog, "AverageInsolationHeatCoefficientSummerText"));
    EXPECT_FALSE(RedBold(dialog, "AverageInsolationHeatCoefficientSummerJudgeText"));
    EXPECT_EQ(Label(dialog, "AverageInsolationHeatCoefficientWinterText"), QStringLiteral("3.4"));
    EXPECT_EQ(Label(dialog, "WallAreaText"), QStringLiteral("100.00"));
    EXPECT_EQ(Label(dialog, "WallHeatLossText"), QStringLiteral("40.50"));
    EXPECT_EQ(Label(dialog, "WindowAreaText"), QStringLiteral(" - "));
    // Without a perimeter part, the foundation row uses the earth-floor caption.
    EXPECT_EQ(Label(dialog, "UnfloorCaption"), QStringLiteral("土間床等"));

    // Met again: the marks go.
    values.AverageHeatTransferCoefficient = 0.80L;
    // Setting a passing result again removes both the cross and the red bold style.
    dialog.SetResult(fixture.building, values);
    EXPECT_EQ(Label(dialog, "AverageHeatTransferCoefficientJudgeText"), QStringLiteral("◯"));
    EXPECT_FALSE(RedBold(dialog, "AverageHeatTransferCoefficientText"));
}

TEST(ResultDialog, FoundationRowFollowsTheCalculationMethodAndRegionEightHasNoUAStandard)
{
    Fixture fixture(8);
    // A perimeter part switches the row to the perimeter caption and to its area and heat loss.
    auto* perimeter = static_cast<TPart*>(fixture.building.CreatePart(TPartKindType::pkUnfloorOuter));
    perimeter->AreaText = "20";
    perimeter->HeatLoss = 12.25L;
    TEnergySavingStandardDialog dialog;
    dialog.SetResult(fixture.building, TStandardCalcResult{});
    EXPECT_EQ(Label(dialog, "UnfloorCaption"), QStringLiteral("土間等外周部"));
    EXPECT_EQ(Label(dialog, "UnfloorAreaText"), QStringLiteral("20.00"));
    EXPECT_EQ(Label(dialog, "UnfloorHeatLossText"), QStringLiteral("12.25"));
    // Region 8 has no UA standard, so the standard, the judgement and the grade all show "-",
    // while winter insolation shows " - ".
    EXPECT_EQ(Label(dialog, "StandardAverageHeatTransferCoefficientText"), QStringLiteral("-"));
    EXPECT_EQ(Label(dialog, "AverageHeatTransferCoefficientJudgeText"), QStringLiteral("-"));
    EXPECT_EQ(Label(dialog, "AverageHeatTransferCoefficientGradeText"), QStringLiteral("-"));
    EXPECT_EQ(Label(dialog, "AverageInsolationHeatCoefficientWinterText"), QStringLiteral(" - "));
}
