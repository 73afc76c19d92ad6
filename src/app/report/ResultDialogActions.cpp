// The dialogs the result dialog's button bar opens.

#include "report/EnergySavingStandardDlg.h"

#include "report/EnergySavingInstructionsDlg.h"
#include "report/EnergyStandardAnalysisDlg.h"
#include "report/PrimaryEnergyDlg.h"
#include "widgets/Prompts.h"

#include "calc/BuildingCalcText.h"
#include "database/AppData.h"
#include "model/Building.h"
#include "report/EnergySavingInstructions.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <exception>

namespace kalvora::app {

// Each bar button gets an object name so it can be found by name, and is wired straight to the
// given member slot. Auto-default is off so that focusing a bar button does not make it the
// dialog's default button.
QPushButton* TEnergySavingStandardDialog::AddButton(const char* name, const QString& caption,
                                                    void (TEnergySavingStandardDialog::*slot)())
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    FButtonBar->addWidget(button);
    return button;
}

// Only pointers are stored, so the building and app data must outlive the dialog's use of them;
// companyInfo may be null.
void TEnergySavingStandardDialog::SetDocument(TBuilding& building, TAppData& appData, TCompanyInfo* companyInfo)
{
    FBuilding = &building;
    FAppData = &appData;
    FCompanyInfo = companyInfo;
}

void TEnergySavingStandardDialog::ShowCalcPdf()
{
    // With no app data set, a default-constructed TAppData supplies the URL, so the dialog still
    // opens.
    const TAppData defaults;
    TCalcPdfDialog dialog(QString::fromStdString((FAppData ? *FAppData : defaults).PdfServiceUrl), this);
    Prompts().Exec(dialog);
}

void TEnergySavingStandardDialog::ShowAnalysis()
{
    // Without a shown building there is nothing to analyse, so the button does nothing.
    if (!FShownBuilding)
        return;
    TEnergyStandardAnalysisDialog dialog(this);
    // If handing over the building throws, the error is shown and the analysis dialog is never
    // opened.
    try {
        dialog.SetBuilding(*FShownBuilding, FResult.Area);
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return;
    }
    Prompts().Exec(dialog);
}

void TEnergySavingStandardDialog::ShowPrimaryEnergy()
{
    const TAppData defaults;
    TPrimaryEnergyDialog dialog(QString::fromStdString((FAppData ? *FAppData : defaults).PrimaryEnergyUrl), this);
    // FBuildingCalcText is dereferenced here and in ShowInstructions, so it must be set before
    // either button is used.
    dialog.SetValues(*FBuildingCalcText);
    Prompts().Exec(dialog);
}

void TEnergySavingStandardDialog::ShowInstructions()
{
    if (!FAppData)
        return;
    TEnergySavingInstructionsDialog dialog(FCompanyInfo, *FAppData, IsStandardMet(*FBuildingCalcText), this);
    // The site address is the shown building's prefecture text followed directly by its city text.
    if (FShownBuilding)
        dialog.SetSiteAddress(QString::fromStdString(FShownBuilding->Prefecture + FShownBuilding->City));
    // Only an accepted instructions dialog marks the document as changed.
    if (Prompts().Exec(dialog) == QDialog::Accepted)
        FIsChange = true;
}

void TEnergySavingStandardDialog::ShowRooms()
{
    if (!FBuilding)
        return;
    // The room dialog edits its own copy, so the building's rooms change only after OK, through
    // ApplyTo.
    TPrimaryEnergyRoomDialog dialog(FAppData, this);
    dialog.SetRoomList(FBuilding->RoomList);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    dialog.ApplyTo(*FBuilding);
    FIsChange = true;
    // The floor areas on the room page follow the new rooms.
    try {
        // If recomputing fails, the error is shown, but the new rooms and FIsChange stay in place.
        SetResult(*FBuilding, FResult);
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
    }
}

} // namespace kalvora::app
