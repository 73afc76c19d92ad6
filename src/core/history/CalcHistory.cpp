/*
 * Calculation history records, their text form and their TAB files, plus sorting and reordering of
 * the record lists. Times are kept as local wall-clock values built on local_days. Their text is
 * "Y/MM/DD H:MM:SS", or "H:MM:SS" alone for day zero, and TextToHistoryTime reads both forms. A
 * record line holds four common fields (checked flag, title, memo, time) followed by the fields
 * that each kind appends in WriteFields and reads back in ReadFields. FromString checks FieldCount
 * first, so ReadFields can index directly. A file starts with a header holding the kind's name and
 * the version. Loading rejects a different header, reads every line into a temporary list, and
 * replaces the caller's list only when all lines parse.
 */
#include "history/CalcHistory.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "calc/EnergySavingStandard.h"
#include "calc/StandardCalculation.h"
#include "model/Building.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ctime>

namespace kalvora {

namespace {

using namespace std::chrono;

const char* const VersionField = "Ver.";
const char* const VersionText = "1.0";
// A value the record does not know (ηAH without a heating season).
constexpr std::string_view kUnknownValue = "-";

// std::from_chars reads an optional minus sign and digits starting at pos, and pos moves past
// them. No digits, or a value that overflows int, throws an empty EConvertError, which
// TextToHistoryTime replaces with its own message.
int ReadNumber(std::string_view text, std::size_t& pos)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() + pos)
        throw EConvertError("");
    pos = static_cast<std::size_t>(end - text.data());
    return value;
}

void Expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        throw EConvertError("");
    ++pos;
}

// The index must be below fields.size(). FromString's FieldCount check is what guarantees this.
Extended Field(const std::vector<std::string>& fields, std::size_t index)
{
    return TextToFloat(fields[index]);
}

} // namespace

// ---- time -------------------------------------------------------------------------------------

THistoryTime HistoryNow()
{
    const std::time_t t = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    // If the conversion fails, the raw seconds count is used as the local time.
    if (!localtime_r(&t, &local))
        return THistoryTime{seconds{t}};
    // The broken-down local fields are rebuilt into local_days, so the stored value is wall-clock
    // time, not UTC. tm_year counts from 1900 and tm_mon from 0, hence the adjustments.
    const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                         std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::string HistoryTimeToText(THistoryTime time)
{
    const local_days day = floor<days>(time);
    const hh_mm_ss clock{time - day};
    char buffer[48];
    const int h = static_cast<int>(clock.hours().count());
    const int m = static_cast<int>(clock.minutes().count());
    const int s = static_cast<int>(clock.seconds().count());
    // Day zero prints as time alone. This pairs with TextToHistoryTime, which leaves the day at
    // zero when there is no '/', so "9:05:30" reads and prints back unchanged.
    if (day == local_days{}) {
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", h, m, s);
    } else {
        const year_month_day date{day};
        std::snprintf(buffer, sizeof buffer, "%d/%02u/%02u %d:%02d:%02d", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), h, m, s);
    }
    return buffer;
}

THistoryTime TextToHistoryTime(const std::string& text)
{
    try {
        std::string_view view = text;
        // Only spaces are trimmed, not tabs.
        while (!view.empty() && view.front() == ' ')
            view.remove_prefix(1);
        while (!view.empty() && view.back() == ' ')
            view.remove_suffix(1);
        std::size_t pos = 0;
        local_days day{};
        // The date part is read only when the text contains a '/'.
        if (view.find('/') != std::string_view::npos) {
            const int y = ReadNumber(view, pos);
            Expect(view, pos, '/');
            const int mo = ReadNumber(view, pos);
            Expect(view, pos, '/');
            const int d = ReadNumber(view, pos);
            const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, std::chrono::day{static_cast<unsigned>(d)}};
            // date.ok() rejects impossible dates such as month 13 or a 31st day in a 30-day month.
            // The sign checks reject negative month and day values before they can be cast to
            // unsigned.
            if (!date.ok() || mo < 1 || d < 1)
                throw EConvertError("");
            day = local_days{date};
            // Exactly one space must separate the date from the time.
            Expect(view, pos, ' ');
        }
        const int h = ReadNumber(view, pos);
        Expect(view, pos, ':');
        const int m = ReadNumber(view, pos);
        Expect(view, pos, ':');
        const int s = ReadNumber(view, pos);
        // Trailing text is rejected, and so is second 60; hours run 0 to 23.
        if (pos != view.size() || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
            throw EConvertError("");
        return day + hours{h} + minutes{m} + seconds{s};
    } catch (const EConvertError&) {
        // Every parse failure is rethrown with the whole original text in its message.
        throw EConvertError("\"" + text + "\" は正しい日付時刻ではありません");
    }
}

// ---- records ----------------------------------------------------------------------------------

std::string TCalcHistory::ToString() const
{
    // The four common fields come first and WriteFields appends after them, matching ReadFields,
    // which starts at index 4.
    std::vector<std::string> fields{Checked ? "1" : "0", Title, Memo, HistoryTimeToText(Time)};
    WriteFields(fields);
    return JoinTabFields(fields);
}

void TCalcHistory::FromString(const std::string& line)
{
    const std::vector<std::string> fields = SplitTabFields(line);
    // The count is checked up front because ReadFields indexes fields directly. Extra fields are
    // allowed.
    if (fields.size() < FieldCount())
        throw EConvertError("項目が足りません (" + std::to_string(FieldCount()) + " 項目のところ " +
                            std::to_string(fields.size()) + " 項目)");
    std::int64_t checked = 0;
    // Any nonzero integer counts as checked.
    if (!TryTextToInt(fields[0], checked))
        throw EConvertError("\"" + fields[0] + "\" は整数ではありません");
    Checked = checked != 0;
    Title = fields[1];
    Memo = fields[2];
    Time = TextToHistoryTime(fields[3]);
    ReadFields(fields);
}

Extended TEnergyStandardCalcHistory::GetValue(int index) const
{
    // The index is a value column. Out-of-range indexes give 0.
    switch (index) {
    case 0: return AverageHeatTransferCoefficient;
    case 1: return AverageInsolationHeatCoefficient;
    case 2: return HeatLoss;
    case 3: return SummerInsolationHeat;
    case 4: return WinterInsolationHeat;
    case 5: return WindowRatio;
    case 6: {
        const Extended total =
            WindowHeatLoss + WallHeatLoss + CeilingHeatLoss + RoofHeatLoss + FloorHeatLoss + UnfloorHeatLoss;
        // The window share of heat loss, in percent: window 20 out of a total of 80 gives 25. A
        // zero total gives 0.
        return total != 0 ? WindowHeatLoss / total * 100 : 0;
    }
    case 7: return AverageInsolationHeatCoefficientWinter;
    default: return 0;
    }
}

void TEnergyStandardCalcHistory::WriteFields(std::vector<std::string>& fields) const
{
    for (Extended v : {AverageHeatTransferCoefficient, AverageInsolationHeatCoefficient, OuterArea, HeatLoss,
                       SummerInsolationHeat, WinterInsolationHeat, StandardAverageHeatTransferCoefficient,
                       StandardAverageInsolationHeatCoefficient, WallHeatLoss, WindowHeatLoss, CeilingHeatLoss,
                       RoofHeatLoss, FloorHeatLoss, UnfloorHeatLoss, WindowRatio})
        fields.push_back(FloatToText(v));
    // NaN, meaning ηAH is unknown, is written as "-".
    fields.push_back(std::isnan(AverageInsolationHeatCoefficientWinter) ? std::string(kUnknownValue)
                                                                        : FloatToText(AverageInsolationHeatCoefficientWinter));
}

void TEnergyStandardCalcHistory::ReadFields(const std::vector<std::string>& fields)
{
    Extended* targets[] = {&AverageHeatTransferCoefficient, &AverageInsolationHeatCoefficient, &OuterArea, &HeatLoss,
                           &SummerInsolationHeat, &WinterInsolationHeat, &StandardAverageHeatTransferCoefficient,
                           &StandardAverageInsolationHeatCoefficient, &WallHeatLoss, &WindowHeatLoss,
                           &CeilingHeatLoss, &RoofHeatLoss, &FloorHeatLoss, &UnfloorHeatLoss, &WindowRatio};
    // The 15 targets fill indices 4 to 18, which leaves index 19 for the winter coefficient.
    std::size_t index = 4;
    for (Extended* target : targets)
        *target = Field(fields, index++);
    // A line that ends at index 18, or that holds "-" at index 19, gives NaN.
    AverageInsolationHeatCoefficientWinter = fields.size() > index && fields[index] != kUnknownValue
                                                 ? Field(fields, index)
                                                 : std::numeric_limits<Extended>::quiet_NaN();
}

Extended TStedyHeatingEnergyCalcHistory::GetValue(int index) const
{
    switch (index) {
    case 0: return HeatingEnergy;
    case 1: return AirConEnergy;
    case 2: return HeatingEnergy + AirConEnergy;
    default: return 0;
    }
}

void TStedyHeatingEnergyCalcHistory::WriteFields(std::vector<std::string>& fields) const
{
    // Layout: prefecture at 4, city at 5, then the five numbers at 6 to 10. ReadFields below uses
    // the same layout.
    fields.push_back(Prefecture);
    fields.push_back(City);
    for (Extended v : {HeatLoss, HeatingEnergy, AirConEnergy, HeatingCarbonDioxideEmissions,
                       AirConCarbonDioxideEmissions})
        fields.push_back(FloatToText(v));
}

void TStedyHeatingEnergyCalcHistory::ReadFields(const std::vector<std::string>& fields)
{
    Prefecture = fields[4];
    City = fields[5];
    HeatLoss = Field(fields, 6);
    HeatingEnergy = Field(fields, 7);
    AirConEnergy = Field(fields, 8);
    HeatingCarbonDioxideEmissions = Field(fields, 9);
    AirConCarbonDioxideEmissions = Field(fields, 10);
}

// ---- lists and files --------------------------------------------------------------------------

std::string HistoryHeader(THistoryKind kind)
{
    return kind == THistoryKind::hkEnergyStandard ? "省エネ基準計算履歴" : "暖冷房不可計算履歴";
}

std::unique_ptr<TCalcHistory> CreateCalcHistory(THistoryKind kind)
{
    // Any kind other than hkEnergyStandard gives the heating record.
    if (kind == THistoryKind::hkEnergyStandard)
        return std::make_unique<TEnergyStandardCalcHistory>();
    return std::make_unique<TStedyHeatingEnergyCalcHistory>();
}

std::unique_ptr<TEnergyStandardCalcHistory> MakeEnergyStandardCalcHistory(const TBuilding& building,
                                                                          const TStandardCalcResult& result,
                                                                          const std::string& title, THistoryTime time)
{
    using K = TPartKindType;
    using D = TBuildingDataType;
    auto record = std::make_unique<TEnergyStandardCalcHistory>();
    record->Title = title;
    record->Time = time;
    record->AverageHeatTransferCoefficient = result.AverageHeatTransferCoefficient;
    record->AverageInsolationHeatCoefficient = result.AverageInsolationHeatCoefficientSummer;
    record->OuterArea = result.Area;
    record->HeatLoss = result.HeatLoss;
    record->SummerInsolationHeat = result.InsolationHeatSummer;
    record->WinterInsolationHeat = result.InsolationHeatWinter;
    // In region 8 the winter coefficient is left at the record's default.
    if (building.StandardArea != 8) // no heating season in region 8
        record->AverageInsolationHeatCoefficientWinter = result.AverageInsolationHeatCoefficientWinter;
    TEnergySavingStandard standard;
    standard.SetStandardRegion(building.StandardArea);
    standard.SetForm(building.Form);
    record->StandardAverageHeatTransferCoefficient = standard.AverageHeatTransferCoefficient();
    record->StandardAverageInsolationHeatCoefficient = standard.AverageInsolationHeatCoefficientSummer();
    record->WallHeatLoss = building.GetPartKindData(K::pkWall, D::dtHeatLoss);
    // Doors count with windows as openings, both here and in the opening area below.
    record->WindowHeatLoss =
        building.GetPartKindData(K::pkWindow, D::dtHeatLoss) + building.GetPartKindData(K::pkDoor, D::dtHeatLoss);
    record->CeilingHeatLoss = building.GetPartKindData(K::pkCeiling, D::dtHeatLoss);
    record->RoofHeatLoss = building.GetPartKindData(K::pkRoof, D::dtHeatLoss);
    record->FloorHeatLoss = building.GetPartKindData(K::pkFloor, D::dtHeatLoss);
    record->UnfloorHeatLoss = building.GetPartKindData(K::pkUnfloor, D::dtHeatLoss);
    const Extended openings =
        building.GetPartKindData(K::pkWindow, D::dtArea) + building.GetPartKindData(K::pkDoor, D::dtArea);
    // The opening area as a percent of the outer area: openings of 30 on an area of 150 give 20. A
    // zero area gives 0.
    record->WindowRatio = result.Area != 0 ? openings / result.Area * 100 : 0;
    return record;
}

std::vector<std::string> SaveHistoryLines(THistoryKind kind, const TCalcHistoryList& list)
{
    // The header holds the kind's name, "Ver." and the version text.
    std::vector<std::string> lines{JoinTabFields({HistoryHeader(kind), VersionField, VersionText})};
    for (const auto& record : list)
        lines.push_back(record->ToString());
    return lines;
}

void SaveHistoryFile(const std::filesystem::path& path, THistoryKind kind, const TCalcHistoryList& list)
{
    WriteTabTextLines(path, SaveHistoryLines(kind, list));
}

THistoryLoadResult LoadHistoryLines(THistoryKind kind, const std::vector<std::string>& lines, TCalcHistoryList& list,
                                    const std::string& fileName)
{
    // Only the first header field is compared; the version fields are not checked.
    if (lines.empty() || SplitTabFields(lines.front()).front() != HistoryHeader(kind))
        return THistoryLoadResult::hlForeign;
    // Records are read into a local list, so a throw on any line leaves the caller's list
    // unchanged.
    TCalcHistoryList read;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto record = CreateCalcHistory(kind);
        try {
            record->FromString(lines[i]);
        } catch (const EConvertError& error) {
            const std::string where = fileName.empty() ? std::string() : fileName + " の ";
            throw EConvertError("計算履歴ファイル " + where + std::to_string(i + 1) + " 行目が正しくありません: " +
                                error.what());
        }
        read.push_back(std::move(record));
    }
    list = std::move(read);
    return THistoryLoadResult::hlLoaded;
}

THistoryLoadResult LoadHistoryFile(const std::filesystem::path& path, THistoryKind kind, TCalcHistoryList& list)
{
    return LoadHistoryLines(kind, ReadTabTextLines(path), list, PathText(path));
}

void SortHistory(TCalcHistoryList& list, int column, int direction)
{
    // Column 0 sorts by time; column n sorts by GetValue(n - 1).
    SortHistory(
        list,
        [column](const TCalcHistory& record) -> Extended {
            if (column == 0)
                return static_cast<Extended>(record.Time.time_since_epoch().count());
            return record.GetValue(column - 1);
        },
        direction);
}

void SortHistory(TCalcHistoryList& list, const std::function<Extended(const TCalcHistory&)>& key, int direction)
{
    auto known = [&key](const TCalcHistory& record) {
        const Extended value = key(record);
        // NaN sorts as minus infinity, so unknown values come first ascending and last descending.
        // The stable sort keeps equal keys in their current order.
        return std::isnan(value) ? -std::numeric_limits<Extended>::infinity() : value;
    };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        const Extended ka = known(*a), kb = known(*b);
        // A direction of zero or more sorts ascending.
        return direction >= 0 ? ka < kb : kb < ka;
    });
}

// `to` is a row position counted before the move. In [a,b,c,d], moving from 1 to 3 removes b,
// shifts `to` to 2 and gives [a,c,b,d]. A `to` past the end is clamped so the record goes last,
// and an invalid `from` does nothing.
void MoveHistory(TCalcHistoryList& list, std::size_t from, std::size_t to)
{
    if (from >= list.size() || from == to)
        return;
    auto record = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    if (to > from)
        --to; // the rows behind the removed one moved up by one
    to = std::min(to, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(record));
}

} // namespace kalvora
