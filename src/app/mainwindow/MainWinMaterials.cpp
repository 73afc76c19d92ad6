// The main window's design specification list and material-setting commands, the import of an
// exchange file and the return to the initial material set.
#include "mainwindow/MainWin.h"
#include "mainwindow/MainWinSupport.h"

#include "tree/PartTreeModel.h"

#include "designlist/DesignListPanel.h"
#include "materialdialogs/MaterialSettingCommands.h"
#include "frames/FrameHost.h"
#include "widgets/Prompts.h"

#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "document/MaterialImport.h"
#include "model/BasePart.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSplitter>

namespace kalvora::app {

namespace {

const QString ImportFilter = QStringLiteral("*.kvri (*.kvri)");

} // namespace

void TMainWin::CreateMaterialSettingActions(QMenu* menu)
{
    menu->addSeparator();
    for (const TMaterialSettingCommand& command : MaterialSettingCommands) {
        QAction* action = MakeAction(command.Name, QString::fromUtf8(command.MenuCaption), QStringLiteral("材料"));
        MaterialSettingActions[action->objectName()] = action;
        menu->addAction(action);
        connect(action, &QAction::triggered, this, [this, &command] {
            // The list dialog reports its own failures and leaves the list as it was.
            if (!RunMaterialSetting(this, *FAllMaterialDB, command))
                return;
            // The design list shows values of the list just edited (window U, door U, layers).
            FAllMaterialDB->SetPlaneMaterialConduction();
            FDesignList->Refill();
            FDesignList->SetCurrentDesign(SelectedPart() ? QString::fromStdString(DesignOfPart(*SelectedPart()))
                                                         : QString());
        });
    }
}

QWidget* TMainWin::CreateDesignList(QWidget* partPane)
{
    auto* pane = new QSplitter(Qt::Vertical, FSplitter);
    pane->setObjectName(QStringLiteral("RightPane"));
    pane->setChildrenCollapsible(false);
    FDesignList = new TDesignListPanel(*FAllMaterialDB, pane);
    FDesignList->SetLayoutStore(FAppData.get());
    pane->addWidget(FDesignList);
    pane->addWidget(partPane);
    pane->setStretchFactor(0, 0);
    pane->setStretchFactor(1, 1);
    pane->setSizes({220, 400});
    connect(FDesignList, &TDesignListPanel::designChosen, this, &TMainWin::AssignDesign);
    connect(FDesignList, &TDesignListPanel::documentChanged, this, [this] { MarkChanged(); });
    // The frame's selectors list the constructions of the kind: show them again after a change.
    connect(FDesignList, &TDesignListPanel::listChanged, this, [this] {
        if (CommitEdit())
            FFrameHost->Reload();
    });
    return pane;
}

void TMainWin::ShowDesignList(const TBasePart* part)
{
    if (!FDesignList)
        return;
    FDesignList->SetPartKind(part ? part->PartKind : TPartKindType::pkBuilding);
    if (part)
        FDesignList->SetCurrentDesign(QString::fromStdString(DesignOfPart(*part)));
}

void TMainWin::StoreDesignListLayout()
{
    FDesignList->StoreLayout();
}

void TMainWin::AssignDesign(const QString& title)
{
    // What the user typed into the frame is taken over first, so the frame then shows the part
    // with its new construction and nothing typed is lost.
    TBasePart* part = SelectedPart();
    if (!part || !CommitEdit())
        return;
    // What follows from the construction (a thickness, a window's glass and size, a foundation's
    // layers) is taken in the same undo step, by this part alone; the frame then shows the part as
    // it now is.
    ChangeBuilding(TPartTreeModel::NodeText(*part) + QStringLiteral(" の設計仕様選択"), [&] {
        AssignDesignToPart(*part, title.toStdString());
        Guarded([&] { RefreshInsideData(part); });
        FFrameHost->Reload();
    });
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

} // namespace kalvora::app
