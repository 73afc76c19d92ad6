#pragma once

// The small house the calculation tests work by hand: a south wall of 30 m² with a 1.69 × 1.8
// window, a ceiling of 40 m² below a ventilated attic and a floor of 40 m² over a ventilated
// underfloor space, all from U-valued entries, in 東京都 千代田区. In region 6 it gives UA 0.37
// (heat loss 39.8 W/K over 110 m²), ηAC 1.2 (Σm 1.30) and ηAH 2.4 (Σm 2.66).

#include "database/AllMaterialDatabase.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"

#include <memory>
#include <string>

namespace kalvora::testing {

template <typename T>
T& AddMaterial(TMaterialDatabase& list, const std::string& title, Extended u = 0)
{
    auto material = std::make_unique<T>();
    material->Title = title;
    material->SetHeatTransferCoefficient(u);
    T& result = *material;
    list.Add(std::move(material));
    return result;
}

// "壁U0.5", "天井U0.2", "床U0.4", the window "窓U2.33" and the double glass "複層" (η 0.79).
inline void AddSmallHouseMaterials(TMaterialLists& lists)
{
    AddMaterial<THeatTransferMaterial>(lists.Wall, "壁U0.5", 0.5L);
    AddMaterial<THeatTransferMaterial>(lists.Ceiling, "天井U0.2", 0.2L);
    AddMaterial<THeatTransferMaterial>(lists.Floor, "床U0.4", 0.4L);
    AddMaterial<TWindowMaterial>(lists.Window, "窓U2.33", 2.33L);
    auto& glass = AddMaterial<TWindowGlassMaterial>(lists.WindowGlass, "複層");
    glass.GlassSpec = 2;
    glass.NotSolarShelter = 0.79L;
}

struct TSmallHouse {
    TGeneralPart* Wall = nullptr;
    TWindowPart* Window = nullptr;
    TGeneralPart* Ceiling = nullptr;
    TGeneralPart* Floor = nullptr;
};

inline TSmallHouse BuildSmallHouse(TBuilding& building)
{
    using K = TPartKindType;
    building.Prefecture = "東京都";
    building.City = "千代田区";
    TSmallHouse house;
    house.Wall = &dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkWall, &building));
    house.Wall->Title = "南";
    house.Wall->AreaText = "30";
    house.Wall->MaterialName = "壁U0.5";
    house.Wall->SetDirection(TDirectionType::dtS);
    house.Window = &dynamic_cast<TWindowPart&>(*house.Wall->AddPart(K::pkWindow));
    house.Window->Title = "W1";
    house.Window->MaterialName = "窓U2.33";
    house.Window->GlassKind = "複層";
    house.Window->Width = 1.69L;
    house.Window->Height = 1.8L;
    house.Ceiling = &dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkCeiling, &building));
    house.Ceiling->AreaText = "40";
    house.Ceiling->MaterialName = "天井U0.2";
    house.Floor = &dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkFloor, &building));
    house.Floor->AreaText = "40";
    house.Floor->MaterialName = "床U0.4";
    return house;
}

} // namespace kalvora::testing
