#pragma once

#include "base/Extended.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

namespace kalvora {

// An extended value as it is stored: its significant bytes, copied without loading the value as a
// number (which is slow for an extended value on this kind of processor). Equal bytes give equal
// results in any calculation; +0 and -0 differ here and a NaN equals itself.
struct TStoredExtended {
    static constexpr std::size_t kBytes = std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);
    std::array<unsigned char, kBytes> Bytes{};

    static TStoredExtended Of(const Extended& value)
    {
        TStoredExtended stored;
        std::memcpy(stored.Bytes.data(), &value, kBytes);
        return stored;
    }
    Extended Value() const
    {
        Extended value = 0;
        std::memcpy(&value, Bytes.data(), kBytes);
        return value;
    }
    // Writes the value into `to` as it is stored here.
    void StoreInto(Extended& to) const { std::memcpy(&to, Bytes.data(), kBytes); }
};

// The result of a step of the calculation kept with the inputs it was worked out from, for the
// next calculation of the same part.
//
// The step is a function of its inputs alone: `Compute(const Inputs&)` cannot reach anything
// else, so a result found for the same inputs is what working it out again gives. The inputs are
// compared as bytes; the types must have no padding, so that equal inputs have equal bytes (a
// struct of TStoredExtended, enums, ints and bools in an order that leaves no gap). Only results
// of a step that succeeded are kept: a step that throws keeps nothing. Debug builds work the step
// out again on every hit and check that it gives the kept bytes.
template <typename Inputs, typename Outputs>
class TKeptResult {
    static_assert(std::has_unique_object_representations_v<Inputs>,
                  "inputs compared as bytes must have no padding");
    static_assert(std::has_unique_object_representations_v<Outputs>,
                  "outputs compared as bytes must have no padding");

public:
    template <typename Compute>
    const Outputs& Get(const Inputs& inputs, Compute&& compute)
    {
        if (FIsKept && std::memcmp(&FInputs, &inputs, sizeof(Inputs)) == 0) {
#ifndef NDEBUG
            const Outputs fresh = compute(inputs);
            assert(std::memcmp(&fresh, &FOutputs, sizeof(Outputs)) == 0 && "kept result differs from the step's");
#endif
            return FOutputs;
        }
        const Outputs outputs = compute(inputs);
        FInputs = inputs;
        FOutputs = outputs;
        FIsKept = true;
        return FOutputs;
    }

    bool IsKept() const { return FIsKept; }
    void Forget() { FIsKept = false; }

private:
    bool FIsKept = false;
    Inputs FInputs{};
    Outputs FOutputs{};
};

} // namespace kalvora
