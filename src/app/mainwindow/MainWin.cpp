#include "mainwindow/MainWin.h"

#include "frames/FrameHost.h"
#include "frames/PartFrame.h"
#include "history/CalcHistoryWindows.h"
#include "report/PrimaryEnergyDlg.h"
#include "tree/PartKindIcon.h"
#include "tree/PartTreeModel.h"
#include "tree/PartTreeRules.h"
#include "report/EnergySavingStandardDlg.h"
#include "mainwindow/CompanyInfoDlg.h"
#include "mainwindow/DefinitionChoiceDlg.h"
#include "widgets/Prompts.h"
#include "mainwindow/RecoveryWriter.h"
#include "mainwindow/UndoHistory.h"
#include "widgets/WindowPlacement.h"
#include "wizard/NewWizard.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CityDatabase.h"
#include "database/CompanyInfo.h"
#include "calc/BuildingInsideDataSet.h"
#include "calc/StandardCalculation.h"
#include "document/BuildingFile.h"
#include "document/DocumentLock.h"
#include "document/HistoryMenu.h"
#include "document/MaterialImport.h"
#include "history/CalcHistory.h"
#include "model/Building.h"
#include "report/DefinitionComparison.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMimeData>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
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

#include <chrono>
#include <exception>

namespace kalvora::app {

const char* const TMainWin::HomePageUrl = "https://kalvora.jp/";
const char* const TMainWin::ManualUrl = "https://kalvora.jp/manual/";
const char* const TMainWin::PdfServiceUrl = "https://kalvora.jp/pdf/";

namespace {

const QString AppTitle = QStringLiteral("カルボラ");
const QString BuildingFilter = QStringLiteral("建物ファイル (*.kvrb)");
// Building documents also come as plain XML (the examples, exported files).
const QString OpenFilter = QStringLiteral("建物ファイル (*.kvrb *.xml);;*.kvrb (*.kvrb);;*.xml (*.xml)");
const QString ImportFilter = QStringLiteral("*.kvri (*.kvri)");
constexpr int MinTreePanelWidth = 257;

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

std::filesystem::path ToPath(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

struct TPartAddCommand {
    TPartKindType kind;
    const char* name;
    const char* caption;
    const char* hint;
};

// Menu captions and hints of the add commands, in menu order.
const TPartAddCommand PartAddCommands[] = {
    {TPartKindType::pkPartGroup, "PartGroupAddAction", "グループ追加", "グループ（階や部屋など部位をグループに分ける）"},
    {TPartKindType::pkWall, "WallAddAction", "外壁追加", "外壁"},
    {TPartKindType::pkWindow, "WindowAddAction", "窓追加", "窓"},
    {TPartKindType::pkDoor, "DoorAddAction", "ドア追加", "ドア"},
    {TPartKindType::pkCeiling, "CeilingAddAction", "天井追加", "天井"},
    {TPartKindType::pkRoof, "RoofAddAction", "屋根追加", "屋根"},
    {TPartKindType::pkFloor, "FloorAddAction", "床追加", "床"},
    {TPartKindType::pkLineHeatTransfer, "LineHeatTransferAddAction", "線熱橋追加",
     "線熱橋（RC造の構造熱橋、S造の鉄骨柱・梁熱橋）"},
    {TPartKindType::pkUnfloorOuter, "UnfloorOuterAddAction", "土間床等外周部追加（新計算法）", "土間床等外周部"},
    {TPartKindType::pkUnfloorWall, "UnfloorWallAddAction", "基礎壁追加（新計算法）", "基礎壁"},
    {TPartKindType::pkUnfloor, "UnfloorAddAction", "基礎・土間床追加（旧計算法）", "基礎・土間床(旧計算)"},
};

} // namespace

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
    FRecovery = new TRecoveryWriter(FAppData->AppDataFolder(), [this] { return RecoverySource(); }, this);
    connect(FRecovery, &TRecoveryWriter::WriteFailed, this, [this](const QString& message) {
        statusBar()->showMessage(QStringLiteral("復元用ファイルを書き込めません: ") + message);
    });
    FMaterialLists->Attach(*FAllMaterialDB);
    FAllMaterialDB->SetMaterialDir(FAppData->MaterialDir());
    FCityDatabase->SetPath(FAppData->CityListDir());
    Guarded([&] {
        for (const std::string& file : ReadRecentFileList(FAppData->GetIniFileName()))
            FHistory->Add(file);
    });
    UpdateRecentFileMenu();
    TAppCommonData::SetAllMaterialDB(FAllMaterialDB.get());
    TAppCommonData::SetAppData(FAppData.get());
    FIsEasyPartAdd = FAppData->IsEasyPartAdd;
    EasyPartAddAction->setChecked(FIsEasyPartAdd);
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
    if (TAppCommonData::AllMaterialDB() == FAllMaterialDB.get())
        TAppCommonData::SetAllMaterialDB(nullptr);
    if (TAppCommonData::AppData() == FAppData.get())
        TAppCommonData::SetAppData(nullptr);
}

void TMainWin::SetCommandLineFiles(const QStringList& arguments)
{
    FCommandLineFiles = arguments;
}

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

    NewAction->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    OpenAction->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    SaveAction->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    EnergySavingStandardCalcAction->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));

    connect(NewAction, &QAction::triggered, this, [this] {
        if (AskToSave())
            NewDocument();
    });
    connect(NewWizardAction, &QAction::triggered, this, &TMainWin::RunNewWizard);
    connect(OpenAction, &QAction::triggered, this, [this] { Open(false); });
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
    connect(EnergyStandardCalcHistoryAction, &QAction::triggered, FCalcHistory, &TCalcHistoryWindows::ShowEnergyStandard);
    connect(StedyHeatingCalcHistoryAction, &QAction::triggered, FCalcHistory, &TCalcHistoryWindows::ShowStedyHeating);
    connect(PrimaryEnergyRoomAction, &QAction::triggered, this, &TMainWin::EditRooms);
    connect(HomePageAction, &QAction::triggered, this, [this] { OpenUrl(HomePageUrl); });
    connect(ManualAction, &QAction::triggered, this, [this] { OpenUrl(ManualUrl); });
    connect(InternetPdfServiceAction, &QAction::triggered, this, [this] { OpenUrl(PdfServiceUrl); });
    CreateSearchActions();
}

void TMainWin::CreatePartActions()
{
    const QString part = QStringLiteral("部位");
    for (const TPartAddCommand& command : PartAddCommands) {
        QAction* action = MakeAction(command.name, QString::fromUtf8(command.caption), part);
        action->setToolTip(QString::fromUtf8(command.hint));
        action->setStatusTip(QString::fromUtf8(command.hint));
        action->setIcon(PartKindIcon(command.kind));
        const TPartKindType kind = command.kind;
        connect(action, &QAction::triggered, this, [this, kind] { AddPart(kind); });
        PartAddActions[kind] = action;
    }
    CopyAction = MakeAction("CopyAction", QStringLiteral("部位複製"), part, QKeySequence(Qt::CTRL | Qt::Key_D));
    CopyAction->setToolTip(QStringLiteral("部位複製"));
    CopyAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    DeleteAction = MakeAction("DeleteAction", QStringLiteral("部位削除"), part, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    DeleteAction->setToolTip(QStringLiteral("部位削除"));
    DeleteAction->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    PartUpAction = MakeAction("PartUpAction", QStringLiteral("上へ移動"), part, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Up));
    PartUpAction->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    PartDownAction = MakeAction("PartDownAction", QStringLiteral("下へ移動"), part,
                                QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down));
    PartDownAction->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    EasyPartAddAction = MakeAction("EasyPartAddAction", QStringLiteral("部位追加モード"), part,
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EasyPartAddAction->setCheckable(true);

    connect(CopyAction, &QAction::triggered, this, &TMainWin::CopyPart);
    connect(DeleteAction, &QAction::triggered, this, &TMainWin::DeletePart);
    connect(PartUpAction, &QAction::triggered, this, [this] { MovePart(true); });
    connect(PartDownAction, &QAction::triggered, this, [this] { MovePart(false); });
    connect(EasyPartAddAction, &QAction::toggled, this, [this](bool on) {
        FIsEasyPartAdd = on;
        UpdatePartCommandStates();
    });
    CreateFoundationActions();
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
    FTree->setDragDropOverwriteMode(true);
    FTree->setDefaultDropAction(Qt::MoveAction);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTree, 1);
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TMainWin::SelectionChanged);
    connect(FTree, &QWidget::customContextMenuRequested, this, &TMainWin::ShowTreeContextMenu);
    connect(FTreeModel, &TPartTreeModel::PartDropped, this, &TMainWin::PartDropped);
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
    FSplitter->setChildrenCollapsible(false);
    FTreePanel = CreateTreePanel(FSplitter);

    auto* scroll = new QScrollArea(FSplitter);
    scroll->setObjectName(QStringLiteral("PartPane"));
    scroll->setWidgetResizable(true);
    FFrameHost = new TFrameHost(scroll, FAllMaterialDB.get(), FCityDatabase.get(), this);
    ConnectFrameHost();

    FSplitter->addWidget(FTreePanel);
    FSplitter->addWidget(CreateDesignList(scroll));
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    setCentralWidget(FSplitter);
}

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

void TMainWin::WriteSettings()
{
    StorePlacement(*this, FAppData->Left, FAppData->Top, FAppData->Width, FAppData->Height, FAppData->WindowState);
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
    if (!FShown) {
        FShown = true;
        FirstShow();
    }
}

void TMainWin::FirstShow()
{
    // First start: the data folder is made from the initial set without a question.
    Guarded([&] { OpenOrInstallMaterialSet(*FAllMaterialDB, InitialMaterialDir()); });
    const int treeWidth = std::max(FAppData->TreeViewWidth, MinTreePanelWidth);
    FSplitter->setSizes({treeWidth, std::max(width() - treeWidth, 1)});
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
    if (!opened && FAppData->IsNewWizardView)
        QMetaObject::invokeMethod(this, &TMainWin::RunNewWizard, Qt::QueuedConnection);
}

void TMainWin::RunNewWizard()
{
    if (!AskToSave())
        return;
    if (!FNewWizard)
        FNewWizard = new TNewWizardForm(*FAllMaterialDB, *FCityDatabase, this);
    // The site proposed is the last one used, so a designer working in one town types it once.
    const bool keepSite = !FBuilding->Prefecture.empty();
    FNewWizard->SetProposal(ToQString(keepSite ? FAppData->Prefecture : FBuilding->Prefecture),
                            ToQString(keepSite ? FAppData->City : FBuilding->City));
    FNewWizard->SetStartupView(FAppData->IsNewWizardView);
    FNewWizard->Prepare();
    // The wizard opens where the user last left it.
    RestorePlacement(*FNewWizard, {FAppData->NewWizardLeft, FAppData->NewWizardTop, FAppData->NewWizardWidth,
                                   FAppData->NewWizardHeight, FAppData->NewWizardWindowState});
    const int result = Prompts().Exec(*FNewWizard);
    StorePlacement(*FNewWizard, FAppData->NewWizardLeft, FAppData->NewWizardTop, FAppData->NewWizardWidth,
                   FAppData->NewWizardHeight, FAppData->NewWizardWindowState);
    if (result == QDialog::Accepted) {
        if (std::unique_ptr<TBuilding> made = FNewWizard->TakeBuilding()) {
            // The building the wizard replaced is one undo away.
            FFrameHost->Discard();
            ChangeBuilding(QStringLiteral("新規作成ウィザード"), [&] {
                FTreeModel->SetBuilding(nullptr);
                FBuilding = std::move(made);
                Guarded([&] { RefreshInsideData(); });
                RebuildTree();
            });
            SetFileName(QString());
            FDifferingMaterialNames.clear();
            StartCompanyInfo();
            MarkChanged();
        }
    }
    RebuildTree();
    FAppData->IsNewWizardView = FNewWizard->IsStartupView();
    Guarded([&] { FAppData->Write(); });
}

void TMainWin::closeEvent(QCloseEvent* event)
{
    if (!AskToSave()) {
        event->ignore();
        return;
    }
    Guarded([&] {
        WriteRecentFileList(FAppData->GetIniFileName(), FHistory->Items());
        WriteSettings();
    });
    FRecovery->Remove();
    ReleaseLock();
    event->accept();
}

bool TMainWin::AskToSave()
{
    // What is still in the frame counts: it becomes an undo step of its own first. A refused
    // input cancels the command, as it keeps the selection.
    if (!CommitEdit())
        return false;
    if (!IsChange())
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

void TMainWin::SetFileName(const QString& name)
{
    FFileName = name;
    // An untitled document guards no file.
    if (name.isEmpty())
        ReleaseLock();
    if (!name.isEmpty())
        FAppData->DataFilePath = QFileInfo(name).absolutePath().toStdString();
    UpdateTitle();
}

void TMainWin::UpdateTitle()
{
    QString title = AppTitle;
    if (!FFileName.isEmpty())
        title += QStringLiteral("[") + QFileInfo(FFileName).completeBaseName() + QStringLiteral("]");
    if (FIsReadOnly)
        title += QStringLiteral("(読み取り専用)");
    if (IsChange() || (FFrameHost && FFrameHost->IsChange()))
        title += QStringLiteral(" *");
    setWindowTitle(title);
    if (FRecovery)
        FRecovery->DocumentChanged(IsChange());
}

void TMainWin::MarkChanged()
{
    FIsChange = true;
    UpdateTitle();
}

bool TMainWin::Save()
{
    if (FFileName.isEmpty())
        return SaveAs();
    if (FIsReadOnly) {
        // Another program has the file open: its work is not saved over.
        if (ShowMessage(this, TMessageKind::mkInformation,
                        QStringLiteral("「") + QFileInfo(FFileName).fileName() +
                            QStringLiteral("」は読み取り専用で開いているため、上書き保存できません。\r\n名前を付けて保存しますか？"),
                        QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return false;
        return SaveAs();
    }
    CommitEdit();
    // The document keeps its own company, architect and owner data; a save records only which
    // program wrote it, under which name and when.
    TCompanyInfo stamped = *FFileCompanyInfo;
    const bool saved = Guarded([&] {
        TBuildingFile file;
        file.FileName = ToPath(FFileName);
        file.Building = FBuilding.get();
        file.AllMaterialDB = FAllMaterialDB.get();
        stamped.StampFileInformation(file.AppVersion, PathText(file.FileName),
                                     std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
        file.CompanyInfo = &stamped;
        file.IsChangeProperty = false;
        // A plain XML document stays plain XML; everything else is a building file.
        file.Save(FFileName.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ? TBuildingFileForm::PlainXml
                                                                                  : TBuildingFileForm::Container);
    });
    if (saved) {
        // The file now carries the definitions the building is computed with.
        FDifferingMaterialNames.clear();
        *FFileCompanyInfo = std::move(stamped);
        FFrameHost->ClearChange();
        MarkSaved();
        AddRecentFile(FFileName);
    }
    return saved;
}

void TMainWin::StartCompanyInfo()
{
    *FFileCompanyInfo = TCompanyInfo();
    TakeCompanyDefaults(*FAppData, *FFileCompanyInfo);
}

void TMainWin::EditCompanyInfo()
{
    TCompanyInfoDialog dialog(*FFileCompanyInfo, *FAppData, this);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    if (dialog.ApplyTo(*FFileCompanyInfo))
        MarkChanged();
    if (dialog.IsStoreDefaults()) {
        StoreCompanyDefaults(*FFileCompanyInfo, *FAppData);
        Guarded([&] { FAppData->Write(); });
    }
}

bool TMainWin::SaveAs()
{
    // A document without a file yet is proposed under its building's title.
    QString preset = FFileName;
    if (preset.isEmpty()) {
        const std::string title = FileNameFromText(FBuilding->Title);
        if (!title.empty())
            preset = ToQString(title) + QStringLiteral(".kvrb");
    }
    const QString name =
        Prompts().SaveFileName(this, ToQString(FAppData->DataFilePath), preset, BuildingFilter, QStringLiteral("kvrb"));
    if (name.isEmpty())
        return false;
    TDocumentLock lock;
    bool isHeldElsewhere = false;
    ClaimFile(name, lock, isHeldElsewhere, false);
    if (isHeldElsewhere) {
        ShowMessage(this, TMessageKind::mkError,
                    QStringLiteral("「") + QFileInfo(name).fileName() +
                        QStringLiteral("」は他のカルボラで開かれているため、保存できません。\r\n別の名前を指定してください。"));
        return false;
    }
    const QString previous = FFileName;
    const std::string previousFolder = FAppData->DataFilePath;
    const bool wasReadOnly = FIsReadOnly;
    FIsReadOnly = false;
    SetFileName(name);
    if (Save()) {
        AdoptLock(std::move(lock), false);
        return true;
    }
    // The document is not in the new file: it keeps the name and the folder it really has.
    SetFileName(previous);
    FIsReadOnly = wasReadOnly;
    UpdateTitle();
    FAppData->DataFilePath = previousFolder;
    return false;
}

void TMainWin::NewDocument()
{
    SetFileName(QString());
    FDifferingMaterialNames.clear();
    FFrameHost->Discard();
    FBuilding->ClearData();
    StartCompanyInfo();
    RebuildTree();
    FTree->setFocus();
    StartHistory();
}

void TMainWin::RefreshInsideData(TBasePart* only)
{
    TBuildingInsideDataSet inside;
    inside.SetBuilding(FBuilding.get());
    inside.SetAllMaterialDB(FAllMaterialDB.get());
    if (only)
        inside.SetPartData(*only);
    else
        inside.SetData();
}

bool TMainWin::OpenFile(const QString& fileName, bool isMaterialReplace)
{
    TDocumentLock lock;
    bool isReadOnly = false;
    if (!ClaimFile(fileName, lock, isReadOnly))
        return false;
    // The file is read into a building of its own; the open document is replaced only when the
    // whole file has been read, so a damaged file leaves the user's work as it was.
    auto fresh = std::make_unique<TBuilding>();
    bool isChosen = true;
    std::vector<std::string> differingNames;
    const bool loaded = Guarded([&] {
        const std::filesystem::path path = ToPath(fileName);
        const std::unique_ptr<TParsedBuildingDocument> document = ParseBuildingFile(path);
        TBuildingFile file;
        file.FileName = path;
        file.Building = fresh.get();
        file.AllMaterialDB = FAllMaterialDB.get();
        file.CompanyInfo = FFileCompanyInfo.get();
        file.IsMaterialReplace = isMaterialReplace;
        // The file defines some of its entries otherwise than the lists: the user chooses which
        // definitions the building is computed with, never left to a silent default.
        const std::vector<TDifferingMaterial> differing = file.FindDifferingMaterials(*document);
        if (!differing.empty()) {
            const TChoiceOutcomes outcomes = CompareChoices(*document, path, *FAllMaterialDB, *FCityDatabase, differing);
            TDefinitionChoiceDialog dialog(fileName, differing, outcomes, isMaterialReplace, this);
            isChosen = Prompts().Exec(dialog) == QDialog::Accepted;
            if (!isChosen)
                return;
            file.IsMaterialReplace = dialog.IsFileUsed();
        }
        file.Load(*document);
        differingNames = DifferingMaterialNames(file.DifferingMaterials);
        isMaterialReplace = file.IsMaterialReplace;
    });
    if (!loaded || !isChosen)
        return false;
    FFrameHost->Discard();
    FTreeModel->SetBuilding(nullptr);
    FBuilding = std::move(fresh);
    FDifferingMaterialNames = std::move(differingNames);
    FIsFileMaterialsUsed = isMaterialReplace;
    SetFileName(fileName);
    AdoptLock(std::move(lock), isReadOnly);
    // The parts keep what the file stored; a calculation brings what follows from their
    // constructions up to date, so opening and saving gives the file back as it was.
    RebuildTree();
    StartHistory();
    AddRecentFile(fileName);
    return true;
}

void TMainWin::Open(bool isMaterialReplace)
{
    if (!AskToSave())
        return;
    const QString name = Prompts().OpenFileName(this, ToQString(FAppData->DataFilePath), FFileName, OpenFilter);
    if (!name.isEmpty())
        OpenFile(name, isMaterialReplace);
}

void TMainWin::OpenTemplate()
{
    if (!AskToSave())
        return;
    const QString name = Prompts().OpenFileName(this, ToQString(FAppData->DataFilePath), FFileName, OpenFilter);
    // A template is a starting point: its content stays, untitled, so a save never overwrites it.
    if (!name.isEmpty() && OpenFile(name))
        SetFileName(QString());
}

void TMainWin::OpenRecentFile(const QString& fileName)
{
    if (!AskToSave())
        return;
    if (QFileInfo(fileName).isFile()) {
        // A file that is there but cannot be read says why; the entry stays.
        OpenFile(fileName);
        return;
    }
    if (ShowMessage(this, TMessageKind::mkConfirmation,
                    QStringLiteral("選択された設定ファイルがありません\r\n履歴から削除しますか？"),
                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        FHistory->Remove(fileName.toStdString());
        UpdateRecentFileMenu();
        Guarded([&] { WriteRecentFileList(FAppData->GetIniFileName(), FHistory->Items()); });
    }
}

void TMainWin::AddRecentFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    FHistory->Append(fileName.toStdString());
    UpdateRecentFileMenu();
    Guarded([&] { WriteRecentFileList(FAppData->GetIniFileName(), FHistory->Items()); });
}

QStringList TMainWin::RecentFiles() const
{
    QStringList files;
    for (const std::string& file : FHistory->Items())
        files << ToQString(file);
    return files;
}

void TMainWin::UpdateRecentFileMenu()
{
    qDeleteAll(FHistoryItems);
    FHistoryItems.clear();
    int index = 0;
    for (const std::string& file : FHistory->Items()) {
        if (file.empty())
            continue;
        const QString path = ToQString(file);
        auto* item = new QAction(QFileInfo(path).fileName(), FFileMenu);
        item->setObjectName(QStringLiteral("HistoryFile%1").arg(index++));
        item->setToolTip(path);
        connect(item, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
        FFileMenu->insertAction(ExitAction, item);
        FHistoryItems << item;
    }
    if (!FHistoryItems.isEmpty())
        FHistoryItems << FFileMenu->insertSeparator(ExitAction);
}

void TMainWin::ImportMaterial()
{
    // The questions and the file come first: a cancel anywhere leaves the open document as it is.
    if (!AskToSave())
        return;
    const QString name = Prompts().OpenFileName(this, ToQString(FAppData->DataFilePath), QString(), ImportFilter);
    if (name.isEmpty())
        return;
    NewDocument();
    ImportMaterialFile(name);
}

void TMainWin::ImportMaterialFile(const QString& fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only the materials are taken: the new document keeps its own company data, not the exchange
    // file's author.
    const bool imported = Guarded([&] {
        ImportMaterialExchangeFile(ToPath(fileName), *FAllMaterialDB, nullptr);
        RefreshInsideData();
    });
    QApplication::restoreOverrideCursor();
    if (imported)
        ShowMessage(this, TMessageKind::mkInformation, QStringLiteral("設計仕様・材料をインポートしました"));
}

void TMainWin::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainWin::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    event->acceptProposedAction();
    DropFiles(files);
}

void TMainWin::DropFiles(const QStringList& fileNames)
{
    if (fileNames.isEmpty() || !AskToSave())
        return;
    const QString& fileName = fileNames.first();
    if (fileName.endsWith(QStringLiteral(".kvri"))) {
        NewDocument();
        QApplication::processEvents();
        ImportMaterialFile(fileName);
    } else if (fileName.endsWith(QStringLiteral(".kvrb")) && QFileInfo(fileName).isFile()) {
        OpenFile(fileName);
    }
}

void TMainWin::EnergySavingStandardCalc()
{
    CommitEdit();
    TStandardCalcResult result;
    try {
        result = RunStandardCalculation(*FBuilding, *FAllMaterialDB, *FCityDatabase);
    } catch (const EPartError& error) {
        SelectPart(error.Part);
        FTree->setFocus();
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return;
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return;
    }
    FCalcHistory->Add(MakeEnergyStandardCalcHistory(*FBuilding, result, QFileInfo(FFileName).completeBaseName().toStdString(),
                                                    HistoryNow()));
    TEnergySavingStandardDialog dialog(this);
    dialog.SetDocument(*FBuilding, *FAppData, FFileCompanyInfo.get());
    dialog.SetMaterialNote(DifferingMaterialsNote(FDifferingMaterialNames, FIsFileMaterialsUsed));
    if (!Guarded([&] { dialog.SetResult(*FBuilding, result); }))
        return;
    Prompts().Exec(dialog);
    if (dialog.IsChange())
        MarkChanged();
}

void TMainWin::EditRooms()
{
    TPrimaryEnergyRoomDialog dialog(FAppData.get(), this);
    dialog.SetRoomList(FBuilding->RoomList);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    ChangeBuilding(QStringLiteral("部屋 の編集"), [&] { dialog.ApplyTo(*FBuilding); });
}

void TMainWin::InitializeMaterial()
{
    if (!AskToSave())
        return;
    if (ShowMessage(this, TMessageKind::mkConfirmation,
                    QStringLiteral("登録されている設計仕様・材料・窓などを初期化します\r\n"
                                   "この処理は元に戻すことができません\r\nよろしいですか？"),
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    NewDocument();
    if (Guarded([&] { FAllMaterialDB->InstallInitialSet(InitialMaterialDir()); }))
        ShowMessage(this, TMessageKind::mkInformation, QStringLiteral("設計仕様・材料・窓などが初期化されました"));
}

void TMainWin::RebuildTree()
{
    FTreeModel->SetBuilding(FBuilding.get());
    FTree->expandAll();
    SelectIndex(FTreeModel->RootIndex());
    FTree->scrollToTop();
    UpdateLineHeatTransferCommand();
    UpdatePartCommandStates();
}

void TMainWin::UpdateLineHeatTransferCommand()
{
    PartAddActions[TPartKindType::pkLineHeatTransfer]->setVisible(FBuilding->HouseMaterial !=
                                                                  THouseMaterialType::hmWood);
}

QModelIndex TMainWin::CurrentIndex() const
{
    const QModelIndex current = FTree->currentIndex();
    return current.isValid() ? current : FTreeModel->RootIndex();
}

TBasePart* TMainWin::SelectedPart() const
{
    return FTreeModel->PartOf(CurrentIndex());
}

void TMainWin::SelectIndex(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    FTree->setCurrentIndex(index);
    FTree->scrollTo(index);
    // Selecting the node that is already current changes nothing; the pane still shows it.
    FFrameHost->Show(FTreeModel->PartOf(index));
    UpdatePartCommandStates();
}

void TMainWin::SelectPart(const TBasePart* part)
{
    const QModelIndex index = FTreeModel->IndexOf(part);
    SelectIndex(index.isValid() ? index : FTreeModel->RootIndex());
}

void TMainWin::AddPart(TPartKindType kind)
{
    const QModelIndex selected = CurrentIndex();
    if (!GetPartCommandStates(FTreeModel->PartOf(selected)->PartKind, FIsEasyPartAdd).CanAdd(kind))
        return;
    // What the frame holds is taken over first, as for a copy; an input it refuses keeps the user
    // where the input is, and nothing is added.
    if (!CommitEdit())
        return;
    ChangeBuilding(ToQString(GetPartKindName(kind)) + QStringLiteral(" の追加"), [&] {
        const QModelIndex added = FTreeModel->AddPart(selected, kind);
        if (!added.isValid())
            return;
        FFrameHost->LendDesign(*FTreeModel->PartOf(added));
        FTree->expand(added.parent());
        if (kind == TPartKindType::pkUnfloorOuter)
            FTree->expand(added);
        SelectIndex(added);
    });
    FTree->setFocus();
    if (kind == TPartKindType::pkUnfloor)
        ShowOldUnfloorMethodNotice();
}

void TMainWin::CopyPart()
{
    const QModelIndex selected = CurrentIndex();
    if (!CopyAction->isEnabled() || !selected.parent().isValid())
        return;
    if (!CommitEdit())
        return;
    ChangeBuilding(TPartTreeModel::NodeText(*FTreeModel->PartOf(selected)) + QStringLiteral(" の複製"), [&] {
        const QModelIndex copy = FTreeModel->CopyPart(selected);
        SelectIndex(copy);
        FTree->expand(copy);
    });
    FTree->setFocus();
}

void TMainWin::DeletePart()
{
    // The same shortcut belongs to other lists while they have the focus.
    QWidget* focus = focusWidget();
    if (focus != FTree && focus != FDeleteButton)
        return;
    const QModelIndex selected = CurrentIndex();
    const TBasePart* part = FTreeModel->PartOf(selected);
    if (!part || !part->Owner)
        return;
    const QString question =
        ToQString(GetPartKindName(part->PartKind)) + QStringLiteral("を削除してもよろしいですか？");
    if (ShowMessage(this, TMessageKind::mkInformation, question, QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok)
        return;
    FFrameHost->Discard();
    ChangeBuilding(TPartTreeModel::NodeText(*part) + QStringLiteral(" の削除"), [&] {
        FTreeModel->DeletePart(selected);
        SelectIndex(CurrentIndex());
    });
    FTree->setFocus();
}

void TMainWin::MovePart(bool up)
{
    const QModelIndex selected = CurrentIndex();
    if (!selected.parent().isValid())
        return;
    ChangeBuilding(TPartTreeModel::NodeText(*FTreeModel->PartOf(selected)) + QStringLiteral(" の移動"), [&] {
        if (up)
            FTreeModel->MovePartUp(selected);
        else
            FTreeModel->MovePartDown(selected);
    });
}

void TMainWin::PartDropped(const QModelIndex& index)
{
    FTree->expand(index.parent());
    FTree->expand(index);
    SelectIndex(index);
}

void TMainWin::SelectionChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (FIsRestoringSelection)
        return;
    // The frame of the node being left is committed first; a refused input keeps the selection
    // there (the frame has said which input), with what the user typed still in the frame.
    if (FFrameHost->Part() && FFrameHost->Part() == FTreeModel->PartOf(previous) && !FFrameHost->Commit()) {
        FIsRestoringSelection = true;
        QMetaObject::invokeMethod(
            this,
            [this, back = QPersistentModelIndex(previous)] {
                if (back.isValid())
                    FTree->setCurrentIndex(back);
                FIsRestoringSelection = false;
            },
            Qt::QueuedConnection);
        return;
    }
    FFrameHost->ClearChange(); // the commit was recorded as an undo step, which keeps the flag
    FTreeModel->SetEditedTitle(nullptr, QString());
    FTreeModel->RefreshNode(previous);
    UpdateTitle();
    FFrameHost->Show(FTreeModel->PartOf(current));
    ShowDesignList(FTreeModel->PartOf(current));
    UpdatePartCommandStates();
}

void TMainWin::ConnectFrameHost()
{
    connect(FFrameHost, &TFrameHost::FrameEdited, this, &TMainWin::UpdateTitle);
    connect(FFrameHost, &TFrameHost::RoomsRequested, this, &TMainWin::EditRooms);
    connect(FFrameHost, &TFrameHost::TitleEdited, this, [this](TBasePart* part, const QString& title) {
        FTreeModel->SetEditedTitle(part, title);
    });
    connect(FFrameHost, &TFrameHost::HouseMaterialChosen, this, [this](THouseMaterialType material) {
        PartAddActions[TPartKindType::pkLineHeatTransfer]->setVisible(material != THouseMaterialType::hmWood);
    });
    // A frame's commit, and a building-wide option it applies, is one undo step.
    connect(FFrameHost, &TFrameHost::AboutToChangePart, this, &TMainWin::BeginFrameChange);
    connect(FFrameHost, &TFrameHost::PartChanged, this, &TMainWin::EndFrameChange);
}

void TMainWin::UpdatePartCommandStates()
{
    const TBasePart* part = SelectedPart();
    const TPartCommandStates states =
        GetPartCommandStates(part ? part->PartKind : TPartKindType::pkBuilding, FIsEasyPartAdd);
    for (auto& [kind, action] : PartAddActions)
        action->setEnabled(states.CanAdd(kind));
    CopyAction->setEnabled(states.Copy);
    DeleteAction->setEnabled(states.Delete);
    PartUpAction->setEnabled(states.Up);
    PartDownAction->setEnabled(states.Down);
    ConvertUnfloorAction->setEnabled(part && part->PartKind == TPartKindType::pkUnfloor);
}

void TMainWin::ShowTreeContextMenu(const QPoint& position)
{
    const QModelIndex index = FTree->indexAt(position);
    if (index.isValid())
        SelectIndex(index);
    QMenu menu(this);
    for (const TPartAddCommand& command : PartAddCommands) {
        QAction* action = PartAddActions[command.kind];
        if (command.kind == TPartKindType::pkUnfloor) {
            // The context menu spells this one with narrow parentheses.
            QAction* entry = menu.addAction(action->icon(), QStringLiteral("基礎・土間床追加(旧計算法)"));
            entry->setEnabled(action->isEnabled());
            connect(entry, &QAction::triggered, action, &QAction::trigger);
        } else if (action->isVisible()) {
            menu.addAction(action);
        }
    }
    menu.addSeparator();
    menu.addAction(CopyAction);
    menu.addAction(DeleteAction);
    if (ConvertUnfloorAction->isEnabled())
        menu.addAction(ConvertUnfloorAction);
    menu.exec(FTree->viewport()->mapToGlobal(position));
}

void TMainWin::OpenUrl(const char* url)
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(url)));
}

} // namespace kalvora::app
