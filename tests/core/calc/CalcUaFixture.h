/*
 * Builds a shared test world for the UA, foundation and input-check tests. It is a building with
 * StandardArea 6 and a material set whose part-kind lists get a few conduction, window and door
 * entries, plus the foundation ψ tables read from the source tree's data folder. Helpers add plane
 * specifications and parts (walls, windows, earth-floor perimeters with one foundation wall) under
 * the building or a given owner. Each helper returns a reference that the test then adjusts.
 * PartErrorOf runs a calculation and turns an EPartError into its message, optionally handing back
 * the part it names.
 */
#pragma once

// A small building and material set for the UA, foundation and input-check tests.

#include "base/NumberText.h"
#include "calc/CalcSupport.h"
#include "database/AllMaterialDatabase.h"
#include "database/MaterialDatabase.h"
#include "database/UnfloorLineHeatTransferTable.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kalvora::calcua_test {

// Runs `f` and returns the EPartError it raised (message and part title), or "no error".
inline std::string PartErrorOf(const std::function<void()>& f, const TBasePart** part = nullptr)
{
    // Only EPartError is caught; any other exception leaves this function and fails the test as
    // gtest reports it.
    try {
        f();
    } catch (const EPartError& e) {
        // The out-parameter is written only when an error is caught, so after a normal return the
        // caller's pointer keeps whatever it held before.
        if (part)
            *part = e.Part;
        return e.what();
    }
    // A fixed text rather than an empty one, so a test can compare the success case with EXPECT_EQ
    // just as it compares a message.
    return "no error";
}

// Owns the building and the material database; every part a helper creates hangs below `building`,
// and every material lives in one of db's part-kind lists, reached through List.
class CalcUaWorld {
public:
    CalcUaWorld()
    {
        building.StandardArea = 6;
        // The kind lists are attached before any entry is added; FLists is declared after db, so
        // it is destroyed before the database it was attached to.
        FLists.Attach(db);
        // The foundation ψ tables as shipped.
        TUnfloorLineHeatTransferTableFile::Read(std::string(KALVORA_SOURCE_DIR) +
                                                    "/data/InitializeFile/Material/UnfloorLineHeatTransferTable.txt",
                                                *db.UnfloorLineHeatTransferTable);
        // Each conduction entry goes to the kind list it is looked up in: wall layers for walls
        // and wall planes, unfloor ones for foundation parts. The last argument is the
        // conductivity in W/mK.
        AddConduction(TPartKindType::pkWall, "断熱材A", 0.038L);
        AddConduction(TPartKindType::pkWall, "天然木材", 0.12L);
        AddConduction(TPartKindType::pkWall, "せっこうボード", 0.221L);
        AddConduction(TPartKindType::pkUnfloor, "コンクリート", 1.6L);
        AddConduction(TPartKindType::pkUnfloor, "押出法ポリスチレンフォーム", 0.028L);
        AddConduction(TPartKindType::pkUnfloor, "断熱材0.04", 0.04L);
        AddWindow("窓2.33", 2.33L);
        AddWindow("窓4.65", 4.65L);
        AddDoor("ドア2.33", 2.33L);
    }

    // The list is owned by db, so the reference stays valid for the world's lifetime.
    TMaterialDatabase& List(TPartKindType kind) { return *PartMaterialList(db, kind); }

    // The returned reference stays valid after the unique_ptr is moved into the list, because only
    // ownership moves, not the object.
    TConductionMaterial& AddConduction(TPartKindType kind, const std::string& title, Extended lambda)
    {
        auto m = std::make_unique<TConductionMaterial>();
        m->Title = title;
        m->ConductionCoefficient = lambda;
        // Taken before the move, since `m` is empty afterwards.
        auto& ref = *m;
        List(kind).Add(std::move(m));
        return ref;
    }

    TWindowMaterial& AddWindow(const std::string& title, Extended u)
    {
        auto m = std::make_unique<TWindowMaterial>();
        m->Title = title;
        m->SetHeatTransferCoefficient(u);
        auto& ref = *m;
        List(TPartKindType::pkWindow).Add(std::move(m));
        return ref;
    }

    THeatTransferMaterial& AddDoor(const std::string& title, Extended u)
    {
        auto m = std::make_unique<THeatTransferMaterial>();
        m->Title = title;
        m->SetHeatTransferCoefficient(u);
        auto& ref = *m;
        List(TPartKindType::pkDoor).Add(std::move(m));
        return ref;
    }

    // A design specification of one section holding the given layers (title and thickness).
    TPlaneMaterial& AddPlane(TPartKindType kind, const std::string& title,
                             std::initializer_list<std::pair<std::string, Extended>> layers)
    {
        // The plane has a single section whose share is set to 100, so its area ratios sum to 100
        // % and the input check on the sum passes.
        auto plane = std::make_unique<TPlaneMaterial>();
        plane->Title = title;
        plane->SetNumber(1);
        plane->AreaCoefficient[0] = 100;
        for (const auto& [name, thickness] : layers) {
            // An empty name gives a TDummyMaterial and the name <通気層> a TRadiationRatioMaterial;
            // any other name gives a plain conduction layer, which only has a conductivity once
            // the list update below has run.
            std::unique_ptr<TConductionMaterial> layer = name.empty() ? std::make_unique<TDummyMaterial>()
                                                         : name == "<通気層>" ? std::make_unique<TRadiationRatioMaterial>()
                                                                              : std::make_unique<TConductionMaterial>();
            layer->Title = name;
            layer->Thickness = thickness;
            plane->ChildList[0]->ChildList.push_back(std::move(layer));
        }
        auto& ref = *plane;
        List(kind).Add(std::move(plane));
        UpdatePlaneMaterialConduction(kind, List(kind)); // the layers take the list's conductivities
        return ref;
    }

    // Creates a part of `kind` under `owner` and casts it to T; the caller must choose a T that
    // matches the kind.
    template <class T>
    T& Add(TBasePart& owner, TPartKindType kind, const std::string& title)
    {
        auto* part = dynamic_cast<T*>(CreatePartOfKind(kind, &owner));
        part->Title = title;
        return *part;
    }

    // An exposed wall of `area` m² facing south, of 100 mm of insulation A.
    TGeneralPart& AddWall(const std::string& title, const std::string& area, TBasePart* owner = nullptr)
    {
        // Without an owner the wall goes directly under the building.
        auto& wall = Add<TGeneralPart>(owner ? *owner : building, TPartKindType::pkWall, title);
        wall.AreaText = area;
        wall.SetDirection(TDirectionType::dtS);
        wall.MaterialName = "断熱材A";
        wall.Thickness = 100;
        return wall;
    }

    TWindowPart& AddWindowPart(TBasePart& owner, const std::string& title, const std::string& material,
                               Extended width, Extended height)
    {
        auto& window = Add<TWindowPart>(owner, TPartKindType::pkWindow, title);
        window.MaterialName = material;
        window.GlassKind = "透明";
        window.Width = width;
        window.Height = height;
        return window;
    }

    // An earth-floor perimeter part of 20 m² with one foundation wall of 10 m on the outside air.
    TUnfloorOuterPart& AddPerimeter(const std::string& title, TUnfloorOuterType kind, Extended kisoDepth)
    {
        // The perimeter is always placed under the building, whatever part a test wants to test.
        auto& outer = Add<TUnfloorOuterPart>(building, TPartKindType::pkUnfloorOuter, title);
        outer.AreaText = "20";
        outer.UnfloorKind = kind;
        outer.KisoDepth = kisoDepth;
        // The foundation wall becomes the perimeter's first child, which FirstWall relies on.
        auto& wall = Add<TUnfloorWallPart>(outer, TPartKindType::pkUnfloorWall, title + "基礎");
        wall.Length = 10;
        wall.SetDirection(TDirectionType::dtN);
        return outer;
    }

    // Casts the first child of `outer`, so it assumes the part was made by AddPerimeter or holds a
    // foundation wall first.
    static TUnfloorWallPart& FirstWall(TUnfloorOuterPart& outer)
    {
        return dynamic_cast<TUnfloorWallPart&>(*outer.PartList.front());
    }

    // The tree every helper adds to; a test reads results back from its parts.
    TBuilding building;
    TAllMaterialDatabase db;

private:
    // The part-kind lists attached to db in the constructor.
    TMaterialLists FLists;
};

// Each TEST_F builds a new CalcUaWorld, so parts and materials never carry over from one test to
// the next.
class CalcUaFixture : public ::testing::Test, public CalcUaWorld {};

} // namespace kalvora::calcua_test
