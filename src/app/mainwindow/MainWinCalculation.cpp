// The main window's calculation: the standard calculation and its result dialog, the rooms of the
// primary energy calculation, and the derived data the parts carry.
#include "mainwindow/MainWin.h"

#include "history/CalcHistoryWindows.h"
#include "report/EnergySavingStandardDlg.h"
#include "report/PrimaryEnergyDlg.h"
#include "widgets/Prompts.h"

#include "base/Errors.h"
#include "calc/BuildingInsideDataSet.h"
#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CityDatabase.h"
#include "history/CalcHistory.h"
#include "model/Building.h"
#include "report/DefinitionComparison.h"

#include <QFileInfo>
#include <QTreeView>

#include <exception>

namespace kalvora::app {

// Commits the input frame, runs the standard calculation, adds it to the calculation history under
// the file's base name, then shows the result dialog; a failed calculation or a failed SetResult
// returns before the dialog opens.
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
    // Recorded before the dialog, so the history keeps this result even when SetResult fails
    // below.
    FCalcHistory->Add(MakeEnergyStandardCalcHistory(*FBuilding, result, QFileInfo(FFileName).completeBaseName().toStdString(),
                                                    HistoryNow()));
    TEnergySavingStandardDialog dialog(this);
    dialog.SetDocument(*FBuilding, *FAppData, FFileCompanyInfo.get());
    dialog.SetMaterialNote(DifferingMaterialsNote(FDifferingMaterialNames, FIsFileMaterialsUsed));
    if (!Guarded([&] { dialog.SetResult(*FBuilding, result); }))
        return;
    Prompts().Exec(dialog);
    // Dialog edits bypass ChangeBuilding, so they only mark the document changed and make no undo
    // step.
    if (dialog.IsChange())
        MarkChanged();
}

void TMainWin::EditRooms()
{
    TPrimaryEnergyRoomDialog dialog(FAppData.get(), this);
    dialog.SetRoomList(FBuilding->RoomList);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    // The room list is written only on OK, inside ChangeBuilding, so it becomes one undo step;
    // cancelling leaves the building untouched.
    ChangeBuilding(QStringLiteral("部屋 の編集"), [&] { dialog.ApplyTo(*FBuilding); });
}

void TMainWin::RefreshInsideData(TBasePart* only)
{
    TBuildingInsideDataSet inside;
    inside.SetBuilding(FBuilding.get());
    inside.SetAllMaterialDB(FAllMaterialDB.get());
    // With `only` just that part is recomputed; otherwise every part of the current building is.
    if (only)
        inside.SetPartData(*only);
    else
        inside.SetData();
}

} // namespace kalvora::app
