#include "calc/CalcSupport.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"

#include <gtest/gtest.h>

namespace kalvora {
namespace {

// A material without a resistance (λ 0, U 0) reaches the calculation steps as their own arithmetic
// fault, which each step turns into its message about the part.
TEST(MaterialResistanceTest, ZeroConductivityOrUIsACalculationFault)
{
    TConductionMaterial layer;
    layer.Thickness = 50;
    EXPECT_THROW(MaterialResistance(layer), ECalcMathError);
    EXPECT_THROW(MaterialResistanceAt(layer, 50), ECalcMathError);
    THeatTransferMaterial door;
    EXPECT_THROW(MaterialResistance(door), ECalcMathError);
    layer.ConductionCoefficient = 0.04L;
    EXPECT_EQ(MaterialResistanceAt(layer, 100), 2.5L);
}

} // namespace
} // namespace kalvora
