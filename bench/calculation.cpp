// The whole standard calculation (derived data, check, region, UA, ηAC, ηAH) of a generated house of
// about 500 parts and of every example building, reported in buildings per second.

#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CityDatabase.h"
#include "document/BuildingFile.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

using namespace kalvora;
namespace fs = std::filesystem;

namespace {

const fs::path kMaterialDir = fs::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material";

struct MaterialSet {
    MaterialSet()
    {
        lists.Attach(set);
        set.SetMaterialDir(kMaterialDir);
        set.Load();
        cities.SetPath(kMaterialDir);
    }
    TMaterialLists lists;
    TAllMaterialDatabase set;
    TCityDatabase cities;
};

template <typename T>
std::string FirstOf(const TMaterialDatabase& list, bool (*accept)(const T&) = nullptr)
{
    for (const auto& material : list.Materials())
        if (auto* m = dynamic_cast<const T*>(material.get()); m != nullptr && (accept == nullptr || accept(*m)))
            return m->Title;
    throw std::runtime_error("the shipped material set lacks an entry the generated house needs");
}

// Twelve storeys' worth of groups, each with four walls holding eight windows and a door, a
// ceiling and a floor: 12 × 42 = 504 parts.
void GenerateHouse(TBuilding& building, const MaterialSet& materials)
{
    const std::string wallSpec = FirstOf<TPlaneMaterial>(materials.lists.Wall);
    const std::string ceilingSpec = FirstOf<TPlaneMaterial>(materials.lists.Ceiling);
    const std::string floorSpec = FirstOf<TPlaneMaterial>(materials.lists.Floor);
    const std::string windowSpec =
        FirstOf<TWindowMaterial>(materials.lists.Window, [](const TWindowMaterial& m) { return m.IsSpecification; });
    const std::string door = FirstOf<TMaterial>(materials.lists.Door);
    const TDirectionType directions[] = {TDirectionType::dtS, TDirectionType::dtE, TDirectionType::dtN,
                                         TDirectionType::dtW};

    building.Prefecture = "東京都";
    building.City = "千代田区";
    for (int g = 0; g < 12; ++g) {
        TBasePart& group = *CreatePartOfKind(TPartKindType::pkPartGroup, &building);
        group.Title = std::to_string(g + 1) + "階";
        for (const TDirectionType direction : directions) {
            auto& wall = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(TPartKindType::pkWall, &group));
            wall.AreaText = "8.19*2.7+0.5";
            wall.MaterialName = wallSpec;
            wall.SetDirection(direction);
            for (int w = 0; w < 8; ++w) {
                auto& window = dynamic_cast<TWindowPart&>(*wall.AddPart(TPartKindType::pkWindow));
                window.MaterialName = windowSpec;
                window.Width = 0.78L;
                window.Height = 0.9L + 0.1L * (w % 3);
                window.IsEaves = w % 2 == 0;
                window.EavesLength = 0.6L;
                window.EavesUpperHeight = 0.3L;
            }
            auto& entrance = dynamic_cast<TWidthHeightMaterialPart&>(*wall.AddPart(TPartKindType::pkDoor));
            entrance.MaterialName = door;
            entrance.Width = 0.8L;
            entrance.Height = 2.0L;
        }
        auto& ceiling = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(TPartKindType::pkCeiling, &group));
        ceiling.AreaText = "8.19*8.19";
        ceiling.MaterialName = ceilingSpec;
        auto& floor = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(TPartKindType::pkFloor, &group));
        floor.AreaText = "8.19*8.19";
        floor.MaterialName = floorSpec;
    }
}

void BM_CalculateGeneratedHouse(benchmark::State& state)
{
    MaterialSet materials;
    TBuilding building;
    GenerateHouse(building, materials);
    int parts = 0;
    for (const auto& group : building.PartList)
        for (const auto& part : group->PartList)
            parts += 1 + part->PartCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunStandardCalculation(building, materials.set, materials.cities));
    state.counters["parts"] = parts;
    state.counters["buildings/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalculateGeneratedHouse)->Unit(benchmark::kMicrosecond);

void BM_CalculateExample(benchmark::State& state, fs::path file)
{
    MaterialSet materials;
    TBuilding building;
    TBuildingFile document;
    document.FileName = file;
    document.Building = &building;
    document.AllMaterialDB = &materials.set;
    document.Load();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunStandardCalculation(building, materials.set, materials.cities));
    state.counters["buildings/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

// One benchmark per example building.
const int kExamplesRegistered = [] {
    std::error_code ec;
    const fs::path examples = fs::path(KALVORA_SOURCE_DIR) / "examples";
    for (const auto& entry : fs::directory_iterator(examples, ec))
        if (entry.path().extension() == ".xml")
            benchmark::RegisterBenchmark(("BM_CalculateExample/" + entry.path().stem().string()).c_str(),
                                         BM_CalculateExample, entry.path())
                ->Unit(benchmark::kMicrosecond);
    return 0;
}();

} // namespace
