// The cost of undo on large buildings: what recording one change adds to a command (two snapshots
// through the document writer, their comparison and packing into the history), what one undo costs
// (unpacking and reading the state back), and the memory of a full history of 100 steps.
// Buildings of 500 and 5,000 parts: walls, each with three windows and a door.
#include "document/BuildingSnapshot.h"
#include "model/Part.h"
#include "mainwindow/UndoHistory.h"
#include "WallsWithOpenings.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace kalvora;
using kalvora::app::TUndoHistory;
using kalvora::app::TUndoState;

namespace {

std::unique_ptr<TBuilding> MakeBuilding(int parts)
{
    auto building = std::make_unique<TBuilding>();
    bench::AddWallsWithOpenings(*building, parts / 5);
    return building;
}

TBuilding& Building(int parts)
{
    static std::map<int, std::unique_ptr<TBuilding>> buildings;
    auto& building = buildings[parts];
    if (!building)
        building = MakeBuilding(parts);
    return *building;
}

// One change as the main window records it: the state before, the edit (a new title, never seen
// before), the state after, the step.
void RecordStep(TBuilding& building, TUndoHistory& history)
{
    static int step = 0;
    ++step;
    TUndoState before{TakeBuildingSnapshot(building), {0}};
    building.GetPart(step % building.PartCount())->Title = "変更" + std::to_string(step);
    TUndoState after{TakeBuildingSnapshot(building), {0}};
    if (after.Snapshot != before.Snapshot)
        history.Push(QStringLiteral("外壁 の編集"), before, after);
}

} // namespace

static void BM_RecordOneStep(benchmark::State& state)
{
    TBuilding& building = Building(static_cast<int>(state.range(0)));
    TUndoHistory history;
    for (auto _ : state)
        RecordStep(building, history);
    const std::string snapshot = TakeBuildingSnapshot(building);
    state.counters["snapshot_kB"] = static_cast<double>(snapshot.size()) / 1024;
    state.SetLabel("one command's undo overhead");
}
BENCHMARK(BM_RecordOneStep)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

static void BM_UndoOneStep(benchmark::State& state)
{
    TBuilding& building = Building(static_cast<int>(state.range(0)));
    TUndoHistory history;
    RecordStep(building, history);
    for (auto _ : state) {
        const TUndoState target = history.Undo();
        std::unique_ptr<TBuilding> restored = RestoreBuildingSnapshot(target.Snapshot);
        benchmark::DoNotOptimize(restored->PartCount());
        history.Redo();
    }
    state.SetLabel("unpack and read back (without the tree view)");
}
BENCHMARK(BM_UndoOneStep)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

static void BM_FullHistoryMemory(benchmark::State& state)
{
    TBuilding& building = Building(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        TUndoHistory history;
        for (int step = 0; step < TUndoHistory::DefaultLimit; ++step)
            RecordStep(building, history);
        bytes = history.MemoryBytes();
    }
    state.counters["history_MB"] = static_cast<double>(bytes) / (1024 * 1024);
    state.SetLabel("100 steps recorded");
}
BENCHMARK(BM_FullHistoryMemory)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
