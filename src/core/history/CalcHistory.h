#pragma once

#include "base/Extended.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kalvora {

class TBuilding;
struct TStandardCalcResult;

// When a record was made, in local time. A record read from an older history file that kept only
// the time of day has no date: its value then lies within the first day of the epoch.
using THistoryTime = std::chrono::local_seconds;

// One record of a calculation history: the variants a user calculated in a session, compared side
// by side in the history windows and kept in history files (one TAB-separated line per record).
class TCalcHistory {
public:
    virtual ~TCalcHistory() = default;

    bool Checked = true; // drawn in the graph
    std::string Title;
    std::string Memo; // kept in the file, never shown
    THistoryTime Time{};

    // The record as one line of a history file.
    virtual std::string ToString() const;
    // Fills the record from one line. Throws EConvertError saying which field is wrong or that
    // the line is short; the caller adds the file and line.
    virtual void FromString(const std::string& line);
    // The value shown in list column index + 1 and drawn for graph choice index; 0 beyond.
    virtual Extended GetValue(int index) const = 0;

protected:
    // Number of fields of a complete line.
    virtual std::size_t FieldCount() const = 0;
    virtual void WriteFields(std::vector<std::string>& fields) const = 0;
    virtual void ReadFields(const std::vector<std::string>& fields) = 0;
};

// A record of the energy-standard calculation.
class TEnergyStandardCalcHistory : public TCalcHistory {
public:
    Extended AverageHeatTransferCoefficient = 0;   // UA
    Extended AverageInsolationHeatCoefficient = 0; // ηAC
    Extended OuterArea = 0;
    Extended HeatLoss = 0;
    Extended SummerInsolationHeat = 0;
    Extended WinterInsolationHeat = 0;
    Extended StandardAverageHeatTransferCoefficient = 0;
    Extended StandardAverageInsolationHeatCoefficient = 0;
    Extended WallHeatLoss = 0;
    Extended WindowHeatLoss = 0; // windows and doors
    Extended CeilingHeatLoss = 0;
    Extended RoofHeatLoss = 0;
    Extended FloorHeatLoss = 0;
    Extended UnfloorHeatLoss = 0; // old-method foundations
    Extended WindowRatio = 0;     // window and door area in % of the envelope area
    // ηAH; NaN when not known: a region without a heating season, or a record of a file written
    // before records kept it. Written after the other values, so older readers skip it.
    Extended AverageInsolationHeatCoefficientWinter = std::numeric_limits<Extended>::quiet_NaN();

    // 0 UA, 1 ηAC, 2 heat loss, 3 and 4 the insolation heats, 5 the opening area ratio, 6 the
    // openings' share of the heat loss in % (0 when nothing loses heat), 7 ηAH.
    Extended GetValue(int index) const override;

protected:
    std::size_t FieldCount() const override { return 19; }
    void WriteFields(std::vector<std::string>& fields) const override;
    void ReadFields(const std::vector<std::string>& fields) override;
};

// A record of an annual heating and cooling load; such records only come from history files.
class TStedyHeatingEnergyCalcHistory : public TCalcHistory {
public:
    std::string Prefecture;
    std::string City;
    Extended HeatLoss = 0;
    Extended HeatingEnergy = 0;
    Extended AirConEnergy = 0;
    Extended HeatingCarbonDioxideEmissions = 0;
    Extended AirConCarbonDioxideEmissions = 0;

    // 0 heating, 1 cooling, 2 both.
    Extended GetValue(int index) const override;

protected:
    std::size_t FieldCount() const override { return 11; }
    void WriteFields(std::vector<std::string>& fields) const override;
    void ReadFields(const std::vector<std::string>& fields) override;
};

using TCalcHistoryList = std::vector<std::unique_ptr<TCalcHistory>>;

// The two kinds of history and what tells their files apart.
enum class THistoryKind { hkEnergyStandard, hkStedyHeating };
std::string HistoryHeader(THistoryKind kind); // "省エネ基準計算履歴", "暖冷房不可計算履歴"
std::unique_ptr<TCalcHistory> CreateCalcHistory(THistoryKind kind);

// The record of one standard calculation: the results, the region's standards and the per-kind
// sums stored in the parts. `title` is the file name without folder and extension.
std::unique_ptr<TEnergyStandardCalcHistory> MakeEnergyStandardCalcHistory(const TBuilding& building,
                                                                          const TStandardCalcResult& result,
                                                                          const std::string& title,
                                                                          THistoryTime time);
// The current local time to the second.
THistoryTime HistoryNow();

// Time text of a record: "2026/12/12 9:05:07", or "9:05:07" for a record without a date.
std::string HistoryTimeToText(THistoryTime time);
// Reads either form. Throws EConvertError.
THistoryTime TextToHistoryTime(const std::string& text);

// The lines of a history file: header, TAB, "Ver.", TAB, "1.0", then one line per record.
std::vector<std::string> SaveHistoryLines(THistoryKind kind, const TCalcHistoryList& list);
void SaveHistoryFile(const std::filesystem::path& path, THistoryKind kind, const TCalcHistoryList& list);

// Reading a history file. A file of another kind (or no history at all) is Foreign and changes
// nothing. A damaged line throws EConvertError naming the file and the line, and the list stays as
// it was: the records on screen are never half replaced.
enum class THistoryLoadResult { hlLoaded, hlForeign };
THistoryLoadResult LoadHistoryLines(THistoryKind kind, const std::vector<std::string>& lines, TCalcHistoryList& list,
                                    const std::string& fileName = {});
THistoryLoadResult LoadHistoryFile(const std::filesystem::path& path, THistoryKind kind, TCalcHistoryList& list);

// Sorts by column: 0 by time, c > 0 by GetValue(c - 1); `direction` +1 ascending, -1 descending.
// Records that compare equal keep their order.
void SortHistory(TCalcHistoryList& list, int column, int direction);
// Sorts by the key of each record; a key that is not a number (a value not known) sorts as the
// smallest.
void SortHistory(TCalcHistoryList& list, const std::function<Extended(const TCalcHistory&)>& key, int direction);

// Moves the record at `from` in front of the record at `to`; `to` = size (or beyond) moves it to the end.
void MoveHistory(TCalcHistoryList& list, std::size_t from, std::size_t to);

} // namespace kalvora
