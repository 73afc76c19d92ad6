/*
 * Main application window. The constructor creates the actions, then the menus and tool bar that
 * reuse those action pointers, then the panes, then reads the saved window placement. The document
 * state is FFileName and FIsChange. AskToSave guards New and window close, and a Yes there runs
 * Save, which falls back to SaveAs when there is no name. Command bodies that may throw run inside
 * Guarded, which turns a std::exception into an error message box. On the first show the saved
 * tree width is applied, and on close the placement and tree width are written back.
 */
#include "ui/MainWin.h"

#include "ui/Prompts.h"
#include "ui/WindowPlacement.h"

#include "base/Errors.h"
#include "database/AppData.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace kalvora::app {

// Opened in the desktop's default handler by the help menu through OpenUrl.
const char* const TMainWin::HomePageUrl = "https://kalvora.jp/";
const char* const TMainWin::ManualUrl = "https://kalvora.jp/manual/";
const char* const TMainWin::PdfServiceUrl = "https://kalvora.jp/pdf/";

namespace {

// Shown alone with no file name, and otherwise followed by the file's base name in brackets.
const QString AppTitle = QStringLiteral("カルボラ");
const QString BuildingFilter = QStringLiteral("*.kvrb (*.kvrb)");
// Both the tree panel's minimum width and the floor applied to the saved width in FirstShow.
constexpr int MinTreePanelWidth = 257;

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

QString ToQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

// Catches only std::exception and shows what() decoded as UTF-8. Other thrown types still
// propagate.
template <typename F> void TMainWin::Guarded(F&& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
    }
}

// CreateActions must run before CreateMenus and CreateToolBar, which add the action pointers it
// sets.
TMainWin::TMainWin(QWidget* parent) : QMainWindow(parent), FAppData(std::make_unique<TAppData>())
{
    setObjectName(QStringLiteral("MainWin"));
    setWindowTitle(AppTitle);
    setAcceptDrops(true);
    resize(1024, 720);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreatePanes();
    ReadSettings();
}

TMainWin::~TMainWin() = default;

void TMainWin::SetCommandLineFiles(const QStringList& arguments)
{
    FCommandLineFiles = arguments;
}

// objectName holds the command's name and the "category" property holds its group caption. An
// empty shortcut leaves the action with none.
QAction* TMainWin::MakeAction(const char* name, const QString& caption, const QString& category,
                              const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", category);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // Every command stays reachable by its shortcut, menu or no menu.
    addAction(action);
    return action;
}

void TMainWin::CreateActions()
{
    const QString file = QStringLiteral("ファイル");
    NewAction = MakeAction("NewAction", QStringLiteral("新規作成"), file);
    OpenAction = MakeAction("OpenAction", QStringLiteral("開く..."), file, QKeySequence(Qt::CTRL | Qt::Key_O));
    FileOpenMaterialReplaceAction = MakeAction("FileOpenMaterialReplaceAction", QStringLiteral("開く(設計仕様優先)..."),
                                               file, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    ModelFileAction = MakeAction("ModelFileAction", QStringLiteral("ひな形を開く..."), file);
    SaveAction = MakeAction("SaveAction", QStringLiteral("上書き保存"), file, QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAsAction = MakeAction("SaveAsAction", QStringLiteral("名前を付けて保存..."), file,
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ExitAction = MakeAction("ExitAction", QStringLiteral("終了"), file);
    EnergySavingStandardCalcAction = MakeAction("EnergySavingStandardCalcAction", QStringLiteral("省エネルギー基準計算"),
                                                QStringLiteral("計算"), QKeySequence(Qt::Key_F9));
    const QString material = QStringLiteral("材料");
    ImportMaterialAction = MakeAction("ImportMaterialAction", QStringLiteral("設計仕様・材料のインポート"), material);
    InitializeMaterialAction = MakeAction("InitializeMaterialAction", QStringLiteral("設計仕様・材料の初期化..."),
                                          material, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    const QString help = QStringLiteral("ヘルプ");
    HomePageAction = MakeAction("HomePageAction", QStringLiteral("カルボラ(ホームページ)"), help);
    ManualAction = MakeAction("ManualAction", QStringLiteral("マニュアル(ホームページ)"), help);
    InternetPdfServiceAction = MakeAction("InternetPdfServiceAction", QStringLiteral("PDF作成サービス(ホームページ)"), help);

    // AskToSave returning false, on Cancel or a failed save, leaves the current document as it is.
    connect(NewAction, &QAction::triggered, this, [this] {
        if (AskToSave())
            NewDocument();
    });
    connect(SaveAction, &QAction::triggered, this, [this] { Save(); });
    connect(SaveAsAction, &QAction::triggered, this, [this] { SaveAs(); });
    // Closing runs the save question once, whether by this command or by the window frame.
    connect(ExitAction, &QAction::triggered, this, &QWidget::close);
    connect(HomePageAction, &QAction::triggered, this, [this] { OpenUrl(HomePageUrl); });
    connect(ManualAction, &QAction::triggered, this, [this] { OpenUrl(ManualUrl); });
    connect(InternetPdfServiceAction, &QAction::triggered, this, [this] { OpenUrl(PdfServiceUrl); });
}

// FileOpenMaterialReplaceAction and InitializeMaterialAction appear in no menu and stay reachable
// only by their shortcuts.
void TMainWin::CreateMenus()
{
    FFileMenu = menuBar()->addMenu(QStringLiteral("ファイル"));
    FFileMenu->setObjectName(QStringLiteral("FileMenu"));
    FFileMenu->addAction(NewAction);
    FFileMenu->addAction(OpenAction);
    FFileMenu->addAction(ModelFileAction);
    FFileMenu->addSeparator();
    FFileMenu->addAction(SaveAction);
    FFileMenu->addAction(SaveAsAction);
    FFileMenu->addSeparator();
    FFileMenu->addAction(ExitAction);

    QMenu* calc = menuBar()->addMenu(QStringLiteral("計算"));
    calc->setObjectName(QStringLiteral("CalcMenu"));
    calc->addAction(EnergySavingStandardCalcAction);

    QMenu* settings = menuBar()->addMenu(QStringLiteral("設定"));
    settings->setObjectName(QStringLiteral("SettingsMenu"));
    settings->addAction(ImportMaterialAction);

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->addAction(HomePageAction);
    help->addAction(ManualAction);
    help->addAction(InternetPdfServiceAction);
}

void TMainWin::CreateToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("MainToolBar"));
    bar->setObjectName(QStringLiteral("MainToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(NewAction);
    bar->addAction(OpenAction);
    bar->addAction(SaveAction);
    bar->addSeparator();
    bar->addAction(EnergySavingStandardCalcAction);
}

// The tree panel gets stretch factor 0, so resizing the window grows only the summary. Neither
// pane can be collapsed to zero.
void TMainWin::CreatePanes()
{
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("MainSplitter"));
    FSplitter->setChildrenCollapsible(false);

    FTreePanel = new QWidget(FSplitter);
    FTreePanel->setObjectName(QStringLiteral("TreePanel"));
    FTreePanel->setMinimumWidth(MinTreePanelWidth);
    auto* treeLayout = new QVBoxLayout(FTreePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    FTree = new QTreeView(FTreePanel);
    FTree->setObjectName(QStringLiteral("PartTree"));
    FTree->setHeaderHidden(true);
    treeLayout->addWidget(FTree);

    FSummary = new QLabel(FSplitter);
    FSummary->setObjectName(QStringLiteral("PartSummary"));
    FSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FSummary->setMargin(12);

    FSplitter->addWidget(FTreePanel);
    FSplitter->addWidget(FSummary);
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    setCentralWidget(FSplitter);
}

// Restores the five placement fields. The saved tree width is applied later in FirstShow, once the
// window has its real width.
void TMainWin::ReadSettings()
{
    FAppData->SetIsAppDataFolder(true);
    FAppData->Read();
    TWindowPlacement placement;
    placement.Left = FAppData->Left;
    placement.Top = FAppData->Top;
    placement.Width = FAppData->Width;
    placement.Height = FAppData->Height;
    placement.WindowState = FAppData->WindowState;
    RestorePlacement(*this, placement);
}

// Mirror of ReadSettings, plus the current tree panel width. A failing Write throws, and
// closeEvent reports that through Guarded.
void TMainWin::WriteSettings()
{
    const TWindowPlacement placement = CurrentPlacement(*this);
    FAppData->Left = placement.Left;
    FAppData->Top = placement.Top;
    FAppData->Width = placement.Width;
    FAppData->Height = placement.Height;
    FAppData->WindowState = placement.WindowState;
    FAppData->TreeViewWidth = FTreePanel->width();
    FAppData->Write();
}

// FShown makes FirstShow run once, so later show events don't reset the splitter.
void TMainWin::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        FirstShow();
    }
}

void TMainWin::FirstShow()
{
    // Example: a saved width of 100 is raised to 257. In a 1024-wide window the summary gets 767.
    // The max with 1 keeps the summary positive when the window is narrower than the tree.
    const int treeWidth = std::max(FAppData->TreeViewWidth, MinTreePanelWidth);
    FSplitter->setSizes({treeWidth, std::max(width() - treeWidth, 1)});
    FTree->setFocus();
}

// Ignoring the event keeps the window open. A settings write error is shown, but the close still
// goes ahead.
void TMainWin::closeEvent(QCloseEvent* event)
{
    if (!AskToSave()) {
        event->ignore();
        return;
    }
    Guarded([&] { WriteSettings(); });
    event->accept();
}

// An unchanged document passes without a question. Cancel, or closing the box, falls to default
// and returns false.
bool TMainWin::AskToSave()
{
    if (!FIsChange)
        return true;
    switch (ShowMessage(this, TMessageKind::mkInformation, QStringLiteral("ファイルへの変更を保存しますか？"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // A save that did not happen (the save-as dialog cancelled, a write error) cancels the
        // command: going on would throw the user's changes away.
        return Save();
    case QMessageBox::No: return true;
    default: return false;
    }
}

// Example: "/data/house.v2.kvrb" gives the title "カルボラ[house.v2]" and the folder "/data", which
// SaveAs passes to the save dialog.
void TMainWin::SetFileName(const QString& name)
{
    FFileName = name;
    if (name.isEmpty()) {
        setWindowTitle(AppTitle);
        return;
    }
    const QFileInfo info(name);
    setWindowTitle(AppTitle + QStringLiteral("[") + info.completeBaseName() + QStringLiteral("]"));
    FAppData->DataFilePath = info.absolutePath().toStdString();
}

bool TMainWin::Save()
{
    // With no name yet, SaveAs asks for one, sets it through SetFileName and calls back here.
    if (FFileName.isEmpty())
        return SaveAs();
    bool saved = false;
    Guarded([&] {
        throw EFileError("建物ファイルの保存はこの版ではまだできません: " + FFileName.toStdString());
    });
    return saved;
}

bool TMainWin::SaveAs()
{
    const QString name = Prompts().SaveFileName(this, ToQString(FAppData->DataFilePath), FFileName, BuildingFilter, QStringLiteral("kvrb"));
    // An empty name means the dialog was cancelled. The file name and title stay unchanged.
    if (name.isEmpty())
        return false;
    // The name and title change before the write runs, so they keep the new name even if Save then
    // returns false.
    SetFileName(name);
    return Save();
}

// Clears the name, resets the title and marks the document unchanged.
void TMainWin::NewDocument()
{
    SetFileName(QString());
    FIsChange = false;
}

// Hands the address to the desktop's default handler. Its success result is not checked.
void TMainWin::OpenUrl(const char* url)
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(url)));
}

} // namespace kalvora::app
