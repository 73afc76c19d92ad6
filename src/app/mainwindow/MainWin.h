#pragma once

#include "model/PartKind.h"
#include "widgets/Prompts.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QStringList>

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class QTreeView;

namespace kalvora {
class TAllMaterialDatabase;
class TAppData;
class TBasePart;
class TBuilding;
class TCityDatabase;
class TCompanyInfo;
class TDocumentLock;
class THistoryMenuList;
struct TMaterialReplaceSettings;
struct TMaterialLists;
} // namespace kalvora

namespace kalvora::app {

class TDesignListPanel;
class TFrameHost;
class TCalcHistoryWindows;
class TNewWizardForm;
class TPartTreeModel;
class TRecoveryWriter;
class TUndoHistory;
struct TRecoverySource;
struct TUndoState;

// The application shell: owns the open building document, runs the document life cycle, the
// part tree and the standard calculation. Commands are QActions whose objectName is the
// command's name (NewAction, WallAddAction, EnergySavingStandardCalcAction, ...).
class TMainWin : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainWin(QWidget* parent = nullptr);
    ~TMainWin() override;

    // Files named on the command line, opened when the window is first shown.
    void SetCommandLineFiles(const QStringList& arguments);

    TAppData& AppData() { return *FAppData; }
    TAllMaterialDatabase& AllMaterialDB() { return *FAllMaterialDB; }
    TBuilding& Building() { return *FBuilding; }
    TPartTreeModel& TreeModel() { return *FTreeModel; }
    TDesignListPanel& DesignList() { return *FDesignList; }
    // The input frame of the selected part; every frame commit passes through it.
    TFrameHost& FrameHost() { return *FFrameHost; }
    TCalcHistoryWindows& CalcHistory() { return *FCalcHistory; }
    QTreeView& Tree() { return *FTree; }
    QString FileName() const { return FFileName; }
    // Whether the document has unsaved changes: a change to the building that left it different
    // from the file (undoing back to the saved state means nothing to save), or anything marked.
    bool IsChange() const { return FIsChange || FIsBuildingChange; }
    // Marks a change to the document that ChangeBuilding does not see.
    void MarkChanged();

    // Every change to the building goes through here, so that it can be undone. The building's
    // state (its snapshot through the document writer) and the selected node are recorded before
    // and after `change` runs; when the building differs, the change becomes one undo step with
    // `caption` (say "外壁(南) の削除", offered as 「元に戻す: 外壁(南) の削除」), and the change flag
    // says whether the building now differs from the file. `change` edits the building and selects
    // the node to show afterwards (redo selects it again). Calls nested inside `change` join its
    // step. An exception from `change` is passed on after what it changed has been recorded.
    // Undo and redo replace the building object, as opening a file does: keep no pointers to the
    // building or its parts across them.
    void ChangeBuilding(const QString& caption, const std::function<void()>& change);
    void Undo();
    void Redo();
    const TUndoHistory& UndoHistory() const { return *FUndoHistory; }

    // The part of the selected node (the building when nothing else is selected).
    TBasePart* SelectedPart() const;
    // Selects the node bound to `part`, or the root when no node is.
    void SelectPart(const TBasePart* part);

    // The save question. True when the command that asked may go on.
    bool AskToSave();

    // Opens a building file in place of the current document and lists it in the recent files.
    // A file that cannot be read leaves the current document as it was. True on success.
    bool OpenFile(const QString& fileName, bool isMaterialReplace = false);
    // The recent files, most recent first.
    QStringList RecentFiles() const;
    // Opened read only: another program had the file open; saving asks for another name.
    bool IsReadOnly() const { return FIsReadOnly; }
    // The recovery file that keeps this window's unsaved changes.
    const TRecoveryWriter& Recovery() const { return *FRecovery; }

    // Every replacement of materials in the open building goes through here, so that it is one
    // change of the document: pending edits are committed first, derived data refreshed after, the
    // document marked changed (even when nothing matched). Returns how many slots were replaced.
    int ReplaceMaterialInBuilding(const TMaterialReplaceSettings& settings);

    // Home page, manual and PDF service addresses of the help menu.
    static const char* const HomePageUrl;
    static const char* const ManualUrl;
    static const char* const PdfServiceUrl;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:
    // What a file dropped on the window does (the first of several files only).
    void DropFiles(const QStringList& fileNames);

private:
    QAction* MakeAction(const char* name, const QString& caption, const QString& category,
                        const QKeySequence& shortcut = {});
    void CreateActions();
    void CreatePartActions();
    void CreateEditActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePanes();
    QWidget* CreateTreePanel(QWidget* parent);
    void ReadSettings();
    void WriteSettings();
    void FirstShow();

    // Document.
    void SetFileName(const QString& name);
    // 「カルボラ[name]」, with 「 *」 while the document has unsaved changes.
    void UpdateTitle();
    // The open document's company, architect and owner data: a new document takes the settings'.
    void StartCompanyInfo();
    void EditCompanyInfo();
    bool Save();
    bool SaveAs();
    void NewDocument();
    // The new-building wizard; its building replaces the open document only when it finishes.
    void RunNewWizard();
    void Open(bool isMaterialReplace);
    void OpenTemplate();
    void OpenRecentFile(const QString& fileName);
    void ImportMaterial();
    void ImportMaterialFile(const QString& fileName);
    // What the parts take from their constructions, for the whole building or for `only`.
    void RefreshInsideData(TBasePart* only = nullptr);
    void InitializeMaterial();
    void AddRecentFile(const QString& fileName);
    void UpdateRecentFileMenu();
    void EnergySavingStandardCalc();
    void EditRooms();
    void RebuildTree();
    void UpdateLineHeatTransferCommand();
    // Undo: the building as it is now counts as saved; a new document also starts a new history.
    void MarkSaved();
    void StartHistory();
    bool RestoreState(const TUndoState& state);
    // A frame's writes into the building, recorded as one step "<node> の編集".
    void BeginFrameChange(TBasePart* part);
    void EndFrameChange(TBasePart* part);
    void UpdateUndoCommands();

    // Part tree.
    QModelIndex CurrentIndex() const;
    void SelectIndex(const QModelIndex& index);
    void AddPart(TPartKindType kind);
    void CopyPart();
    void DeletePart();
    void MovePart(bool up);
    void PartDropped(const QModelIndex& index);
    void SelectionChanged(const QModelIndex& current, const QModelIndex& previous);
    void UpdatePartCommandStates();
    void ConnectFrameHost();
    void ShowTreeContextMenu(const QPoint& position);

    void OpenUrl(const char* url);

    // Locks and recovery (MainWinSafety.cpp). The lock of a file about to become the document's:
    // false when the user declined; `isReadOnly` when another program holds it and the user chose
    // read only (`askReadOnly` false takes read only without asking).
    bool ClaimFile(const QString& fileName, TDocumentLock& lock, bool& isReadOnly, bool askReadOnly = true);
    // The claimed lock becomes the document's; the previous one is released.
    void AdoptLock(TDocumentLock&& lock, bool isReadOnly);
    void ReleaseLock();
    // Offers the recovery files that ended programs left; true when one was restored.
    bool OfferRecovery();
    bool RestoreRecovery(const std::filesystem::path& path);
    void ReportDamagedRecovery(const std::filesystem::path& path, const std::exception& error);
    TRecoverySource RecoverySource() const;

    // Design specifications and material lists (MainWinMaterials.cpp).
    void CreateMaterialSettingActions(QMenu* menu);
    QWidget* CreateDesignList(QWidget* partPane);
    void ShowDesignList(const TBasePart* part);
    void AssignDesign(const QString& title);
    void StoreDesignListLayout();

    // The retired foundation method and the foundation ψ tables (MainWinFoundations.cpp).
    void CreateFoundationActions();
    void ShowOldUnfloorMethodNotice();
    void ConvertSelectedUnfloor();
    void EditUnfloorTable();

    // File list, search, replace and version (MainWinSearch.cpp).
    void CreateSearchActions();
    // Writes the input frame into its part before a command reads the building; false when an
    // input was refused (the frame said which).
    bool CommitEdit();
    void ShowFileList();
    void ShowPartSearch();
    void ShowPartReplace();
    void ShowFolderReplace();
    void ShowAbout();

    // Runs a command body; an error becomes a message box instead of leaving the event loop.
    template <typename F> bool Guarded(F&& body);

    std::unique_ptr<TAppData> FAppData;
    std::unique_ptr<TBuilding> FBuilding;
    std::unique_ptr<TMaterialLists> FMaterialLists;
    std::unique_ptr<TAllMaterialDatabase> FAllMaterialDB;
    std::unique_ptr<TCityDatabase> FCityDatabase;
    std::unique_ptr<TCompanyInfo> FFileCompanyInfo;
    std::unique_ptr<THistoryMenuList> FHistory;
    QList<QAction*> FHistoryItems;
    QString FFileName;
    // The open file's entries that the lists define otherwise, and whether the building took the
    // file's definitions of them: the result dialog and the report say which it was computed with.
    // Cleared once the document no longer is that file's (new document, wizard, save).
    std::vector<std::string> FDifferingMaterialNames;
    bool FIsFileMaterialsUsed = false;
    bool FIsChange = false;
    bool FIsBuildingChange = false;
    std::unique_ptr<TUndoHistory> FUndoHistory;
    std::string FSavedSnapshot;
    int FChangeDepth = 0;
    std::unique_ptr<TUndoState> FFrameChangeBefore;
    bool FIsEasyPartAdd = false;
    std::unique_ptr<TDocumentLock> FLock;
    bool FIsReadOnly = false;
    TRecoveryWriter* FRecovery = nullptr;
    bool FShown = false;
    QStringList FCommandLineFiles;
    TNewWizardForm* FNewWizard = nullptr; // made on first use, kept so the sketch survives runs

    TPartTreeModel* FTreeModel = nullptr;
    TCalcHistoryWindows* FCalcHistory = nullptr;
    QSplitter* FSplitter = nullptr;
    QWidget* FTreePanel = nullptr;
    QTreeView* FTree = nullptr;
    QToolButton* FDeleteButton = nullptr;
    TDesignListPanel* FDesignList = nullptr;
    TFrameHost* FFrameHost = nullptr;
    bool FIsRestoringSelection = false;
    QMenu* FFileMenu = nullptr;

public:
    QAction* NewAction = nullptr;
    QAction* NewWizardAction = nullptr;
    QAction* OpenAction = nullptr;
    QAction* FileOpenMaterialReplaceAction = nullptr;
    QAction* ModelFileAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* SaveAsAction = nullptr;
    QAction* ExitAction = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QAction* EnergySavingStandardCalcAction = nullptr;
    QAction* EnergyStandardCalcHistoryAction = nullptr;
    QAction* StedyHeatingCalcHistoryAction = nullptr;
    QAction* PrimaryEnergyRoomAction = nullptr;
    QAction* ImportMaterialAction = nullptr;
    QAction* CompanyInfoAction = nullptr;
    QAction* InitializeMaterialAction = nullptr;
    QAction* HomePageAction = nullptr;
    QAction* ManualAction = nullptr;
    QAction* InternetPdfServiceAction = nullptr;
    QAction* OpenFileListAction = nullptr;
    QAction* PartSearchAction = nullptr;
    QAction* PartReplaceAction = nullptr;
    QAction* FolderMaterialReplaceAction = nullptr;
    QAction* AboutAction = nullptr;

    std::map<TPartKindType, QAction*> PartAddActions;
    // The eight material-setting commands by their object names (WallMaterialAction, ...).
    std::map<QString, QAction*> MaterialSettingActions;
    QAction* CopyAction = nullptr;
    QAction* DeleteAction = nullptr;
    QAction* PartUpAction = nullptr;
    QAction* PartDownAction = nullptr;
    QAction* EasyPartAddAction = nullptr;
    QAction* ConvertUnfloorAction = nullptr;
    QAction* UnfloorTableAction = nullptr;
};

template <typename F> bool TMainWin::Guarded(F&& body)
{
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return false;
    }
}

} // namespace kalvora::app
