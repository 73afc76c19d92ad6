#include "base/Errors.h"
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/MultipleMaterial.h"
#include "materials/WindowMaterial.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

namespace kalvora {
namespace {

std::unique_ptr<TConductionMaterial> Named(const std::string& title, Extended lambda = 0)
{
    auto material = std::make_unique<TConductionMaterial>();
    material->Title = title;
    material->ConductionCoefficient = lambda;
    return material;
}

std::vector<std::string> Titles(const TMaterialDatabase& list)
{
    std::vector<std::string> titles;
    for (const auto& material : list.Materials())
        titles.push_back(material->Title);
    return titles;
}

TEST(MaterialDatabaseTest, AddInsertAndLookUp)
{
    TMaterialDatabase list;
    EXPECT_EQ(list.Add(Named("B")), 0);
    EXPECT_EQ(list.Add(Named("C")), 1);
    list.Insert(0, Named("A"));
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list.GetMaterial("B"), list.GetItems(1));
    EXPECT_EQ(list.GetMaterial("b"), nullptr);
    EXPECT_EQ(list.GetMaterial(""), nullptr);
    EXPECT_EQ(list.IndexOf(list.GetMaterial("C")), 2);
    EXPECT_EQ(list.IndexOf(nullptr), -1);

    EXPECT_THROW(list.Add(Named("B")), EDuplicateKey);
    EXPECT_THROW(list.Insert(1, Named("A")), EDuplicateKey);
    EXPECT_THROW(list.Insert(5, Named("D")), std::out_of_range);
    EXPECT_THROW(list.GetItems(3), std::out_of_range);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"A", "B", "C"}));
    // An empty title is a key like any other, but GetMaterial never finds it.
    list.Add(Named(""));
    EXPECT_EQ(list.GetMaterial(""), nullptr);
    EXPECT_THROW(list.Add(Named("")), EDuplicateKey);
}

TEST(MaterialDatabaseTest, DeleteHandsOverRemoveFrees)
{
    TMaterialDatabase list;
    list.Add(Named("A"));
    list.Add(Named("B"));
    list.Add(Named("C"));
    std::unique_ptr<TMaterial> taken = list.Delete(1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Title, "B");
    EXPECT_EQ(list.GetMaterial("B"), nullptr);
    list.Add(std::move(taken)); // the key is free again
    EXPECT_THROW(list.Delete(3), std::out_of_range);

    EXPECT_EQ(list.Remove("X"), -1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Remove("A"), 0);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"C", "B"}));
}

TEST(MaterialDatabaseTest, RenameMovesOnlyTheIndexEntry)
{
    TMaterialDatabase list;
    list.Add(Named("A"));
    list.Add(Named("B"));
    TMaterial* a = list.GetMaterial("A");
    list.Rename("A", "Z");
    EXPECT_EQ(list.GetMaterial("Z"), a);
    EXPECT_EQ(a->Title, "A");
    EXPECT_EQ(list.GetMaterial("A"), nullptr);
    EXPECT_THROW(list.Rename("A", "Y"), EKeyNotFound);
    EXPECT_THROW(list.Rename("Z", "B"), EDuplicateKey);
    EXPECT_EQ(list.GetMaterial("Z"), a);
    a->Title = "Z";
    EXPECT_EQ(list.Remove("Z"), 0);
    EXPECT_EQ(list.Count(), 1);
}

TEST(MaterialDatabaseTest, MoveAndAssign)
{
    TMaterialDatabase list;
    for (const char* title : {"A", "B", "C"})
        list.Add(Named(title, 0.5L));
    list.Move(0, 2);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_THROW(list.Move(0, 3), std::out_of_range);

    struct TStranger : TMaterial {};
    auto stranger = std::make_unique<TStranger>();
    stranger->Title = "S";
    list.Add(std::move(stranger));

    TMaterialDatabase copy;
    copy.Add(Named("old"));
    copy.Assign(list);
    EXPECT_EQ(Titles(copy), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_NE(copy.GetMaterial("A"), list.GetMaterial("A"));
    EXPECT_EQ(dynamic_cast<TConductionMaterial&>(*copy.GetMaterial("A")).ConductionCoefficient, 0.5L);
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.GetMaterial("A"), nullptr);
}

// Two names of one length that differ in a single byte, wherever it stands, are two entries: the
// remembered answers compare names in blocks and must not skip any byte.
TEST(MaterialDatabaseTest, NamesDifferingInOneByteStayApart)
{
    for (std::size_t size = 1; size <= 80; ++size) {
        std::string base;
        for (std::size_t i = 0; i < size; ++i)
            base += static_cast<char>('a' + i % 26);
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = base;
            other[at] = '#';
            TMaterialDatabase list;
            auto first = Named(base);
            auto second = Named(other);
            const TMaterial* baseEntry = first.get();
            const TMaterial* otherEntry = second.get();
            list.Add(std::move(first));
            list.Add(std::move(second));
            // One kept look-up asked for both in turn compares each name with the other's key.
            TKeptLookup kept;
            for (int round = 0; round < 3; ++round) {
                ASSERT_EQ(list.GetMaterial(base), baseEntry) << size << " " << at;
                ASSERT_EQ(list.GetMaterial(other), otherEntry) << size << " " << at;
                ASSERT_EQ(list.GetMaterial(base, kept), baseEntry) << size << " " << at;
                ASSERT_EQ(list.GetMaterial(other, kept), otherEntry) << size << " " << at;
            }
        }
    }
}

// Look-ups remember recent answers, and callers keep what they found (TKeptLookup); after any
// change of the list they must still answer exactly what the index holds. Names that share
// everything but their middle compete for one memory slot. A list may also be replaced by a new
// one in the same place with the same names: what was kept from the old one must not answer.
TEST(MaterialDatabaseTest, LookUpsFollowEveryChangeOfTheList)
{
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i)
        names.push_back("断熱材ABCDEFGH" + std::to_string(i) + "ZYXWVUTS");
    for (const char* name : {"A", "BB", "合板 12mm", "高性能グラスウール16K"})
        names.emplace_back(name);

    std::optional<TMaterialDatabase> place(std::in_place);
    TMaterialDatabase* listInPlace = &*place;
    std::map<std::string, TMaterial*> expected; // key → entry, as the list must answer
    std::map<std::string, TKeptLookup> keptByName; // one a name, as a part keeps its construction
    TKeptLookup keptByAll;                         // one for every name in turn
    unsigned state = 12345;
    const auto next = [&state](unsigned below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    const auto checkAll = [&] {
        TMaterialDatabase& list = *listInPlace;
        for (const std::string& name : names) {
            const auto found = expected.find(name);
            TMaterial* entry = found == expected.end() ? nullptr : found->second;
            ASSERT_EQ(list.GetMaterial(name), entry) << name;
            ASSERT_EQ(list.GetMaterial(name, keptByName[name]), entry) << name;
            ASSERT_EQ(list.GetMaterial(name, keptByAll), entry) << name;
        }
    };
    for (int step = 0; step < 3000; ++step) {
        TMaterialDatabase& list = *listInPlace;
        const std::string& name = names[next(static_cast<unsigned>(names.size()))];
        switch (next(7)) {
        case 0:
        case 1:
            if (!expected.contains(name)) {
                auto material = Named(name);
                expected[name] = material.get();
                list.Add(std::move(material));
            }
            break;
        case 2:
            if (expected.erase(name))
                list.Remove(name);
            break;
        case 3:
            if (list.Count() > 0) {
                const std::unique_ptr<TMaterial> taken = list.Delete(static_cast<int>(next(list.Count())));
                std::erase_if(expected, [&](const auto& entry) { return entry.second == taken.get(); });
            }
            break;
        case 4: {
            const std::string& to = names[next(static_cast<unsigned>(names.size()))];
            if (expected.contains(name) && !expected.contains(to)) {
                list.Rename(name, to);
                expected[to] = expected[name];
                expected.erase(name);
            }
            break;
        }
        case 5:
            if (next(10) == 0) {
                // The same names and order in a new list that takes the old one's place.
                std::vector<std::string> titles;
                for (const auto& material : list.Materials())
                    for (const auto& [key, entry] : expected)
                        if (entry == material.get())
                            titles.push_back(key);
                place.reset();
                place.emplace();
                ASSERT_EQ(&*place, listInPlace);
                expected.clear();
                for (const std::string& title : titles) {
                    auto material = Named(title);
                    expected[title] = material.get();
                    place->Add(std::move(material));
                }
            }
            break;
        default:
            if (next(20) == 0) {
                list.Clear();
                expected.clear();
            }
            break;
        }
        checkAll();
    }
}

TEST(MaterialDatabaseTest, RefreshesFollowTheListsMaterials)
{
    TMaterialDatabase list;
    auto guided = std::make_unique<TMultipleMaterial>();
    guided->Title = "床A";
    guided->InnerInsulation = Named("GW16K");
    guided->InnerInsulation->Thickness = 100;
    guided->StructuralPlywood = Named("合板", 0.3L);
    guided->StructuralPlywood->Thickness = 12;
    guided->InnerPanelMaterial = Named("未登録の材料", 0.7L);
    guided->InnerPanelMaterial->Thickness = 9;
    list.Add(std::move(guided));
    list.Add(Named("GW16K", 0.038L));
    list.Add(Named("合板", 0.16L));

    UpdatePlaneMaterialConduction(TPartKindType::pkFloor, list);
    auto& floor = dynamic_cast<TMultipleMaterial&>(*list.GetMaterial("床A"));
    ASSERT_EQ(floor.Number(), 1);
    const auto& layers = floor.ChildList[0]->ChildList;
    ASSERT_EQ(layers.size(), 3u);
    // Floors list the room side first; a layer without a material of its name keeps its value.
    EXPECT_EQ(layers[0]->Title, "未登録の材料");
    EXPECT_EQ(dynamic_cast<TConductionMaterial&>(*layers[0]).ConductionCoefficient, 0);
    EXPECT_EQ(dynamic_cast<TConductionMaterial&>(*layers[1]).ConductionCoefficient, 0.038L);
    EXPECT_EQ(dynamic_cast<TConductionMaterial&>(*layers[2]).ConductionCoefficient, 0.16L);
    // The components themselves are refreshed only on request; unknown names keep their value.
    EXPECT_EQ(floor.StructuralPlywood->ConductionCoefficient, 0.3L);
    UpdateMultipleMaterialConduction(list);
    EXPECT_EQ(floor.StructuralPlywood->ConductionCoefficient, 0.16L);
    EXPECT_EQ(floor.InnerInsulation->ConductionCoefficient, 0.038L);
    EXPECT_EQ(floor.InnerPanelMaterial->ConductionCoefficient, 0.7L);

    TMaterialDatabase windows;
    auto doubleWindow = std::make_unique<TDoubleWindowMaterial>();
    doubleWindow->Title = "二重窓";
    doubleWindow->OutsideWindowHeatTransfer = 4.65L;
    doubleWindow->InsideWindowHeatTransfer = 2.33L;
    windows.Add(std::move(doubleWindow));
    RefreshWindowHeatTransfer(windows);
    auto& asWindow = static_cast<THeatTransferMaterial&>(*windows.GetItems(0));
    EXPECT_EQ(asWindow.THeatTransferMaterial::HeatTransferCoefficient(), asWindow.HeatTransferCoefficient());
}

} // namespace
} // namespace kalvora
