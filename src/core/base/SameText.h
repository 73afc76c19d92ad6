#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kalvora {

// Whether two texts are the same, in line: names and formulas are a few dozen bytes, for which a
// call of memcmp costs more than the comparison. Whole blocks are compared, the last one
// overlapping the one before, and their differences gathered into one decision at the end.
inline bool SameText(std::string_view a, std::string_view b)
{
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
#if defined(__SSE2__)
    if (size >= 16) {
        const auto differ = [x, y](std::size_t at) {
            return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + at)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + at)));
        };
        __m128i any = differ(size - 16);
        for (std::size_t at = 0; at + 16 < size; at += 16)
            any = _mm_or_si128(any, differ(at));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    if (size >= 8) {
        const auto differ = [x, y](std::size_t at) {
            std::uint64_t u;
            std::uint64_t v;
            std::memcpy(&u, x + at, sizeof u);
            std::memcpy(&v, y + at, sizeof v);
            return u ^ v;
        };
        std::uint64_t any = differ(size - 8);
        for (std::size_t at = 0; at + 8 < size; at += 8)
            any |= differ(at);
        return any == 0;
    }
    // Short texts (a formula such as "12.5") the same way in two overlapping words, or byte by byte.
    if (size >= 4) {
        std::uint32_t u[2];
        std::uint32_t v[2];
        std::memcpy(&u[0], x, 4);
        std::memcpy(&u[1], x + (size - 4), 4);
        std::memcpy(&v[0], y, 4);
        std::memcpy(&v[1], y + (size - 4), 4);
        return ((u[0] ^ v[0]) | (u[1] ^ v[1])) == 0;
    }
    bool same = true;
    for (std::size_t i = 0; i < size; ++i)
        same = same && x[i] == y[i];
    return same;
}

} // namespace kalvora
