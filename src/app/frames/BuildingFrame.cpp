/*
 * Builds the input frame for the building: its site (prefecture, city and the region the city list
 * gives), its structure and form, three building-wide option checks, and a button that asks for
 * the room dialog. Choosing a prefecture refills the city list from the city database and leaves
 * no city chosen; any change of city looks up and shows the region again. SetInputData fills the
 * controls from the bound TBuilding and only then turns on option notification, and GetInputData
 * writes the combos and vent-layer checks back. Structure and form choices always emit
 * FormChanged, while option clicks do so only after the first SetInputData.
 */
#include "frames/BuildingFrame.h"

#include "database/CityDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace kalvora::app {

namespace {

// Appends each name of a fixed-size array as a combo item; the length is passed explicitly because
// a string_view need not end in a null character.
template <std::size_t N> void AddNames(QComboBox* combo, const std::array<std::string_view, N>& names)
{
    for (std::string_view name : names)
        combo->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
}

} // namespace

TBuildingFrame::TBuildingFrame(QWidget* parent) : TPartFrame(parent)
{
    TitleEdit()->setPlaceholderText(QStringLiteral("建物の名称"));
    TFormGrid& site = AddGroup(QStringLiteral("建設地"));
    FPrefectureCombo = site.AddCombo("PrefectureCombo", QStringLiteral("都道府県"));
    AddNames(FPrefectureCombo, PrefectureNames);
    FPrefectureCombo->setMaxVisibleItems(16);
    FCityCombo = site.AddCombo("CityCombo", QStringLiteral("市町村"));
    FCityCombo->setMaxVisibleItems(16);
    FRegionLabel = new QLabel(this);
    FRegionLabel->setObjectName(QStringLiteral("RegionLabel"));
    site.AddRow(FRegionLabel, QStringLiteral("地域区分"));

    TFormGrid& form = AddGroup(QStringLiteral("構造・建物形式"));
    FHouseMaterialCombo = form.AddCombo("HouseMaterialCombo", QStringLiteral("構造の種別"));
    AddNames(FHouseMaterialCombo, HouseMaterialNames);
    FFormCombo = form.AddCombo("FormCombo", QStringLiteral("建物形式"));
    AddNames(FFormCombo, HouseFormNames);

    TFormGrid& options = AddGroup(QStringLiteral("オプション"));
    FWallVentiLayerCheck = options.AddCheck("WallVentiLayerCheck", QStringLiteral("外壁に外気側通気層あり"));
    FRoofVentiLayerCheck = options.AddCheck("RoofVentiLayerCheck", QStringLiteral("屋根に外気側通気層あり"));
    FSolarAbsorptionRateCheck =
        options.AddCheck("SolarAbsorptionRateCheck", QStringLiteral("日射吸収率を入力する"));

    TFormGrid& rooms = AddGroup(QStringLiteral("一次エネルギー消費量計算"));
    auto* roomButton = new QPushButton(QStringLiteral("一次エネルギー消費量計算　居室・非居室床面積"), this);
    roomButton->setObjectName(QStringLiteral("RoomButton"));
    roomButton->setToolTip(QStringLiteral("居室・非居室の床面積を設定します"));
    rooms.AddRow(roomButton, QString());
    connect(roomButton, &QPushButton::clicked, this, &TBuildingFrame::RoomsRequested);

    // activated fires only on a user choice, so the city list is not rebuilt when SetInputData
    // sets the prefecture itself.
    connect(FPrefectureCombo, &QComboBox::activated, this, [this] {
        ListCities();
        Changed();
    });
    // currentIndexChanged also fires on programmatic changes, so the region label follows the city
    // whether the user or SetInputData picks it.
    connect(FCityCombo, &QComboBox::currentIndexChanged, this, [this] {
        ShowRegion();
        Changed();
    });
    // Structure and form both report ctForm; the host tells them apart by the sender's object
    // name.
    for (QComboBox* combo : {FHouseMaterialCombo, FFormCombo}) {
        connect(combo, &QComboBox::activated, this, [this, combo] {
            Changed();
            emit FormChanged(combo, TBuildingChangeType::ctForm);
        });
    }
    const std::pair<QCheckBox*, TBuildingChangeType> checks[] = {
        {FWallVentiLayerCheck, TBuildingChangeType::ctWallVentiLayer},
        {FRoofVentiLayerCheck, TBuildingChangeType::ctRoofVentiLayer},
        {FSolarAbsorptionRateCheck, TBuildingChangeType::ctSolarAbsorptionRate},
    };
    for (const auto& entry : checks) {
        QCheckBox* check = entry.first;
        const TBuildingChangeType kind = entry.second;
        // These options act on the whole building at once; whoever shows the frame applies them.
        connect(check, &QCheckBox::clicked, this, [this, check, kind] {
            Changed();
            // Stays false until the first SetInputData, so clicks before a building is loaded only
            // mark the frame changed.
            if (FIsNotifyVentiLayerEvent)
                emit FormChanged(check, kind);
        });
    }
}

// With no database or no prefecture the city combo is simply emptied; a database exception puts
// its message in the region label.
void TBuildingFrame::ListCities()
{
    std::vector<std::string> cities;
    const std::string prefecture = ComboText(FPrefectureCombo);
    if (FCityDatabase && !prefecture.empty()) {
        try {
            FCityDatabase->CityListOfSate(prefecture, cities);
        } catch (const std::exception& error) {
            FRegionLabel->setText(QString::fromUtf8(error.what()));
        }
    }
    FillCombo(FCityCombo, cities);
    // Clearing the selection leaves no city chosen until the user or SetInputData picks one.
    FCityCombo->setCurrentIndex(-1);
    // Called explicitly because setCurrentIndex(-1) emits nothing when the index was already -1,
    // which would leave a stale region shown.
    ShowRegion();
}

// The database is pointed at the prefecture and city before StandardRegion is read; a region of 6
// shows as "6 地域", while zero or below, like an empty city or missing database, shows "－".
void TBuildingFrame::ShowRegion()
{
    const std::string city = ComboText(FCityCombo);
    if (!FCityDatabase || city.empty()) {
        FRegionLabel->setText(QStringLiteral("－"));
        return;
    }
    FCityDatabase->SetPrefecture(ComboText(FPrefectureCombo));
    FCityDatabase->SetCity(city);
    const int region = FCityDatabase->StandardRegion();
    FRegionLabel->setText(region > 0 ? QStringLiteral("%1 地域").arg(region) : QStringLiteral("－"));
}

void TBuildingFrame::SetInputData()
{
    if (const TBuilding* building = Building()) {
        // The prefecture must be shown and the cities listed before the city is chosen, or the
        // stored city would not be in the combo yet.
        ShowChoice(FPrefectureCombo, building->Prefecture);
        ListCities();
        ShowChoice(FCityCombo, building->City);
        // The stored enum value is used directly as the combo index, in the order AddNames added
        // the names.
        FHouseMaterialCombo->setCurrentIndex(static_cast<int>(building->HouseMaterial));
        FFormCombo->setCurrentIndex(static_cast<int>(building->Form));
        FWallVentiLayerCheck->setChecked(building->IsWallVentiLayer);
        FRoofVentiLayerCheck->setChecked(building->IsRoofVentiLayer);
        FSolarAbsorptionRateCheck->setChecked(building->IsSolarAbsorptionRate);
    }
    TPartFrame::SetInputData();
    FIsNotifyVentiLayerEvent = true;
}

bool TBuildingFrame::GetInputData()
{
    // The base frame's inputs are read first; nothing read here can refuse, so the result is
    // always true.
    TPartFrame::GetInputData();
    TBuilding* building = Building();
    if (!building)
        return true;
    ReadChoice(FPrefectureCombo, building->Prefecture);
    ReadChoice(FCityCombo, building->City);
    ReadIndex(FHouseMaterialCombo, building->HouseMaterial);
    ReadIndex(FFormCombo, building->Form);
    ReadCheck(FWallVentiLayerCheck, building->IsWallVentiLayer);
    ReadCheck(FRoofVentiLayerCheck, building->IsRoofVentiLayer);
    return true;
}

} // namespace kalvora::app
