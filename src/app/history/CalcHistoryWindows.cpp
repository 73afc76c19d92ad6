/*
 * Creates the two history list windows and their graph windows, all parented to the main window,
 * and owns the two record lists they show. Each list window and its graph are handed the same
 * list, and each list window also gets the app data and its graph. New records go only to the
 * energy-standard list. Add refreshes only the windows that are visible, because a list window
 * refills itself whenever it is shown.
 */
#include "history/CalcHistoryWindows.h"

#include "history/CalcHistoryGraphWin.h"
#include "history/CalcHistoryWin.h"

namespace kalvora::app {

namespace {

// Shows the window, brings it to the front and gives it focus.
void Present(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

// Parented to the main window, this object is destroyed along with it.
TCalcHistoryWindows::TCalcHistoryWindows(QWidget* mainWindow, const TAppData& appData)
    : QObject(mainWindow),
      FEnergyStandardForm(new TEnergyStandardCalcHistoryForm(mainWindow)),
      FEnergyStandardGraph(new TEnergyStandardCalcHistoryGraphForm(mainWindow)),
      FStedyHeatingForm(new TStedyHeatingEnergyCalcHistoryForm(mainWindow)),
      FStedyHeatingGraph(new TStedyHeatingEnergyCalcHistoryGraphForm(mainWindow))
{
    FEnergyStandardForm->SetAppData(&appData);
    FEnergyStandardForm->SetHistoryGraphForm(FEnergyStandardGraph);
    FEnergyStandardForm->SetCalcHistoryList(&FEnergyStandardList);
    FEnergyStandardGraph->SetCalcHistoryList(&FEnergyStandardList);
    FStedyHeatingForm->SetAppData(&appData);
    FStedyHeatingForm->SetHistoryGraphForm(FStedyHeatingGraph);
    FStedyHeatingForm->SetCalcHistoryList(&FStedyHeatingList);
    FStedyHeatingGraph->SetCalcHistoryList(&FStedyHeatingList);
}

// The windows are children of the main window and go with it; they must not outlive the lists,
// which go with this object, so they are closed and freed first.
TCalcHistoryWindows::~TCalcHistoryWindows()
{
    delete FEnergyStandardGraph;
    delete FEnergyStandardForm;
    delete FStedyHeatingGraph;
    delete FStedyHeatingForm;
}

void TCalcHistoryWindows::Add(std::unique_ptr<TCalcHistory> record)
{
    // Records added here go only to the energy-standard list.
    FEnergyStandardList.push_back(std::move(record));
    if (FEnergyStandardForm->isVisible())
        FEnergyStandardForm->UpdateData();
    if (FEnergyStandardGraph->isVisible())
        FEnergyStandardGraph->UpdateData();
}

void TCalcHistoryWindows::ShowEnergyStandard()
{
    Present(*FEnergyStandardForm);
}

void TCalcHistoryWindows::ShowStedyHeating()
{
    Present(*FStedyHeatingForm);
}

} // namespace kalvora::app
