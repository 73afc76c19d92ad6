// The main window itself: its commands, menus, tool bar and panes, its settings, and what happens
// when it is first shown and when it closes.
#include "mainwindow/MainWin.h"
#include "mainwindow/MainWinSupport.h"

#include "frames/FrameHost.h"
#include "history/CalcHistoryWindows.h"
#include "tree/PartKindIcon.h"
#include "tree/PartTreeModel.h"
#include "mainwindow/RecoveryWriter.h"
#include "mainwindow/UndoHistory.h"
#include "widgets/Prompts.h"
#include "widgets/WindowPlacement.h"

#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CityDatabase.h"
#include "database/CompanyInfo.h"
#include "document/DocumentLock.h"
#include "document/HistoryMenu.h"
#include "document/MaterialImport.h"
#include "model/Building.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace kalvora::app {

// Addresses that the help commands hand to OpenUrl.
const char* const TMainWin::HomePageUrl = "https://kalvora.jp/";
const char* const TMainWin::ManualUrl = "https://kalvora.jp/manual/";
const char* const TMainWin::PdfServiceUrl = "https://kalvora.jp/pdf/";

namespace {

// Narrowest width of the tree panel: it serves as the panel's minimum width and as the floor for
// the saved width restored on first show.
constexpr int MinTreePanelWidth = 257;

} // namespace

// The order of the steps matters. The tree model and the history windows exist before
// CreateActions connects commands to them, and the actions exist before the menus and tool bar
// that place them and before the panes whose tree panel uses them. The settings are read before
// the folders, the recent files, the easy-add state and the building's location are taken from
// them.
TMainWin::TMainWin(QWidget* parent)
    : QMainWindow(parent),
      FAppData(std::make_unique<TAppData>()),
      FBuilding(std::make_unique<TBuilding>()),
      FMaterialLists(std::make_unique<TMaterialLists>()),
      FAllMaterialDB(std::make_unique<TAllMaterialDatabase>()),
      FCityDatabase(std::make_unique<TCityDatabase>()),
      FFileCompanyInfo(std::make_unique<TCompanyInfo>()),
      FHistory(std::make_unique<THistoryMenuList>()),
      FLock(std::make_unique<TDocumentLock>())
{
    setObjectName(QStringLiteral("MainWin"));
    setWindowTitle(AppTitle);
    setWindowIcon(PartKindIcon(TPartKindType::pkBuilding));
    setAcceptDrops(true);
    resize(1024, 720);
    FTreeModel = new TPartTreeModel(this);
    FCalcHistory = new TCalcHistoryWindows(this, *FAppData);
    CreateActions();
    CreatePartActions();
    CreateEditActions();
    CreateMenus();
    CreateToolBar();
    CreatePanes();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // An unreadable settings file leaves the defaults and says why.
    Guarded([&] { ReadSettings(); });
    // The recovery writer works in the data folder and asks RecoverySource for the content each
    // time it writes; a write failure only shows up in the status bar.
    FRecovery = new TRecoveryWriter(FAppData->AppDataFolder(), [this] { return RecoverySource(); }, this);
    connect(FRecovery, &TRecoveryWriter::WriteFailed, this, [this](const QString& message) {
        statusBar()->showMessage(QStringLiteral("復元用ファイルを書き込めません: ") + message);
    });
    FMaterialLists->Attach(*FAllMaterialDB);
    // These folders come from the settings read just above, or from the defaults if reading
    // failed.
    FAllMaterialDB->SetMaterialDir(FAppData->MaterialDir());
    FCityDatabase->SetPath(FAppData->CityListDir());
    Guarded([&] {
        // Guarded catches a broken recent-file list, as it does for the settings, so the window
        // still opens.
        for (const std::string& file : ReadRecentFileList(FAppData->GetIniFileName()))
            FHistory->Add(file);
    });
    UpdateRecentFileMenu();
    // Registers this window's database and settings as the shared ones; the destructor clears them
    // only while they still point here.
    TAppCommonData::SetAllMaterialDB(FAllMaterialDB.get());
    TAppCommonData::SetAppData(FAppData.get());
    FIsEasyPartAdd = FAppData->IsEasyPartAdd;
    EasyPartAddAction->setChecked(FIsEasyPartAdd);
    // A new building starts in the prefecture and city last used, which WriteSettings stores back
    // on close.
    FBuilding->Prefecture = FAppData->Prefecture;
    FBuilding->City = FAppData->City;
    StartCompanyInfo();
    RebuildTree();
    StartHistory();
}

TMainWin::~TMainWin()
{
    // The views go before the building they show.
    FTree->setModel(nullptr);
    FTreeModel->SetBuilding(nullptr);
    // The shared pointers are cleared only when they still refer to this window's objects, so a
    // registration made by someone else is left alone.
    if (TAppCommonData::AllMaterialDB() == FAllMaterialDB.get())
        TAppCommonData::SetAllMaterialDB(nullptr);
    if (TAppCommonData::AppData() == FAppData.get())
        TAppCommonData::SetAppData(nullptr);
}

void TMainWin::SetCommandLineFiles(const QStringList& arguments)
{
    // Only stored here; the files are opened on first show, after any recovery has been offered.
    FCommandLineFiles = arguments;
}

QAction* TMainWin::MakeAction(const char* name, const QString& caption, const QString& category,
                              const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // The category property records which command group the action belongs to, named like its
    // menu.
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
    NewWizardAction = MakeAction("NewWizardAction", QStringLiteral("新規作成ウィザード"), file);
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
    EnergyStandardCalcHistoryAction = MakeAction("EnergyStandardCalcHistoryAction", QStringLiteral("省エネ基準計算履歴..."),
                                                 QStringLiteral("計算"));
    StedyHeatingCalcHistoryAction = MakeAction("StedyHeatingCalcHistoryAction", QStringLiteral("暖冷房負荷計算履歴..."),
                                               QStringLiteral("計算"));
    PrimaryEnergyRoomAction = MakeAction("PrimaryEnergyRoomAction", QStringLiteral("一次エネルギー消費量用部屋設定..."),
                                         QStringLiteral("計算"));
    const QString material = QStringLiteral("材料");
    ImportMaterialAction = MakeAction("ImportMaterialAction", QStringLiteral("設計仕様・材料のインポート"), material);
    CompanyInfoAction = MakeAction("CompanyInfoAction", QStringLiteral("会社・建築士情報..."), QStringLiteral("設定"));
    InitializeMaterialAction = MakeAction("InitializeMaterialAction", QStringLiteral("設計仕様・材料の初期化..."),
                                          material, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    const QString help = QStringLiteral("ヘルプ");
    HomePageAction = MakeAction("HomePageAction", QStringLiteral("カルボラ(ホームページ)"), help);
    ManualAction = MakeAction("ManualAction", QStringLiteral("マニュアル(ホームページ)"), help);
    InternetPdfServiceAction = MakeAction("InternetPdfServiceAction", QStringLiteral("PDF作成サービス(ホームページ)"), help);

    // Standard style icons for the commands that also appear on the tool bar.
    NewAction->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    OpenAction->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    SaveAction->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    EnergySavingStandardCalcAction->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));

    connect(NewAction, &QAction::triggered, this, [this] {
        // A new document is made only when the save question lets the user go on.
        if (AskToSave())
            NewDocument();
    });
    connect(NewWizardAction, &QAction::triggered, this, &TMainWin::RunNewWizard);
    connect(OpenAction, &QAction::triggered, this, [this] { Open(false); });
    // Open(true) is the variant that prefers the file's definitions, as the command's caption
    // says.
    connect(FileOpenMaterialReplaceAction, &QAction::triggered, this, [this] { Open(true); });
    connect(ModelFileAction, &QAction::triggered, this, &TMainWin::OpenTemplate);
    connect(SaveAction, &QAction::triggered, this, [this] { Save(); });
    connect(SaveAsAction, &QAction::triggered, this, [this] { SaveAs(); });
    // Closing runs the save question once, whether by this command or by the window frame.
    connect(ExitAction, &QAction::triggered, this, &QWidget::close);
    connect(InitializeMaterialAction, &QAction::triggered, this, &TMainWin::InitializeMaterial);
    connect(ImportMaterialAction, &QAction::triggered, this, &TMainWin::ImportMaterial);
    connect(CompanyInfoAction, &QAction::triggered, this, &TMainWin::EditCompanyInfo);
    connect(EnergySavingStandardCalcAction, &QAction::triggered, this, &TMainWin::EnergySavingStandardCalc);
    // The history commands connect straight to the history windows object, so it must be created
    // before this runs.
    connect(EnergyStandardCalcHistoryAction, &QAction::triggered, FCalcHistory, &TCalcHistoryWindows::ShowEnergyStandard);
    connect(StedyHeatingCalcHistoryAction, &QAction::triggered, FCalcHistory, &TCalcHistoryWindows::ShowStedyHeating);
    connect(PrimaryEnergyRoomAction, &QAction::triggered, this, &TMainWin::EditRooms);
    connect(HomePageAction, &QAction::triggered, this, [this] { OpenUrl(HomePageUrl); });
    connect(ManualAction, &QAction::triggered, this, [this] { OpenUrl(ManualUrl); });
    connect(InternetPdfServiceAction, &QAction::triggered, this, [this] { OpenUrl(PdfServiceUrl); });
    // Created here so that CreateMenus and CreateToolBar find the search actions already made.
    CreateSearchActions();
}

void TMainWin::CreateMenus()
{
    FFileMenu = menuBar()->addMenu(QStringLiteral("ファイル"));
    FFileMenu->setObjectName(QStringLiteral("FileMenu"));
    FFileMenu->addAction(NewAction);
    FFileMenu->addAction(NewWizardAction);
    FFileMenu->addAction(OpenAction);
    FFileMenu->addAction(OpenFileListAction);
    FFileMenu->addAction(ModelFileAction);
    FFileMenu->addSeparator();
    FFileMenu->addAction(SaveAction);
    FFileMenu->addAction(SaveAsAction);
    FFileMenu->addSeparator();
    FFileMenu->addAction(ExitAction);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->addAction(UndoAction);
    edit->addAction(RedoAction);

    QMenu* search = menuBar()->addMenu(QStringLiteral("検索"));
    search->setObjectName(QStringLiteral("SearchMenu"));
    search->addActions({PartSearchAction, PartReplaceAction, FolderMaterialReplaceAction});

    QMenu* parts = menuBar()->addMenu(QStringLiteral("部位"));
    parts->setObjectName(QStringLiteral("PartMenu"));
    // Part commands appear in the order of PartAddCommands, each action looked up by its kind.
    for (const TPartAddCommand& command : PartAddCommands)
        parts->addAction(PartAddActions[command.kind]);
    parts->addSeparator();
    parts->addAction(CopyAction);
    parts->addAction(DeleteAction);
    parts->addAction(ConvertUnfloorAction);
    parts->addSeparator();
    parts->addAction(EasyPartAddAction);

    QMenu* calc = menuBar()->addMenu(QStringLiteral("計算"));
    calc->setObjectName(QStringLiteral("CalcMenu"));
    calc->addAction(EnergySavingStandardCalcAction);
    calc->addAction(PrimaryEnergyRoomAction);
    calc->addSeparator();
    QMenu* history = calc->addMenu(QStringLiteral("計算履歴"));
    history->addAction(EnergyStandardCalcHistoryAction);
    history->addAction(StedyHeatingCalcHistoryAction);
    // No calculation of this program makes heating-load records yet: an empty window would only
    // puzzle the user, so the command stays out of the menu until one does.
    StedyHeatingCalcHistoryAction->setVisible(false);

    QMenu* settings = menuBar()->addMenu(QStringLiteral("設定"));
    settings->setObjectName(QStringLiteral("SettingsMenu"));
    settings->addAction(CompanyInfoAction);
    settings->addSeparator();
    settings->addAction(ImportMaterialAction);
    CreateMaterialSettingActions(settings);
    settings->addAction(UnfloorTableAction);

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->addAction(HomePageAction);
    help->addAction(ManualAction);
    help->addAction(InternetPdfServiceAction);
    help->addSeparator();
    help->addAction(AboutAction);
}

void TMainWin::CreateToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("MainToolBar"));
    bar->setObjectName(QStringLiteral("MainToolBar"));
    // Fixed in place, so the user cannot drag it to another edge.
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(NewAction);
    bar->addAction(OpenAction);
    bar->addAction(SaveAction);
    bar->addAction(PartSearchAction);
    bar->addSeparator();
    bar->addAction(UndoAction);
    bar->addAction(RedoAction);
    bar->addSeparator();
    bar->addAction(EnergySavingStandardCalcAction);
}

QWidget* TMainWin::CreateTreePanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("TreePanel"));
    panel->setMinimumWidth(MinTreePanelWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    // Add buttons above the tree in two rows, so they fit the narrowest panel.
    auto addRow = [&](std::initializer_list<TPartKindType> kinds) {
        auto* bar = new QToolBar(panel);
        bar->setIconSize(QSize(20, 20));
        for (TPartKindType kind : kinds)
            bar->addAction(PartAddActions[kind]);
        layout->addWidget(bar);
        return bar;
    };
    // The first row holds group, wall, window, door, ceiling and roof; the second row holds the
    // remaining kinds.
    addRow({TPartKindType::pkPartGroup, TPartKindType::pkWall, TPartKindType::pkWindow, TPartKindType::pkDoor,
            TPartKindType::pkCeiling, TPartKindType::pkRoof})
        ->setObjectName(QStringLiteral("PartAddToolBar1"));
    addRow({TPartKindType::pkFloor, TPartKindType::pkLineHeatTransfer, TPartKindType::pkUnfloorOuter,
            TPartKindType::pkUnfloorWall, TPartKindType::pkUnfloor})
        ->setObjectName(QStringLiteral("PartAddToolBar2"));

    FTree = new QTreeView(panel);
    FTree->setObjectName(QStringLiteral("PartTree"));
    FTree->setHeaderHidden(true);
    FTree->setModel(FTreeModel);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setDragEnabled(true);
    FTree->setAcceptDrops(true);
    FTree->setDropIndicatorShown(true);
    FTree->setDragDropMode(QAbstractItemView::DragDrop);
    // With overwrite mode a drop targets the item under the cursor; the model handles it and
    // reports through PartDropped or PartRefused.
    FTree->setDragDropOverwriteMode(true);
    FTree->setDefaultDropAction(Qt::MoveAction);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTree, 1);
    // Each change of the current item calls SelectionChanged.
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TMainWin::SelectionChanged);
    connect(FTree, &QWidget::customContextMenuRequested, this, &TMainWin::ShowTreeContextMenu);
    connect(FTreeModel, &TPartTreeModel::PartDropped, this, &TMainWin::PartDropped);
    // Changes that the model makes itself, such as drops, go through ChangeBuilding with a
    // caption, the same path the window's own commands use.
    FTreeModel->SetChangeRecorder(
        [this](const QString& caption, const std::function<void()>& change) { ChangeBuilding(caption, change); });
    connect(FTreeModel, &TPartTreeModel::PartRefused, this,
            [this](const QString& message) { ShowMessage(this, TMessageKind::mkError, message); });

    auto* bottom = new QToolBar(panel);
    bottom->setObjectName(QStringLiteral("PartEditToolBar"));
    bottom->setIconSize(QSize(20, 20));
    bottom->addAction(CopyAction);
    bottom->addAction(DeleteAction);
    bottom->addAction(PartUpAction);
    bottom->addAction(PartDownAction);
    bottom->addSeparator();
    bottom->addAction(EasyPartAddAction);
    // The cast gives null if the bar made no tool button for the action, hence the check below.
    FDeleteButton = qobject_cast<QToolButton*>(bottom->widgetForAction(DeleteAction));
    // Delete acts only where the focus is; a click on this button must bring the focus with it,
    // as tool buttons do not take it by themselves.
    if (FDeleteButton)
        FDeleteButton->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(bottom);
    return panel;
}

void TMainWin::CreatePanes()
{
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("MainSplitter"));
    // Neither pane can be dragged down to zero width.
    FSplitter->setChildrenCollapsible(false);
    FTreePanel = CreateTreePanel(FSplitter);

    auto* scroll = new QScrollArea(FSplitter);
    scroll->setObjectName(QStringLiteral("PartPane"));
    scroll->setWidgetResizable(true);
    // The host receives the scroll area together with the database and city list owned by the
    // window; ConnectFrameHost then wires its signals.
    FFrameHost = new TFrameHost(scroll, FAllMaterialDB.get(), FCityDatabase.get(), this);
    ConnectFrameHost();

    FSplitter->addWidget(FTreePanel);
    // The widget from CreateDesignList, built around the scroll area, forms the right pane.
    FSplitter->addWidget(CreateDesignList(scroll));
    // When the window is resized, only the right pane grows or shrinks.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    setCentralWidget(FSplitter);
}

void TMainWin::ReadSettings()
{
    FAppData->SetIsAppDataFolder(true);
    FAppData->Read();
    // The saved geometry and window state are handed to RestorePlacement together.
    TWindowPlacement placement;
    placement.Left = FAppData->Left;
    placement.Top = FAppData->Top;
    placement.Width = FAppData->Width;
    placement.Height = FAppData->Height;
    placement.WindowState = FAppData->WindowState;
    RestorePlacement(*this, placement);
}

void TMainWin::WriteSettings()
{
    StorePlacement(*this, FAppData->Left, FAppData->Top, FAppData->Width, FAppData->Height, FAppData->WindowState);
    // Read back on the next first show, where a width below MinTreePanelWidth is raised to it.
    FAppData->TreeViewWidth = FTreePanel->width();
    StoreDesignListLayout();
    FAppData->IsEasyPartAdd = FIsEasyPartAdd;
    FAppData->Prefecture = FBuilding->Prefecture;
    FAppData->City = FBuilding->City;
    FAppData->Write();
}

void TMainWin::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent runs on every show; the flag limits FirstShow to the first one.
    if (!FShown) {
        FShown = true;
        FirstShow();
    }
}

void TMainWin::FirstShow()
{
    // First start: the data folder is made from the initial set without a question.
    Guarded([&] { OpenOrInstallMaterialSet(*FAllMaterialDB, InitialMaterialDir()); });
    // For example, a saved width of 200 in a window 1024 wide gives sizes of 257 and 767; a window
    // narrower than the tree still gives the right pane 1.
    const int treeWidth = std::max(FAppData->TreeViewWidth, MinTreePanelWidth);
    FSplitter->setSizes({treeWidth, std::max(width() - treeWidth, 1)});
    // The root is selected and focused so the part commands have a current item before their
    // states are updated.
    SelectIndex(FTreeModel->RootIndex());
    FTree->setFocus();
    UpdatePartCommandStates();
    // Work that a crash took is offered back before anything else is opened.
    bool opened = OfferRecovery();
    // Options begin with "-"; everything else that names an existing file is a building to open.
    for (const QString& argument : FCommandLineFiles) {
        if (!argument.startsWith(QLatin1Char('-')) && QFileInfo(argument).isFile())
            opened = OpenFile(argument) || opened;
    }
    // A recovered or opened document suppresses the wizard, so it never covers work already on
    // screen.
    if (!opened && FAppData->IsNewWizardView)
        QMetaObject::invokeMethod(this, &TMainWin::RunNewWizard, Qt::QueuedConnection);
}

void TMainWin::closeEvent(QCloseEvent* event)
{
    // If the save question is declined, the window stays open and none of the steps below run.
    if (!AskToSave()) {
        event->ignore();
        return;
    }
    // Recent files and settings are written inside Guarded, so a failed write does not stop the
    // close.
    Guarded([&] {
        WriteRecentFileList(FAppData->GetIniFileName(), FHistory->Items());
        WriteSettings();
    });
    // The recovery file is removed only on an orderly close, so after a crash it remains for
    // OfferRecovery at the next start.
    FRecovery->Remove();
    ReleaseLock();
    event->accept();
}

void TMainWin::OpenUrl(const char* url)
{
    // Hands the address to the desktop, which opens it in the default browser.
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(url)));
}

} // namespace kalvora::app
