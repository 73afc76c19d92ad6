#pragma once

#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/Material.h"
#include "materials/MultipleMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <cassert>
#include <type_traits>

namespace kalvora {

// Class dispatch for the calculation's loops: every material class answers its own tag, so the
// tag tells what a dynamic_cast would, for the price of a load and a comparison.

// Whether a material of class `c` is a T.
template <class Type>
constexpr bool IsMaterialClassOf(TMaterialClass c)
{
    using C = TMaterialClass;
    using T = std::remove_const_t<Type>;
    if constexpr (std::is_same_v<T, TMaterial>)
        return true;
    else if constexpr (std::is_same_v<T, TConductionMaterial>)
        return c == C::Conduction || c == C::RadiationRatio || c == C::Outside || c == C::AirLayer ||
               c == C::Dummy || c == C::HollowLayer;
    else if constexpr (std::is_same_v<T, TRadiationRatioMaterial>)
        return c == C::RadiationRatio;
    else if constexpr (std::is_same_v<T, TOutsideMaterial>)
        return c == C::Outside;
    else if constexpr (std::is_same_v<T, TAirLayerMaterial>)
        return c == C::AirLayer;
    else if constexpr (std::is_same_v<T, TDummyMaterial>)
        return c == C::Dummy;
    else if constexpr (std::is_same_v<T, THollowLayerMaterial>)
        return c == C::HollowLayer;
    else if constexpr (std::is_same_v<T, THeatTransferMaterial>)
        return c == C::HeatTransfer || c == C::WindowGlass || c == C::DoubleWindowGlass || c == C::Window ||
               c == C::DoubleWindow;
    else if constexpr (std::is_same_v<T, TWindowGlassMaterial>)
        return c == C::WindowGlass || c == C::DoubleWindowGlass;
    else if constexpr (std::is_same_v<T, TDoubleWindowGlassMaterial>)
        return c == C::DoubleWindowGlass;
    else if constexpr (std::is_same_v<T, TWindowMaterial>)
        return c == C::Window || c == C::DoubleWindow;
    else if constexpr (std::is_same_v<T, TDoubleWindowMaterial>)
        return c == C::DoubleWindow;
    else if constexpr (std::is_same_v<T, TLayerMaterial>)
        return c == C::Layer;
    else if constexpr (std::is_same_v<T, TPlaneMaterial>)
        return c == C::Plane || c == C::Multiple || c == C::UnfloorDesign;
    else if constexpr (std::is_same_v<T, TMultipleMaterial>)
        return c == C::Multiple;
    else if constexpr (std::is_same_v<T, TUnfloorDesignMaterial>)
        return c == C::UnfloorDesign;
    else
        static_assert(sizeof(T) == 0, "no material class has this type");
}

// The material as a T when its class is one of T's; nullptr otherwise (also for nullptr).
template <class T>
T* MaterialCast(TMaterial* material)
{
    T* result = material != nullptr && IsMaterialClassOf<T>(material->KeptClass()) ? static_cast<T*>(material) : nullptr;
    assert(result == dynamic_cast<T*>(material));
    return result;
}

template <class T>
const T* MaterialCast(const TMaterial* material)
{
    return MaterialCast<T>(const_cast<TMaterial*>(material));
}

} // namespace kalvora
