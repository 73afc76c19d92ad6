#pragma once

#include "base/Extended.h"
#include "model/CalculationRun.h"

#include <atomic>
#include <string>

namespace kalvora {

// The class a material is made of, for kind dispatch in the hot loops of the calculation
// (MaterialCast) where a dynamic_cast would cost more than the arithmetic around it.
enum class TMaterialClass : unsigned char {
    Material,
    Conduction,
    RadiationRatio,
    Outside,
    AirLayer,
    Dummy,
    HollowLayer,
    HeatTransfer,
    Layer,
    Plane,
    Multiple,
    UnfloorDesign,
    WindowGlass,
    DoubleWindowGlass,
    Window,
    DoubleWindow,
};

// Root of every material, layer, window, door, glass and design specification. A material is
// known by its Title within its list; the thermal values are virtual so that a part can ask any
// material of its list for R, U and η without knowing its class.
class TMaterial {
public:
    TMaterial() = default;
    virtual ~TMaterial() = default;
    TMaterial(const TMaterial&) = delete;
    TMaterial& operator=(const TMaterial&) = delete;

    std::string Title;
    std::string Category;

    // Every class of material answers its own tag.
    virtual TMaterialClass Class() const { return TMaterialClass::Material; }
    // The same without a virtual call, for the casts of the calculation's loops: a material keeps
    // its class for life, so the first answer is kept.
    TMaterialClass KeptClass() const
    {
        const TMaterialClass kept = FClass.load(std::memory_order_relaxed);
        if (kept != kClassNotKept) [[likely]]
            return kept;
        const TMaterialClass c = Class();
        FClass.store(c, std::memory_order_relaxed);
        return c;
    }

    // Volumetric specific heat; carried along by copies, used by no calculation.
    const Extended& CapacitySpecificHeat() const { return FCapacitySpecificHeat; }

    // Thermal resistance R (m²K/W) without surface resistances; 0 here.
    virtual Extended HeatResistance() const;
    // U (W/m²K) without surface resistances: 0 when R is 0, else 1/R at two decimals.
    virtual Extended HeatTransferCoefficient() const;
    // Only materials with a stored U keep what is written here.
    virtual void SetHeatTransferCoefficient(Extended value);
    // η of an opaque construction: U × 0.034 at three decimals.
    virtual Extended InsolationHeatCoefficient() const;
    // A category containing "断熱材" marks an insulation material.
    virtual bool IsInsulator() const;
    // Copies Title, Category and CapacitySpecificHeat; each subclass adds its own fields when
    // `source` is of its class, so assigning across classes copies what the two share.
    virtual void Assign(const TMaterial& source);

    // Which checks of its values this entry passed in the calculation run now open, one bit a
    // check (calc/BuildingDataCheck): an entry many parts share is looked at once a run. Only a
    // pass is kept, and only for the run it was made in. Not copied.
    mutable TRunValue<unsigned char> RunChecksPassed;

private:
    static constexpr TMaterialClass kClassNotKept = static_cast<TMaterialClass>(0xFF);

    Extended FCapacitySpecificHeat = 0;
    // Atomic so that two threads asking at once is no race; relaxed, as every answer is the same.
    mutable std::atomic<TMaterialClass> FClass{kClassNotKept};
};

} // namespace kalvora
