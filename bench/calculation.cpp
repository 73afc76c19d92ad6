// The whole standard calculation (derived data, check, region, UA, ηAC, ηAH) of generated houses
// of 30 to 20,000 parts, of every example building and of the bench's own buildings, reported in
// buildings per second and, for the generated houses, in time per part (which should not grow with
// the house). Every benchmark also counts the allocations of one calculation after the first.
//
// Calculating the same building again is what a designer's edits mostly cause, and what results
// kept from the last calculation serve. BM_CalculateChangedExample calculates every example with
// every part changed since the last calculation, so that nothing kept can serve.

#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CityDatabase.h"
#include "document/BuildingFile.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/PartTreeWalk.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// Every allocation of this program is counted, so that a benchmark can report how many one
// calculation makes. Single-threaded, as the benchmarks are.
namespace {
std::uint64_t gAllocations = 0;
}

void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// The replaced operator new hands out malloc memory, which these give back.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

// Reads a document into `building`, its entries into `materials`.
void LoadDocument(const fs::path& file, TBuilding& building, MaterialSet& materials)
{
    TBuildingFile document;
    document.FileName = file;
    document.Building = &building;
    document.AllMaterialDB = &materials.set;
    document.Load();
}

// The first calculation of a building (which may set up what later ones reuse), then the timed
// ones; reports the allocations of one timed calculation.
void CalculateRepeatedly(benchmark::State& state, TBuilding& building, MaterialSet& materials)
{
    RunStandardCalculation(building, materials.set, materials.cities);
    const std::uint64_t before = gAllocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(RunStandardCalculation(building, materials.set, materials.cities));
    state.counters["allocations"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

template <typename T>
std::string FirstOf(const TMaterialDatabase& list, bool (*accept)(const T&) = nullptr)
{
    for (const auto& material : list.Materials())
        if (auto* m = dynamic_cast<const T*>(material.get()); m != nullptr && (accept == nullptr || accept(*m)))
            return m->Title;
    throw std::runtime_error("the shipped material set lacks an entry the generated house needs");
}

// The constructions of the generated houses: the first fitting entry of each shipped list.
struct HouseSpecs {
    explicit HouseSpecs(const MaterialSet& materials)
        : Wall(FirstOf<TPlaneMaterial>(materials.lists.Wall)),
          Ceiling(FirstOf<TPlaneMaterial>(materials.lists.Ceiling)),
          Floor(FirstOf<TPlaneMaterial>(materials.lists.Floor)),
          Window(FirstOf<TWindowMaterial>(materials.lists.Window,
                                          [](const TWindowMaterial& m) { return m.IsSpecification; })),
          Door(FirstOf<TMaterial>(materials.lists.Door))
    {
    }
    std::string Wall, Ceiling, Floor, Window, Door;
};

const TDirectionType kDirections[] = {TDirectionType::dtS, TDirectionType::dtE, TDirectionType::dtN,
                                      TDirectionType::dtW};

// A wall with `windows` windows of three sizes, every other one shaded by eaves, and a door.
void AddWall(TBasePart& group, const HouseSpecs& specs, TDirectionType direction, const std::string& area,
             int windows)
{
    auto& wall = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(TPartKindType::pkWall, &group));
    wall.AreaText = area;
    wall.MaterialName = specs.Wall;
    wall.SetDirection(direction);
    for (int w = 0; w < windows; ++w) {
        auto& window = dynamic_cast<TWindowPart&>(*wall.AddPart(TPartKindType::pkWindow));
        window.MaterialName = specs.Window;
        window.Width = 0.78L;
        window.Height = 0.9L + 0.1L * (w % 3);
        window.IsEaves = w % 2 == 0;
        window.EavesLength = 0.6L;
        window.EavesUpperHeight = 0.3L;
    }
    auto& entrance = dynamic_cast<TWidthHeightMaterialPart&>(*wall.AddPart(TPartKindType::pkDoor));
    entrance.MaterialName = specs.Door;
    entrance.Width = 0.8L;
    entrance.Height = 2.0L;
}

// A ceiling or a floor.
void AddPlane(TBasePart& group, TPartKindType kind, const std::string& spec, const std::string& area)
{
    auto& plane = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(kind, &group));
    plane.AreaText = area;
    plane.MaterialName = spec;
}

TBasePart& AddStorey(TBuilding& building, int number)
{
    TBasePart& group = *CreatePartOfKind(TPartKindType::pkPartGroup, &building);
    group.Title = std::to_string(number) + "階";
    return group;
}

// Twelve storeys' worth of groups, each with four walls holding eight windows and a door, a
// ceiling and a floor: 12 × 42 = 504 parts.
void GenerateHouse(TBuilding& building, const MaterialSet& materials)
{
    const HouseSpecs specs(materials);
    building.Prefecture = "東京都";
    building.City = "千代田区";
    for (int g = 0; g < 12; ++g) {
        TBasePart& group = AddStorey(building, g + 1);
        for (const TDirectionType direction : kDirections)
            AddWall(group, specs, direction, "8.19*2.7+0.5", 8);
        AddPlane(group, TPartKindType::pkCeiling, specs.Ceiling, "8.19*8.19");
        AddPlane(group, TPartKindType::pkFloor, specs.Floor, "8.19*8.19");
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
    CalculateRepeatedly(state, building, materials);
    state.counters["parts"] = parts;
    state.counters["buildings/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalculateGeneratedHouse)->Unit(benchmark::kMicrosecond);

// Blocks of ten parts: a wall with seven windows and a door, then a ceiling or a floor; five
// blocks to a storey group, the walls turning round the compass. `parts` is a multiple of ten.
void GenerateHouseOfParts(TBuilding& building, const MaterialSet& materials, int parts)
{
    const HouseSpecs specs(materials);
    building.Prefecture = "東京都";
    building.City = "千代田区";
    TBasePart* group = nullptr;
    for (int block = 0; block < parts / 10; ++block) {
        if (block % 5 == 0)
            group = &AddStorey(building, block / 5 + 1);
        AddWall(*group, specs, kDirections[block % 4], "8.19*2.7+" + std::to_string(block % 7) + ".5", 7);
        if (block % 2 == 0)
            AddPlane(*group, TPartKindType::pkCeiling, specs.Ceiling, "8.19*4.55");
        else
            AddPlane(*group, TPartKindType::pkFloor, specs.Floor, "8.19*4.55");
    }
}

void BM_CalculateHouseOfParts(benchmark::State& state)
{
    MaterialSet materials;
    TBuilding building;
    const int parts = static_cast<int>(state.range(0));
    GenerateHouseOfParts(building, materials, parts);
    CalculateRepeatedly(state, building, materials);
    state.counters["parts"] = parts;
    state.counters["per part"] =
        benchmark::Counter(parts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalculateHouseOfParts)->Arg(30)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_CalculateExample(benchmark::State& state, fs::path file)
{
    MaterialSet materials;
    TBuilding building;
    LoadDocument(file, building, materials);
    CalculateRepeatedly(state, building, materials);
    state.counters["buildings/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

// Two states of a building between which every part's own inputs differ, and the region: the
// building as read, and the same with each opening 1 cm wider, every opaque part larger by 0.01 m² and
// 1 mm thicker, each line thermal bridge's ψ 0.01 higher, in another city of another region.
class TTwoStates {
public:
    explicit TTwoStates(TBuilding& building) : FBuilding(building)
    {
        FCities[0] = {building.Prefecture, building.City};
        FCities[1] = building.StandardArea == 5 ? TCity{"大阪府", "大阪市"} : TCity{"宮城県", "仙台市"};
        ForEachPartBelow(building, [this](TBasePart& node) {
            if (auto* opening = PartCast<TWidthHeightMaterialPart>(&node))
                FOpenings.push_back({opening, {opening->Width, opening->Width + 0.01L}});
            else if (auto* general = PartCast<TGeneralPart>(&node))
                FOpaque.push_back({general, {general->AreaText, "(" + general->AreaText + ")+0.01"},
                                   {general->Thickness, general->Thickness + 1}});
            else if (auto* line = PartCast<TLineHeatTransferPart>(&node))
                FLines.push_back({line, {line->HeatTransferCoefficient, line->HeatTransferCoefficient + 0.01L}});
        });
    }

    void Set(int state)
    {
        FBuilding.Prefecture = FCities[state].Prefecture;
        FBuilding.City = FCities[state].City;
        for (auto& opening : FOpenings)
            opening.Part->Width = opening.Width[state];
        for (auto& opaque : FOpaque) {
            opaque.Part->AreaText = opaque.Area[state];
            opaque.Part->Thickness = opaque.Thickness[state];
        }
        for (auto& line : FLines)
            line.Part->HeatTransferCoefficient = line.Psi[state];
    }

private:
    struct TCity {
        std::string Prefecture, City;
    };
    struct TOpening {
        TWidthHeightMaterialPart* Part;
        Extended Width[2];
    };
    struct TOpaque {
        TGeneralPart* Part;
        std::string Area[2];
        Extended Thickness[2];
    };
    struct TLine {
        TLineHeatTransferPart* Part;
        Extended Psi[2];
    };
    TBuilding& FBuilding;
    TCity FCities[2];
    std::vector<TOpening> FOpenings;
    std::vector<TOpaque> FOpaque;
    std::vector<TLine> FLines;
};

// Each calculation after a change to every part and the region, alternating between two states.
void BM_CalculateChangedExample(benchmark::State& state, fs::path file)
{
    MaterialSet materials;
    TBuilding building;
    LoadDocument(file, building, materials);
    RunStandardCalculation(building, materials.set, materials.cities);
    TTwoStates states(building);
    for (int s : {1, 0})
        states.Set(s), RunStandardCalculation(building, materials.set, materials.cities);
    int next = 1;
    const std::uint64_t before = gAllocations;
    for (auto _ : state) {
        states.Set(next);
        next = 1 - next;
        benchmark::DoNotOptimize(RunStandardCalculation(building, materials.set, materials.cities));
    }
    state.counters["allocations"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Per example building and per building of the bench's own (bench/buildings: a one-storey house
// of 16 parts), one benchmark calculating it again as it is and one calculating it changed.
const int kExamplesRegistered = [] {
    std::vector<fs::path> files;
    for (const char* folder : {"examples", "bench/buildings"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(KALVORA_SOURCE_DIR) / folder, ec))
            if (entry.path().extension() == ".xml")
                files.push_back(entry.path());
    }
    for (const auto& [name, run] : {std::pair{"BM_CalculateExample/", &BM_CalculateExample},
                                    std::pair{"BM_CalculateChangedExample/", &BM_CalculateChangedExample}})
        for (const fs::path& file : files)
            benchmark::RegisterBenchmark((name + file.stem().string()).c_str(), run, file)
                ->Unit(benchmark::kMicrosecond);
    return 0;
}();

} // namespace
