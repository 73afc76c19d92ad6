#pragma once

#include "base/Extended.h"
#include "model/Building.h"

namespace kalvora {

// Standard values of the energy-saving standard of a climate region and the insulation performance
// grade (断熱等性能等級) that a calculated UA or ηAC reaches. A standard value of 0 means the region
// has no standard for that quantity.
class TEnergySavingStandard {
public:
    void SetStandardRegion(int region) { FStandardRegion = region; }
    void SetForm(THouseFormType form) { FForm = form; }

    Extended AverageHeatTransferCoefficient() const;        // UA standard
    Extended AverageInsolationHeatCoefficientSummer() const; // ηAC standard

    // 1 to 7, or -1 where the region has no UA grades (region 8).
    int GetAverageHeatTransferCoefficientGrade(Extended value) const;
    // 2, 3, 5, 6 or 7, or -1 where the region has no ηAC grades (regions 1 to 4).
    int GetAverageInsolationHeatCoefficientSummerGrade(Extended value) const;

private:
    int FStandardRegion = 0;
    THouseFormType FForm = THouseFormType::hfSingle;
};

} // namespace kalvora
