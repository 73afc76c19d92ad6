/*
 * Checks the chart data built from a building's parts and the energy-saving instructions document.
 * A House helper builds parts under the building or under an owner part. The chart tests compare
 * category labels, values and colours with hand-summed figures. The instruction tests fill
 * settings and company info, load a document, render its page lines and store edits back. Each
 * page is joined into one string with a newline after every line, so fragments that span lines can
 * be found with find.
 */
#include "report/AnalysisChartData.h"
#include "report/EnergySavingInstructions.h"

#include "calc/BuildingCalcText.h"
#include "database/AppData.h"
#include "database/CompanyInfo.h"
#include "model/Building.h"
#include "model/Part.h"

#include <gtest/gtest.h>

using namespace kalvora;

namespace {

struct House {
    // Creates the part under owner when one is given, so windows and doors hang off their wall,
    // else directly under the building; the static_cast assumes kind yields a TPart.
    TPart* Add(TPartKindType kind, const char* area, Extended heatLoss, TBasePart* owner = nullptr)
    {
        auto* part = static_cast<TPart*>(owner ? owner->CreatePart(kind) : building.CreatePart(kind));
        part->AreaText = area;
        part->HeatLoss = heatLoss;
        // Openings take their area from width and height.
        if (auto* opening = dynamic_cast<TWidthHeightMaterialPart*>(part)) {
            // std::stold throws on text that is not a number; with Height 1 the opening's width ×
            // height equals the area text, e.g. "10" gives 10 × 1 = 10.
            opening->Width = std::stold(area);
            opening->Height = 1;
        }
        return part;
    }
    TBuilding building;
};

// Puts a slash after each label, so an empty list gives an empty string and the order is checked
// exactly.
std::string Labels(const std::vector<TChartCategory>& categories)
{
    std::string s;
    for (const auto& c : categories)
        s += c.Label + "/";
    return s;
}

} // namespace

TEST(AnalysisChartData, SumsPerCategoryWithOnlyPositiveCategories)
{
    using K = TPartKindType;
    House house;
    // Heat loss by category: wall 40, window and door 20 + 10 = 30, floor 30, total 100 W/K. The
    // ceiling's loss is 0, so it shows only in the area list, and the two foundation parts appear
    // in neither list.
    TPart* wall = house.Add(K::pkWall, "50", 40);
    house.Add(K::pkWindow, "10", 20, wall);
    house.Add(K::pkDoor, "2", 10, wall);
    house.Add(K::pkCeiling, "40", 0);      // no heat loss: area only
    house.Add(K::pkFloor, "40", 30);
    house.Add(K::pkUnfloorOuter, "20", 50); // new-method parts are no category
    house.Add(K::pkUnfloorWall, "5", 7);

    // 150 is the total that the opening ratio is taken against: openings 10 + 2 = 12, the rest 150
    // − 12 = 138.
    const TAnalysisChartData data = MakeAnalysisChartData(house.building, 150);
    EXPECT_EQ(Labels(data.HeatLoss), "外壁/窓・ドア/床/");
    EXPECT_EQ(data.HeatLoss[1].Value, 30);
    EXPECT_EQ(data.HeatLoss[1].Colour.B, 213);
    EXPECT_EQ(Labels(data.Area), "外壁/窓・ドア/天井/床/");
    EXPECT_EQ(data.Area[1].Value, 12);
    EXPECT_EQ(data.Area[2].Colour.G, 125); // the area chart's ceiling colour
    EXPECT_EQ(data.WindowHeatLossRatio, 0.3L); // 30 of 100 W/K
    ASSERT_EQ(data.OpeningRatio.size(), 2u);
    EXPECT_EQ(data.OpeningRatio[0].Value, 12);
    EXPECT_EQ(data.OpeningRatio[1].Label, "その他");
    EXPECT_EQ(data.OpeningRatio[1].Value, 138);
}

TEST(AnalysisChartData, WithoutOpeningsTheRatioStaysZeroAndThePieKeepsBothSlices)
{
    House house;
    house.Add(TPartKindType::pkWall, "50", 40);
    const TAnalysisChartData data = MakeAnalysisChartData(house.building, 50);
    EXPECT_EQ(data.WindowHeatLossRatio, 0);
    EXPECT_EQ(Labels(data.OpeningRatio), "開口部比率/その他/");
    EXPECT_EQ(data.OpeningRatio[0].Value, 0);

    // A default building with total 0 still yields the two opening-ratio slices but no heat-loss
    // categories.
    const TAnalysisChartData empty = MakeAnalysisChartData(TBuilding{}, 0);
    EXPECT_TRUE(empty.HeatLoss.empty());
    EXPECT_EQ(empty.OpeningRatio.size(), 2u);
}

TEST(EnergySavingInstructions, ConformityFollowsBothJudgements)
{
    struct Case {
        const char* ua;
        const char* etaAC;
        bool met;
    } cases[] = {{"◯", "◯", true}, {"✕", "-", false}, {"-", "◯", true}, {"◯", "✕", false}, {"-", "-", true}};
    for (const Case& c : cases) {
        TBuildingCalcText text;
        text.AverageHeatTransferCoefficientJudge = c.ua;
        text.AverageInsolationHeatCoefficientSummerJudge = c.etaAC;
        EXPECT_EQ(IsStandardMet(text), c.met) << c.ua << c.etaAC;
    }
}

TEST(EnergySavingInstructions, ArchitectFieldsFallBackToTheSettingsAndOkMakesThemDefaults)
{
    TAppData settings;
    settings.FilePerson = "担当 太郎";
    settings.FileCompany = "カルボラ工務店";
    settings.FileArchitect = "二級";
    TCompanyInfo info;
    info.Homeowner = "山田";
    info.HomeDate = std::chrono::sys_days{std::chrono::year{2021} / 4 / 5};
    info.ArchitectOfficeClassification = "一級";
    info.HomeMeasureNote = {"断熱材を厚くする", "窓を複層にする"};

    // Info has no name, office or qualification, so these come from the settings' file fields,
    // while the office classification comes from info; a freshly loaded document is not marked a
    // success.
    TEnergySavingInstructions document = LoadInstructions(&info, settings, false);
    EXPECT_FALSE(document.IsSuccess);
    EXPECT_EQ(document.ArchitectName, "担当 太郎");
    EXPECT_EQ(document.ArchitectOffice, "カルボラ工務店");
    EXPECT_EQ(document.Architect, "二級");
    EXPECT_EQ(document.ArchitectOfficeClassification, "一級");
    EXPECT_EQ(document.Homeowner, "山田");

    const auto lines = InstructionsPageLines(document);
    std::string page;
    for (const auto& line : lines)
        page += line.Text + "\n";
    // The date prints as year年month月day日 with the homeowner and 様 on the next line; for this
    // document the filled box is 不適合, and each measure note is indented by two ideographic spaces.
    EXPECT_NE(page.find("2021年4月5日\n山田 様\n"), std::string::npos);
    EXPECT_NE(page.find("□ 適合　　■ 不適合"), std::string::npos);
    EXPECT_NE(page.find("区分：一級建築士事務所"), std::string::npos);
    EXPECT_NE(page.find("　　断熱材を厚くする\n　　窓を複層にする"), std::string::npos);

    document.ArchitectName = "設計 花子";
    document.ArchitectNumber = "12345";
    // Storing writes the architect name into the settings and the number into info, so the nullptr
    // loads below take the name as a default while the homeowner, held only in info, stays empty.
    StoreInstructions(document, &info, settings);
    EXPECT_EQ(settings.FileArchitectName, "設計 花子");
    EXPECT_EQ(info.ArchitectNumber, "12345");
    // The next building without its own architect takes the new default.
    EXPECT_EQ(LoadInstructions(nullptr, settings, true).ArchitectName, "設計 花子");
    EXPECT_TRUE(LoadInstructions(nullptr, settings, true).Homeowner.empty());
}

// Fields left empty leave their fixed words out; the site stands in for an address not entered.
TEST(EnergySavingInstructions, EmptyFieldsPrintNothingButTheirCaption)
{
    auto page = [](const TEnergySavingInstructions& document) {
        std::string text;
        for (const auto& line : InstructionsPageLines(document))
            text += line.Text + "\n";
        return text;
    };
    TEnergySavingInstructions document;
    document.SiteAddress = "東京都千代田区";
    // With no home address the site address is printed under 所在地; empty qualification and
    // classification leave only their captions, and an empty number prints no 第…号.
    std::string text = page(document);
    EXPECT_NE(text.find("\n資格：\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n区分：\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("第号"), std::string::npos);
    EXPECT_NE(text.find("【 建築物に関する事項 】\n所在地：東京都千代田区\n"), std::string::npos) << text;

    document.HomeAddress = "千代田区一番町1-1";
    document.Architect = "一級";
    document.ArchitectNumber = "12345";
    // The qualification reads the grade followed by 建築士, two spaces and 第number号; once a registrar
    // is set, it is inserted before the number together with 登録.
    text = page(document);
    EXPECT_NE(text.find("所在地：千代田区一番町1-1\n"), std::string::npos);
    EXPECT_NE(text.find("\n資格：一級建築士  第12345号\n"), std::string::npos) << text;
    document.ArchitectRegist = "国土交通大臣";
    EXPECT_NE(page(document).find("\n資格：一級建築士  国土交通大臣 登録 第12345号\n"), std::string::npos);
}
