// The main window's commands for the foundation method the rules retired and for the foundation ψ
// tables: the notice on adding an old-method part, its conversion, and the table in 設定.
#include "mainwindow/MainWin.h"

#include "frames/FrameHost.h"
#include "materialdialogs/UnfloorTableDialog.h"
#include "tree/PartTreeModel.h"
#include "widgets/Prompts.h"

#include "base/CalculationDate.h"
#include "calc/RetiredMethods.h"
#include "calc/UnfloorConversion.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "document/BuildingSnapshot.h"
#include "model/Building.h"
#include "model/UnfloorPart.h"

#include <QAction>
#include <QStringList>
#include <QTreeView>

namespace kalvora::app {

// Runs from CreatePartActions, so ConvertUnfloorAction exists before UpdatePartCommandStates sets
// its enabled state, which it does only for a selected pkUnfloor part.
void TMainWin::CreateFoundationActions()
{
    ConvertUnfloorAction = MakeAction("ConvertUnfloorAction", QStringLiteral("土間外周・基礎壁に変換"),
                                      QStringLiteral("部位"));
    ConvertUnfloorAction->setToolTip(QStringLiteral("基礎・土間床(旧評価方法)を土間外周と基礎壁に置き換えます"));
    // Off until a selection turns it on: with nothing chosen there is no old-method part to
    // convert.
    ConvertUnfloorAction->setEnabled(false);
    connect(ConvertUnfloorAction, &QAction::triggered, this, &TMainWin::ConvertSelectedUnfloor);
    UnfloorTableAction = MakeAction("UnfloorTableAction", QStringLiteral("基礎の線熱貫流率表..."),
                                    QStringLiteral("材料"));
    connect(UnfloorTableAction, &QAction::triggered, this, &TMainWin::EditUnfloorTable);
}

void TMainWin::ShowOldUnfloorMethodNotice()
{
    // The notice depends on both the building and the calculation date; an empty text means there
    // is nothing to say, and no message appears.
    const std::string notice = OldUnfloorMethodNotice(*FBuilding, CalculationDate());
    if (!notice.empty())
        ShowMessage(this, TMessageKind::mkInformation, QString::fromStdString(notice));
}

void TMainWin::ConvertSelectedUnfloor()
{
    const auto* old = dynamic_cast<const TUnfloorPart*>(SelectedPart());
    // Only an old-method foundation part converts; what is typed in the frame is taken over first,
    // and a refused input cancels the conversion.
    if (!old || !CommitEdit())
        return;
    // The old part goes away: the frame lets go of it first.
    const std::vector<int> path = PartPath(*old);
    // The part is remembered by its path; inside the change the same path finds it, and afterwards
    // selects whatever now stands there, or the root through SelectPart when nothing does.
    FFrameHost->Discard();
    TUnfloorConversionReport report;
    const bool done = Guarded([&] {
        ChangeBuilding(TPartTreeModel::NodeText(*old) + QStringLiteral(" の変換"), [&] {
            report = ConvertOldUnfloorParts(*FBuilding, *FAllMaterialDB, *FCityDatabase,
                                            static_cast<const TUnfloorPart*>(PartAtPath(*FBuilding, path)));
            RebuildTree();
            SelectPart(PartAtPath(*FBuilding, path));
        });
    });
    FTree->setFocus();
    // A failed conversion shows no report, but the tree still gets the focus back.
    if (!done)
        return;
    // The report's lines become one message, joined with CRLF like the other messages here.
    QStringList lines;
    for (const std::string& line : UnfloorConversionReportLines(report))
        lines << QString::fromStdString(line);
    ShowMessage(this, TMessageKind::mkInformation, lines.join(QStringLiteral("\r\n")));
}

void TMainWin::EditUnfloorTable()
{
    // The dialog is given only the material database; no undo step or change mark is made here.
    TUnfloorTableDialog dialog(*FAllMaterialDB, this);
    Prompts().Exec(dialog);
}

} // namespace kalvora::app
