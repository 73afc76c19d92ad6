#pragma once

// Shared pieces of the building document tests: a material set with one material of every class,
// a building with a part of every kind, and field-by-field comparison of trees and materials.

#include "database/AllMaterialDatabase.h"
#include "model/Building.h"

#include <memory>

namespace kalvora::testing {

// Owns its lists and the set that points at them.
struct TTestMaterialSet {
    TMaterialLists lists;
    TAllMaterialDatabase set;
    TTestMaterialSet() { lists.Attach(set); }
};

// Fills the lists with materials of every class the document knows.
void FillSampleMaterials(TAllMaterialDatabase& set);
// A building with every part kind, non-default values everywhere, using FillSampleMaterials' names.
std::unique_ptr<TBuilding> MakeSampleBuilding();

// Every input field of both trees, node by node (results of calculations are not compared).
void ExpectSameTree(const TBasePart& expected, const TBasePart& actual);
// Class and every stored field.
void ExpectSameMaterialFields(const TMaterial& expected, const TMaterial& actual);
// Same titles in the same order, and each pair ExpectSameMaterialFields.
void ExpectSameList(const TMaterialDatabase& expected, const TMaterialDatabase& actual);

} // namespace kalvora::testing
