#pragma once

#include "base/Extended.h"
#include "model/PartKind.h"

namespace kalvora {

// The rounding rules of every stored or shown result. Each applies the 15-digit normalisation N to
// its argument and to its result; the steps between are extended arithmetic, so ties resolve the
// way that arithmetic resolves them (2.85 at one decimal goes down).

// Half away from zero at the data type's decimals; types without decimals are only normalised.
Extended PartRoundOff(TBuildingDataType dataType, Extended value);
// Upward at 2 decimals for U, 1 decimal for ηA; other types only normalised.
Extended PartRoundUp(TBuildingDataType dataType, Extended value);
// Toward zero at 1 decimal for ηA, 2 decimals for lengths; other types only normalised.
Extended PartRoundDown(TBuildingDataType dataType, Extended value);

// Decimals of PartRoundOff for a data type; -1 where it only normalises.
int RoundOffDecimals(TBuildingDataType dataType);

} // namespace kalvora
