#pragma once

#include "base/Extended.h"
#include "model/BasePart.h"
#include "model/Expression.h"
#include "model/PartKind.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// The ordinals of these enumerations are stored in building documents: never reorder them.
enum class TRoomType : int { rtMain, rtElseMain, rtNotMain };
enum class THouseFormType : int { hfSingle, hfCooperation };
enum class THouseMaterialType : int { hmWood, hmConcrete, hmSteel };
enum class TBuildingMethodType : int { hmZairai, hmWakugumi, hmElse };
enum class TInsulationMethodType : int { imInner, imOuter };

// What the building frame changed, for the main window to follow up.
enum class TBuildingChangeType : int { ctForm, ctWallVentiLayer, ctRoofVentiLayer, ctSolarAbsorptionRate };

// Name tables in ordinal order ("主たる居室" …, "一戸建住宅" …, "木造" …).
extern const std::array<std::string_view, 3> RoomTypeNames;
extern const std::array<std::string_view, 2> HouseFormNames;
extern const std::array<std::string_view, 3> HouseMaterialNames;
// The 47 prefectures in their fixed order, as stored in the building.
extern const std::array<std::string_view, 47> PrefectureNames;

// A room of the building's room list, with its floor area typed as a formula.
class TRoom : public TPartGroup {
public:
    explicit TRoom(TBasePart* owner = nullptr);

    mutable TExpression ExpressionCalc;
    TRoomType Kind = TRoomType::rtMain;
    std::string FloorAreaText;

    void Assign(const TBasePart& source) override;
    // The evaluated floor area rounded to two decimals; 0 for an empty text. An invalid formula
    // throws EKalvoraError "<Title>の床面積の計算式が正しくありません".
    Extended FloorArea() const;
};

// The root of the model: the part tree, the room list, the site and the building-wide options.
class TBuilding : public TBasePart {
public:
    explicit TBuilding(TBasePart* owner = nullptr);
    // A building about to be read from a document, whose rooms replace the default ones a new
    // building starts with: it starts without them.
    struct TWithoutDefaultRooms {};
    explicit TBuilding(TWithoutDefaultRooms);
    ~TBuilding() override;

    std::vector<std::unique_ptr<TRoom>> RoomList;
    std::string Prefecture;
    std::string City;
    int StandardArea = 0; // energy-saving region 1 … 8; 0 until set
    THouseFormType Form = THouseFormType::hfSingle;
    THouseMaterialType HouseMaterial = THouseMaterialType::hmWood;
    bool IsWallVentiLayer = false;
    bool IsRoofVentiLayer = false;
    bool IsSolarAbsorptionRate = false;
    bool IsReinforcedConcreteConstruction = false;
    bool IsSteelConstruction = false;
    bool IsWoodenConstruction = false;
    TBuildingMethodType Method = TBuildingMethodType::hmZairai;
    TInsulationMethodType InsulationMethod = TInsulationMethodType::imInner;
    std::string HeatingCity;
    std::string HeatingSystem;
    Extended HeatingTemperature = 0;
    Extended HeatingUnitPrice = 0;
    std::string AirConSystem;
    Extended AirConTemperature = 0;
    Extended AirConUnitPrice = 0;
    Extended VentilationTimes = 0;
    Extended Capacity = 0;
    Extended Soutousukimamenseki = 0;
    bool IsAirflow = false;

    // Appends a room owned by the building (Owner = the building, not in PartList).
    TRoom* AddRoom(const std::string& title, TRoomType kind);
    void ClearRoom();
    // Empties the document in place: title, parts, rooms, site names; method, insulation, form
    // and structure back to their first members. The other fields keep their values.
    void ClearData();

    // Sum over every envelope part of `partKind` (and every line thermal bridge below such a part),
    // depth first: its area (dtArea), or its stored heat loss or insolation gains. Other data
    // types give 0. Not rounded.
    Extended GetPartKindData(TPartKindType partKind, TBuildingDataType dataType) const;
    // The model holds no per-kind averages: always 0.
    Extended GetPartKindAverageData(TPartKindType partKind, TBuildingDataType dataType) const;
    // Sum of the floor areas of the rooms of `roomType`, each rounded to two decimals.
    Extended GetRoomTypeArea(TRoomType roomType) const;

    // The thirteen rooms of a new building ("リビング" … "部屋2") with empty floor areas.
    void AddDefaultRooms();
};

std::string GetRoomTypeName(TRoomType type);
std::string GetHouseFormName(THouseFormType form);
std::string GetHouseMaterialName(THouseMaterialType material);

} // namespace kalvora
