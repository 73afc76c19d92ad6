#include "base/Extended.h"

#include "RandomBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace kalvora;

namespace {

using Limits = std::numeric_limits<Extended>;

// Two stored values with the same number but other padding bytes: what a copy may leave behind.
Extended WithPadding(Extended value, unsigned char fill)
{
    Extended copy;
    std::memset(&copy, fill, sizeof copy);
    std::memcpy(&copy, &value, Limits::digits == 64 ? 10 : sizeof value);
    return copy;
}

} // namespace

// Reading a stored value's bits must tell what comparing it as a number tells, at every kind of
// value the calculation can hold.
TEST(Extended, StoredValuesAreReadAsTheirNumbers)
{
    const Extended special[] = {0.0L, -0.0L, 1.0L, -2.5L, Limits::max(), -Limits::max(), Limits::min(),
                                Limits::denorm_min(), -Limits::denorm_min(), Limits::infinity(),
                                -Limits::infinity(), Limits::quiet_NaN(), -Limits::quiet_NaN(),
                                Limits::signaling_NaN()};
    for (const Extended value : special) {
        EXPECT_EQ(IsFiniteStored(value), std::isfinite(value)) << static_cast<double>(value);
        EXPECT_EQ(AreFiniteStored(Limits::max(), value, -0.0L), std::isfinite(value)) << static_cast<double>(value);
        EXPECT_TRUE(SameExtended(value, WithPadding(value, 0xA5)));
    }
    EXPECT_FALSE(SameExtended(0.0L, -0.0L)); // different bits: remembered results are worked out again
    EXPECT_FALSE(SameExtended(1.0L, std::nextafter(1.0L, 2.0L)));

    if constexpr (Limits::digits != 64)
        return;
    // Every exponent, with both signs, under random mantissas with the integer bit set.
    RandomBits random{2024};
    Extended before = 1;
    for (int i = 0; i < 200000; ++i) {
        Extended value;
        const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
        const auto exponent = static_cast<std::uint16_t>(i % 0x10000);
        std::memcpy(&value, &mantissa, 8);
        std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &exponent, 2);
        ASSERT_EQ(IsFiniteStored(value), std::isfinite(value)) << exponent;
        // Several at once: finite only when each is.
        ASSERT_EQ(AreFiniteStored(before, value), std::isfinite(before) && std::isfinite(value)) << exponent;
        before = value;
    }
}
