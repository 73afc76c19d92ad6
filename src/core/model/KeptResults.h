#pragma once

#include "base/Extended.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

namespace kalvora {

// Results of a calculation step kept across calculations with the inputs they were worked out from.
//
// A step kept this way is a function of an inputs struct alone, returning an outputs struct with
// every value the step stores. The walk gathers the inputs, and when they are the very bytes of the
// inputs a slot kept, it stores the kept outputs instead of working them out again. Since the inputs
// are the whole of what the step reads, an equal key cannot give a stale result, and nothing needs
// invalidating: a changed part simply has other inputs.

// Sixteen bytes moved, masked or compared at once, in one vector register.
typedef std::uint64_t TBlock16 __attribute__((vector_size(16)));

// An extended value as it is stored: its significant bytes, the bytes beyond them (padding) zero.
// Two keys holding the same value bit for bit compare equal as bytes. Values are moved in and out
// whole, never through a temporary of another size, so that the processor can hand a value just
// written on to the next read of it.
struct alignas(alignof(Extended)) TStoredExtended {
    static constexpr std::size_t kBytes = std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);
    std::array<unsigned char, sizeof(Extended)> Bytes{};

    // A copy of a value kept in memory, taken without loading it as a number.
    static TStoredExtended Of(const Extended& stored)
    {
        TStoredExtended copy;
        if constexpr (sizeof(Extended) == 16 && kBytes < 16) {
            static_assert(kBytes == 10 && std::endian::native == std::endian::little);
            constexpr TBlock16 kSignificant = {~std::uint64_t{0}, 0xFFFF}; // the first ten bytes
            TBlock16 block;
            std::memcpy(&block, &stored, sizeof block);
            block &= kSignificant;
            std::memcpy(copy.Bytes.data(), &block, sizeof block);
        } else {
            std::memcpy(copy.Bytes.data(), &stored, kBytes);
        }
        return copy;
    }
    // Holds a value just worked out.
    void Set(Extended value)
    {
        ::new (static_cast<void*>(Bytes.data())) Extended(value);
        if constexpr (kBytes < sizeof(Extended))
            std::memset(Bytes.data() + kBytes, 0, sizeof(Extended) - kBytes);
    }
    Extended Value() const { return std::bit_cast<Extended>(Bytes); }
    // Writes the value into `to` as it is held, without loading it as a number.
    void StoreTo(Extended& to) const { std::memcpy(&to, Bytes.data(), sizeof(Extended)); }
};

// Copies a value kept in memory into `to` as its bytes. A walk that only moves values from one
// place to another copies them this way: the processor loads and stores a value as a number slowly.
inline void CopyExtended(Extended& to, const Extended& from)
{
    std::memcpy(&to, &from, sizeof(Extended));
}

// The whole numbers and flags of a step's inputs, which fill the first 16 bytes of its inputs struct.
// They are put together in registers and stored as one block: comparing the inputs reads the block
// at once, and the processor hands a value on from one store to the next read of it, not from many
// small stores still under way.
class TSmallInputs {
public:
    // Puts `value` at byte `At` of the inputs, a member of four bytes or of one.
    template <std::size_t At, class T>
    void Put(T value)
    {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        static_assert(sizeof(T) == 4 || sizeof(T) == 1);
        static_assert(At % sizeof(T) == 0 && At + sizeof(T) <= 16, "a small input lies within the first block");
        using TUnsigned = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint8_t>;
        FWords[At / 8] |= static_cast<std::uint64_t>(static_cast<TUnsigned>(value)) << (At % 8 * 8);
    }
    // Writes the block into the inputs, whose other bytes it leaves alone.
    template <class Inputs>
    void StoreTo(Inputs& inputs) const
    {
        static_assert(sizeof(Inputs) >= 16 && std::is_standard_layout_v<Inputs>);
        const TBlock16 block = {FWords[0], FWords[1]};
        std::memcpy(static_cast<void*>(&inputs), &block, sizeof block);
    }

private:
    std::uint64_t FWords[2] = {};
};

// Every slot of every kept-results table on this thread is forgotten when this number moves on.
inline thread_local std::uint64_t gKeptResultsGeneration = 1;

// Forgets all results kept on this thread: the next calculation works every step out afresh.
inline void ForgetKeptResults()
{
    ++gKeptResultsGeneration;
}

// Whether two values are the same byte for byte. Values of whole 16-byte blocks are compared in
// line, without a call: the first block alone, then the rest. A step's small inputs (TSmallInputs)
// fill the first block, so most changed inputs are told apart by it.
template <class T>
bool SameBytes(const T& a, const T& b)
{
    static_assert(std::has_unique_object_representations_v<T>, "compared values must be free of padding bytes");
    if constexpr (sizeof(T) % 16 == 0) {
        const auto* x = reinterpret_cast<const unsigned char*>(&a);
        const auto* y = reinterpret_cast<const unsigned char*>(&b);
        TBlock16 differ;
        TBlock16 other;
        std::memcpy(&differ, x, sizeof differ);
        std::memcpy(&other, y, sizeof other);
        differ ^= other;
        if ((differ[0] | differ[1]) != 0)
            return false;
        for (std::size_t i = 16; i < sizeof(T); i += 16) {
            TBlock16 u;
            TBlock16 v;
            std::memcpy(&u, x + i, sizeof u);
            std::memcpy(&v, y + i, sizeof v);
            differ |= u ^ v;
        }
        return (differ[0] | differ[1]) == 0;
    } else {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
}

// The kept results of one step, a slot for each part the walk reaches in turn (its n-th part of the
// kind takes slot n), on the thread that works them out. A slot gives its outputs only for inputs
// equal to its own byte for byte; any other part, or the same part changed, simply finds other bytes.
// The slots grow to the largest building calculated on the thread and are reused after that.
//
// The walk reads a slot's inputs and outputs right after the part, so they lie next to each other;
// whether a slot is set is held apart, so that a slot takes no more bytes than its two halves.
template <class Inputs, class Outputs>
class TKeptResults {
    // Compared as bytes: no padding may hide in them (and so outputs may be compared too).
    static_assert(std::has_unique_object_representations_v<Inputs>, "inputs must be free of padding bytes");
    static_assert(std::has_unique_object_representations_v<Outputs>, "outputs must be free of padding bytes");

public:
    // To be called before a walk: the next part takes slot 0. Drops every slot if the thread's kept
    // results were forgotten.
    void StartWalk()
    {
        FNextSlot = 0;
        if (FGeneration != gKeptResultsGeneration) {
            std::fill(FIsSet.begin(), FIsSet.end(), false);
            FGeneration = gKeptResultsGeneration;
        }
    }
    // The slot of the next part the walk reaches.
    std::size_t NextSlot() { return FNextSlot++; }
    // What slot `n` keeps for these inputs; nullptr when it keeps nothing or other inputs.
    const Outputs* Find(std::size_t n, const Inputs& inputs) const
    {
        if (n >= FSlots.size() || !FIsSet[n])
            return nullptr;
        const TSlot& slot = FSlots[n];
        return SameBytes(slot.In, inputs) ? &slot.Out : nullptr;
    }
    // Slot `n` made ready for new outputs: the caller works them out in the outputs returned, then
    // calls Keep(n, inputs). Until then the slot keeps nothing.
    Outputs& Prepare(std::size_t n)
    {
        if (n >= FSlots.size()) {
            FSlots.resize(n + 1);
            FIsSet.resize(n + 1);
        }
        FIsSet[n] = false;
        return FSlots[n].Out;
    }
    // Slot `n` keeps the outputs worked out in it for these inputs. The inputs are taken only now,
    // once the step has gone through: values just worked out among them are read as bytes only
    // after the processor has long stored them.
    void Keep(std::size_t n, const Inputs& inputs)
    {
        FSlots[n].In = inputs;
        FIsSet[n] = true;
    }

private:
    struct TSlot {
        Inputs In{};
        Outputs Out{};
    };
    std::vector<TSlot> FSlots;
    std::vector<unsigned char> FIsSet;
    std::size_t FNextSlot = 0;
    std::uint64_t FGeneration = 0;
};

// Whether two outputs are the same byte for byte (a kept result checked against a fresh one).
template <class Outputs>
bool SameOutputs(const Outputs& a, const Outputs& b)
{
    return SameBytes(a, b);
}

} // namespace kalvora
