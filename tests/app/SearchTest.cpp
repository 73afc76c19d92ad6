/*
 * Drives the search, file-list and material-replace windows through their Qt widgets and checks
 * what they show and what they change. Each test writes its own files under the fixture's home
 * folder with WriteSmallHouse or WriteFileAtomically. It then either builds a dialog directly on a
 * material set attached to TMaterialLists, or opens a TMainWin and triggers its actions. Message
 * boxes and modal dialogs are answered through the fixture's prompts: Answers lists the buttons to
 * give, Messages records each text shown, and OnDialog receives each modal dialog and returns its
 * result. Column and ClickHeader read and sort a QTreeWidget the way a user sees and clicks it.
 */
#include "AppTestSupport.h"

#include "search/FolderMaterialReplaceDlg.h"
#include "search/MaterialReplaceForm.h"
#include "search/PartReplaceDlg.h"
#include "search/PartSearchFrm.h"
#include "tree/PartTreeModel.h"
#include "mainwindow/MainWin.h"
#include "mainwindow/OpenFileListDlg.h"

#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "document/BuildingFile.h"
#include "model/Part.h"
#include "report/EnergySavingStandardDlg.h"
#include "calc/BuildingCalcText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <map>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
namespace fs = std::filesystem;

namespace {

// The material folder from the source tree, not from the test's home folder. It is handed to the
// file-list dialogs and loaded into the replace test's set.
const fs::path kShippedData = fs::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material";

// Reads one column over the visible top-level rows in their current order. A row the filter hides
// drops out, and a sort shows up as a changed order. Child rows are not read.
QStringList Column(QTreeWidget& list, int column)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (!list.topLevelItem(i)->isHidden())
            texts << list.topLevelItem(i)->text(column);
    return texts;
}

// Clicks 5 pixels right of the section's left edge and halfway down the header. The click lands
// inside that section and goes through the header's own mouse handling.
void ClickHeader(QTreeWidget& list, int column)
{
    QHeaderView* header = list.header();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Adds nothing to AppTest, which supplies the home folder and prompts used below.
class SearchTest : public AppTest {};

TEST_F(SearchTest, FileListShowsSitesAndResultsMarksADamagedFileAndSorts)
{
    // The folder and file names are non-ASCII and the folder name has a space, so the listing is
    // exercised on such paths.
    const fs::path folder = home.path() / "建物 データ";
    fs::create_directories(folder);
    WriteSmallHouse(folder / "古い家.kvrb");
    WriteSmallHouse(folder / "新しい家.kvrb");
    // A .kvrb file that is no building file. The listing must show it with a reason and go on to
    // the next file.
    WriteFileAtomically(folder / "壊れた.kvrb", "not a building file");
    // Not a .kvrb file, so it must not appear; the three-row expectation below checks that.
    WriteFileAtomically(folder / "メモ.txt", "not listed");
    // Ages of 48 h, 24 h and 0 h fix the newest-first order, whatever order the files were written
    // in.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(folder / "古い家.kvrb", now - std::chrono::hours(48));
    fs::last_write_time(folder / "壊れた.kvrb", now - std::chrono::hours(24));
    fs::last_write_time(folder / "新しい家.kvrb", now);

    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    TOpenFileListDialog dialog(set, kShippedData);
    // Names the open document. After SetDataFolder lists the folder, FileName below reports that
    // row as the selected one.
    dialog.SetFileName(Q(folder / "古い家.kvrb"));
    dialog.SetDataFolder(Q(folder));
    dialog.show();
    QTreeWidget& list = dialog.List();

    // Newest first; the damaged file is listed with its reason and the listing went on.
    EXPECT_EQ(Column(list, TOpenFileListDialog::colFileName),
              (QStringList{QStringLiteral("新しい家"), QStringLiteral("壊れた"), QStringLiteral("古い家")}));
    // Row 0 is 新しい家, the newest file; its title, place, UA and ηAC are those of the small house
    // WriteSmallHouse writes.
    EXPECT_EQ(list.topLevelItem(0)->text(TOpenFileListDialog::colTitle), QStringLiteral("小さな家"));
    EXPECT_EQ(list.topLevelItem(0)->text(TOpenFileListDialog::colPrefecture), QStringLiteral("東京都"));
    EXPECT_EQ(list.topLevelItem(0)->text(TOpenFileListDialog::colCity), QStringLiteral("千代田区"));
    EXPECT_EQ(list.topLevelItem(0)->text(TOpenFileListDialog::colUa), QStringLiteral("0.37"));
    EXPECT_EQ(list.topLevelItem(0)->text(TOpenFileListDialog::colEtaAc), QStringLiteral("1.2"));
    // Row 1 is the damaged file: its note starts with the cannot-read text and names the file, and
    // its name cell carries an icon.
    EXPECT_TRUE(list.topLevelItem(1)->text(TOpenFileListDialog::colNote).startsWith(QStringLiteral("読み込めません: ")));
    EXPECT_TRUE(list.topLevelItem(1)->text(TOpenFileListDialog::colNote).contains(QStringLiteral("壊れた.kvrb")));
    EXPECT_FALSE(list.topLevelItem(1)->icon(TOpenFileListDialog::colFileName).isNull());
    // The open document's row is selected.
    EXPECT_EQ(dialog.FileName(), Q(folder / "古い家.kvrb"));

    // The sort column's header turns the order round; another column keeps it.
    ClickHeader(list, TOpenFileListDialog::colModified);
    // The list starts newest first, so one click on the time header puts the oldest file, 古い家 at
    // 48 h, first.
    EXPECT_EQ(Column(list, TOpenFileListDialog::colFileName).first(), QStringLiteral("古い家"));
    // A first click on another column sorts it in the direction the last click left, which is
    // ascending here: 古い家, 壊れた, 新しい家.
    ClickHeader(list, TOpenFileListDialog::colFileName);
    EXPECT_EQ(Column(list, TOpenFileListDialog::colFileName),
              (QStringList{QStringLiteral("古い家"), QStringLiteral("壊れた"), QStringLiteral("新しい家")}));

    // None of the file names contains 小さな. The two houses stay because their title does, and the
    // damaged file, which has no title, is hidden. The name order from the last sort is kept.
    dialog.findChild<QLineEdit*>(QStringLiteral("FilterEdit"))->setText(QStringLiteral("小さな"));
    EXPECT_EQ(Column(list, TOpenFileListDialog::colFileName),
              (QStringList{QStringLiteral("古い家"), QStringLiteral("新しい家")}));

    // Computing without opening shows the result dialog of that file.
    QString shownUa;
    // Receives the result dialog that CalcSelected opens modally and records the UA it carries.
    // Returning Accepted closes it.
    prompts.OnDialog = [&](QDialog& shown) {
        if (auto* result = qobject_cast<TEnergySavingStandardDialog*>(&shown))
            shownUa = QString::fromStdString(result->BuildingCalcText().AverageHeatTransferCoefficient);
        return int(QDialog::Accepted);
    };
    // Every readable file here is the same small house, so 0.37 is expected whichever row is
    // selected.
    EXPECT_TRUE(dialog.CalcSelected());
    EXPECT_EQ(shownUa, QStringLiteral("0.37"));

    // An empty folder lists nothing and hands back no file.
    fs::create_directories(home.path() / "空");
    // An empty folder clears the rows and the selection, so FileName no longer reports the old
    // house.
    dialog.SetDataFolder(Q(home.path() / "空"));
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_TRUE(dialog.FileName().isEmpty());
}

// Plain XML building documents are listed beside building files, the kind chooser narrows the list,
// a folder typed into the folder field is listed on Enter (which opens nothing), and the result of
// a listed file names its building.
TEST_F(SearchTest, FileListShowsXmlDocumentsByKindAndListsATypedFolder)
{
    const fs::path folder = home.path() / "図面 フォルダ";
    fs::create_directories(folder / "下");
    WriteSmallHouse(folder / "家.kvrb");
    // The same building written as plain XML to a .xml name, so it is listed under the second file
    // kind.
    WriteSmallHouse(folder / "家.xml", TBuildingFileForm::PlainXml);
    WriteFileAtomically(folder / "メモ.txt", "not listed");

    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    TOpenFileListDialog dialog(set, kShippedData);
    dialog.show();
    QTreeWidget& list = dialog.List();
    auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("KindCombo"));
    ASSERT_NE(kind, nullptr);
    // Index 0 takes both extensions. Below, index 2 keeps only the .xml row and index 1 only the
    // .kvrb row.
    EXPECT_EQ(kind->itemText(0), QStringLiteral("建物ファイル (*.kvrb *.xml)"));

    // Typed and entered: the folder is listed, the dialog stays open.
    auto* folderEdit = dialog.findChild<QLineEdit*>(QStringLiteral("FolderEdit"));
    folderEdit->setFocus();
    folderEdit->setText(Q(folder));
    // Return in the folder field must list the folder and not accept the dialog: result() stays 0
    // and the dialog stays visible.
    QTest::keyClick(folderEdit, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.DataFolder(), Q(folder));
    // The .kvrb row shows its name without the extension, while the .xml row keeps it. The names
    // are sorted here because the test does not fix their order.
    QStringList names = Column(list, TOpenFileListDialog::colFileName);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("家"), QStringLiteral("家.xml")}));
    // Both rows hold the same building, so both give UA 0.37.
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        EXPECT_EQ(list.topLevelItem(i)->text(TOpenFileListDialog::colUa), QStringLiteral("0.37"));

    kind->setCurrentIndex(2);
    EXPECT_EQ(Column(list, TOpenFileListDialog::colFileName), QStringList{QStringLiteral("家.xml")});
    kind->setCurrentIndex(1);
    EXPECT_EQ(Column(list, TOpenFileListDialog::colFileName), QStringList{QStringLiteral("家")});

    // A folder that is not there is named, and the list stays as it was.
    prompts.Answers = {QMessageBox::Ok};
    // A missing subfolder gets one message box, answered by the single Ok queued above. DataFolder
    // keeps the previous folder. Key_Enter is tried here where Return was tried above.
    folderEdit->setText(Q(folder / "ない"));
    QTest::keyClick(folderEdit, Qt::Key_Enter);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].startsWith(QStringLiteral("フォルダがありません")));
    EXPECT_EQ(dialog.DataFolder(), Q(folder));
    EXPECT_TRUE(dialog.isVisible());

    QString title;
    // Records the result dialog's title, which names the building title and the file with its
    // extension.
    prompts.OnDialog = [&](QDialog& shown) {
        title = shown.windowTitle();
        return int(QDialog::Accepted);
    };
    // With kind index 1 only the .kvrb row is left, so row 0 is 家.kvrb.
    list.setCurrentItem(list.topLevelItem(0));
    EXPECT_TRUE(dialog.CalcSelected());
    EXPECT_EQ(title, QStringLiteral("省エネルギー基準 - 小さな家 (家.kvrb)"));
}

// Two files carry different walls under one name: each row shows what the file gives when it is
// listed alone, whichever file was read first, and the lists never take either wall.
TEST_F(SearchTest, FileListComputesEachFileWithItsOwnMaterials)
{
    const fs::path both = home.path() / "二つ";
    const fs::path alone = home.path() / "一つ";
    fs::create_directories(both);
    fs::create_directories(alone);
    // a.kvrb is written as plain XML so that its text can be edited as a string. b.kvrb is that
    // text with the wall 壁U0.5 given 1.5 where a has 0.5.
    WriteSmallHouse(both / "a.kvrb", TBuildingFileForm::PlainXml);
    std::string text = ReadFileBytes(both / "a.kvrb");
    const std::string wall = "タイトル=\"壁U0.5\" カテゴリ=\"\" 熱貫流率=\"0.5\"";
    // Stops the test and prints the file text if the wall's attribute text is not there to
    // replace.
    ASSERT_NE(text.find(wall), std::string::npos) << text;
    text.replace(text.find(wall), wall.size(), "タイトル=\"壁U0.5\" カテゴリ=\"\" 熱貫流率=\"1.5\"");
    WriteFileAtomically(both / "b.kvrb", text);
    // A copy of b alone in its own folder gives the reference UA that b must show when it is
    // listed beside a.
    WriteFileAtomically(alone / "b.kvrb", text);

    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    TOpenFileListDialog dialog(set, kShippedData);
    // Lists a folder and maps each file name to its UA text. Names are unique within one folder,
    // so the map loses no row.
    const auto uaOf = [&](const QString& folder) {
        dialog.SetDataFolder(folder);
        std::map<QString, QString> ua;
        for (int i = 0; i < dialog.List().topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog.List().topLevelItem(i);
            ua[item->text(TOpenFileListDialog::colFileName)] = item->text(TOpenFileListDialog::colUa);
        }
        return ua;
    };
    // The lone b is listed first, so its wall has been read before the folder with both files is
    // listed.
    const QString bAlone = uaOf(Q(alone))[QStringLiteral("b")];
    const std::map<QString, QString> listed = uaOf(Q(both));
    EXPECT_EQ(listed.at(QStringLiteral("a")), QStringLiteral("0.37"));
    EXPECT_EQ(listed.at(QStringLiteral("b")), bAlone);
    // The edited wall must change UA at all; otherwise equality with bAlone would prove nothing.
    EXPECT_NE(bAlone, QStringLiteral("0.37"));
    // Listing files must not add either file's wall to the shared set.
    EXPECT_EQ(set.WallMaterialDB->GetMaterial("壁U0.5"), nullptr);
}

TEST_F(SearchTest, SearchWindowSelectsThePartInTheTree)
{
    const fs::path file = home.path() / "家.kvrb";
    WriteSmallHouse(file);
    TMainWin window;
    window.show();
    ASSERT_TRUE(window.OpenFile(Q(file)));
    // The search window is created by its action and found afterwards as a child of the main
    // window.
    window.findChild<QAction*>(QStringLiteral("PartSearchAction"))->trigger();
    auto* search = window.findChild<TPartSearchForm*>();
    ASSERT_NE(search, nullptr);
    QTreeWidget& table = search->Table();
    // Column 1 holds the small house's part titles in tree order: wall 南, window W1, and the
    // untitled ceiling and floor.
    EXPECT_EQ(Column(table, 1), (QStringList{QStringLiteral("南"), QStringLiteral("W1"), QString(), QString()}));
    EXPECT_EQ(Column(table, 0).at(1), QStringLiteral("窓"));
    EXPECT_EQ(Column(table, 4).at(1), QStringLiteral("3.04"));

    // The second kind button leaves only the window row. Clicking it must select W1 in the main
    // window.
    search->findChild<QRadioButton*>(QStringLiteral("KindRadio2"))->click();
    ASSERT_EQ(table.topLevelItemCount(), 1);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.topLevelItem(0)).center());
    ASSERT_NE(window.SelectedPart(), nullptr);
    EXPECT_EQ(window.SelectedPart()->Title, "W1");

    // A part deleted since the table was built is not handed out: the table is built anew.
    search->findChild<QRadioButton*>(QStringLiteral("KindRadio1"))->click();
    ASSERT_EQ(table.topLevelItemCount(), 1);
    // NewAction replaces the document, so the part behind the remaining row is gone. The click
    // finds that out, rebuilds the table for the new building, which has no matching row, and
    // selects nothing.
    window.NewAction->trigger();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.topLevelItem(0)).center());
    EXPECT_EQ(table.topLevelItemCount(), 0);
    search->close();
    // Closing the search window stores its width in AppData.
    EXPECT_GT(window.AppData().SearchFormWidth, 0);
}

TEST_F(SearchTest, ReplaceDialogChangesTheOpenBuildingThroughTheMainWindow)
{
    const fs::path file = home.path() / "家.kvrb";
    WriteSmallHouse(file);
    TMainWin window;
    window.show();
    ASSERT_TRUE(window.OpenFile(Q(file)));
    const std::string target = "軸組 充填 高性能グラスウール16K 105mm";
    // Three Ok answers: one for the refused accept and one for each of the two out-of-range
    // thicknesses.
    prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    prompts.OnDialog = [&](QDialog& shown) {
        // PartReplaceAction opens this dialog modally, so all checks and edits run in the handler
        // while it is shown.
        auto& dialog = dynamic_cast<TPartReplaceDialog&>(shown);
        auto* search = dialog.findChild<QComboBox*>(QStringLiteral("SearchCombo"));
        auto* replace = dialog.findChild<QComboBox*>(QStringLiteral("ReplaceCombo"));
        // The wall's material is preselected; the thickness waits for a kind or a replacement.
        EXPECT_EQ(search->currentText(), QStringLiteral("壁U0.5"));
        EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("ThicknessCheck"))->isEnabled());
        dialog.accept(); // refused: no replacement chosen
        EXPECT_EQ(prompts.Messages.value(0), QStringLiteral("置換を選択してください"));
        // A single material takes a thickness, but none that no layer can have.
        replace->setCurrentIndex(replace->findText(QStringLiteral("合板")));
        dialog.findChild<QCheckBox*>(QStringLiteral("ThicknessCheck"))->setChecked(true);
        auto* thickness = dialog.findChild<QLineEdit*>(QStringLiteral("ThicknessEdit"));
        // -100 lies below 0, and 1E4000 lies beyond the range of a double. Both are refused with
        // the 0 to 10000 mm range, and the message repeats the text as it was typed.
        for (const char* typed : {"-100", "1E4000"}) {
            thickness->setText(QString::fromLatin1(typed));
            dialog.accept();
            EXPECT_EQ(prompts.Messages.last(), QStringLiteral("厚さ %1 は範囲外です (0〜10000 mm)").arg(QString::fromLatin1(typed)));
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
        // Choosing a design specification as the replacement disables the thickness again.
        replace->setCurrentIndex(replace->findText(QString::fromStdString(target)));
        // A design specification carries its own thickness.
        EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("ThicknessCheck"))->isEnabled());
        dialog.accept();
        // Returns the dialog's own result, Accepted once the replacement is valid, so the window
        // applies it.
        return dialog.result();
    };
    window.PartReplaceAction->trigger();
    // The replacement marks the building changed, and part 0, the wall, now names the design
    // specification.
    EXPECT_TRUE(window.IsChange());
    EXPECT_EQ(dynamic_cast<TPart&>(*window.Building().GetPart(0)).MaterialName, target);
}

TEST_F(SearchTest, FolderReplaceWritesChangedCopiesAndSummarises)
{
    const fs::path source = home.path() / "元";
    const fs::path dest = home.path() / "先";
    fs::create_directories(source);
    WriteSmallHouse(source / "a.kvrb");
    WriteSmallHouse(source / "b.kvrb");
    // The unreadable c.kvrb must be skipped, counted and named in the summary, and not written to
    // the destination.
    WriteFileAtomically(source / "c.kvrb", "broken");
    const std::string before = ReadFileBytes(source / "a.kvrb");
    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    set.SetMaterialDir(kShippedData);
    // Loads the shipped materials, among them the design specification used as the replacement.
    set.Load();
    // The small house's own materials join the set as they do when one of its files is opened.
    std::unique_ptr<TBuilding> opened;
    // Only the side effect on the set is used: opened itself is not read again.
    LoadBuildingFile(source / "a.kvrb", opened, set);
    TFolderMaterialReplaceDialog dialog(set, QString());
    dialog.SourceEdit().setText(Q(source));
    // A destination inside the source folder is refused before anything is written. Convert
    // returns false with a message, and the out folder is not created.
    dialog.DestEdit().setText(Q(source / "out"));
    auto* search = dialog.findChild<QComboBox*>(QStringLiteral("SearchCombo"));
    auto* replace = dialog.findChild<QComboBox*>(QStringLiteral("ReplaceCombo"));
    const QString target = QStringLiteral("軸組 充填 高性能グラスウール16K 105mm");
    search->setCurrentIndex(search->findText(QStringLiteral("壁U0.5")));
    replace->setCurrentIndex(replace->findText(target));

    // Two Ok answers: one for the refusal and one for the summary after the real conversion.
    prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok};
    EXPECT_FALSE(dialog.Convert());
    EXPECT_TRUE(prompts.Messages.value(0).contains(QStringLiteral("変換元フォルダとその中以外"))) << prompts.Messages.value(0).toStdString();
    EXPECT_FALSE(fs::exists(source / "out"));
    dialog.DestEdit().setText(Q(dest));
    // With dest outside the source, a.kvrb and b.kvrb are replaced and c.kvrb is skipped, giving 2
    // and 1 in the summary.
    EXPECT_TRUE(dialog.Convert());
    EXPECT_TRUE(prompts.Messages.value(1).startsWith(QStringLiteral("変換が終了しました")));
    EXPECT_TRUE(prompts.Messages.value(1).contains(QStringLiteral("置換したファイル: 2 件")));
    EXPECT_TRUE(prompts.Messages.value(1).contains(QStringLiteral("読み飛ばしたファイル: 1 件")));
    EXPECT_TRUE(prompts.Messages.value(1).contains(QStringLiteral("c.kvrb")));
    // The source files stay byte for byte as they were; only the copies in dest carry the change.
    EXPECT_EQ(ReadFileBytes(source / "a.kvrb"), before);
    std::unique_ptr<TBuilding> changed;
    LoadBuildingFile(dest / "b.kvrb", changed, set);
    EXPECT_EQ(dynamic_cast<TPart&>(*changed->GetPart(0)).MaterialName, target.toStdString());
    EXPECT_FALSE(fs::exists(dest / "c.kvrb"));
}

TEST_F(SearchTest, FolderReplaceShowsTheOpenFileAgainWhenItWasReplaced)
{
    const fs::path source = home.path() / "元";
    const fs::path dest = home.path() / "先";
    fs::create_directories(source);
    fs::create_directories(dest);
    WriteSmallHouse(source / "家.kvrb");
    // The destination already holds 家.kvrb, and that copy is the one opened in the window, so the
    // conversion overwrites the open file.
    WriteSmallHouse(dest / "家.kvrb");
    TMainWin window;
    window.show();
    ASSERT_TRUE(window.OpenFile(Q(dest / "家.kvrb")));
    const QString target = QStringLiteral("軸組 充填 高性能グラスウール16K 105mm");
    // One Ok for the summary message shown by Convert.
    prompts.Answers = {QMessageBox::Ok};
    prompts.OnDialog = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<TFolderMaterialReplaceDialog&>(shown);
        dialog.SourceEdit().setText(Q(source));
        dialog.DestEdit().setText(Q(dest));
        auto* search = dialog.findChild<QComboBox*>(QStringLiteral("SearchCombo"));
        auto* replace = dialog.findChild<QComboBox*>(QStringLiteral("ReplaceCombo"));
        search->setCurrentIndex(search->findText(QStringLiteral("壁U0.5")));
        replace->setCurrentIndex(replace->findText(target));
        EXPECT_TRUE(dialog.Convert());
        return int(QDialog::Accepted);
    };
    window.FolderMaterialReplaceAction->trigger();
    // The window shows the rewritten file: its wall carries the new material and, matching the
    // file on disk, is not marked changed.
    EXPECT_EQ(dynamic_cast<TPart&>(*window.Building().GetPart(0)).MaterialName, target.toStdString());
    EXPECT_FALSE(window.IsChange());
}

} // namespace
