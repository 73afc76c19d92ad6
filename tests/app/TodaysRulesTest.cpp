// The rules of the day in the app: the notice of the retired foundation method, its conversion as
// one undo step, the foundation ψ tables in 設定, and the frame kind of window entries.

#include "AppTestSupport.h"

#include "materialdialogs/MaterialEntryDialog.h"
#include "materialdialogs/MaterialListDialog.h"
#include "materialdialogs/UnfloorTableDialog.h"
#include "report/CalculationSheetForm.h"
#include "report/EnergySavingStandardDlg.h"
#include "mainwindow/MainWin.h"
#include "mainwindow/OpenFileListDlg.h"
#include "mainwindow/UndoHistory.h"

#include "database/AllMaterialDatabase.h"
#include "document/BuildingFile.h"
#include "document/BuildingSnapshot.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/UnfloorPart.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
namespace fs = std::filesystem;
using K = TPartKindType;

namespace {

// Each test starts with the small house written to home and opened in a shown main window, with
// focus on the part tree.
class TodaysRulesTest : public AppTest {
protected:
    TodaysRulesTest()
    {
        house = home.path() / "小さな家.kvrb";
        WriteSmallHouse(house);
        window.show();
        EXPECT_TRUE(window.OpenFile(QString::fromStdString(house.string())));
        window.Tree().setFocus();
    }

    // Adds an old-method foundation of 10 m open-air perimeter at the end of the building,
    // answering the notice it shows; returns the messages shown.
    QStringList AddOldFoundation()
    {
        // With the building selected, the new foundation is added as the last top-level part,
        // where PartList.back() finds it.
        window.SelectPart(&window.Building());
        // One Ok answers the notice shown on adding. Messages is cleared so that the returned list
        // holds only this addition's texts.
        prompts.Answers = {QMessageBox::Ok};
        prompts.Messages.clear();
        window.PartAddActions.at(K::pkUnfloor)->trigger();
        // The frame lets go of the new part before the test writes into it.
        window.SelectPart(&window.Building());
        // The edit goes through ChangeBuilding, so it is an undo step of its own after the
        // addition; the first test undoes both.
        window.ChangeBuilding(QStringLiteral("基礎・土間床 の編集"), [&] {
            auto& part = dynamic_cast<TUnfloorPart&>(*window.Building().PartList.back());
            part.Title = "玄関土間";
            part.AreaText = "5";
            part.OpenAirLengthStr = "10";
        });
        return prompts.Messages;
    }

    fs::path house;
    TMainWin window;
};

} // namespace

TEST_F(TodaysRulesTest, AddingAnOldMethodPartShowsTheNoticeAndTheResultsCarryIt)
{
    const QStringList messages = AddOldFoundation();
    ASSERT_EQ(messages.size(), 1);
    // The notice names the retired method and points to entry by the slab perimeter and foundation
    // wall instead.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("基礎・土間床(旧評価方法)は2026年10月31日"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("土間外周と基礎壁で入力してください"))) << messages[0].toStdString();

    // The result dialog says it above the results, and so do both sheets.
    QString notice;
    QStringList sheets;
    // Every dialog carrying the RetiredMethodNotice label records it: the result dialog into
    // notice, any other into a new entry of sheets. Each dialog is closed with Rejected.
    prompts.OnDialog = [&](QDialog& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("RetiredMethodNotice")))
            (dynamic_cast<TEnergySavingStandardDialog*>(&dialog) ? notice : sheets.emplace_back()) = label->text();
        // Both sheets are opened from inside the result dialog's handler, so the handler runs
        // again for each sheet while the result dialog is still shown.
        if (auto* result = dynamic_cast<TEnergySavingStandardDialog*>(&dialog)) {
            result->ShowSimpleCalcSheet();
            result->ShowCalcSheet();
        }
        return QDialog::Rejected;
    };
    window.EnergySavingStandardCalcAction->trigger();
    // Cleared so that this handler does not answer later dialogs.
    prompts.OnDialog = nullptr;
    // The notice names the old-method part by its title.
    EXPECT_TRUE(notice.contains(QStringLiteral("（対象: 玄関土間）"))) << notice.toStdString();
    EXPECT_EQ(sheets, (QStringList{notice, notice}));

    // The file list marks the file in its note column.
    const fs::path folder = home.path() / "一覧";
    fs::create_directories(folder);
    // The current building is saved to a new folder so that the file list reads the old-method
    // part from disk.
    TBuildingFile file;
    file.FileName = folder / "古い基礎.kvrb";
    file.Building = &window.Building();
    file.AllMaterialDB = &window.AllMaterialDB();
    file.Save();
    TOpenFileListDialog list(window.AllMaterialDB(), window.AllMaterialDB().MaterialDir());
    list.SetDataFolder(QString::fromStdString(folder.string()));
    ASSERT_EQ(list.List().topLevelItemCount(), 1);
    // The note column carries the same text the result dialog shows.
    EXPECT_EQ(list.List().topLevelItem(0)->text(TOpenFileListDialog::colNote), notice);

    // A building without the old method shows none.
    window.UndoAction->trigger();
    window.UndoAction->trigger();
    EXPECT_EQ(window.Building().PartList.back()->PartKind, K::pkFloor);
    // A result dialog built on a building without the old method has no notice label at all, not
    // an empty one.
    TEnergySavingStandardDialog dialog;
    dialog.SetResult(window.Building(), TStandardCalcResult{});
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("RetiredMethodNotice")), nullptr);
}

TEST_F(TodaysRulesTest, ConversionIsOneUndoStepAndReportsWhatChanged)
{
    AddOldFoundation();
    // The snapshot before conversion that the undo must give back exactly.
    const std::string before = TakeBuildingSnapshot(window.Building());
    // Conversion works on the selected part and is offered only for an old-method part, as its
    // disabling after conversion shows.
    window.SelectPart(window.Building().PartList.back().get());
    ASSERT_TRUE(window.ConvertUnfloorAction->isEnabled());
    prompts.Answers = {QMessageBox::Ok};
    prompts.Messages.clear();
    window.ConvertUnfloorAction->trigger();
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QString report = prompts.Messages[0];
    // Uninsulated: the old formula gives 1.80, the new wall embedded 0.3 m the default 0.99.
    EXPECT_TRUE(report.contains(QStringLiteral("線熱貫流率ψ(W/mK)  変換前 1.80 → 変換後 外気側 0.99"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("外皮平均熱貫流率UA(W/㎡K)  変換前 "))) << report.toStdString();
    // The report also states the direction it assigned.
    EXPECT_TRUE(report.contains(QStringLiteral("「北」としました"))) << report.toStdString();

    const TBasePart& converted = *window.Building().PartList.back();
    EXPECT_EQ(converted.PartKind, K::pkUnfloorOuter);
    EXPECT_EQ(converted.Title, "玄関土間");
    ASSERT_EQ(converted.PartCount(), 1);
    EXPECT_EQ(window.SelectedPart(), &converted);
    EXPECT_FALSE(window.ConvertUnfloorAction->isEnabled());
    // The undo caption names the part by its title, and one undo below gives back the whole state.
    EXPECT_EQ(window.UndoAction->text(), QStringLiteral("元に戻す: 基礎・土間床 [ 玄関土間 ] の変換"));

    window.UndoAction->trigger();
    EXPECT_EQ(TakeBuildingSnapshot(window.Building()), before);
    EXPECT_EQ(window.Building().PartList.back()->PartKind, K::pkUnfloor);
}

TEST_F(TodaysRulesTest, RowsAddedToTheTableAreCheckedWrittenAndUsed)
{
    TAllMaterialDatabase& all = window.AllMaterialDB();
    // The table file in the material folder, read again at the end to check that the added row was
    // written.
    const fs::path file = all.MaterialDir() / TUnfloorLineHeatTransferTableFile::FileName;
    const std::size_t shipped = all.UnfloorLineHeatTransferTable->Rows().size();
    ASSERT_GT(shipped, 0u);
    prompts.OnDialog = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<TUnfloorTableDialog&>(shown);
        QTableWidget& table = dialog.Table();
        EXPECT_EQ(static_cast<std::size_t>(table.rowCount()), shipped);
        // A key that is there already is refused.
        prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok};
        dialog.AddRow(); // 布基礎, top or none, a 0, b 0: shipped
        EXPECT_EQ(static_cast<std::size_t>(table.rowCount()), shipped);
        // Index 2 of OutClassCombo gives a key not yet in the table, so this row is added.
        Child<QComboBox>(dialog, "OutClassCombo")->setCurrentIndex(2);
        dialog.AddRow();
        const int row = table.rowCount() - 1;
        // Columns 4 to the last hold the ψ values. All are set to 0.58, then column 9 gets a text
        // that is not a number.
        for (int column = 4; column < table.columnCount(); ++column)
            table.item(row, column)->setText(QStringLiteral("0.58"));
        table.item(row, 9)->setText(QStringLiteral("abc"));
        dialog.accept(); // refused: the row and the column are named
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        table.item(row, 9)->setText(QStringLiteral("0.57"));
        dialog.accept();
        return dialog.result();
    };
    window.UnfloorTableAction->trigger();
    prompts.OnDialog = nullptr;
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(prompts.Messages[0], QStringLiteral("この組合せの行は既にあります (1 行目)"));
    EXPECT_EQ(prompts.Messages[1],
              QStringLiteral("%1 行目: 線熱貫流率(幅0.3m以上0.45m未満 区分5)「abc」は数値ではありません").arg(shipped + 1));
    // Find looks up the added row by its key. Values[5] comes from column 9 (9 − 4 = 5), and
    // Values[0] from column 4.
    const auto* added = all.UnfloorLineHeatTransferTable->Find(TUnfloorOuterType::uotNunoKiso,
                                                               TTeibanSideType::tsInside, 2, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Values[5], 0.57L);
    EXPECT_EQ(added->Values[0], 0.58L);
    // The data folder's file holds it for the next start.
    TUnfloorLineHeatTransferTable reread;
    TUnfloorLineHeatTransferTableFile::Read(file, reread);
    EXPECT_EQ(reread.Rows().size(), shipped + 1);
}

TEST_F(TodaysRulesTest, WindowEntriesShowAndKeepTheirFrameKind)
{
    TMaterialDatabase& windows = *window.AllMaterialDB().WindowMaterialDB;
    // A list in window mode shows three columns, the third being the frame kind.
    TMaterialListDialog list(windows, K::pkWindow, TListMode::lmWindow, window.AllMaterialDB().MaterialDir());
    auto* table = Child<QTableWidget>(list, "ListView");
    ASSERT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("建具の種類"));
    prompts.OnDialog = [&](QDialog& entry) {
        auto* frame = Child<QComboBox>(entry, "FrameKindCombo");
        EXPECT_EQ(frame->currentIndex(), 0); // a new entry does not consider the frame
        EXPECT_EQ(frame->itemText(1), QStringLiteral("木製建具・樹脂製建具（枠の影響 × 0.72）"));
        Child<QLineEdit>(entry, "MaterialEdit")->setText(QStringLiteral("樹脂サッシ Low-E"));
        Child<QLineEdit>(entry, "ValueEdit")->setText(QStringLiteral("2.33"));
        // Index 1 is the wood or resin frame, whose text is checked above.
        frame->setCurrentIndex(1);
        entry.accept();
        return entry.result();
    };
    // AddMaterial opens the entry dialog modally; the handler fills it in and accepts it.
    list.AddMaterial();
    prompts.OnDialog = nullptr;
    const auto shown = table->findItems(QStringLiteral("樹脂サッシ Low-E"), Qt::MatchExactly);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(table->item(shown[0]->row(), 2)->text(), QStringLiteral("木製・樹脂製"));
    // After accept the window database holds the new entry with the chosen frame kind.
    list.accept();
    const auto* entry = dynamic_cast<const TWindowMaterial*>(windows.GetMaterial("樹脂サッシ Low-E"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->FrameKind, TWindowFrameKindType::wfkWoodenResin);

    // Editing shows the stored kind and keeps it when nothing else changes.
    TMaterialEntryDialog edit(TEntryKind::ekWindow, windows, {});
    edit.SetMaterial(*entry);
    EXPECT_EQ(Child<QComboBox>(edit, "FrameKindCombo")->currentIndex(), 1);
    TWindowMaterial copy;
    edit.WriteTo(copy);
    EXPECT_EQ(copy.FrameKind, TWindowFrameKindType::wfkWoodenResin);
}
