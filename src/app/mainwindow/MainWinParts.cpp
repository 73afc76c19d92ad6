// The main window's part tree: the add, copy, delete and move commands, the selection and the
// input frame that follows it, and the tree's context menu.
#include "mainwindow/MainWin.h"
#include "mainwindow/MainWinSupport.h"

#include "frames/FrameHost.h"
#include "tree/PartKindIcon.h"
#include "tree/PartTreeModel.h"
#include "tree/PartTreeRules.h"
#include "widgets/Prompts.h"

#include "model/Building.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

namespace kalvora::app {

// One add action is made for each PartAddCommands entry, kept in PartAddActions by kind so the
// state update, the context menu and the line-heat visibility can reach it; the foundation actions
// come last.
void TMainWin::CreatePartActions()
{
    const QString part = QStringLiteral("部位");
    for (const TPartAddCommand& command : PartAddCommands) {
        QAction* action = MakeAction(command.name, QString::fromUtf8(command.caption), part);
        action->setToolTip(QString::fromUtf8(command.hint));
        action->setStatusTip(QString::fromUtf8(command.hint));
        action->setIcon(PartKindIcon(command.kind));
        // The kind is copied into the lambda so each action adds its own kind.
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
    // Easy-add mode changes which kinds may be added where, so every command's state is computed
    // again.
    connect(EasyPartAddAction, &QAction::toggled, this, [this](bool on) {
        FIsEasyPartAdd = on;
        UpdatePartCommandStates();
    });
    CreateFoundationActions();
}

// Binds the model to the current building, which may be a new object after an open or the wizard;
// the root is selected so the frame shows the building, and the line-heat action is refreshed
// because the house material may differ.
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
    // Line heat transfer parts are offered only for a non-wood house; HouseMaterialChosen does the
    // same while the material is edited.
    PartAddActions[TPartKindType::pkLineHeatTransfer]->setVisible(FBuilding->HouseMaterial !=
                                                                  THouseMaterialType::hmWood);
}

QModelIndex TMainWin::CurrentIndex() const
{
    const QModelIndex current = FTree->currentIndex();
    // With nothing current the root stands in, so callers get the building node rather than an
    // invalid index.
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
    // A part that is null or no longer in the tree falls back to the root, so something is always
    // selected.
    SelectIndex(index.isValid() ? index : FTreeModel->RootIndex());
}

void TMainWin::AddPart(TPartKindType kind)
{
    const QModelIndex selected = CurrentIndex();
    // Whether the kind may be added is decided by the selected node's kind and easy-add mode, the
    // same rule that enables the actions.
    if (!GetPartCommandStates(FTreeModel->PartOf(selected)->PartKind, FIsEasyPartAdd).CanAdd(kind))
        return;
    // What the frame holds is taken over first, as for a copy; an input it refuses keeps the user
    // where the input is, and nothing is added.
    if (!CommitEdit())
        return;
    ChangeBuilding(ToQString(GetPartKindName(kind)) + QStringLiteral(" の追加"), [&] {
        const QModelIndex added = FTreeModel->AddPart(selected, kind);
        // An invalid index means the model added nothing; the selection then stays where it was.
        if (!added.isValid())
            return;
        FFrameHost->LendDesign(*FTreeModel->PartOf(added));
        FTree->expand(added.parent());
        // A foundation perimeter part is opened as well, so whatever the model places under it
        // shows at once.
        if (kind == TPartKindType::pkUnfloorOuter)
            FTree->expand(added);
        SelectIndex(added);
    });
    FTree->setFocus();
    // The old-method notice follows the change, once the part is in the building.
    if (kind == TPartKindType::pkUnfloor)
        ShowOldUnfloorMethodNotice();
}

void TMainWin::CopyPart()
{
    const QModelIndex selected = CurrentIndex();
    // The root has no parent and is never copied.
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
    // The delete button counts too: a click on it takes the focus there.
    if (focus != FTree && focus != FDeleteButton)
        return;
    const QModelIndex selected = CurrentIndex();
    const TBasePart* part = FTreeModel->PartOf(selected);
    // A part without an owner is the building itself, which is never deleted.
    if (!part || !part->Owner)
        return;
    const QString question =
        ToQString(GetPartKindName(part->PartKind)) + QStringLiteral("を削除してもよろしいですか？");
    if (ShowMessage(this, TMessageKind::mkInformation, question, QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok)
        return;
    // The frame lets go of the part before it is removed.
    FFrameHost->Discard();
    ChangeBuilding(TPartTreeModel::NodeText(*part) + QStringLiteral(" の削除"), [&] {
        FTreeModel->DeletePart(selected);
        // After the delete, whatever the tree made current, or the root, is selected and shown in
        // the frame.
        SelectIndex(CurrentIndex());
    });
    FTree->setFocus();
}

void TMainWin::MovePart(bool up)
{
    const QModelIndex selected = CurrentIndex();
    // The root cannot move.
    if (!selected.parent().isValid())
        return;
    ChangeBuilding(TPartTreeModel::NodeText(*FTreeModel->PartOf(selected)) + QStringLiteral(" の移動"), [&] {
        if (up)
            FTreeModel->MovePartUp(selected);
        else
            FTreeModel->MovePartDown(selected);
    });
}

// After a drag in the tree, the dropped node and its parent are opened and the selection follows
// the node.
void TMainWin::PartDropped(const QModelIndex& index)
{
    FTree->expand(index.parent());
    FTree->expand(index);
    SelectIndex(index);
}

void TMainWin::SelectionChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Set while a queued restore is pending; the setCurrentIndex in that restore comes back here
    // and must not commit or show anything.
    if (FIsRestoringSelection)
        return;
    // The frame of the node being left is committed first; a refused input keeps the selection
    // there (the frame has said which input), with what the user typed still in the frame.
    if (FFrameHost->Part() && FFrameHost->Part() == FTreeModel->PartOf(previous) && !FFrameHost->Commit()) {
        FIsRestoringSelection = true;
        // The move back is queued to run after the view has finished the current change; the
        // persistent index follows row moves, and if the node is gone the flag is still cleared.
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
    // The title shown while typing is dropped and the node left behind is redrawn with its stored
    // title.
    FTreeModel->SetEditedTitle(nullptr, QString());
    FTreeModel->RefreshNode(previous);
    UpdateTitle();
    FFrameHost->Show(FTreeModel->PartOf(current));
    ShowDesignList(FTreeModel->PartOf(current));
    UpdatePartCommandStates();
}

void TMainWin::ConnectFrameHost()
{
    // UpdateTitle also counts the frame's unsaved input, so the asterisk appears as soon as the
    // user types.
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
    // With no part, the states are those of the building node.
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
    // A right click on empty space keeps the current selection.
    if (index.isValid())
        SelectIndex(index);
    QMenu menu(this);
    for (const TPartAddCommand& command : PartAddCommands) {
        QAction* action = PartAddActions[command.kind];
        // The shared actions carry the states set by UpdatePartCommandStates; this entry is
        // separate, copies the enabled state and forwards to the shared action, and is listed even
        // while that action is hidden.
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
    // Conversion is offered only when the selected part can be converted.
    if (ConvertUnfloorAction->isEnabled())
        menu.addAction(ConvertUnfloorAction);
    menu.exec(FTree->viewport()->mapToGlobal(position));
}

} // namespace kalvora::app
