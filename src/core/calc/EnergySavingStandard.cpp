/*
 * Looks up the standard UA and ηAC of the set climate region from constant tables and ranks a
 * calculated value into a grade by testing thresholds from the best grade down. Values are rounded
 * first (UA to two decimals, ηAC to one) and compared with a tolerance, so a rounded value equal
 * to a threshold meets it. Only the hfSingle form can reach grades 7 and 6; other forms start at
 * grade 5.
 */
#include "calc/EnergySavingStandard.h"

#include "calc/SimpleRound.h"

namespace kalvora {

namespace {

// Regions 1 to 8.
constexpr Extended kStandardUA[8] = {0.46L, 0.46L, 0.56L, 0.75L, 0.87L, 0.87L, 0.87L, 0};
constexpr Extended kStandardEtaAC[8] = {0, 0, 0, 0, 3.0L, 2.8L, 2.7L, 6.7L};

// UA thresholds of grades 7, 6, 5, 3 and 2 for regions 1 to 7 (grade 4 is the standard).
constexpr Extended kUAGrade7[7] = {0.20L, 0.20L, 0.20L, 0.23L, 0.26L, 0.26L, 0.26L};
constexpr Extended kUAGrade6[7] = {0.28L, 0.28L, 0.28L, 0.34L, 0.46L, 0.46L, 0.46L};
constexpr Extended kUAGrade5[7] = {0.40L, 0.40L, 0.50L, 0.60L, 0.60L, 0.60L, 0.60L};
constexpr Extended kUAGrade3[7] = {0.54L, 0.54L, 1.04L, 1.25L, 1.54L, 1.54L, 1.81L};
constexpr Extended kUAGrade2[7] = {0.72L, 0.72L, 1.21L, 1.47L, 1.67L, 1.67L, 2.35L};

// ηAC thresholds of grades 7, 6 and 3 for regions 5 to 8 (grade 5 is the standard).
constexpr Extended kEtaACGrade7[4] = {3.0L, 2.8L, 2.7L, 0};
constexpr Extended kEtaACGrade6[4] = {3.0L, 2.8L, 2.7L, 5.1L};
constexpr Extended kEtaACGrade3[4] = {4.0L, 3.8L, 4.0L, 0};

// Regions outside 1 to 8, including the unset 0, give a standard of 0 instead of reading past the
// arrays.
bool IsRegion(int region) { return region >= 1 && region <= 8; }

} // namespace

Extended TEnergySavingStandard::AverageHeatTransferCoefficient() const
{
    return IsRegion(FStandardRegion) ? kStandardUA[FStandardRegion - 1] : 0;
}

Extended TEnergySavingStandard::AverageInsolationHeatCoefficientSummer() const
{
    return IsRegion(FStandardRegion) ? kStandardEtaAC[FStandardRegion - 1] : 0;
}

int TEnergySavingStandard::GetAverageHeatTransferCoefficientGrade(Extended value) const
{
    // There is no UA grade row for region 8, so it returns -1 just as an invalid region does.
    if (FStandardRegion < 1 || FStandardRegion > 7)
        return -1;
    const int r = FStandardRegion - 1;
    // Rounded half away from zero first: 0.461 becomes 0.46, which in region 5 reaches grade 6
    // with the hfSingle form and grade 5 otherwise.
    const Extended v = SimpleRoundTo(value, 2);
    if (FForm == THouseFormType::hfSingle) {
        if (LessOrSameValue(v, kUAGrade7[r]))
            return 7;
        if (LessOrSameValue(v, kUAGrade6[r]))
            return 6;
    }
    if (LessOrSameValue(v, kUAGrade5[r]))
        return 5;
    // The region's standard value is the grade 4 threshold, between grades 5 and 3.
    if (LessOrSameValue(v, kStandardUA[r]))
        return 4;
    if (LessOrSameValue(v, kUAGrade3[r]))
        return 3;
    if (LessOrSameValue(v, kUAGrade2[r]))
        return 2;
    return 1;
}

int TEnergySavingStandard::GetAverageInsolationHeatCoefficientSummerGrade(Extended value) const
{
    if (FStandardRegion < 5 || FStandardRegion > 8)
        return -1;
    // The grade tables start at region 5, so r indexes them, while the standard table below still
    // takes the region minus 1.
    const int r = FStandardRegion - 5;
    const Extended v = SimpleRoundTo(value, 1);
    if (FForm == THouseFormType::hfSingle) {
        if (LessOrSameValue(v, kEtaACGrade7[r]))
            return 7;
        if (LessOrSameValue(v, kEtaACGrade6[r]))
            return 6;
    }
    // For example, region 6 with a form other than hfSingle: 2.84 rounds to 2.8, meets the
    // standard of 2.8 and gives grade 5.
    if (LessOrSameValue(v, kStandardEtaAC[FStandardRegion - 1]))
        return 5;
    if (LessOrSameValue(v, kEtaACGrade3[r]))
        return 3;
    return FStandardRegion == 8 ? 3 : 2;
}

} // namespace kalvora
