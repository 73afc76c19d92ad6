/*
 * Checks the material data set shipped in the source tree. Every list loads, and every name a
 * specification refers to resolves within the same list. Window and glass entries agree, and the
 * city list covers every prefecture. The tests also check a hand-calculated U for one guided wall,
 * that saving the loaded set reproduces each shipped file byte for byte, and the `materials`
 * command's output and exit codes. The fixture loads a fresh set for each test in `SetUp`.
 */
#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/MultipleMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"

#include <gtest/gtest.h>

#include <set>

#include "CliRun.h"
#include "TempDir.h"

using namespace kalvora;

namespace {

const std::filesystem::path kShippedSet = std::filesystem::path(KALVORA_SOURCE_DIR) / "data/InitializeFile/Material";

// These kinds hold conduction materials together with plane specifications built from them, unlike
// windows, glasses and doors.
constexpr TPartKindType kConductionKinds[] = {TPartKindType::pkWall, TPartKindType::pkCeiling, TPartKindType::pkRoof,
                                              TPartKindType::pkFloor, TPartKindType::pkUnfloor};

class ShippedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lists are attached before the directory is set and the set loaded, and the tests
        // read through both `lists` and `set`.
        lists.Attach(set);
        set.SetMaterialDir(kShippedSet);
        set.Load();
    }

    TMaterialLists lists;
    TAllMaterialDatabase set;
};

// A layer or component names a material of its own list (special layers excepted: they are
// recognised by their names and need no entry).
// The layers a guided specification builds carry no conductivity of their own until the set is
// refreshed; every other layer must carry its material's.
void ExpectInList(const TMaterialDatabase& list, const TMaterial& layer, const std::string& spec, bool withValue)
{
    // Air layers, dummies and radiation-ratio layers are skipped; these special layers are
    // recognised by name and need no entry.
    if (dynamic_cast<const TAirLayerMaterial*>(&layer) || dynamic_cast<const TDummyMaterial*>(&layer) ||
        dynamic_cast<const TRadiationRatioMaterial*>(&layer))
        return;
    const TMaterial* material = list.GetMaterial(layer.Title);
    ASSERT_NE(material, nullptr) << spec << ": " << layer.Title;
    // A layer must name a plain material, not another specification.
    EXPECT_EQ(dynamic_cast<const TPlaneMaterial*>(material), nullptr) << spec << ": " << layer.Title;
    auto* conduction = dynamic_cast<const TConductionMaterial*>(&layer);
    // `withValue` is false only for the section layers of guided specifications.
    if (withValue && conduction) {
        EXPECT_EQ(conduction->ConductionCoefficient,
                  dynamic_cast<const TConductionMaterial&>(*material).ConductionCoefficient)
            << spec << ": " << layer.Title;
    }
}

} // namespace

TEST_F(ShippedData, EveryListLoadsAndEveryNameResolves)
{
    for (TPartKindType kind : {TPartKindType::pkWall, TPartKindType::pkWindow, TPartKindType::pkWindowGlass,
                               TPartKindType::pkDoor, TPartKindType::pkCeiling, TPartKindType::pkRoof,
                               TPartKindType::pkFloor, TPartKindType::pkUnfloor})
        EXPECT_GT(set.GetPartMaterialDB(kind)->Count(), 0) << GetPartKindName(kind);
    // The shipped files are expected to load as database version 2.
    EXPECT_EQ(set.DBVersion(), 2);

    for (TPartKindType kind : kConductionKinds) {
        const TMaterialDatabase& list = *set.GetPartMaterialDB(kind);
        int specifications = 0;
        for (const auto& material : list.Materials()) {
            auto* spec = dynamic_cast<const TPlaneMaterial*>(material.get());
            if (!spec) {
                // A non-specification entry must be a conduction material with λ > 0. The
                // reference cast throws `std::bad_cast` if it is another class.
                EXPECT_GT(dynamic_cast<const TConductionMaterial&>(*material).ConductionCoefficient, 0)
                    << material->Title;
                continue;
            }
            ++specifications;
            // Foundation specifications refer to materials by name instead of holding layers, so
            // only the names of parts that are switched on must resolve.
            if (auto* foundation = dynamic_cast<const TUnfloorDesignMaterial*>(spec)) {
                for (auto [used, name] : {std::pair{foundation->IsKisoOutMaterial, &foundation->KisoOutMaterial},
                                          std::pair{foundation->IsKisoInMaterial, &foundation->KisoInMaterial},
                                          std::pair{foundation->IsTeibanOutMaterial, &foundation->TeibanOutMaterial},
                                          std::pair{foundation->IsTeibanInMaterial, &foundation->TeibanInMaterial}}) {
                    if (used) {
                        EXPECT_NE(list.GetMaterial(*name), nullptr) << spec->Title << ": " << *name;
                    }
                }
                continue;
            }
            // Every other specification needs at least one section.
            EXPECT_GT(spec->Number(), 0) << spec->Title;
            auto* guided = dynamic_cast<const TMultipleMaterial*>(spec);
            for (const auto& section : spec->ChildList)
                for (const auto& layer : section->ChildList)
                    ExpectInList(list, *layer, spec->Title, !guided);
            if (!guided)
                continue;
            // A guided specification also holds component materials outside its sections; null
            // pointers are components it does not use, and are skipped.
            for (const auto* component :
                 {guided->InnerInsulation.get(), guided->InnerPillarMaterial.get(), guided->OuterInsulation.get(),
                  guided->StructuralPlywood.get(), guided->StructuralMaterial.get(), guided->InnerPanelMaterial.get(),
                  guided->InnerPlywood.get()}) {
                if (component)
                    ExpectInList(list, *component, spec->Title, true);
            }
        }
        // Each conduction kind must ship at least three specifications.
        EXPECT_GE(specifications, 3) << GetPartKindName(kind);
    }

    const TMaterialDatabase& windows = *set.WindowMaterialDB;
    const TWindowGlassDatabase& glasses = *set.WindowGlassDB;
    int windowSpecifications = 0;
    for (const auto& material : windows.Materials()) {
        auto& window = dynamic_cast<const TWindowMaterial&>(*material);
        // A double window refers to two other window entries by name; any other window must carry
        // a positive U.
        if (auto* pair = dynamic_cast<const TDoubleWindowMaterial*>(&window)) {
            EXPECT_NE(windows.GetMaterial(pair->OutsideWindow), nullptr) << pair->Title;
            EXPECT_NE(windows.GetMaterial(pair->InsideWindow), nullptr) << pair->Title;
        } else {
            EXPECT_GT(window.HeatTransferCoefficient(), 0) << window.Title;
        }
        if (!window.IsSpecification)
            continue;
        ++windowSpecifications;
        const TMaterial* insulation = windows.GetMaterial(window.Insulation);
        ASSERT_NE(insulation, nullptr) << window.Title;
        // A window specification's U must equal the U of the frame entry it names.
        EXPECT_EQ(window.HeatTransferCoefficient(), insulation->HeatTransferCoefficient()) << window.Title;
        EXPECT_NE(glasses.GetMaterial(window.GlassKind), nullptr) << window.Title;
    }
    EXPECT_GE(windowSpecifications, 3);
    for (const auto& material : glasses.Materials()) {
        auto& glass = dynamic_cast<const TWindowGlassMaterial&>(*material);
        // `GlassSpec` must lie between 1 and 3. Single glasses must also have `NotSolarShelter`
        // greater than `ShojiSolarShelter`.
        EXPECT_GE(glass.GlassSpec, 1) << glass.Title;
        EXPECT_LE(glass.GlassSpec, 3) << glass.Title;
        if (auto* pair = dynamic_cast<const TDoubleWindowGlassMaterial*>(&glass)) {
            EXPECT_NE(glasses.GetMaterial(pair->OutsideWindow), nullptr) << pair->Title;
            EXPECT_NE(glasses.GetMaterial(pair->InsideWindow), nullptr) << pair->Title;
        } else {
            EXPECT_GT(glass.NotSolarShelter, glass.ShojiSolarShelter) << glass.Title;
        }
    }
    EXPECT_TRUE(glasses.CorrectionCoefficientList.empty());

    // The city list is read from the same shipped folder.
    TCityDatabase cities;
    cities.SetPath(kShippedSet);
    std::set<std::string> prefectures;
    for (const TCityData& city : cities.CityList()) {
        prefectures.insert(city.Prefecture);
        EXPECT_GE(city.StandardArea, 1) << city.City;
        EXPECT_LE(city.StandardArea, 8) << city.City;
        // Only area 8 lacks a winter insolation area; areas 1 to 7 must have one.
        EXPECT_EQ(city.InsolationWinterArea.empty(), city.StandardArea == 8) << city.City;
    }
    EXPECT_EQ(prefectures, std::set<std::string>(PrefectureNames.begin(), PrefectureNames.end()));
}

TEST_F(ShippedData, GuidedWallGivesTheHandCalculatedU)
{
    // The guided layers get their conductivities from the list here; the calculation below relies
    // on them.
    set.SetPlaneMaterialConduction();
    auto* wall = dynamic_cast<TPlaneMaterial*>(set.WallMaterialDB->GetMaterial("軸組 充填 高性能グラスウール16K 105mm"));
    ASSERT_NE(wall, nullptr);
    // 充填断熱 83 %: 合板 9 (0.056) + 105 mm λ 0.038 (2.763) + せっこうボード 12.5 (0.057), Rt 3.096, U 0.323;
    // 柱 17 %: 0.056 + 105 mm λ 0.12 (0.875) + 0.057, Rt 1.208, U 0.828; 0.83 × 0.323 + 0.17 × 0.828 = 0.40885.
    EXPECT_EQ(wall->GetAverageHeatTransferCoefficient(0.11L, 0.11L), 0.41L);
    // The thickness is 9 + 105 + 12.5 = 126.5 mm, with the pillar section not adding any
    // thickness.
    EXPECT_EQ(wall->Thickness(), 126.5L);
}

TEST_F(ShippedData, FilesAreExactlyWhatTheProgramWrites)
{
    TempDir dir;
    // The save is redirected to a temporary folder so the shipped files are never overwritten.
    // Only files the save writes are compared.
    set.SetMaterialDir(dir.path());
    set.Save();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const auto name = entry.path().filename();
        EXPECT_EQ(ReadFileBytes(entry.path()), ReadFileBytes(kShippedSet / name)) << name;
    }
}

TEST(ShippedDataCli, MaterialsListsTheShippedWalls)
{
    std::string output;
    // The exit code is checked first. Each output line holds title, class, category and a summary,
    // separated by tabs.
    ASSERT_EQ(RunCli("materials --kind wall --data '" + kShippedSet.string() + "'", output), 0) << output;
    EXPECT_NE(output.find("軸組 充填 高性能グラスウール16K 105mm\tTMultipleMaterial\t充填断熱\t厚さ=126.5mm\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("高性能グラスウール断熱材16K相当\tTConductionMaterial\tグラスウール断熱材\tλ=0.038\n"),
              std::string::npos);
    EXPECT_EQ(output.find("# "), std::string::npos); // one kind: no headings

    ASSERT_EQ(RunCli("materials --kind door --data '" + kShippedSet.string() + "'", output), 0);
    EXPECT_NE(output.find("枠：木製・戸：木製断熱積層構造・ガラスのないもの\tTHeatTransferMaterial\tドア\tU=2.33\n"),
              std::string::npos)
        << output;
    // An unknown kind exits with 2, and so does a folder with no list files. In that case the
    // output names the missing `WallGroup.txt`.
    EXPECT_EQ(RunCli("materials --kind attic", output), 2);
    TempDir empty;
    EXPECT_EQ(RunCli("materials --data '" + empty.path().string() + "'", output), 2);
    EXPECT_NE(output.find("WallGroup.txt"), std::string::npos) << output;
}
