#pragma once

#include "base/Extended.h"

#include <cmath>

namespace kalvora {

// Half away from zero at `decimals` decimals in plain extended arithmetic, without the 15-digit
// normalisation of the stored-result rounding: used where a value is only compared or scaled
// (grades, the solar absorptance factor), never stored as a result on its own.
inline Extended SimpleRoundTo(Extended value, int decimals)
{
    Extended scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const Extended factor = 1 / scale;
    const Extended q = value / factor;
    return std::trunc(value < 0 ? q - 0.5L : q + 0.5L) * factor;
}

// Equal within the relative resolution of extended arithmetic (1E-16 of the smaller magnitude,
// at least 1E-16), so that a value rounded to 0.40 meets a threshold written as 0.40.
inline bool SameValue(Extended a, Extended b)
{
    const Extended resolution = 1E-16L;
    Extended epsilon = std::fmin(std::fabs(a), std::fabs(b)) * resolution;
    if (epsilon < resolution)
        epsilon = resolution;
    return std::fabs(a - b) <= epsilon;
}

inline bool LessOrSameValue(Extended a, Extended b) { return a < b || SameValue(a, b); }

} // namespace kalvora
