/*
 * Builds the title lists that selectors offer by filtering one material list with a predicate and,
 * where specifications come first, joining two filtered passes. Within each pass the titles keep
 * list order. The type tests use dynamic_cast, so an entry of a subclass counts as the tested
 * class.
 */
#include "database/MaterialChoices.h"

#include "database/MaterialEditing.h"
#include "materials/ConductionMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowMaterial.h"

#include <functional>

namespace kalvora {

namespace {

// Walks the list once in its order and keeps the titles of the entries the predicate accepts; an
// empty list gives an empty result.
std::vector<std::string> TitlesWhere(const TMaterialDatabase& list, const std::function<bool(const TMaterial&)>& take)
{
    std::vector<std::string> titles;
    for (const auto& material : list.Materials()) {
        if (take(*material))
            titles.push_back(material->Title);
    }
    return titles;
}

template <typename T> bool Is(const TMaterial& material)
{
    return dynamic_cast<const T*>(&material) != nullptr;
}

// Takes the first vector by value and appends the second to that copy, so the caller's vectors are
// left unchanged.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

std::vector<std::string> TimberChoices(const TMaterialDatabase& list)
{
    return TitlesWhere(list, [](const TMaterial& m) { return CategoryMatches(m.Category, "木質系"); });
}

std::vector<std::string> AllMaterialChoices(const TMaterialDatabase& list)
{
    return TitlesWhere(list, [](const TMaterial&) { return true; });
}

std::vector<std::string> PlaneDesignChoices(const TMaterialDatabase& list)
{
    // Two passes: the plane specifications first, then everything else except placeholders. No
    // entry passes both tests, so no title appears twice.
    return Joined(TitlesWhere(list, Is<TPlaneMaterial>), TitlesWhere(list, [](const TMaterial& m) {
                      return !Is<TPlaneMaterial>(m) && !Is<TDummyMaterial>(m);
                  }));
}

std::vector<std::string> WindowDesignChoices(const TMaterialDatabase& list)
{
    auto window = [](const TMaterial& m) { return dynamic_cast<const TWindowMaterial*>(&m); };
    // Each lambda runs the cast for its own test. An entry that is not a window fails both passes,
    // so only windows appear.
    return Joined(TitlesWhere(list, [&](const TMaterial& m) { return window(m) && window(m)->IsSpecification; }),
                  TitlesWhere(list, [&](const TMaterial& m) { return window(m) && !window(m)->IsSpecification; }));
}

std::vector<std::string> UnfloorDesignChoices(const TMaterialDatabase& list)
{
    return TitlesWhere(list, Is<TUnfloorDesignMaterial>);
}

std::vector<std::string> UnfloorInsulationChoices(const TMaterialDatabase& list)
{
    return TitlesWhere(list, [](const TMaterial& m) { return !Is<TUnfloorDesignMaterial>(m); });
}

std::vector<std::string> UnfloorWallBodyChoices(const TMaterialDatabase& list)
{
    return TitlesWhere(list,
                       [](const TMaterial& m) { return !Is<TUnfloorDesignMaterial>(m) && !Is<TDummyMaterial>(m); });
}

} // namespace kalvora
