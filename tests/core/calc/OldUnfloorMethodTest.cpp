// The retired old foundation method: the notice a result carries, and the conversion to earth-floor
// perimeters with foundation walls.

#include "CalcUaFixture.h"
#include "base/DisplayNumber.h"
#include "calc/RetiredMethods.h"
#include "calc/UnfloorConversion.h"
#include "database/CityDatabase.h"

#include <gtest/gtest.h>

using namespace kalvora;
using namespace kalvora::calcua_test;
using namespace std::chrono;

namespace {

// Folder of the shipped data, from which the city list is read so that the conversion can work out
// the region and calculate UA before and after.
const std::filesystem::path kShippedSet = std::filesystem::path(KALVORA_SOURCE_DIR) / "data/InitializeFile/Material";

// Builds on CalcUaFixture's building, database and part helpers, and adds old-method parts that
// carry just enough input to be converted.
class OldUnfloorMethod : public CalcUaFixture {
protected:
    // Each old part gets area "5" and an open-air perimeter "10", so it yields at least one
    // foundation wall unless a test overwrites these.
    TUnfloorPart& AddOldPart(TBasePart& owner, const std::string& title)
    {
        auto& part = Add<TUnfloorPart>(owner, TPartKindType::pkUnfloor, title);
        part.AreaText = "5";
        part.OpenAirLengthStr = "10";
        return part;
    }
};

// Each line is followed by "\n", including the last, so the expected texts below end in a newline.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

TEST_F(OldUnfloorMethod, NoticeNamesThePartsAndFollowsTheDayOfTheCalculation)
{
    // A building with no old parts gets an empty notice, whatever the day.
    EXPECT_EQ(OldUnfloorMethodNotice(building, 2026y / 12 / 12), "");
    TBasePart& storey = *building.CreatePart(TPartKindType::pkPartGroup);
    storey.Title = "1階";
    AddOldPart(storey, "玄関土間");
    AddOldPart(building, "");
    // Every part this test names reaches the notice as "1階 - 玄関土間" through its titled group, and
    // the untitled top-level part appears by its kind's name "基礎・土間床"; the new-method perimeter is
    // not listed.
    AddPerimeter("浴室", TUnfloorOuterType::uotBetakiso, 0.3L); // the new method is no matter
    const struct {
        year_month_day day;
        const char* when;
    } cases[] = {
        {2024y / 4 / 1, "までで廃止されます"},
        {2026y / 10 / 31, "までで廃止されます"}, // the last day it is accepted
        {2026y / 11 / 1, "で廃止されました"},
        {2030y / 1 / 1, "で廃止されました"},
    };
    // The wording turns on 2026-10-31: up to and including that day the method "will be retired",
    // and from 11-01 on it "was retired".
    for (const auto& c : cases)
        EXPECT_EQ(OldUnfloorMethodNotice(building, c.day),
                  std::string("基礎・土間床(旧評価方法)は2026年10月31日") + c.when +
                      "。土間外周と基礎壁で入力してください（対象: 1階 - 玄関土間、基礎・土間床）")
            << static_cast<int>(c.day.year()) << "/" << static_cast<unsigned>(c.day.month());
}

TEST_F(OldUnfloorMethod, ConversionMovesWhatMapsAndSaysWhatDoesNot)
{
    TBasePart& storey = *building.CreatePart(TPartKindType::pkPartGroup);
    // The old part sits between two walls, so the check that the new part takes index 1 shows it
    // replaced the old one in place.
    AddWall("前", "10", &storey);
    auto& old = AddOldPart(storey, "玄関土間");
    AddWall("後", "10", &storey);
    // The area formula is copied as text, while the perimeter formula below is evaluated to 7 m
    // and a note says so.
    old.AreaText = "2.5*2";
    old.DesignMaterial = "旧仕様";
    old.UnfloorKind = TUnfloorType::utBetakiso;
    old.OpenAirLengthStr = "2.5 + 2 + 2.5";
    old.YukauraLengthStr = "2";
    old.LeveeCrown = 0.45L;
    old.TeibanHeight = 0.1L;
    old.KisoDepth = 0.25L;
    old.IsKisoOutMaterial = true;
    old.KisoOutMaterial = "押出法ポリスチレンフォーム";
    old.KisoOutThickness = 50;
    old.IsKisoInMaterial = true;
    old.KisoInMaterial = "断熱材0.04";
    old.KisoInThickness = 25;
    old.IsTeibanInMaterial = true;
    old.TeibanInMaterial = "断熱材0.04";
    old.TeibanInThickness = 40;
    old.TeibanInWidth = 0.9L;
    old.IsTeibanOutMaterial = true;
    // MaterialName, Thickness and TeibanOutWidth hold the outside slab insulation. Only the inside
    // one carries over, so this one is reported in the notes.
    old.MaterialName = "押出法ポリスチレンフォーム";
    old.Thickness = 30;
    old.TeibanOutWidth = 0.45L;

    std::vector<std::string> notes;
    // Returns the new part, which now stands in the old one's place. Each input not carried over
    // as it was adds one line to notes, in the order checked below.
    TUnfloorOuterPart& outer = ConvertUnfloorPart(old, notes);
    ASSERT_EQ(storey.PartCount(), 3);
    EXPECT_EQ(storey.GetPart(1), &outer); // where the old part was
    EXPECT_EQ(outer.Owner, &storey);
    EXPECT_EQ(outer.Title, "玄関土間");
    EXPECT_EQ(outer.AreaText, "2.5*2");
    EXPECT_EQ(outer.UnfloorKind, TUnfloorOuterType::uotBetakiso);
    EXPECT_EQ(outer.TeibanHeight, 0.1L);
    EXPECT_EQ(outer.KisoDepth, 0.25L);
    EXPECT_EQ(outer.DesignMaterial, "");
    EXPECT_FALSE(outer.IsInputLineHeatTransfer);
    EXPECT_TRUE(outer.IsTeibanInMaterial);
    EXPECT_EQ(outer.TeibanInMaterial, "断熱材0.04");
    EXPECT_EQ(outer.TeibanInThickness, 40);
    EXPECT_EQ(outer.TeibanInWidth, 0.9L);
    EXPECT_FALSE(outer.IsTeibanOutMaterial); // only one slab insulation in the new method

    // One wall per perimeter, open air 7 m and underfloor 2 m. Each copies the levee crown and the
    // foundation-wall insulation, and takes concrete 120 mm and north, which the notes explain.
    ASSERT_EQ(outer.PartCount(), 2);
    const struct {
        const char* title;
        TBorderType border;
        Extended length;
    } walls[] = {{"外気側", TBorderType::btOpenAir, 7}, {"床裏側", TBorderType::btYukaura, 2}};
    for (int i = 0; i < 2; ++i) {
        const auto& wall = dynamic_cast<const TUnfloorWallPart&>(*outer.GetPart(i));
        EXPECT_EQ(wall.Owner, &outer);
        EXPECT_EQ(wall.Title, walls[i].title);
        EXPECT_EQ(wall.Border, walls[i].border);
        EXPECT_EQ(wall.Length, walls[i].length);
        EXPECT_EQ(wall.LeveeCrown, 0.45L);
        EXPECT_TRUE(wall.IsKisoOutMaterial);
        EXPECT_EQ(wall.KisoOutMaterial, "押出法ポリスチレンフォーム");
        EXPECT_EQ(wall.KisoOutThickness, 50);
        EXPECT_TRUE(wall.IsKisoInMaterial);
        EXPECT_EQ(wall.KisoInMaterial, "断熱材0.04");
        EXPECT_EQ(wall.KisoInThickness, 25);
        EXPECT_EQ(wall.MaterialName, "コンクリート");
        EXPECT_EQ(wall.Direction(), TDirectionType::dtN);
    }
    EXPECT_EQ(Joined(notes),
              "設計仕様「旧仕様」は旧評価方法の入力のため外しました(その値は部位に移しています)\n"
              "底盤断熱は上端か下端の一方しか入力できないため、室外側(下端)の「押出法ポリスチレンフォーム」30mm・幅0.45mは移していません\n"
              "「外気に接する周長」の計算式「2.5 + 2 + 2.5」は値 7m として基礎長さに移しました\n"
              "基礎壁の材料は旧評価方法の部位にないため、「コンクリート」120mmとしました\n"
              "基礎壁の方位は旧評価方法の部位にないため「北」としました。方位ごとに基礎壁を分けてください\n");

    // A strip foundation's slab height does not carry over; a broken formula makes no wall; the
    // old part's children stay in the building.
    auto& strip = AddOldPart(building, "");
    // "3×" cannot be evaluated, and this part has no underfloor length, so no wall is made and
    // both facts are noted.
    strip.OpenAirLengthStr = "3×";
    strip.TeibanHeight = -0.6L;
    // A child of the old part is moved into the building right after the new part, at index 2,
    // behind the storey at 0 and the new part at 1.
    auto& child = Add<TLineHeatTransferPart>(strip, TPartKindType::pkLineHeatTransfer, "熱橋");
    notes.clear();
    TUnfloorOuterPart& second = ConvertUnfloorPart(strip, notes);
    EXPECT_EQ(second.TeibanHeight, 0);
    EXPECT_EQ(second.PartCount(), 0);
    EXPECT_EQ(building.GetPart(2), &child);
    EXPECT_EQ(child.Owner, &building);
    EXPECT_EQ(Joined(notes), "布基礎の土間床上端と地盤面の差は旧評価方法の部位にないため、0mとしました\n"
                             "「外気に接する周長」の計算式「3×」が正しくないため、その基礎壁は作っていません\n"
                             "周長がないため、基礎壁は作っていません\n"
                             "旧評価方法の部位の下にあった部位(1件)は、土間外周の後ろに移しました\n");
}

TEST_F(OldUnfloorMethod, ConversionReportsPsiAndUaBeforeAndAfter)
{
    // A valid city lets both the before and the after calculation run, so Before and After are
    // set.
    building.Prefecture = "東京都";
    building.City = "千代田区";
    AddWall("南", "30");
    auto& old = AddOldPart(building, "土間");
    old.YukauraLengthStr = "4";
    old.KisoDepth = 0.6L;
    old.IsKisoOutMaterial = true;
    old.KisoOutMaterial = "押出法ポリスチレンフォーム";
    old.KisoOutThickness = 50; // R 1.786
    // A second old part that is not passed to the conversion, so it stays behind as the only old
    // part left.
    auto& kept = AddOldPart(building, "残す土間");
    TCityDatabase cities;
    cities.SetPath(kShippedSet);

    // Passing &old converts that part only; the report holds one entry.
    const TUnfloorConversionReport report = ConvertOldUnfloorParts(building, db, cities, &old);
    ASSERT_EQ(report.Parts.size(), 1u);
    const TUnfloorConversion& part = report.Parts[0];
    // Old: 1.80 − 1.36 × ((0.4 + 0.6) × 1.786)^0.15 = 0.3164 → 0.32. New: a strip foundation 0.6 m deep
    // with outside wall insulation of class 1 and no slab insulation: row (1, 0), column 0, 0.61.
    EXPECT_EQ(part.PsiBefore, 0.32L);
    ASSERT_EQ(part.WallPsiAfter.size(), 2u);
    EXPECT_EQ(part.WallPsiAfter[0], 0.61L);
    EXPECT_EQ(part.WallPsiAfter[1], 0.61L);
    ASSERT_TRUE(report.Before && report.After) << report.BeforeError << report.AfterError;
    // The two new walls of 0.4 m add their own area and loss to the envelope.
    EXPECT_NEAR(static_cast<double>(report.After->Area - report.Before->Area), 0.4 * 14, 1e-9);
    EXPECT_EQ(OldUnfloorParts(building).size(), 1u);
    EXPECT_EQ(OldUnfloorParts(building).front(), &kept);

    // The report is checked as text: one block per part, then a UA line showing both values to 2
    // decimals.
    const std::string text = Joined(UnfloorConversionReportLines(report));
    EXPECT_NE(text.find("[土間]\n  線熱貫流率ψ(W/mK)  変換前 0.32 → 変換後 外気側 0.61、床裏側 0.61\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("外皮平均熱貫流率UA(W/㎡K)  変換前 " + FormatFixed(report.Before->AverageHeatTransferCoefficient, 2) +
                        " → 変換後 " + FormatFixed(report.After->AverageHeatTransferCoefficient, 2)),
              std::string::npos)
        << text;

    // A building that does not calculate says why, and still converts.
    building.City = "";
    // Without a part, every remaining old part is converted. Here that is just "残す土間", even though
    // the empty city stops the after calculation.
    const TUnfloorConversionReport second = ConvertOldUnfloorParts(building, db, cities);
    EXPECT_EQ(second.Parts.size(), 1u);
    EXPECT_FALSE(second.After);
    EXPECT_NE(Joined(UnfloorConversionReportLines(second)).find("変換後 計算できません(市町村を選択してください)"),
              std::string::npos);
    // After the second conversion no old part is left.
    EXPECT_TRUE(OldUnfloorParts(building).empty());
}
