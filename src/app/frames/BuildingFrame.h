#pragma once

#include "frames/PartFrame.h"

#include "model/Building.h"

namespace kalvora {
class TCityDatabase;
}

namespace kalvora::app {

// The building: its name, the site (prefecture and city from the city list, with the region the
// list gives), the structure, the form and the building-wide options.
class TBuildingFrame : public TPartFrame {
    Q_OBJECT
public:
    explicit TBuildingFrame(QWidget* parent = nullptr);

    TBuilding* Building() const { return dynamic_cast<TBuilding*>(Part()); }
    // The city list (not owned); set before the part.
    void SetCityDatabase(TCityDatabase* cities) { FCityDatabase = cities; }

    bool GetInputData() override;
    void SetInputData() override;

signals:
    // A building-wide option changed; `sender` is the input that changed it.
    void FormChanged(QWidget* sender, kalvora::TBuildingChangeType kind);
    // The user asks for the rooms (居室・非居室) of the primary energy calculation.
    void RoomsRequested();

private:
    void ListCities();
    void ShowRegion();

    TCityDatabase* FCityDatabase = nullptr;
    bool FIsNotifyVentiLayerEvent = false;
    QComboBox* FPrefectureCombo = nullptr;
    QComboBox* FCityCombo = nullptr;
    QLabel* FRegionLabel = nullptr;
    QComboBox* FHouseMaterialCombo = nullptr;
    QComboBox* FFormCombo = nullptr;
    QCheckBox* FWallVentiLayerCheck = nullptr;
    QCheckBox* FRoofVentiLayerCheck = nullptr;
    QCheckBox* FSolarAbsorptionRateCheck = nullptr;
};

} // namespace kalvora::app
