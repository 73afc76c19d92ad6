/*
 * Checks the energy-saving standard tables. They give the UA and ηAC standard values for regions 0
 * to 9, and the grade the standard gives a UA or ηAC value for a region and house form. A grade of
 * -1 marks a region without grades. Each case builds its own standard through Standard, so no
 * setting leaks between cases.
 */
#include "calc/EnergySavingStandard.h"

#include <gtest/gtest.h>

using namespace kalvora;
using F = THouseFormType;

namespace {

// Returns a fresh standard set to the region and form; single-family is the default form.
TEnergySavingStandard Standard(int region, F form = F::hfSingle)
{
    TEnergySavingStandard standard;
    standard.SetStandardRegion(region);
    standard.SetForm(form);
    return standard;
}

} // namespace

TEST(EnergySavingStandard, StandardValuesByRegion)
{
    // Indexed by region, 0 to 9; 0 where a region has no UA standard (regions 0, 8 and 9).
    const Extended ua[] = {0, 0.46L, 0.46L, 0.56L, 0.75L, 0.87L, 0.87L, 0.87L, 0, 0};
    // No ηAC standard in regions 0 to 4 or 9; region 8 has only ηAC.
    const Extended etaAC[] = {0, 0, 0, 0, 0, 3.0L, 2.8L, 2.7L, 6.7L, 0};
    for (int region = 0; region <= 9; ++region) {
        EXPECT_EQ(Standard(region).AverageHeatTransferCoefficient(), ua[region]) << region;
        EXPECT_EQ(Standard(region).AverageInsolationHeatCoefficientSummer(), etaAC[region]) << region;
    }
}

TEST(EnergySavingStandard, UAGrades)
{
    struct Case {
        int region;
        F form;
        Extended ua;
        int grade;
    } cases[] = {
        {1, F::hfSingle, 0.20L, 7},  {1, F::hfSingle, 0.21L, 6},  {1, F::hfSingle, 0.28L, 6},
        {1, F::hfSingle, 0.40L, 5},  {1, F::hfSingle, 0.404L, 5}, {1, F::hfSingle, 0.41L, 4},
        {1, F::hfSingle, 0.46L, 4},  {1, F::hfSingle, 0.54L, 3},  {1, F::hfSingle, 0.72L, 2},
        {1, F::hfSingle, 0.73L, 1},  {6, F::hfSingle, 0.87L, 4},  {6, F::hfSingle, 0.88L, 3},
        {6, F::hfSingle, 0.46L, 6},  {6, F::hfSingle, 0.26L, 7},  {7, F::hfSingle, 2.35L, 2},
        {7, F::hfSingle, 2.36L, 1},  {4, F::hfSingle, 0.23L, 7},  {3, F::hfSingle, 0.50L, 5},
        // a multi-family building reaches grade 5 at most
        {1, F::hfCooperation, 0.25L, 5}, {6, F::hfCooperation, 0.10L, 5},
        {6, F::hfCooperation, 0.87L, 4}, {6, F::hfCooperation, 1.70L, 1},
        // region 8 has no UA grades
        {8, F::hfSingle, 0.20L, -1}, {0, F::hfSingle, 0.20L, -1},
    };
    // In region 1 single-family, 0.404 still gets grade 5 while 0.41 gets 4, so the bound between
    // them is found at more than two decimals. A multi-family form caps the grade at 5 even for
    // very low UA.
    for (const Case& c : cases)
        EXPECT_EQ(Standard(c.region, c.form).GetAverageHeatTransferCoefficientGrade(c.ua), c.grade)
            << "region " << c.region << " UA " << (double)c.ua;
}

TEST(EnergySavingStandard, EtaACGrades)
{
    struct Case {
        int region;
        F form;
        Extended eta;
        int grade;
    } cases[] = {
        {6, F::hfSingle, 2.5L, 7},  {6, F::hfSingle, 2.8L, 7},  {6, F::hfSingle, 2.84L, 7},
        {6, F::hfSingle, 2.9L, 3},  {6, F::hfSingle, 3.8L, 3},  {6, F::hfSingle, 3.9L, 2},
        {5, F::hfSingle, 3.0L, 7},  {7, F::hfSingle, 4.0L, 3},  {7, F::hfSingle, 4.1L, 2},
        {8, F::hfSingle, 5.1L, 6},  {8, F::hfSingle, 6.7L, 5},  {8, F::hfSingle, 9.0L, 3},
        {6, F::hfCooperation, 2.5L, 5}, {6, F::hfCooperation, 3.5L, 3}, {6, F::hfCooperation, 4.5L, 2},
        {8, F::hfCooperation, 9.0L, 3},
        // regions 1 to 4 have no ηAC grades
        {1, F::hfSingle, 2.0L, -1}, {4, F::hfSingle, 2.0L, -1},
    };
    // In region 6 single-family the cases go straight from grade 7 at 2.84 to grade 3 at 2.9.
    // Multi-family again tops out at 5.
    for (const Case& c : cases)
        EXPECT_EQ(Standard(c.region, c.form).GetAverageInsolationHeatCoefficientSummerGrade(c.eta), c.grade)
            << "region " << c.region << " ηAC " << (double)c.eta;
}
