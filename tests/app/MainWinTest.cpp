/*
 * Drives the main window through its actions and checks what a user sees: command captions and
 * shortcuts, menu order, the save question on a changed document, the help links, and the window's
 * place restored by a later instance. Each test builds its own TMainWin under the AppTest fixture.
 * Its prompts object feeds queued answers to message boxes and file dialogs, records the messages
 * shown, and lets a callback handle modal dialogs. The place and splitter tests rely on one window
 * storing its layout when it closes and the next one reading it back.
 */
#include "AppTestSupport.h"

#include "mainwindow/MainWin.h"

#include "base/Version.h"
#include "database/AppData.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QUrl>

#include <filesystem>

using namespace kalvora::app;
using namespace kalvora::app::test;

namespace {

// Collects every URL passed to Open. Once it is registered as the https handler, opening a link
// calls this slot by name, so it has to be a real slot of a Q_OBJECT class.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls << url; }
};

// Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value.
// A missing action is reported here and comes back as null.
QAction* Action(TMainWin& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

class MainWinTest : public AppTest {};

} // namespace

// Each row pairs an action's object name with its caption and shortcut. An empty shortcut means
// none, because an empty key sequence converts to an empty string.
TEST_F(MainWinTest, CommandsCarryTheirCaptionsAndShortcuts)
{
    TMainWin window;
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const Row rows[] = {
        {"NewAction", "新規作成", ""},
        {"OpenAction", "開く...", "Ctrl+O"},
        {"FileOpenMaterialReplaceAction", "開く(設計仕様優先)...", "Ctrl+Shift+O"},
        {"ModelFileAction", "ひな形を開く...", ""},
        {"SaveAction", "上書き保存", "Ctrl+S"},
        {"SaveAsAction", "名前を付けて保存...", "Ctrl+Shift+S"},
        {"ExitAction", "終了", ""},
        {"EnergySavingStandardCalcAction", "省エネルギー基準計算", "F9"},
        {"ImportMaterialAction", "設計仕様・材料のインポート", ""},
        {"InitializeMaterialAction", "設計仕様・材料の初期化...", "Ctrl+Shift+M"},
        {"HomePageAction", "カルボラ(ホームページ)", ""},
        {"ManualAction", "マニュアル(ホームページ)", ""},
        {"InternetPdfServiceAction", "PDF作成サービス(ホームページ)", ""},
        {"OpenFileListAction", "開く（一覧表）...", ""},
        {"PartSearchAction", "検索...", "Ctrl+F"},
        {"PartReplaceAction", "置換(設計仕様・材料)...", "Ctrl+R"},
        {"FolderMaterialReplaceAction", "フォルダ置換(設計仕様・材料)...", ""},
        {"AboutAction", "バージョン情報...", ""},
    };
    for (const Row& row : rows) {
        QAction* action = Action(window, row.name);
        // Stops at the first missing action, so the dereferences below never see null.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(row.caption)) << row.name;
        EXPECT_EQ(action->shortcut().toString(), QString::fromUtf8(row.shortcut)) << row.name;
    }
    // Menu titles are the menu bar's top-level actions, in order. File, Edit, Search and Help have
    // fixed positions, while Calculation only has to be present.
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus.first(), QStringLiteral("ファイル"));
    EXPECT_TRUE(menus.contains(QStringLiteral("計算")));
    EXPECT_EQ(menus.value(1), QStringLiteral("編集"));
    EXPECT_EQ(menus.value(2), QStringLiteral("検索"));
    EXPECT_EQ(menus.last(), QStringLiteral("ヘルプ"));
}

TEST_F(MainWinTest, SaveQuestionPaths)
{
    TMainWin window;
    window.show();
    EXPECT_TRUE(window.AskToSave()) << "a clean document is not asked about";

    // Marks the document as changed so the save question is asked.
    window.MarkChanged();
    prompts.Answers = {QMessageBox::Cancel};
    EXPECT_FALSE(window.AskToSave());
    EXPECT_EQ(prompts.Messages.last(), QStringLiteral("ファイルへの変更を保存しますか？"));
    EXPECT_TRUE(window.IsChange());

    prompts.Answers = {QMessageBox::No};
    EXPECT_TRUE(window.AskToSave());
    EXPECT_TRUE(window.IsChange()) << "No leaves the document changed";

    // Yes, then cancelling the save-as dialog: the command stops and the changes stay.
    prompts.Answers = {QMessageBox::Yes};
    // An empty name from the save-as dialog is how a cancelled dialog is answered.
    prompts.FileNames = {QString()};
    EXPECT_FALSE(window.AskToSave());
    EXPECT_TRUE(window.IsChange());
    EXPECT_TRUE(window.FileName().isEmpty());

    // The new-document command goes through the same question.
    prompts.Answers = {QMessageBox::Yes};
    prompts.FileNames = {QString()};
    // The new-document command gets Yes and then a cancelled save-as, so it must stop with the
    // changes kept.
    Action(window, "NewAction")->trigger();
    EXPECT_TRUE(window.IsChange());

    // Closing asks once; Cancel keeps the window open.
    prompts.Answers = {QMessageBox::Cancel};
    // close() returns false when the close event is ignored.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    prompts.Answers = {QMessageBox::No};
    Action(window, "ExitAction")->trigger();
    EXPECT_FALSE(window.isVisible());
    // Each question consumed exactly one queued answer, so every path asked once.
    EXPECT_TRUE(prompts.Answers.empty());
}

TEST_F(MainWinTest, HelpCommandsOpenTheProjectPages)
{
    UrlCatcher catcher;
    // The handler is registered before the window exists, so every link the window opens reaches
    // the catcher.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    TMainWin window;
    Action(window, "HomePageAction")->trigger();
    Action(window, "ManualAction")->trigger();
    Action(window, "InternetPdfServiceAction")->trigger();
    // Removed before any ASSERT can return early, so the handler never outlives the catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Checking the count first keeps the indexed lookups below in range.
    ASSERT_EQ(catcher.Urls.size(), 3);
    EXPECT_EQ(catcher.Urls[0], QUrl(QString::fromLatin1(TMainWin::HomePageUrl)));
    EXPECT_EQ(catcher.Urls[1], QUrl(QString::fromLatin1(TMainWin::ManualUrl)));
    EXPECT_EQ(catcher.Urls[2], QUrl(QString::fromLatin1(TMainWin::PdfServiceUrl)));
}

TEST_F(MainWinTest, WindowPlaceAndTreeWidthComeBack)
{
    {
        // The scope ends this window before the next one is built. The second window can only get
        // its geometry and splitter sizes from what this one stored.
        TMainWin window;
        window.show();
        window.setGeometry(40, 50, 900, 650);
        window.findChild<QSplitter*>(QStringLiteral("MainSplitter"))->setSizes({300, 600});
        ASSERT_TRUE(window.close());
    }
    TMainWin again;
    again.show();
    EXPECT_EQ(again.geometry(), QRect(40, 50, 900, 650));
    auto* panel = again.findChild<QWidget*>(QStringLiteral("TreePanel"));
    EXPECT_EQ(panel->width(), 300);
    // The tree panel keeps a minimum width of at least 257 whatever size is stored.
    EXPECT_GE(panel->minimumWidth(), 257);
}

TEST_F(MainWinTest, StoredPositionOffTheDesktopIsIgnored)
{
    // Writes a stored place far outside any screen. UpdateFile flushes it before the window reads
    // it.
    kalvora::TIniFile ini(home.path() / "Kalvora2.ini");
    ini.WriteInteger("Program", "Left", -30000);
    ini.WriteInteger("Program", "Top", -30000);
    ini.WriteInteger("Program", "Width", 700);
    ini.WriteInteger("Program", "Height", 500);
    ini.UpdateFile();
    TMainWin window;
    // The window falls back to its 1024 × 720 default instead of the stored 700 × 500.
    EXPECT_EQ(window.size(), QSize(1024, 720));
}


TEST_F(MainWinTest, VersionDialogShowsTheBuildVersionAndPicture)
{
    TMainWin window;
    QString label;
    bool hasPicture = false;
    // The callback inspects the About dialog and returns Accepted as its result.
    prompts.OnDialog = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バージョン情報"));
        label = dialog.findChild<QLabel*>(QStringLiteral("VersionLabel"))->text();
        hasPicture = !dialog.findChild<QLabel*>(QStringLiteral("AboutPicture"))->pixmap().isNull();
        return int(QDialog::Accepted);
    };
    window.AboutAction->trigger();
    // Built with the same functions the program uses, so the label must match exactly.
    EXPECT_EQ(label, QString::fromStdString(kalvora::VersionLabel(kalvora::ProgramVersion())));
    EXPECT_TRUE(hasPicture);
}

#include "MainWinTest.moc"
