#pragma once

#include <cstring>
#include <limits>

namespace kalvora {

// Every physical quantity is an extended real: 64-bit mantissa on x86-64, each operation rounded
// to nearest. Results are compared digit for digit with what that arithmetic gives, so the type is
// never narrowed to double inside a calculation.
using Extended = long double;

// Whether two extended values are stored with the same bits (their padding aside). Cheaper than a
// comparison as numbers where the values sit in memory, and exact for remembering results: equal
// bits give equal results of any calculation, whereas +0 and -0 differ here and a NaN equals itself.
inline bool SameExtended(const Extended& a, const Extended& b)
{
    constexpr std::size_t kBytes = std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);
    return std::memcmp(&a, &b, kBytes) == 0;
}

} // namespace kalvora
