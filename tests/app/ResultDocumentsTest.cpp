/*
 * Exercises the documents opened from the result dialog: the explanatory document, the
 * primary-energy values with their copy buttons, the graphs and the room list. The fixture builds
 * a region 6 building with a wall losing 70 and a 2 × 5 window losing 30, plus one main room of
 * 20.5. Open hands the dialog the document, settings and company info, then the result. Each
 * sub-dialog is caught through prompts.OnDialog, which runs the checks while it is open and
 * returns the code it should close with.
 */
#include "AppTestSupport.h"

#include "report/EnergySavingInstructionsDlg.h"
#include "report/EnergySavingStandardDlg.h"
#include "report/EnergyStandardAnalysisDlg.h"
#include "report/PrimaryEnergyDlg.h"

#include "calc/StandardCalculation.h"
#include "database/AppData.h"
#include "database/CompanyInfo.h"
#include "model/Building.h"
#include "model/Part.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QLabel>
#include <QChart>
#include <QClipboard>
#include <QLineEdit>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;

namespace {

// Region 6 with a wall and a window whose last calculation stored their heat losses.
class ResultDocumentsTest : public AppTest {
protected:
    ResultDocumentsTest()
    {
        building.StandardArea = 6;
        building.Prefecture = "東京都";
        building.City = "千代田区";
        auto* wall = static_cast<TPart*>(building.CreatePart(TPartKindType::pkWall));
        wall->AreaText = "100";
        wall->HeatLoss = 70;
        auto* w = static_cast<TWindowPart*>(wall->CreatePart(TPartKindType::pkWindow));
        w->Width = 2;
        w->Height = 5;
        w->HeatLoss = 30;
        // Clearing first leaves exactly one room, so a room added later in the list test sits at
        // index 1.
        building.ClearRoom();
        building.AddRoom("リビング", TRoomType::rtMain)->FloorAreaText = "20.5";
        values.AverageHeatTransferCoefficient = 0.8L;
        values.AverageInsolationHeatCoefficientSummer = 2.1L;
        values.AverageInsolationHeatCoefficientWinter = 3.4L;
        values.Area = 100;
    }

    void Open(TEnergySavingStandardDialog& dialog)
    {
        dialog.SetDocument(building, settings, &info);
        dialog.SetResult(building, values);
    }

    void Click(QDialog& dialog, const char* button)
    {
        auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        // click() runs the handler at once, so the sub-dialog and its OnDialog checks finish
        // before Click returns.
        b->click();
    }

    TBuilding building;
    TStandardCalcResult values;
    TAppData settings;
    TCompanyInfo info;
};

} // namespace

TEST_F(ResultDocumentsTest, ExplanatoryDocumentSelectsConformityFromTheJudgements)
{
    // A UA of 0.8 meets region 6's 0.87 and 0.95 fails it, and the document preselects Success or
    // NotSuccess to match.
    for (const auto& [ua, success] : {std::pair{0.8L, true}, std::pair{0.95L, false}}) {
        values.AverageHeatTransferCoefficient = ua;
        TEnergySavingStandardDialog dialog;
        Open(dialog);
        bool shown = false;
        prompts.OnDialog = [&](QDialog& d) {
            shown = true;
            EXPECT_EQ(d.objectName(), QStringLiteral("EnergySavingInstructionsDialog"));
            EXPECT_EQ(d.findChild<QRadioButton*>(QStringLiteral("SuccessRadio"))->isChecked(), success);
            EXPECT_EQ(d.findChild<QRadioButton*>(QStringLiteral("NotSuccessRadio"))->isChecked(), !success);
            return QDialog::Rejected;
        };
        Click(dialog, "InstructionsButton");
        EXPECT_TRUE(shown);
        // Rejecting the document leaves the result dialog unchanged.
        EXPECT_FALSE(dialog.IsChange());
    }

    // OK stores the document in the building's information and the architect as the default.
    settings.FilePerson = "担当 太郎";
    TEnergySavingStandardDialog dialog;
    Open(dialog);
    prompts.OnDialog = [&](QDialog& d) {
        auto& document = dynamic_cast<TEnergySavingInstructionsDialog&>(d);
        // The architect name is prefilled from settings.FilePerson.
        EXPECT_EQ(document.Architect.Name->text(), QStringLiteral("担当 太郎"));
        document.HomeownerEdit->setText(QStringLiteral("山田"));
        document.Architect.Name->setText(QStringLiteral("設計 花子"));
        const QString pdf = QString::fromStdString((home.path() / "説明書.pdf").string());
        // Any file above 1000 bytes counts as a written PDF.
        EXPECT_TRUE(document.WritePdf(pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        d.accept();
        return QDialog::Accepted;
    };
    Click(dialog, "InstructionsButton");
    // Accepting marks the change, writes the homeowner into the company info and stores the
    // architect in settings.FileArchitectName.
    EXPECT_TRUE(dialog.IsChange());
    EXPECT_EQ(info.Homeowner, "山田");
    EXPECT_EQ(settings.FileArchitectName, "設計 花子");
}

TEST_F(ResultDocumentsTest, CopyButtonsPutTheirValueOnTheClipboard)
{
    TEnergySavingStandardDialog dialog;
    Open(dialog);
    prompts.OnDialog = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("一次エネルギー消費量"));
        // Copied texts follow the label formats: two decimals for UA and floor area, one decimal
        // for insolation.
        const std::pair<const char*, QString> cases[] = {
            {"AverageHeatTransferCoefficientCopyButton", QStringLiteral("0.80")},
            {"AverageInsolationHeatCoefficientWinterCopyButton", QStringLiteral("3.4")},
            {"AverageInsolationHeatCoefficientSummerCopyButton", QStringLiteral("2.1")},
            {"RegionCopyButton", QStringLiteral("6")},
            {"RoomFloorAreaCopyButton", QStringLiteral("20.50")},
        };
        for (const auto& [button, text] : cases) {
            auto* b = d.findChild<QToolButton*>(QString::fromLatin1(button));
            EXPECT_NE(b, nullptr) << button;
            if (!b)
                continue;
            // Clearing first means text left over from an earlier button cannot pass the check.
            QApplication::clipboard()->clear();
            b->click();
            EXPECT_EQ(QApplication::clipboard()->text(), text) << button;
        }
        return QDialog::Rejected;
    };
    Click(dialog, "PrimaryEnergyButton");
}

TEST_F(ResultDocumentsTest, GraphsShowTheKindsThatLoseHeat)
{
    TEnergySavingStandardDialog dialog;
    Open(dialog);
    prompts.OnDialog = [&](QDialog& d) {
        auto& graphs = dynamic_cast<TEnergyStandardAnalysisDialog&>(d);
        EXPECT_EQ(graphs.windowTitle(), QStringLiteral("グラフ"));
        // The window and door share is 30 / (70 + 30) = 0.3, and the pie labels show it as 70% and
        // 30%.
        EXPECT_EQ(graphs.WindowHeatLossRatio(), 0.3L);
        auto* pie = qobject_cast<QPieSeries*>(graphs.Chart(0)->series().value(0));
        EXPECT_NE(pie, nullptr);
        // The count guard keeps slices().at from failing when the series is missing or shaped
        // differently.
        if (pie && pie->count() == 2) {
            EXPECT_EQ(pie->slices().at(0)->label(), QStringLiteral("外壁 70%"));
            EXPECT_EQ(pie->slices().at(1)->label(), QStringLiteral("窓・ドア 30%"));
        }
        EXPECT_EQ(graphs.Chart(3)->title(), QStringLiteral("開口部比率(%)"));
        return QDialog::Rejected;
    };
    Click(dialog, "AnalysisButton");
}

TEST_F(ResultDocumentsTest, RoomListEditsAWorkingCopyThatOkHandsToTheBuilding)
{
    TEnergySavingStandardDialog dialog;
    Open(dialog);
    const QString exported = QString::fromStdString((home.path() / "rooms.txt").string());
    // The entry dialog opens from within the room list.
    auto enterRoom = [](TRoomSetDialog& room) {
        room.TitleEdit->setText(QStringLiteral("寝室"));
        room.KindRadio->button(1)->setChecked(true);
        // The area is an expression: 3.64 × 3.64 = 13.2496, which is shown rounded as "13.25".
        room.AreaEdit->setText(QStringLiteral("3.64*3.64"));
        return QDialog::Accepted;
    };
    auto editRooms = [&](TPrimaryEnergyRoomDialog& rooms) {
        rooms.AddRoom();
        EXPECT_EQ(rooms.List()->topLevelItem(1)->text(2), QStringLiteral("13.25"));
        EXPECT_EQ(rooms.List()->topLevelItem(1)->text(1), QStringLiteral("その他居室"));
        // MoveRoom(-1) moves the new bedroom up to index 0.
        rooms.MoveRoom(-1);
        EXPECT_EQ(rooms.List()->topLevelItem(0)->text(0), QStringLiteral("寝室"));
        EXPECT_TRUE(rooms.ExportFile(exported));
        rooms.DeleteRoom();
        EXPECT_EQ(rooms.List()->topLevelItemCount(), 1);
        // The exported file holds two rooms, and importing it after the delete gives two rooms,
        // not three, so an import replaces the list.
        EXPECT_TRUE(rooms.ImportFile(exported));
        EXPECT_EQ(rooms.List()->topLevelItemCount(), 2);
        return QDialog::Accepted;
    };
    // Both the room list and the entry dialog it opens come through the same hook, so the dialog's
    // dynamic type chooses the handler.
    prompts.OnDialog = [&](QDialog& d) -> int {
        if (auto* room = dynamic_cast<TRoomSetDialog*>(&d))
            return enterRoom(*room);
        return editRooms(dynamic_cast<TPrimaryEnergyRoomDialog&>(d));
    };
    Click(dialog, "RoomButton");
    // Only OK hands the working copy to the building, which then owns every room.
    EXPECT_TRUE(dialog.IsChange());
    ASSERT_EQ(building.RoomList.size(), 2u);
    EXPECT_EQ(building.RoomList[0]->Title, "寝室");
    EXPECT_EQ(building.RoomList[0]->FloorAreaText, "13.25"); // an imported area is a number
    EXPECT_EQ(building.RoomList[0]->Owner, &building);
    const auto* total = dialog.findChild<QLabel*>(QStringLiteral("RoomFloorTotalAreaText"));
    // The total floor area is 20.5 + 13.25 = 33.75.
    EXPECT_EQ(total->text(), QStringLiteral("33.75")); // the new room counts on the result page
}
