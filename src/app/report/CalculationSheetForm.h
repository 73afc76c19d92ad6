#pragma once

#include "report/CalculationSheet.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QTabWidget;

namespace kalvora {
class TAllMaterialDatabase;
class TAppData;
class TBuilding;
class TBuildingCalcText;
} // namespace kalvora

namespace kalvora::app {

// "計算書": the calculation sheet of the last calculation, read only. The simple sheet is one
// list; the detailed sheet has the heat-loss, summer, winter and area lists on tabs, opens a
// part's breakdown on double-click (or Enter) and prints the calculation report. Every list can be
// copied to the clipboard and saved as CSV with the texts shown; both sheets save the calculation
// as an Excel workbook.
class TCalculationSheetForm : public QDialog {
    Q_OBJECT
public:
    enum class TMode { Simple, Detailed };

    // `text` is needed by the detailed sheet's report; the objects must outlive the form.
    TCalculationSheetForm(TMode mode, const TBuilding& building, TAllMaterialDatabase& allMaterialDB,
                          const TBuildingCalcText* text, QWidget* parent = nullptr);

    // The lists in tab order (the simple sheet has one).
    int ListCount() const { return static_cast<int>(FLists.size()); }
    QTreeWidget* ListView(int index) const { return FViews[index]; }
    const TSheetList& SheetList(int index) const { return FLists[index]; }
    // The list on the current tab.
    int CurrentList() const;

    // Printed under the judgement on the report's first page (see DifferingMaterialsNote).
    void SetMaterialNote(std::string note) { FMaterialNote = std::move(note); }

    // Opens the breakdown of the row, when the row has one; returns whether it did.
    bool OpenBreakdown(int list, int row);
    void PrintPreview();
    void ExportPdf();
    void CopyCurrentList();
    void ExportCurrentListCsv();
    // The whole calculation as an Excel workbook (judgement, the lists with their totals as
    // formulas, the foundations).
    void ExportWorkbook();

private:
    void AddList(const TSheetList& list, const char* objectName);
    // Opens wide enough for the lists' columns.
    void FitToLists();
    QWidget* CreateToolBar();

    TMode FMode;
    const TBuilding& FBuilding;
    TAllMaterialDatabase& FAllMaterialDB;
    const TBuildingCalcText* FText;
    std::string FMaterialNote;
    std::vector<TSheetList> FLists;
    std::vector<QTreeWidget*> FViews;
    QTabWidget* FTabs = nullptr;
};

// The notice of a result of `building` made with a method the rules no longer accept (named
// "RetiredMethodNotice"), judged by today's date; null when there is nothing to say.
QLabel* CreateRetiredMethodNotice(const TBuilding& building, QWidget* parent);

// Opens a sheet from the result dialog as a modal window, restoring and storing its place in the
// settings when `appData` is given.
void ShowCalculationSheet(TCalculationSheetForm::TMode mode, const TBuilding& building,
                          TAllMaterialDatabase& allMaterialDB, const TBuildingCalcText& text, TAppData* appData,
                          QWidget* parent, const std::string& materialNote = {});

} // namespace kalvora::app
