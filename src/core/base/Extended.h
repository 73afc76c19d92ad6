#pragma once

#include <cmath>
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

// Where the extended format is x87's: its 15 exponent bits, read from memory without loading the
// value as a number. All ones is an infinity or a NaN.
inline constexpr bool kIsX87Extended = std::numeric_limits<Extended>::digits == 64 && sizeof(Extended) >= 10;
inline unsigned StoredExponent(const Extended& value)
{
    unsigned char signAndExponent[2];
    std::memcpy(signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    return static_cast<unsigned>((signAndExponent[1] & 0x7F) << 8 | signAndExponent[0]);
}

// std::isfinite for a value in memory, read from its exponent bits alone where the extended format
// is x87's: no load as a number and no comparison with the largest value. The two differ only on
// encodings the processor itself calls invalid, which neither arithmetic nor number text produce.
inline bool IsFiniteStored(const Extended& value)
{
    if constexpr (kIsX87Extended)
        return StoredExponent(value) != 0x7FFF;
    else
        return std::isfinite(value);
}

// The same for several values with one test: an exponent of all ones is the only one that carries
// into bit 15 when 1 is added.
template <class... Values>
bool AreFiniteStored(const Values&... values)
{
    if constexpr (kIsX87Extended)
        return ((StoredExponent(values) + 1) | ...) < 0x8000;
    else
        return (std::isfinite(values) && ...);
}

} // namespace kalvora
