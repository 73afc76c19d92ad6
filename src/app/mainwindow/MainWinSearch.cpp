// The main window's file list, search, replace and version commands.

#include "mainwindow/MainWin.h"

#include "search/FolderMaterialReplaceDlg.h"
#include "search/PartReplaceDlg.h"
#include "search/PartSearchFrm.h"
#include "frames/FrameHost.h"
#include "tree/PartTreeModel.h"
#include "mainwindow/AboutDlg.h"
#include "mainwindow/OpenFileListDlg.h"
#include "widgets/Prompts.h"
#include "widgets/WindowPlacement.h"

#include "calc/BuildingInsideDataSet.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "model/Building.h"
#include "search/MaterialReplace.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QStyle>
#include <QTreeView>

#include <filesystem>

namespace kalvora::app {

// Each action gets its object name, caption and menu group from MakeAction. Only the search and
// replace actions have shortcuts, Ctrl+F and Ctrl+R, and only the search action has an icon and
// tooltip; each triggered signal goes to the matching Show handler below.
void TMainWin::CreateSearchActions()
{
    OpenFileListAction = MakeAction("OpenFileListAction", QStringLiteral("開く（一覧表）..."), QStringLiteral("ファイル"));
    const QString search = QStringLiteral("検索");
    PartSearchAction = MakeAction("PartSearchAction", QStringLiteral("検索..."), search, QKeySequence(Qt::CTRL | Qt::Key_F));
    PartSearchAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    PartSearchAction->setToolTip(QStringLiteral("部位を設計仕様・材料で検索 (Ctrl+F)"));
    PartReplaceAction = MakeAction("PartReplaceAction", QStringLiteral("置換(設計仕様・材料)..."), search,
                                   QKeySequence(Qt::CTRL | Qt::Key_R));
    FolderMaterialReplaceAction = MakeAction("FolderMaterialReplaceAction", QStringLiteral("フォルダ置換(設計仕様・材料)..."),
                                             search);
    AboutAction = MakeAction("AboutAction", QStringLiteral("バージョン情報..."), QStringLiteral("ヘルプ"));

    connect(OpenFileListAction, &QAction::triggered, this, &TMainWin::ShowFileList);
    connect(PartSearchAction, &QAction::triggered, this, &TMainWin::ShowPartSearch);
    connect(PartReplaceAction, &QAction::triggered, this, &TMainWin::ShowPartReplace);
    connect(FolderMaterialReplaceAction, &QAction::triggered, this, &TMainWin::ShowFolderReplace);
    connect(AboutAction, &QAction::triggered, this, &TMainWin::ShowAbout);
}

// Pushes any edit still pending in the frame host into the building before a command reads it,
// then clears the edited title in the tree and refreshes the window title. The result is the frame
// host's commit result, and the three callers in this file stop without acting when it is false.
bool TMainWin::CommitEdit()
{
    const bool committed = FFrameHost->Commit();
    FFrameHost->ClearChange(); // the commit was recorded as an undo step, which keeps the flag
    FTreeModel->SetEditedTitle(nullptr, QString());
    UpdateTitle();
    return committed;
}

// Returns how many changes the replacement made, or 0 when the pending edit could not be committed
// and nothing was replaced.
int TMainWin::ReplaceMaterialInBuilding(const TMaterialReplaceSettings& settings)
{
    if (!CommitEdit())
        return 0;
    TMaterialReplace replace;
    // The settings are assigned into the replacer's TMaterialReplaceSettings base part, so the
    // Building and AllMaterialDB fields must be set after this line.
    static_cast<TMaterialReplaceSettings&>(replace) = settings;
    replace.Building = &Building();
    replace.AllMaterialDB = &AllMaterialDB();
    int count = 0;
    // One undo step takes the whole replacement back.
    ChangeBuilding(QStringLiteral("設計仕様・材料 の置換"), [&] {
        // count is read only after Replace returns, and RefreshInsideData runs inside the same
        // undo step, after the replacement.
        Guarded([&] {
            replace.Replace();
            count = replace.ChangeCount;
            RefreshInsideData();
        });
    });
    // Names (and the tree's texts) may have changed under the views.
    FFrameHost->Reload();
    FTree->viewport()->update();
    return count;
}

// Asks to save first, because opening from the list replaces the document. An empty remembered
// data folder falls back to the home folder. Cancelling, or accepting with no row selected, leaves
// the stored folder and the document as they were.
void TMainWin::ShowFileList()
{
    if (!AskToSave())
        return;
    TOpenFileListDialog dialog(AllMaterialDB(), AppData().CityListDir(), this);
    const QString folder = QString::fromStdString(AppData().DataFilePath);
    dialog.SetFileName(FFileName);
    dialog.SetDataFolder(folder.isEmpty() ? QDir::homePath() : folder);
    if (Prompts().Exec(dialog) != QDialog::Accepted || dialog.FileName().isEmpty())
        return;
    // The chosen folder is stored before the file opens, so the next list starts in it even if the
    // open fails.
    AppData().DataFilePath = dialog.DataFolder().toStdString();
    OpenFile(dialog.FileName());
}

void TMainWin::ShowPartSearch()
{
    if (!CommitEdit())
        return;
    // The form gets a lambda rather than the building, so each search reaches the building that is
    // current at that moment, even after another file is opened. The form is shown modeless, and
    // this method returns at once.
    auto* window = new TPartSearchForm([this] { return &Building(); }, AllMaterialDB(), AppData(), this);
    // A stored width of 0 or less means no placement was saved, so the form keeps its own
    // geometry.
    if (AppData().SearchFormWidth > 0) {
        TWindowPlacement placement;
        placement.Left = AppData().SearchFormLeft;
        placement.Top = AppData().SearchFormTop;
        placement.Width = AppData().SearchFormWidth;
        placement.Height = AppData().SearchFormHeight;
        placement.WindowState = AppData().SearchFormWindowState;
        RestorePlacement(*window, placement);
    }
    connect(window, &TPartSearchForm::PartChange, this, [this](const TBasePart* part) { SelectPart(part); });
    window->show();
}

// The count is shown for 5000 ms; three replacements read "3 箇所を置換しました". Cancelling the dialog
// replaces nothing.
void TMainWin::ShowPartReplace()
{
    if (!CommitEdit())
        return;
    TPartReplaceDialog dialog(AllMaterialDB(), Building(), this);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    const int count = ReplaceMaterialInBuilding(dialog.Settings());
    statusBar()->showMessage(QStringLiteral("%1 箇所を置換しました").arg(count), 5000);
}

// Asks to save first, because the folder replace may rewrite the open file on disk. The dialog's
// result code is not checked: only its Summary decides whether the document is reopened. Nothing
// reopens when no file is open or no destination was set.
void TMainWin::ShowFolderReplace()
{
    if (!AskToSave())
        return;
    const QString folder = QString::fromStdString(AppData().DataFilePath);
    TFolderMaterialReplaceDialog dialog(AllMaterialDB(), folder, this);
    Prompts().Exec(dialog);
    if (FFileName.isEmpty() || dialog.DestFolder().isEmpty())
        return;
    // The open document was in the destination and has just been replaced by its changed copy:
    // show what the file now holds.
    for (const std::filesystem::path& changed : dialog.Summary().Changed) {
        // Only the file name of each changed file is joined to the destination. A changed
        // "a/b.kvrb" with destination "D:/out" gives "D:/out/b.kvrb", and a match with the open
        // file's QFileInfo reopens it.
        const QString written = QDir(dialog.DestFolder()).filePath(QString::fromStdString(changed.filename().string()));
        if (QFileInfo(written) == QFileInfo(FFileName)) {
            OpenFile(FFileName);
            return;
        }
    }
}

void TMainWin::ShowAbout()
{
    // Passes the window title up to the first '['. A title "A [B]" passes "A ", and a title with
    // no '[' passes whole.
    TAboutDialog dialog(windowTitle().section(QLatin1Char('['), 0, 0), this);
    Prompts().Exec(dialog);
}

} // namespace kalvora::app
