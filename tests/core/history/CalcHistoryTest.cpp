/*
 * Tests the calculation history. Records are written as CP932 tab-separated lines under a header
 * for their kind, with CR LF line ends, and read back by LoadHistoryFile or LoadHistoryLines. In
 * every tested case a load either replaces the whole list or leaves it exactly as it was. The
 * helpers build energy-standard records with fixed figures, so the expected file text and the
 * derived percentages can be traced by hand. The other tests cover time text with and without a
 * date, heating-load records with their own header, stable sorting by column or by key function,
 * row moves, and making a record from a building and a calculation result.
 */
#include "history/CalcHistory.h"

#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "calc/StandardCalculation.h"
#include "model/Building.h"
#include "model/Part.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvora;
using namespace std::chrono;

namespace {

// Adds the time of day to the start of a local calendar day. This gives the same kind of value the
// loader produces, so loaded times can be compared with ==.
THistoryTime At(int y, unsigned mo, unsigned d, int h, int mi, int s)
{
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

// Every record built here has wall 15, window 10 and floor 25 W/K, 50 in all. ηAH is left at its
// default, which the saved line shows as "-".
std::unique_ptr<TEnergyStandardCalcHistory> Record(const std::string& title, Extended ua, THistoryTime time)
{
    auto record = std::make_unique<TEnergyStandardCalcHistory>();
    record->Title = title;
    record->Time = time;
    record->AverageHeatTransferCoefficient = ua;
    record->AverageInsolationHeatCoefficient = 1.2L;
    record->StandardAverageHeatTransferCoefficient = 0.87L;
    record->WallHeatLoss = 15;
    record->WindowHeatLoss = 10;
    record->FloorHeatLoss = 25;
    record->WindowRatio = 12.5L;
    return record;
}

// dynamic_cast on a reference throws std::bad_cast when the record is of another kind, so a wrong
// kind fails the test instead of reading a wrong object.
const TEnergyStandardCalcHistory& AsStandard(const std::unique_ptr<TCalcHistory>& record)
{
    return dynamic_cast<const TEnergyStandardCalcHistory&>(*record);
}

} // namespace

TEST(CalcHistory, FileRoundTripKeepsEveryFieldAndTheDate)
{
    TempDir dir;
    TCalcHistoryList list;
    list.push_back(Record("案A", 0.56L, At(2026, 12, 11, 23, 59, 58)));
    list.push_back(Record("案B 窓変更", 0.48L, At(2026, 12, 12, 9, 5, 7)));
    list.back()->Checked = false;
    list.back()->Memo = "メモ";
    const auto path = dir.path() / "履歴.ehis";
    SaveHistoryFile(path, THistoryKind::hkEnergyStandard, list);

    // The file is read as raw bytes and decoded from CP932 before splitting, so the expected lines
    // below are in UTF-8. The three lines are the header plus one per record.
    const std::vector<std::string> lines = SplitLines(Cp932ToUtf8(ReadFileBytes(path)));
    ASSERT_EQ(lines.size(), 3u);
    // In the second record's line, the first field is 0 because Checked was cleared. The time
    // carries its date, with month and day padded and the hour not. There are 20 fields in all.
    EXPECT_EQ(lines[0], "省エネ基準計算履歴\tVer.\t1.0");
    // ηAH comes last, "-" while it is not known.
    EXPECT_EQ(lines[2], "0\t案B 窓変更\tメモ\t2026/12/12 9:05:07\t0.48\t1.2\t0\t0\t0\t0\t0.87\t0\t15\t10\t0\t0\t25\t0\t12.5\t-");
    // This runs on the raw bytes, before any splitting, to see that the lines end in CR LF.
    EXPECT_NE(ReadFileBytes(path).find("\r\n"), std::string::npos);

    TCalcHistoryList read;
    // The list is not empty before the load, so its size of 2 afterwards shows that a successful
    // load replaces the old contents rather than appending to them. {} is the zero time point.
    read.push_back(Record("残る?", 1, {}));
    ASSERT_EQ(LoadHistoryFile(path, THistoryKind::hkEnergyStandard, read), THistoryLoadResult::hlLoaded);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Title, "案A");
    EXPECT_TRUE(read[0]->Checked);
    EXPECT_FALSE(read[1]->Checked);
    EXPECT_EQ(read[1]->Memo, "メモ");
    EXPECT_EQ(read[0]->Time, At(2026, 12, 11, 23, 59, 58));
    EXPECT_EQ(read[1]->Time, At(2026, 12, 12, 9, 5, 7));
    EXPECT_EQ(AsStandard(read[1]).AverageHeatTransferCoefficient, 0.48L);
    EXPECT_EQ(read[1]->GetValue(6), 20); // 10 of 50 W/K through the openings
    // The loaded record's saved text matches the original's, so the coefficient and the dated time
    // come back from the text without change.
    EXPECT_EQ(read[1]->ToString(), list[1]->ToString());

    // Sorting by the first column follows the date, not the time of day alone.
    SortHistory(read, 0, +1);
    // Ascending, 案A comes first: it is saved at 23:59:58 on the day before 案B's 9:05:07, even
    // though its time of day is later.
    EXPECT_EQ(read[0]->Title, "案A");
    SortHistory(read, 0, -1);
    EXPECT_EQ(read[0]->Title, "案B 窓変更");
}

// A title from a file name like "a<TAB>b.kvrb", or typed with a line break, once made the whole
// file unreadable; such a character is written as a space, and the file always opens again.
TEST(CalcHistory, TextWithTabsOrLineBreaksStillGivesAFileThatOpens)
{
    TempDir dir;
    TCalcHistoryList list;
    list.push_back(Record("a\tb", 0.56L, At(2026, 12, 11, 23, 59, 58)));
    // CR and LF each become their own space, which is why the loaded memo has two spaces between
    // its lines.
    list.back()->Memo = "一行目\r\n二行目";
    list.push_back(Record("案B", 0.48L, At(2026, 12, 12, 9, 5, 7)));
    const auto path = dir.path() / "履歴.ehis";
    SaveHistoryFile(path, THistoryKind::hkEnergyStandard, list);
    TCalcHistoryList read;
    ASSERT_EQ(LoadHistoryFile(path, THistoryKind::hkEnergyStandard, read), THistoryLoadResult::hlLoaded);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Title, "a b");
    EXPECT_EQ(read[0]->Memo, "一行目  二行目");
    // Because the title's tab was written as a space, the fields after the title keep their
    // places, and the coefficient 0.56 is read from the right column.
    EXPECT_EQ(AsStandard(read[0]).AverageHeatTransferCoefficient, 0.56L);
    EXPECT_EQ(read[1]->Title, "案B");
}

TEST(CalcHistory, TimeTextWithAndWithoutDate)
{
    // Month and day are padded to two digits while the hour is not, the same layout the record
    // lines use.
    EXPECT_EQ(HistoryTimeToText(At(2021, 4, 5, 0, 0, 0)), "2021/04/05 0:00:00");
    // Files of earlier versions kept the time of day only; such records stay without a date.
    const THistoryTime old = TextToHistoryTime("9:05:07");
    // A time of day without a date lands on the zero time point THistoryTime{}, and the next check
    // shows such a value is written back without a date.
    EXPECT_EQ(old, THistoryTime{} + hours{9} + minutes{5} + seconds{7});
    EXPECT_EQ(HistoryTimeToText(old), "9:05:07");
    // Parsing accepts an unpadded month and day, so "4/5" gives the same value as the padded form
    // written out.
    EXPECT_EQ(TextToHistoryTime("2021/4/5 13:00:01"), At(2021, 4, 5, 13, 0, 1));
    // Each input must throw EConvertError: empty text, missing seconds, an hour of 25, a day past
    // the month's end, trailing characters, and no digits at all. The streamed text names the
    // failing input.
    for (const char* bad : {"", "9:05", "25:00:00", "2021/02/30 1:00:00", "9:05:07x", "abc"})
        EXPECT_THROW(TextToHistoryTime(bad), EConvertError) << bad;
}

TEST(CalcHistory, DamagedForeignAndShortFilesLeaveTheListAsItWas)
{
    TCalcHistoryList list;
    list.push_back(Record("今の案", 0.5L, At(2026, 1, 1, 1, 1, 1)));
    // One well-formed record line, as ToString writes it; the damaged variants below are cut from
    // it.
    const std::string good = Record("読んだ案", 0.6L, At(2026, 1, 2, 3, 4, 5))->ToString();
    const std::string header = "省エネ基準計算履歴\tVer.\t1.0";

    struct Case {
        std::vector<std::string> lines;
        const char* message; // empty: the file is foreign and ignored
    } cases[] = {
        {{}, ""},
        {{"暖冷房不可計算履歴\tVer.\t1.0", good}, ""},
        {{"何か別のファイル"}, ""},
        {{header, good, "1\t短い行\t\t9:00:00\t0.5"}, "3 行目が正しくありません: 項目が足りません (19 項目のところ 5 項目)"},
        {{header, "x" + good.substr(1)}, "2 行目が正しくありません: \"x\" は整数ではありません"},
        {{header, good, good.substr(0, good.size() - 4) + "abcd"}, "3 行目"},
        {{header, "1\t題\t\t明日\t" + good.substr(good.find("\t0.6"))}, "2 行目"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.empty() ? std::string("(empty)") : c.lines.front());
        // Foreign files return hlForeign without an exception. Damaged ones throw EConvertError
        // whose text begins with the file name passed in.
        if (*c.message == '\0') {
            EXPECT_EQ(LoadHistoryLines(THistoryKind::hkEnergyStandard, c.lines, list), THistoryLoadResult::hlForeign);
        } else {
            try {
                LoadHistoryLines(THistoryKind::hkEnergyStandard, c.lines, list, "a.ehis");
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& error) {
                EXPECT_NE(std::string(error.what()).find(std::string("a.ehis の ") + c.message), std::string::npos)
                    << error.what();
            }
        }
        // After every case, foreign or failing, the list still holds its single original record.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->Title, "今の案");
    }

    // A header alone is an empty history.
    EXPECT_EQ(LoadHistoryLines(THistoryKind::hkEnergyStandard, {header}, list), THistoryLoadResult::hlLoaded);
    // A header-only load empties the list, just as a load of records replaces it.
    EXPECT_TRUE(list.empty());
}

TEST(CalcHistory, HeatingLoadRecordsUseTheirOwnHeaderAndFields)
{
    const std::vector<std::string> lines{"暖冷房不可計算履歴\tVer.\t1.0",
                                         "1\t案\t\t10:00:00\t東京都\t千代田区\t120.5\t8000\t2500\t1.5\t0.5"};
    TCalcHistoryList list;
    // The same lines under the energy-standard kind are foreign, so the header decides which kind
    // a file belongs to.
    EXPECT_EQ(LoadHistoryLines(THistoryKind::hkEnergyStandard, lines, list), THistoryLoadResult::hlForeign);
    ASSERT_EQ(LoadHistoryLines(THistoryKind::hkStedyHeating, lines, list), THistoryLoadResult::hlLoaded);
    ASSERT_EQ(list.size(), 1u);
    const auto& record = dynamic_cast<const TStedyHeatingEnergyCalcHistory&>(*list[0]);
    EXPECT_EQ(record.City, "千代田区");
    // 10500 matches the 8000 plus the 2500 of the line.
    EXPECT_EQ(record.GetValue(2), 10500);
    // Saving gives back the very lines that were read, header included, so number formats such as
    // 120.5 and 8000 and the empty memo come out unchanged.
    EXPECT_EQ(SaveHistoryLines(THistoryKind::hkStedyHeating, list), lines);
}

TEST(CalcHistory, SortAndMove)
{
    TCalcHistoryList list;
    // The coefficients are 0.6, 0.4, 0.5 and 0.4, so b and d tie.
    for (auto [title, ua] : {std::pair{"a", 0.6L}, {"b", 0.4L}, {"c", 0.5L}, {"d", 0.4L}})
        list.push_back(Record(title, ua, {}));
    auto titles = [&] {
        std::string s;
        for (const auto& r : list)
            s += r->Title;
        return s;
    };
    // Column 1 orders by the coefficient given to Record: ascending gives b 0.4, d 0.4, c 0.5, a
    // 0.6.
    SortHistory(list, 1, +1);
    EXPECT_EQ(titles(), "bdca"); // equal values keep their order
    // Descending does not reverse the ascending result: the tie keeps b before d, giving a c b d.
    SortHistory(list, 1, -1);
    EXPECT_EQ(titles(), "acbd");

    // MoveHistory takes the row to move and the index, counted before removal, of the row to put
    // it in front of. An index equal to the size puts the row last.
    MoveHistory(list, 3, 0); // in front of the first row
    EXPECT_EQ(titles(), "dacb");
    // Starting from d a c b, d is taken out and put in front of c, which stood at index 2, giving
    // a d c b.
    MoveHistory(list, 0, 2); // in front of "c"
    EXPECT_EQ(titles(), "adcb");
    MoveHistory(list, 1, 1); // onto itself
    EXPECT_EQ(titles(), "adcb");
    MoveHistory(list, 0, 4); // below the last row
    EXPECT_EQ(titles(), "dcba");
}

TEST(CalcHistory, RecordOfACalculationTakesTheStandardsAndKindSums)
{
    TBuilding building;
    building.StandardArea = 6;
    // Each part gets an area formula and a heat loss. The door takes its area from width and
    // height, 2 × 1 = 2.
    auto add = [&](TPartKindType kind, const char* area, Extended heatLoss) {
        auto* part = static_cast<TPart*>(building.CreatePart(kind));
        part->AreaText = area;
        part->HeatLoss = heatLoss;
        return part;
    };
    add(TPartKindType::pkWall, "80", 30);
    auto* door = static_cast<TWidthHeightMaterialPart*>(add(TPartKindType::pkDoor, "", 5));
    door->Width = 2;
    door->Height = 1;
    add(TPartKindType::pkFloor, "40", 15);
    TStandardCalcResult result;
    result.AverageHeatTransferCoefficient = 0.41L;
    result.AverageInsolationHeatCoefficientSummer = 1.9L;
    result.Area = 160;
    result.HeatLoss = 50;
    const auto record = MakeEnergyStandardCalcHistory(building, result, "家", At(2026, 5, 1, 8, 0, 0));
    EXPECT_EQ(record->Title, "家");
    EXPECT_TRUE(record->Checked);
    // 0.87 and 2.8 come from the building's StandardArea of 6, not from the result.
    EXPECT_EQ(record->StandardAverageHeatTransferCoefficient, 0.87L);
    EXPECT_EQ(record->StandardAverageInsolationHeatCoefficient, 2.8L);
    // The door's 5 lands in WindowHeatLoss, so doors are summed with windows.
    EXPECT_EQ(record->WindowHeatLoss, 5);
    EXPECT_EQ(record->FloorHeatLoss, 15);
    // 5 of 50 gives 10; 50 is both 30 + 5 + 15 and the result's HeatLoss.
    EXPECT_EQ(record->GetValue(6), 10);
    // 2 m² of door in the result's 160 m² is 1.25 %.
    EXPECT_EQ(record->WindowRatio, 1.25L);
    EXPECT_EQ(record->GetValue(0), 0.41L);
    // The winter η was never set on the result, so it stays 0 rather than becoming unknown.
    EXPECT_EQ(record->GetValue(7), 0); // ηAH as the calculation gave it
}

// ηAH is kept with the record, read back from the file, and unknown for a region without a heating
// season or a record of a file written before records kept it.
TEST(CalcHistory, RecordKeepsEtaAHWhereThereIsOne)
{
    TStandardCalcResult result;
    result.Area = 100;
    result.AverageInsolationHeatCoefficientWinter = 2.8L;
    TBuilding building;
    for (const int region : {6, 8}) {
        // StandardArea is the region. Region 6 keeps the winter η of 2.8 through ToString and
        // FromString, while region 8 yields NaN.
        building.StandardArea = region;
        const auto record = MakeEnergyStandardCalcHistory(building, result, "家", At(2026, 5, 1, 8, 0, 0));
        TEnergyStandardCalcHistory read;
        read.FromString(record->ToString());
        if (region == 6)
            EXPECT_EQ(read.GetValue(7), 2.8L);
        else
            EXPECT_TRUE(std::isnan(read.GetValue(7)));
    }
    // A line of 19 fields, as files before it held: read, ηAH unknown.
    std::string line = Record("古い", 0.5L, At(2026, 1, 1, 1, 1, 1))->ToString();
    // Cutting at the last tab drops the ηAH field and leaves the 19 fields older files held.
    line.erase(line.rfind('\t'));
    TEnergyStandardCalcHistory old;
    old.FromString(line);
    EXPECT_EQ(old.AverageHeatTransferCoefficient, 0.5L);
    EXPECT_TRUE(std::isnan(old.AverageInsolationHeatCoefficientWinter));

    // Sorting by ηAH puts the unknown first, ascending, without disturbing the others' order.
    TCalcHistoryList list;
    for (const auto& [title, eta] : {std::pair{"b", 3.0L}, {"?", NAN}, {"a", 2.0L}}) {
        list.push_back(Record(title, 0.5L, {}));
        static_cast<TEnergyStandardCalcHistory&>(*list.back()).AverageInsolationHeatCoefficientWinter = eta;
    }
    // This overload sorts by whatever value the key function returns; here GetValue(7) is ηAH.
    SortHistory(list, [](const TCalcHistory& r) { return r.GetValue(7); }, +1);
    EXPECT_EQ(list[0]->Title + list[1]->Title + list[2]->Title, "?ab");
    // Descending puts the unknown last, so NaN ranks below every number in both directions.
    SortHistory(list, [](const TCalcHistory& r) { return r.GetValue(7); }, -1);
    EXPECT_EQ(list[0]->Title + list[1]->Title + list[2]->Title, "ba?");
}
