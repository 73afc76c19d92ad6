/*
 * Holds the parallel sections of a free-form specification and computes its average U from them.
 * SetNumber and Clear change ChildList and AreaCoefficient together, so both keep the same length.
 * Assign rebuilds the sections from a source by copying each one.
 * GetAverageHeatTransferCoefficient passes each section's resistance and ratio to
 * TAverageHeatTransfer, which rounds each section's U and then the weighted total.
 */
#include "materials/PlaneMaterial.h"

#include "base/Errors.h"
#include "materials/MaterialCast.h"
#include "model/PartRoundOffUtils.h"

#include <algorithm>

namespace kalvora {

TPlaneMaterial::~TPlaneMaterial()
{
    // The qualified call runs this class's Clear; during the destructor, derived overrides can no
    // longer be reached.
    TPlaneMaterial::Clear();
}

void TPlaneMaterial::Clear()
{
    while (!ChildList.empty())
        ChildList.pop_back();
    AreaCoefficient.clear();
}

void TPlaneMaterial::SetNumber(int n)
{
    Clear();
    // A zero or negative n gives no sections, instead of being cast to a huge size.
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    ChildList.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        ChildList.push_back(std::make_unique<TLayerMaterial>());
    AreaCoefficient.assign(count, 0);
}

Extended TPlaneMaterial::HeatResistance() const
{
    return 0;
}

Extended TPlaneMaterial::HeatTransferCoefficient() const
{
    return 0;
}

bool TPlaneMaterial::IsInsulator() const
{
    return std::any_of(ChildList.begin(), ChildList.end(),
                       [](const auto& section) { return section->IsInsulator(); });
}

void TPlaneMaterial::Assign(const TMaterial& source)
{
    TMaterial::Assign(source);
    auto* s = MaterialCast<const TPlaneMaterial>(&source);
    // The base fields are copied first; a source that is not a plane material, or this object
    // itself, then leaves the sections as they are.
    if (!s || s == this)
        return;
    SetNumber(s->Number());
    FMetalHeatBridgeCoefficient = s->FMetalHeatBridgeCoefficient;
    for (std::size_t i = 0; i < ChildList.size(); ++i) {
        ChildList[i]->Assign(*s->ChildList[i]);
        // A source whose ratio array is shorter than its sections gives 0 for the missing ratios
        // instead of reading past the end.
        AreaCoefficient[i] = i < s->AreaCoefficient.size() ? s->AreaCoefficient[i] : 0;
    }
}

Extended TPlaneMaterial::Thickness() const
{
    Extended thickest = 0;
    for (const auto& section : ChildList)
        thickest = std::max(thickest, section->Thickness());
    return thickest;
}

bool TPlaneMaterial::IsRadiationRatioMaterial() const
{
    return std::any_of(ChildList.begin(), ChildList.end(),
                       [](const auto& section) { return section->IsRadiationRatioMaterial(); });
}

bool TPlaneMaterial::IsOutsideMaterial() const
{
    return std::any_of(ChildList.begin(), ChildList.end(),
                       [](const auto& section) { return section->IsOutsideMaterial(); });
}

bool TAverageHeatTransfer::AddSection(Extended r, Extended ratio, Extended out, Extended in)
{
    // Example: r 2.5 with surface resistances 0.04 and 0.11 gives a total of 2.65 before rounding.
    const Extended rt = PartRoundOff(TBuildingDataType::dtHeatResistance, r + out + in);
    // The zero test is made on the rounded total.
    if (rt == 0)
        return false;
    // The section U keeps three decimals; only the weighted sum is cut to two.
    const Extended u = PartRoundOff(TBuildingDataType::dtHeatResistance, 1 / rt);
    // The ratio is in percent: a section covering 60 percent adds 0.6 × u.
    FSum = FSum + (ratio / 100) * u;
    return true;
}

Extended TAverageHeatTransfer::Value() const
{
    return PartRoundOff(TBuildingDataType::dtHeatTransferCoefficient, FSum);
}

Extended TPlaneMaterial::GetAverageHeatTransferCoefficient(Extended OutHeatTransferResistance,
                                                           Extended InHeatTransferResistance) const
{
    TAverageHeatTransfer average;
    // The shorter of the two arrays bounds the loop, so unequal lengths cannot index past either
    // one.
    const std::size_t count = std::min(ChildList.size(), AreaCoefficient.size());
    for (std::size_t i = 0; i < count; ++i)
        if (!average.AddSection(ChildList[i]->HeatResistance(), AreaCoefficient[i], OutHeatTransferResistance,
                                InHeatTransferResistance))
            throw EZeroDivide("「" + Title + "」の区分「" + ChildList[i]->Title +
                              "」の熱抵抗が表面熱抵抗を含めて 0 のため熱貫流率を計算できません");
    return average.Value();
}

} // namespace kalvora
