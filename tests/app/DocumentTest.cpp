/*
 * Exercises the main window's document commands through its actions on real files in a folder
 * under the fixture's home: opening, copying and moving parts, saving, saving as, new documents,
 * templates, recent, dropped and command-line files, and importing materials. Each test scripts
 * the fixture's prompts beforehand, giving FileNames for file dialogs and Answers for message
 * boxes, and afterwards reads Messages and Presets to see what was asked. TreeTexts flattens the
 * part tree into indented lines so a whole tree compares as one list, and SmallHouseTree is that
 * list for the house WriteSmallHouse writes.
 */
#include "AppTestSupport.h"

#include "database/CompanyInfo.h"
#include "tree/PartTreeModel.h"
#include "mainwindow/MainWin.h"

#include <QAction>
#include <QLabel>
#include <QTreeView>

#include <filesystem>
#include <fstream>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
namespace fs = std::filesystem;

namespace {

// Node texts of the whole tree, depth first, indented by level.
QStringList TreeTexts(TMainWin& window)
{
    QStringList texts;
    const TPartTreeModel& model = window.TreeModel();
    // A std::function lets the lambda call itself; each level adds two spaces, and only column 0
    // is read.
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& index, int depth) {
        texts << QString(depth * 2, QLatin1Char(' ')) + model.data(index).toString();
        for (int row = 0; row < model.rowCount(index); ++row)
            walk(model.index(row, 0, index), depth + 1);
    };
    // The walk starts at the building node at depth 0, so its parts are indented by two spaces.
    walk(model.RootIndex(), 0);
    return texts;
}

int IndexOfName(const TMaterialDatabase& list, const char* name)
{
    // Gives -1 for a name the list does not hold, which the import test checks before importing.
    return list.IndexOf(list.GetMaterial(name));
}

class DocumentTest : public AppTest {
protected:
    DocumentTest()
    {
        // A folder name with Japanese characters and a blank, as users have them.
        folder = home.path() / "建物 ファイル";
        fs::create_directories(folder);
        // Written fresh for each test, so edits and saves never reach the next one.
        house = folder / "小さな家.kvrb";
        WriteSmallHouse(house);
        window.show();
    }

    fs::path folder;
    fs::path house;
    TMainWin window;
};

// The building has three direct parts, with the window nested under the wall, and PartCount counts
// only those three.
const QStringList SmallHouseTree = {
    QStringLiteral("住宅 [ 小さな家 ]"), QStringLiteral("  外壁(南) [ 南 ]"), QStringLiteral("    窓 [ W1 ]"),
    QStringLiteral("  天井"), QStringLiteral("  床"),
};

} // namespace

TEST_F(DocumentTest, OpenEditSaveAndReopen)
{
    prompts.FileNames = {Q(house)};
    // The file dialog takes the first scripted name.
    window.OpenAction->trigger();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ[小さな家]"));
    EXPECT_EQ(TreeTexts(window), SmallHouseTree);
    EXPECT_FALSE(window.IsChange());
    // Opening a file puts it on the recent list.
    EXPECT_EQ(window.RecentFiles(), QStringList{Q(house)});

    // Copy the wall (with its window) and move the copy to the top.
    window.SelectPart(window.Building().GetPart(0));
    // Three moves up bring a part from index 3, the last of four, to index 0.
    window.CopyAction->trigger();
    window.PartUpAction->trigger();
    window.PartUpAction->trigger();
    window.PartUpAction->trigger();
    EXPECT_TRUE(window.IsChange());

    const fs::path copy = folder / "写し.kvrb";
    prompts.FileNames = {Q(copy)};
    window.SaveAsAction->trigger();
    EXPECT_FALSE(window.IsChange());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ[写し]"));
    // The recent list holds the newest file first.
    EXPECT_EQ(window.RecentFiles(), (QStringList{Q(copy), Q(house)}));

    TMainWin again;
    again.show();
    // A second window reads the saved copy back, showing that the copied wall brought its window
    // with it.
    ASSERT_TRUE(again.OpenFile(Q(copy)));
    EXPECT_EQ(TreeTexts(again), (QStringList{QStringLiteral("住宅 [ 小さな家 ]"), QStringLiteral("  外壁(南) [ 南 ]"),
                                             QStringLiteral("    窓 [ W1 ]"), QStringLiteral("  外壁(南) [ 南 ]"),
                                             QStringLiteral("    窓 [ W1 ]"), QStringLiteral("  天井"),
                                             QStringLiteral("  床")}));
}

TEST_F(DocumentTest, ADamagedFileLeavesTheOpenDocumentAsItWas)
{
    ASSERT_TRUE(window.OpenFile(Q(house)));
    window.SelectPart(&window.Building());
    // The added group gives the document unsaved changes.
    window.PartAddActions.at(TPartKindType::pkPartGroup)->trigger();
    const QStringList before = TreeTexts(window);

    const fs::path broken = fs::path(KALVORA_TEST_FIXTURES) / "document" / "broken-flipped-byte.kvrb";
    // No declines saving those changes and Ok closes the error, which is therefore the second
    // message.
    prompts.Answers = {QMessageBox::No, QMessageBox::Ok};
    prompts.FileNames = {Q(broken)};
    window.OpenAction->trigger();
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_TRUE(prompts.Messages[1].contains(QStringLiteral("建物ファイルではないか、ファイルが壊れています")));
    EXPECT_TRUE(prompts.Messages[1].contains(QStringLiteral("broken-flipped-byte.kvrb")));
    // A failed open leaves the tree, change mark, file name and recent list as they were.
    EXPECT_EQ(TreeTexts(window), before);
    EXPECT_TRUE(window.IsChange()) << "the unsaved changes are still there to be saved";
    EXPECT_EQ(window.FileName(), Q(house));
    EXPECT_EQ(window.RecentFiles(), QStringList{Q(house)});
    // The tree still works on the parts it shows.
    window.SelectPart(window.Building().GetPart(0));
    window.CopyAction->trigger();
    // The three parts, the added group and the copy make five.
    EXPECT_EQ(window.Building().PartCount(), 5);
}

TEST_F(DocumentTest, SaveQuestionYesSavesAndGoesOn)
{
    ASSERT_TRUE(window.OpenFile(Q(house)));
    // Part 2 is the floor, the last of the three.
    window.SelectPart(window.Building().GetPart(2));
    window.Tree().setFocus();
    // Ok confirms the deletion.
    prompts.Answers = {QMessageBox::Ok};
    window.DeleteAction->trigger();
    ASSERT_EQ(window.Building().PartCount(), 2);

    // Yes answers the save question, so the deletion reaches the file before the new document
    // replaces it.
    prompts.Answers = {QMessageBox::Yes};
    window.NewAction->trigger();
    EXPECT_EQ(window.Building().PartCount(), 0);
    EXPECT_TRUE(window.FileName().isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ"));

    ASSERT_TRUE(window.OpenFile(Q(house)));
    EXPECT_EQ(window.Building().PartCount(), 2) << "the deletion was saved";
}

TEST_F(DocumentTest, AFailedSaveCancelsTheCommandAndKeepsEverything)
{
    ASSERT_TRUE(window.OpenFile(Q(house)));
    window.SelectPart(window.Building().GetPart(0));
    window.CopyAction->trigger();

    // The chosen name lies below a file, so the save cannot happen.
    const QString impossible = Q(house / "x.kvrb");
    prompts.Answers = {QMessageBox::Ok};
    prompts.FileNames = {impossible};
    window.SaveAsAction->trigger();
    // Only the error was shown; the name, the title's change mark and the change flag stay.
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(window.FileName(), Q(house));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ[小さな家] *")) << "the changes are still unsaved";
    EXPECT_TRUE(window.IsChange());

    // The same failure behind the save question stops the command.
    prompts.Answers = {QMessageBox::No};
    window.NewAction->trigger();
    window.PartAddActions.at(TPartKindType::pkPartGroup)->trigger();
    // Yes saves under the impossible name, and Ok closes its error.
    prompts.Answers = {QMessageBox::Yes, QMessageBox::Ok};
    prompts.FileNames = {impossible};
    window.NewAction->trigger();
    // Four messages: the first error, the two save questions and the second error.
    EXPECT_EQ(prompts.Messages.size(), 4);
    // The group is still there because the failed save stopped the new document.
    EXPECT_EQ(window.Building().PartCount(), 1);
    EXPECT_TRUE(window.IsChange());
}

TEST_F(DocumentTest, AFailedSaveAsKeepsTheNameAndTheDataFolder)
{
    window.PartAddActions.at(TPartKindType::pkPartGroup)->trigger();
    // Set so the test can see that a failed save as leaves the data folder alone.
    window.AppData().DataFilePath = folder.string();
    // The chosen name lies below a file in another folder, so the save cannot happen.
    const fs::path blocker = home.path() / "別の場所";
    // The blocker is a file, so no folder can be made below it.
    WriteSmallHouse(blocker);
    prompts.Answers = {QMessageBox::Ok};
    prompts.FileNames = {Q(blocker / "新しい家.kvrb")};
    window.SaveAsAction->trigger();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(window.FileName().isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ *"));
    EXPECT_EQ(window.AppData().DataFilePath, folder.string());
    EXPECT_TRUE(window.IsChange());
}

// A new document is proposed under its building's title; a saved file names itself without the
// folder, which would carry the user's name into files sent to clients.
TEST_F(DocumentTest, SaveAsProposesTheTitleAndTheFileRecordsNoFolder)
{
    prompts.FileNames = {Q(house)};
    window.ModelFileAction->trigger(); // untitled, its building titled 小さな家
    // The colon in the title becomes an underscore in the proposed name: 山田邸: 案2 gives 山田邸_
    // 案2.kvrb.
    window.Building().Title = "山田邸: 案2";
    const fs::path saved = folder / "山田邸_ 案2.kvrb";
    prompts.FileNames = {Q(saved)};
    window.SaveAsAction->trigger();
    EXPECT_EQ(prompts.Presets.last(), QStringLiteral("山田邸_ 案2.kvrb"));
    ASSERT_EQ(window.FileName(), Q(saved));
    prompts.FileNames = {QString()};
    // A second save as shows what is proposed for a document that already has a file.
    window.SaveAsAction->trigger();
    EXPECT_EQ(prompts.Presets.last(), Q(saved)) << "a document with a file keeps its name";

    // Fresh lists and a fresh material set read the saved file outside the window, together with
    // its company info.
    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    TCompanyInfo info;
    std::unique_ptr<TBuilding> loaded;
    LoadBuildingFile(saved, loaded, set, &info);
    EXPECT_EQ(info.FileName, "山田邸_ 案2.kvrb");
}

TEST_F(DocumentTest, TemplateRecentFilesDroppedFilesAndCommandLine)
{
    prompts.FileNames = {Q(house)};
    // The template is read from the house but leaves the document untitled.
    window.ModelFileAction->trigger();
    EXPECT_EQ(TreeTexts(window), SmallHouseTree);
    EXPECT_TRUE(window.FileName().isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ"));

    // A building file dropped with its extension in capitals is not taken.
    const fs::path capitals = folder / "CAPS.KVRB";
    fs::copy_file(house, capitals);
    window.NewAction->trigger();
    // The order decides: with CAPS.KVRB first nothing opens, and with the house first the house
    // opens.
    window.DropFiles({Q(capitals), Q(house)});
    EXPECT_EQ(window.Building().PartCount(), 0);
    window.DropFiles({Q(house), Q(capitals)});
    EXPECT_EQ(window.FileName(), Q(house));

    // A recent file that has gone is offered for removal from the list.
    const fs::path gone = folder / "消えた.kvrb";
    fs::copy_file(house, gone);
    // Opening and then removing the file leaves a recent entry that points nowhere.
    ASSERT_TRUE(window.OpenFile(Q(gone)));
    fs::remove(gone);
    auto* item = window.findChild<QAction*>(QStringLiteral("HistoryFile0"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("消えた.kvrb"));
    // Ok agrees to remove the entry from the list.
    prompts.Answers = {QMessageBox::Ok};
    item->trigger();
    EXPECT_EQ(prompts.Messages.last(), QStringLiteral("選択された設定ファイルがありません\n履歴から削除しますか？"));
    EXPECT_EQ(window.RecentFiles(), QStringList{Q(house)});
    EXPECT_EQ(window.FileName(), Q(gone)) << "nothing else was opened";

    // Files named on the command line open at the first show; options and missing files are passed by.
    TMainWin started;
    // The option and the missing file are passed over, and the house opens when the window is
    // first shown.
    started.SetCommandLineFiles({QStringLiteral("-debug"), Q(folder / "ない.kvrb"), Q(house)});
    started.show();
    EXPECT_EQ(started.FileName(), Q(house));
    EXPECT_EQ(TreeTexts(started), SmallHouseTree);
    EXPECT_EQ(started.RecentFiles().value(0), Q(house)) << "the list is shared through the settings file";
}

TEST_F(DocumentTest, ImportOfAMaterialExchangeFile)
{
    const fs::path exchange = folder / "材料.kvri";
    // The exchange file is a copy of the house under the import extension.
    fs::copy_file(house, exchange);
    ASSERT_EQ(IndexOfName(*window.AllMaterialDB().WallMaterialDB, "壁U0.5"), -1);
    prompts.FileNames = {Q(exchange)};
    prompts.Answers = {QMessageBox::Ok};
    // Ok closes the report of the import.
    window.ImportMaterialAction->trigger();
    EXPECT_EQ(prompts.Messages.value(0), QStringLiteral("設計仕様・材料をインポートしました"));
    EXPECT_GE(IndexOfName(*window.AllMaterialDB().WallMaterialDB, "壁U0.5"), 0);
    EXPECT_EQ(window.Building().PartCount(), 0) << "only the materials are read";

    // The lists were written back: a fresh start sees the material.
    TMainWin again;
    again.show();
    EXPECT_GE(IndexOfName(*again.AllMaterialDB().WallMaterialDB, "壁U0.5"), 0);
}

TEST_F(DocumentTest, AnExampleShowsItsWholeTree)
{
    ASSERT_TRUE(window.OpenFile(QStringLiteral(KALVORA_SOURCE_DIR "/examples/timber-house-tokyo.xml")));
    const QStringList texts = TreeTexts(window);
    EXPECT_EQ(texts.mid(0, 4), (QStringList{QStringLiteral("住宅 [ 八王子の家 (木造2階建て) ]"),
                                          QStringLiteral("  グループ [ 1階 ]"),
                                          QStringLiteral("    外壁(南) [ 1階 南壁 ]"),
                                          QStringLiteral("      窓 [ LDK 掃出し窓1 ]")}));
    EXPECT_TRUE(texts.contains(QStringLiteral("    土間外周 [ 玄関土間 ]")));
    EXPECT_TRUE(texts.contains(QStringLiteral("      基礎壁(北) [ 玄関土間 北 ]")));
    EXPECT_TRUE(texts.contains(QStringLiteral("    天井 [ 2階 天井 ]")));
    // The line heat transfer part is hidden for this timber house and shown for the concrete flat
    // below.
    EXPECT_FALSE(window.PartAddActions.at(TPartKindType::pkLineHeatTransfer)->isVisible()) << "a timber house";

    // A plain XML document is saved back as plain XML.
    const fs::path flat = folder / "flat.xml";
    // A copy is edited so the shipped example stays as it is.
    fs::copy_file(fs::path(KALVORA_SOURCE_DIR) / "examples" / "flat-osaka.xml", flat);
    ASSERT_TRUE(window.OpenFile(Q(flat)));
    EXPECT_TRUE(window.PartAddActions.at(TPartKindType::pkLineHeatTransfer)->isVisible()) << "reinforced concrete";
    const int parts = window.Building().PartCount();
    window.SelectPart(window.Building().GetPart(0));
    window.CopyAction->trigger();
    window.SaveAction->trigger();
    EXPECT_FALSE(window.IsChange());
    std::ifstream saved(flat, std::ios::binary);
    std::string head(5, '\0');
    // The first five bytes of the saved file show it is still XML text.
    saved.read(head.data(), 5);
    EXPECT_EQ(head, "<?xml");
    ASSERT_TRUE(window.OpenFile(Q(flat)));
    // Reopening gives one more part than before: the copy that was saved.
    EXPECT_EQ(window.Building().PartCount(), parts + 1);
}
