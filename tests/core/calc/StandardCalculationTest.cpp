#include "calc/StandardCalculation.h"

#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvora;
using K = TPartKindType;

namespace {

template <typename T>
T& Add(TMaterialDatabase& list, const std::string& title, Extended u = 0)
{
    auto material = std::make_unique<T>();
    material->Title = title;
    material->SetHeatTransferCoefficient(u);
    T& result = *material;
    list.Add(std::move(material));
    return result;
}

// A south wall of 30 m² with a 1.69 × 1.8 window, a ceiling and a floor of 40 m² each, built from
// U-valued entries, in 東京都 千代田区 (region 6 in the shipped city list).
class StandardCalculationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lists.Attach(set);
        Add<THeatTransferMaterial>(lists.Wall, "壁U0.5", 0.5L);
        Add<THeatTransferMaterial>(lists.Ceiling, "天井U0.2", 0.2L);
        Add<THeatTransferMaterial>(lists.Floor, "床U0.4", 0.4L);
        Add<TWindowMaterial>(lists.Window, "窓U2.33", 2.33L);
        auto& glass = Add<TWindowGlassMaterial>(lists.WindowGlass, "複層");
        glass.GlassSpec = 2;
        glass.NotSolarShelter = 0.79L;
        cities.SetPath(KALVORA_SOURCE_DIR "/data/InitializeFile/Material");

        building.Prefecture = "東京都";
        building.City = "千代田区";
        wall = &dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkWall, &building));
        wall->Title = "南";
        wall->AreaText = "30";
        wall->MaterialName = "壁U0.5";
        wall->SetDirection(TDirectionType::dtS);
        window = &dynamic_cast<TWindowPart&>(*wall->AddPart(K::pkWindow));
        window->MaterialName = "窓U2.33";
        window->GlassKind = "複層";
        window->Width = 1.69L;
        window->Height = 1.8L;
        auto& ceiling = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkCeiling, &building));
        ceiling.AreaText = "40";
        ceiling.MaterialName = "天井U0.2";
        auto& floor = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkFloor, &building));
        floor.AreaText = "40";
        floor.MaterialName = "床U0.4";
    }

    std::string ErrorOf(const TBasePart** part = nullptr)
    {
        try {
            RunStandardCalculation(building, set, cities);
        } catch (const EPartError& e) {
            if (part)
                *part = e.Part;
            return e.what();
        }
        return "";
    }

    TMaterialLists lists;
    TAllMaterialDatabase set;
    TCityDatabase cities;
    TBuilding building;
    TGeneralPart* wall = nullptr;
    TWindowPart* window = nullptr;
};

} // namespace

TEST_F(StandardCalculationTest, SevenValuesOfASmallHouse)
{
    // Heat loss: wall 26.96 × 0.5 = 13.48; window 3.04 × 2.33 = 7.0832 → 7.08; ceiling 40 × 0.2 = 8;
    // floor 40 × 0.4 × 0.7 = 11.2. Σ 39.76 → 39.8; UA = 39.8 / 110 = 0.3618… rounded up → 0.37.
    // ηAC 1.2 and ηAH 2.4 with Σm 1.30 and 2.66 (worked in the insolation tests).
    const TStandardCalcResult r = RunStandardCalculation(building, set, cities);
    EXPECT_EQ(building.StandardArea, 6);
    EXPECT_EQ(r.AverageHeatTransferCoefficient, 0.37L);
    EXPECT_EQ(r.Area, 110);
    EXPECT_EQ(r.HeatLoss, 39.8L);
    EXPECT_EQ(r.AverageInsolationHeatCoefficientSummer, 1.2L);
    EXPECT_EQ(r.InsolationHeatSummer, 1.3L);
    EXPECT_EQ(r.AverageInsolationHeatCoefficientWinter, 2.4L);
    EXPECT_EQ(r.InsolationHeatWinter, 2.66L);
    EXPECT_EQ(window->PartHeight, 1.8L); // derived data ran first

    const TBuildingCalcText text = MakeBuildingCalcText(building, r);
    EXPECT_EQ(text.AverageHeatTransferCoefficient, "0.37");
    EXPECT_EQ(text.AverageHeatTransferCoefficientGrade, "6");
    EXPECT_EQ(text.AverageInsolationHeatCoefficientSummerGrade, "6"); // 7, brought down to the UA grade
    EXPECT_EQ(text.WindowHeatLoss, "7.08");
}

TEST_F(StandardCalculationTest, SiteMessagesNameTheBuilding)
{
    struct Case {
        const char* prefecture;
        const char* city;
        const char* message;
    } cases[] = {
        {"", "千代田区", "都道府県を選択してください"},
        {"東京都", "", "市町村を選択してください"},
        {"東京都", "札幌市",
         "東京都 札幌市の地域区分が市町村一覧に見つかりません\r\n都道府県と市町村を選択し直してください"},
    };
    for (const Case& c : cases) {
        building.Prefecture = c.prefecture;
        building.City = c.city;
        const TBasePart* part = nullptr;
        EXPECT_EQ(ErrorOf(&part), c.message);
        EXPECT_EQ(part, &building);
    }
}

TEST_F(StandardCalculationTest, TheInputCheckRunsBeforeTheSite)
{
    building.Prefecture = "";
    window->GlassKind = "";
    const TBasePart* part = nullptr;
    EXPECT_EQ(ErrorOf(&part), "窓のガラス仕様が選択されていません");
    EXPECT_EQ(part, window);
    window->GlassKind = "不明";
    building.Prefecture = "北海道";
    building.City = "札幌市";
    EXPECT_EQ(ErrorOf(&part), "窓のガラス仕様(不明)が見つかりません");
    EXPECT_EQ(building.StandardArea, 2);
}
