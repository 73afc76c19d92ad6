// The main window's undo and redo: every change to the building runs through ChangeBuilding, which
// records the building's state before and after it; undo and redo put a recorded state back.

#include "mainwindow/MainWin.h"

#include "frames/FrameHost.h"
#include "tree/PartTreeModel.h"
#include "widgets/Prompts.h"
#include "mainwindow/UndoHistory.h"

#include "document/BuildingSnapshot.h"
#include "model/Building.h"

#include <QAction>
#include <QIcon>
#include <QStyle>
#include <QTreeView>

#include <exception>
#include <functional>
#include <vector>

namespace kalvora::app {

namespace {

const QString UndoCaption = QStringLiteral("元に戻す");
const QString RedoCaption = QStringLiteral("やり直し");

// 「元に戻す: 外壁(南) の削除」, or the bare command when there is nothing to name.
QString CommandText(const QString& command, const QString& step)
{
    return step.isEmpty() ? command : command + QStringLiteral(": ") + step;
}

// Paths of the nodes the user has folded, so that the tree looks the same after a restore.
std::vector<std::vector<int>> CollapsedPaths(const QTreeView& tree, const TPartTreeModel& model)
{
    std::vector<std::vector<int>> paths;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& index) {
        const int rows = model.rowCount(index);
        if (rows == 0)
            return;
        if (!tree.isExpanded(index))
            paths.push_back(PartPath(*model.PartOf(index)));
        for (int row = 0; row < rows; ++row)
            walk(model.index(row, 0, index));
    };
    walk(model.RootIndex());
    return paths;
}

} // namespace

void TMainWin::CreateEditActions()
{
    const QString edit = QStringLiteral("編集");
    UndoAction = MakeAction("UndoAction", UndoCaption, edit, QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction = MakeAction("RedoAction", RedoCaption, edit);
    RedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    UndoAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"), style()->standardIcon(QStyle::SP_ArrowBack)));
    RedoAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo"), style()->standardIcon(QStyle::SP_ArrowForward)));
    // Tool buttons keep the short name; the menu entry and the tool tip say what the step is.
    UndoAction->setIconText(UndoCaption);
    RedoAction->setIconText(RedoCaption);
    connect(UndoAction, &QAction::triggered, this, &TMainWin::Undo);
    connect(RedoAction, &QAction::triggered, this, &TMainWin::Redo);
    FUndoHistory = std::make_unique<TUndoHistory>();
    UpdateUndoCommands();
}

void TMainWin::ChangeBuilding(const QString& caption, const std::function<void()>& change)
{
    if (FChangeDepth > 0) {
        change();
        return;
    }
    const TUndoState before{TakeBuildingSnapshot(*FBuilding), PartPath(*SelectedPart())};
    std::exception_ptr error;
    ++FChangeDepth;
    try {
        change();
    } catch (...) {
        error = std::current_exception();
    }
    --FChangeDepth;
    TUndoState after{TakeBuildingSnapshot(*FBuilding), PartPath(*SelectedPart())};
    if (after.Snapshot != before.Snapshot) {
        FUndoHistory->Push(caption, before, after);
        FIsBuildingChange = after.Snapshot != FSavedSnapshot;
        UpdateUndoCommands();
        UpdateTitle();
    }
    if (error)
        std::rethrow_exception(error);
}

void TMainWin::BeginFrameChange(TBasePart*)
{
    // Inside a command the frame's writes belong to the command's step. A frame the user did not
    // touch only tidies its part (a thickness taken from the construction): that is no step.
    if (FChangeDepth > 0 || !FFrameHost->IsChange())
        return;
    FFrameChangeBefore = std::make_unique<TUndoState>(TUndoState{TakeBuildingSnapshot(*FBuilding), {}});
}

void TMainWin::EndFrameChange(TBasePart* part)
{
    if (!FFrameChangeBefore)
        return;
    TUndoState before = std::move(*FFrameChangeBefore);
    FFrameChangeBefore.reset();
    TUndoState after{TakeBuildingSnapshot(*FBuilding), {}};
    if (after.Snapshot == before.Snapshot)
        return;
    // Undo shows the edited part again; redo shows where the user went on to.
    const TBasePart& edited = part ? *part : *SelectedPart();
    before.Selection = PartPath(edited);
    after.Selection = PartPath(*SelectedPart());
    FUndoHistory->Push(TPartTreeModel::NodeText(edited) + QStringLiteral(" の編集"), before, after);
    FIsBuildingChange = after.Snapshot != FSavedSnapshot;
    UpdateUndoCommands();
    UpdateTitle();
}

void TMainWin::Undo()
{
    // What the user typed into the frame becomes a step of its own, so undo takes back exactly that.
    if (FFrameHost->IsChange() && !CommitEdit())
        return;
    if (!FUndoHistory->CanUndo())
        return;
    if (!RestoreState(FUndoHistory->Undo()))
        FUndoHistory->Redo();
    UpdateUndoCommands();
}

void TMainWin::Redo()
{
    if (FFrameHost->IsChange() && !CommitEdit())
        return;
    if (!FUndoHistory->CanRedo())
        return;
    if (!RestoreState(FUndoHistory->Redo()))
        FUndoHistory->Undo();
    UpdateUndoCommands();
}

bool TMainWin::RestoreState(const TUndoState& state)
{
    std::unique_ptr<TBuilding> restored;
    try {
        restored = RestoreBuildingSnapshot(state.Snapshot);
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return false;
    }
    const std::vector<std::vector<int>> collapsed = CollapsedPaths(*FTree, *FTreeModel);
    // The frame holds a part of the building that is about to go.
    FFrameHost->Discard();
    FTreeModel->SetBuilding(nullptr);
    FBuilding = std::move(restored);
    FTreeModel->SetBuilding(FBuilding.get());
    FTree->expandAll();
    for (const std::vector<int>& path : collapsed) {
        if (const TBasePart* part = PartAtPath(*FBuilding, path))
            FTree->collapse(FTreeModel->IndexOf(part));
    }
    // The restored selection is always in view.
    const TBasePart* selected = PartAtPath(*FBuilding, state.Selection);
    for (const TBasePart* owner = selected ? selected->Owner : nullptr; owner; owner = owner->Owner)
        FTree->expand(FTreeModel->IndexOf(owner));
    SelectPart(selected);
    FTree->setFocus();
    UpdateLineHeatTransferCommand();
    FIsBuildingChange = state.Snapshot != FSavedSnapshot;
    UpdateTitle();
    return true;
}

void TMainWin::MarkSaved()
{
    FSavedSnapshot = TakeBuildingSnapshot(*FBuilding);
    FIsChange = false;
    FIsBuildingChange = false;
    UpdateTitle();
}

void TMainWin::StartHistory()
{
    MarkSaved();
    FUndoHistory->Clear();
    UpdateUndoCommands();
}

void TMainWin::UpdateUndoCommands()
{
    const QString undo = CommandText(UndoCaption, FUndoHistory->UndoCaption());
    const QString redo = CommandText(RedoCaption, FUndoHistory->RedoCaption());
    UndoAction->setText(undo);
    UndoAction->setToolTip(undo);
    UndoAction->setEnabled(FUndoHistory->CanUndo());
    RedoAction->setText(redo);
    RedoAction->setToolTip(redo);
    RedoAction->setEnabled(FUndoHistory->CanRedo());
}

} // namespace kalvora::app
