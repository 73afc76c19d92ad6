#pragma once

#include <cstdint>

// A small, fast generator of random bits (splitmix64) for tests that check millions of values:
// they must take seconds, also in the sanitizer build.
struct RandomBits {
    std::uint64_t state;
    std::uint64_t operator()()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>((*this)() % static_cast<std::uint64_t>(n)); }
};
