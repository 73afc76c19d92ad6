// Saving and opening a building file of 500 parts, through the encrypted container, with the shipped
// material set; reported as parts per second.
#include "database/AllMaterialDatabase.h"
#include "document/BuildingFile.h"
#include "base/TextFile.h"
#include "model/Part.h"
#include "TempDir.h"
#include "WallsWithOpenings.h"

#include <benchmark/benchmark.h>

using namespace kalvora;

namespace {

constexpr int kWalls = 100; // each with three windows and a door: 500 parts

struct TBenchWorld {
    TMaterialLists lists;
    TAllMaterialDatabase set;
    TBuilding building;
    TempDir dir;

    TBenchWorld()
    {
        lists.Attach(set);
        set.SetMaterialDir(std::filesystem::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material");
        set.Load();
        bench::AddWallsWithOpenings(building, kWalls);
    }

    std::filesystem::path File() const { return dir.path() / "建物 500.kvrb"; }

    void Save()
    {
        TBuildingFile file;
        file.FileName = File();
        file.Building = &building;
        file.AllMaterialDB = &set;
        file.Save();
    }
};

TBenchWorld& World()
{
    static TBenchWorld world;
    return world;
}

// What an opened document is read into: a fresh building and empty material lists.
struct TReadTarget {
    TMaterialLists lists;
    TAllMaterialDatabase set;
    TBuilding building;
    TBuildingFile file;

    explicit TReadTarget(const std::filesystem::path& name)
    {
        lists.Attach(set);
        file.FileName = name;
        file.Building = &building;
        file.AllMaterialDB = &set;
    }
};

} // namespace

static void BM_SaveBuildingFile(benchmark::State& state)
{
    TBenchWorld& world = World();
    for (auto _ : state)
        world.Save();
    state.SetItemsProcessed(state.iterations() * kWalls * 5);
    state.SetLabel("items = parts");
}
BENCHMARK(BM_SaveBuildingFile)->Unit(benchmark::kMillisecond);

static void BM_OpenBuildingFile(benchmark::State& state)
{
    TBenchWorld& world = World();
    world.Save();
    for (auto _ : state) {
        TReadTarget target(world.File());
        target.file.Load();
        benchmark::DoNotOptimize(target.building.PartCount());
    }
    state.SetItemsProcessed(state.iterations() * kWalls * 5);
    state.SetLabel("items = parts");
}
BENCHMARK(BM_OpenBuildingFile)->Unit(benchmark::kMillisecond);

// Reading one example document from memory (XML text to part tree and material lists), without the
// file system: the share of a batch calculation that reading a document costs. Reported per file.
static void BM_LoadExampleDocument(benchmark::State& state, const char* name)
{
    const std::string text =
        ReadFileBytes(std::filesystem::path(KALVORA_SOURCE_DIR) / "examples" / (std::string(name) + ".xml"));
    for (auto _ : state) {
        TReadTarget target(name);
        target.file.LoadFromText(text);
        benchmark::DoNotOptimize(target.building.PartCount());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = files");
}
BENCHMARK_CAPTURE(BM_LoadExampleDocument, timber-house-tokyo, "timber-house-tokyo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadExampleDocument, flat-osaka, "flat-osaka")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadExampleDocument, house-naha-region8, "house-naha-region8")->Unit(benchmark::kMicrosecond);
