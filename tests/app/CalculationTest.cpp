/*
 * Drives the energy-saving standard calculation through the main window's action and reads its
 * results only from the named labels of the dialog it opens. Calculate hooks the fixture's prompts
 * for one trigger, collects every label that has an object name, rejects the dialog and removes
 * the hook, so a run that opens no result dialog yields an empty map. Results are checked three
 * ways: against fixed texts for a small house, against reviewed golden texts for each shipped
 * example, and on the error path, where the faulty part is selected instead.
 */
#include "AppTestSupport.h"

#include "mainwindow/MainWin.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
namespace fs = std::filesystem;

namespace {

class CalculationTest : public AppTest {
protected:
    CalculationTest() { window.show(); }

    // Runs F9 and returns the labels of the result dialog it opens.
    std::map<std::string, QString> Calculate()
    {
        std::map<std::string, QString> labels;
        // The hook captures the local map by reference, so it must not outlive this call.
        prompts.OnDialog = [&](QDialog& dialog) {
            // Checking the title makes any other dialog the action opens fail the test instead of
            // being read as results.
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("省エネルギー基準"));
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                if (!label->objectName().isEmpty())
                    labels[label->objectName().toStdString()] = label->text();
            }
            // Rejecting ends the modal dialog at once; the labels have already been read by then.
            return QDialog::Rejected;
        };
        window.EnergySavingStandardCalcAction->trigger();
        // Cleared before returning because the hook refers to a map that goes out of scope here.
        prompts.OnDialog = nullptr;
        return labels;
    }

    TMainWin window;
};

} // namespace

TEST_F(CalculationTest, F9ShowsTheResultsOfTheOpenBuilding)
{
    const fs::path house = home.path() / "house.kvrb";
    WriteSmallHouse(house);
    ASSERT_TRUE(window.OpenFile(QString::fromStdString(house.string())));
    EXPECT_EQ(window.EnergySavingStandardCalcAction->shortcut(), QKeySequence(Qt::Key_F9));

    auto labels = Calculate();
    EXPECT_EQ(labels["RegionText"], QStringLiteral("6"));
    EXPECT_EQ(labels["AverageHeatTransferCoefficientText"], QStringLiteral("0.37"));
    EXPECT_EQ(labels["StandardAverageHeatTransferCoefficientText"], QStringLiteral("0.87"));
    EXPECT_EQ(labels["AverageHeatTransferCoefficientJudgeText"], QStringLiteral("◯"));
    EXPECT_EQ(labels["AverageHeatTransferCoefficientGradeText"], QStringLiteral("6"));
    EXPECT_EQ(labels["AverageInsolationHeatCoefficientSummerText"], QStringLiteral("1.2"));
    EXPECT_EQ(labels["AverageInsolationHeatCoefficientSummerJudgeText"], QStringLiteral("◯"));
    EXPECT_EQ(labels["AverageInsolationHeatCoefficientWinterText"], QStringLiteral("2.4"));
    EXPECT_EQ(labels["OuterAreaText"], QStringLiteral("110.00"));
    EXPECT_EQ(labels["WallAreaText"], QStringLiteral("26.96"));
    EXPECT_EQ(labels["UnfloorCaption"], QStringLiteral("土間床等"));
    EXPECT_TRUE(prompts.Messages.isEmpty());
    // Running the calculation must leave the document unmodified.
    EXPECT_FALSE(window.IsChange());
}

TEST_F(CalculationTest, APartErrorSelectsThePartAndShowsItsMessage)
{
    // An untitled wall with no construction.
    window.PartAddActions.at(TPartKindType::pkWall)->trigger();
    // Adding a part selects it, so the new wall is kept here; the check at the end proves the
    // error moved the selection back to it.
    TBasePart* wall = window.SelectedPart();
    // With the building selected first, the selection can only be the wall again if the error put
    // it there.
    window.SelectPart(&window.Building());
    prompts.Answers = {QMessageBox::Ok};
    const auto labels = Calculate();
    EXPECT_TRUE(labels.empty()) << "no result dialog";
    EXPECT_EQ(prompts.Messages.value(0), QStringLiteral("外壁の材料が選択されていません"));
    EXPECT_EQ(window.SelectedPart(), wall);

    // Without a site the building itself is at fault.
    prompts.Answers = {QMessageBox::Ok};
    window.DeleteAction->trigger();
    window.PartAddActions.at(TPartKindType::pkPartGroup)->trigger();
    prompts.Answers = {QMessageBox::Ok};
    Calculate();
    // The index is 2 because message 0 was the wall error and message 1 the question the deletion
    // asked.
    EXPECT_EQ(prompts.Messages.value(2), QStringLiteral("都道府県を選択してください"));
    EXPECT_EQ(window.SelectedPart(), &window.Building());
}

namespace {

// The reviewed texts of an example's calculation (tests/fixtures/golden/<name>.json).
QJsonObject GoldenTexts(const std::string& name)
{
    QFile file(QString::fromStdString(std::string(KALVORA_TEST_FIXTURES) + "/golden/" + name + ".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // When the file cannot be read, the empty array's at(0) gives an undefined value and so an
    // empty object, which the caller's non-empty assertion catches.
    return QJsonDocument::fromJson(file.readAll()).array().at(0).toObject().value(QStringLiteral("texts")).toObject();
}

// The result panel that shows a text field of the calculation.
std::string PanelOf(const QString& field, const QJsonObject& texts)
{
    // The label's prefix is capitalised differently from the field's name.
    if (field == QStringLiteral("ElseRoomFloorArea"))
        return "ELSERoomFloorAreaText";
    // One foundation row shows either method, whichever the building uses.
    const bool perimeter = texts.value(QStringLiteral("UnfloorOuterArea")).toString() != QStringLiteral(" - ");
    if (field.startsWith(QStringLiteral("UnfloorOuter")))
        return perimeter ? "Unfloor" + field.mid(12).toStdString() + "Text" : std::string();
    if (field == QStringLiteral("UnfloorArea") || field == QStringLiteral("UnfloorHeatLoss"))
        return perimeter ? std::string() : field.toStdString() + "Text";
    return field.toStdString() + "Text";
}

} // namespace

TEST_F(CalculationTest, EveryExampleShowsItsReviewedResults)
{
    for (const std::string name : {"timber-house-tokyo", "flat-osaka", "house-naha-region8"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(window.OpenFile(QString::fromStdString(std::string(KALVORA_SOURCE_DIR) + "/examples/" + name + ".xml")));
        auto labels = Calculate();
        const QJsonObject texts = GoldenTexts(name);
        ASSERT_FALSE(texts.isEmpty());
        int compared = 0;
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            const std::string panel = PanelOf(it.key(), texts);
            // Fields with no panel, or with a panel the dialog lacks, are skipped rather than
            // failing.
            if (panel.empty() || !labels.count(panel))
                continue;
            EXPECT_EQ(labels[panel], it.value().toString()) << panel;
            ++compared;
        }
        // Requiring at least 40 compared fields per example keeps a broken field-to-label mapping
        // from passing by skipping almost everything.
        EXPECT_GE(compared, 40);
        EXPECT_TRUE(prompts.Messages.isEmpty());
    }
}
