/*
 * Makes layer materials from a name and copies materials class for class. The name's text picks
 * one of four conduction classes, and CreateMaterialByName builds that class and gives it the
 * name. CloneMaterial first makes an empty material of the source's exact dynamic type by trying
 * one factory per class, then fills it through the virtual Assign.
 */
#include "materials/MaterialUtils.h"

#include "materials/ConductionMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/MultipleMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <typeinfo>
#include <utility>

namespace kalvora {

namespace {

constexpr std::string_view kSealedAirLayerPrefix = "空気層(面材で密閉されたもの)";

template <typename T>
std::unique_ptr<TMaterial> MakeIf(const TMaterial& material)
{
    // typeid compares the exact dynamic type rather than the class tag, so a subclass never
    // matches its base's factory and the order of the table cannot pick the wrong class.
    if (typeid(material) == typeid(T))
        return std::make_unique<T>();
    return nullptr;
}

} // namespace

TMaterialClass MaterialClassByName(const std::string& name)
{
    // The prefix test comes before the other tests, so any name beginning with the sealed air
    // layer text becomes a fixed-R air layer whatever follows it.
    if (std::string_view(name).starts_with(kSealedAirLayerPrefix))
        return TMaterialClass::AirLayer;
    if (name.empty())
        return TMaterialClass::Dummy;
    if (name == "<通気層>")
        return TMaterialClass::RadiationRatio;
    return TMaterialClass::Conduction;
}

std::unique_ptr<TMaterial> CreateMaterialByName(std::string name)
{
    std::unique_ptr<TMaterial> material;
    switch (MaterialClassByName(name)) {
    case TMaterialClass::AirLayer:
        material = std::make_unique<TAirLayerMaterial>();
        break;
    case TMaterialClass::Dummy:
        material = std::make_unique<TDummyMaterial>();
        break;
    case TMaterialClass::RadiationRatio:
        material = std::make_unique<TRadiationRatioMaterial>();
        break;
    default:
        material = std::make_unique<TConductionMaterial>();
        break;
    }
    material->Title = std::move(name);
    return material;
}

std::unique_ptr<TMaterial> CreateSameClassMaterial(const TMaterial& material)
{
    using Factory = std::unique_ptr<TMaterial> (*)(const TMaterial&);
    static constexpr Factory factories[] = {
        MakeIf<TAirLayerMaterial>,         MakeIf<THollowLayerMaterial>,    MakeIf<TDummyMaterial>,
        MakeIf<TOutsideMaterial>,          MakeIf<TRadiationRatioMaterial>, MakeIf<TConductionMaterial>,
        MakeIf<TDoubleWindowMaterial>,     MakeIf<TWindowMaterial>,         MakeIf<TDoubleWindowGlassMaterial>,
        MakeIf<TWindowGlassMaterial>,      MakeIf<THeatTransferMaterial>,   MakeIf<TLayerMaterial>,
        MakeIf<TMultipleMaterial>,         MakeIf<TUnfloorDesignMaterial>,  MakeIf<TPlaneMaterial>,
    };
    for (Factory factory : factories)
        if (auto made = factory(material))
            return made;
    // A class with no entry in the table gives nullptr, which CloneMaterial passes on without
    // copying anything.
    return nullptr;
}

std::unique_ptr<TMaterial> CloneMaterial(const TMaterial& material)
{
    std::unique_ptr<TMaterial> copy = CreateSameClassMaterial(material);
    if (copy)
        copy->Assign(material);
    return copy;
}

} // namespace kalvora
