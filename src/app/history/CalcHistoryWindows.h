#pragma once

#include "history/CalcHistory.h"

#include <QObject>

class QWidget;

namespace kalvora {
class TAppData;
}

namespace kalvora::app {

class TEnergyStandardCalcHistoryForm;
class TEnergyStandardCalcHistoryGraphForm;
class TStedyHeatingEnergyCalcHistoryForm;
class TStedyHeatingEnergyCalcHistoryGraphForm;

// The two histories of a session with their list and graph windows. The records live as long as
// the program runs and are lost unless the user saves them.
class TCalcHistoryWindows : public QObject {
    Q_OBJECT
public:
    TCalcHistoryWindows(QWidget* mainWindow, const TAppData& appData);
    ~TCalcHistoryWindows() override;

    // Appends the record of a calculation; an open list shows it at once.
    void Add(std::unique_ptr<TCalcHistory> record);
    void ShowEnergyStandard();
    void ShowStedyHeating();

    TCalcHistoryList& EnergyStandardList() { return FEnergyStandardList; }
    TCalcHistoryList& StedyHeatingList() { return FStedyHeatingList; }
    TEnergyStandardCalcHistoryForm& EnergyStandardForm() { return *FEnergyStandardForm; }
    TEnergyStandardCalcHistoryGraphForm& EnergyStandardGraph() { return *FEnergyStandardGraph; }
    TStedyHeatingEnergyCalcHistoryForm& StedyHeatingForm() { return *FStedyHeatingForm; }

private:
    TCalcHistoryList FEnergyStandardList;
    TCalcHistoryList FStedyHeatingList;
    TEnergyStandardCalcHistoryForm* FEnergyStandardForm;
    TEnergyStandardCalcHistoryGraphForm* FEnergyStandardGraph;
    TStedyHeatingEnergyCalcHistoryForm* FStedyHeatingForm;
    TStedyHeatingEnergyCalcHistoryGraphForm* FStedyHeatingGraph;
};

} // namespace kalvora::app
