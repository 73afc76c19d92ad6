#pragma once

#include "report/CalculationSheetForm.h"

#include <QDialog>

#include <memory>
#include <string>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

#include "calc/StandardCalculation.h"

namespace kalvora {
class TAllMaterialDatabase;
class TAppData;
class TBuilding;
class TBuildingCalcText;
class TCompanyInfo;
} // namespace kalvora

namespace kalvora::app {

// "省エネルギー基準": the results with their standards, judgements and grades, the per-kind
// breakdown and the room floor areas. Every text comes from TBuildingCalcText; each value panel
// is a QLabel named after its field (AverageHeatTransferCoefficientText, ...).
class TEnergySavingStandardDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEnergySavingStandardDialog(QWidget* parent = nullptr);
    ~TEnergySavingStandardDialog() override;

    // Turns the results into their texts and fills the panels. Throws when a text cannot be
    // made (a room's floor-area formula that does not evaluate).
    void SetResult(const TBuilding& building, const TStandardCalcResult& result);

    // True when something opened from the dialog changed the building.
    bool IsChange() const { return FIsChange; }

    const TBuildingCalcText& BuildingCalcText() const { return *FBuildingCalcText; }

    // Opens the simple or the detailed calculation sheet of the shown results.
    void OpenCalculationSheet(TCalculationSheetForm::TMode mode);

    // The open document, for the dialogs the buttons open (rooms, explanatory document).
    // `companyInfo` may be null.
    void SetDocument(TBuilding& building, TAppData& appData, TCompanyInfo* companyInfo);
    // The material set the results were computed with, for the sheets; the program's set unless
    // set (the file list computes a file with a set of its own).
    void SetMaterials(TAllMaterialDatabase& allMaterialDB) { FMaterials = &allMaterialDB; }
    // Which definitions the building was computed with, when its file's entries differed from the
    // lists' (DifferingMaterialsNote): shown under the results and printed on the report's first page.
    void SetMaterialNote(const std::string& note);

    // What the buttons of the bar at the top open.
    void ShowCalcPdf();
    void ShowAnalysis();
    void ShowPrimaryEnergy();
    void ShowInstructions();
    void ShowRooms();
    void ShowSimpleCalcSheet();
    void ShowCalcSheet();

private:
    QPushButton* AddButton(const char* name, const QString& caption, void (TEnergySavingStandardDialog::*slot)());

    QWidget* CreateJudgePage();
    QWidget* CreatePartKindPage();
    QWidget* CreateRoomPage();
    QLabel* Panel(const char* name, int minimumWidth = 88);
    void SetPanel(const char* name, const std::string& text);
    void MarkFailed(const char* valueName, const char* judgeName, bool failed);

    std::unique_ptr<TBuildingCalcText> FBuildingCalcText;
    QLabel* FUnfloorCaption = nullptr;
    QLabel* FNotice = nullptr; // a retired method in the shown results
    QVBoxLayout* FLayout = nullptr;
    bool FIsChange = false;
    QHBoxLayout* FButtonBar = nullptr;
    const TBuilding* FShownBuilding = nullptr; // the building of the results
    TBuilding* FBuilding = nullptr;
    TAppData* FAppData = nullptr;
    TCompanyInfo* FCompanyInfo = nullptr;
    TAllMaterialDatabase* FMaterials = nullptr;
    std::string FMaterialNote;
    QLabel* FMaterialNoteLabel = nullptr;
    TStandardCalcResult FResult;
};

} // namespace kalvora::app
