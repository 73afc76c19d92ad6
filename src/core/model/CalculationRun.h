#pragma once

#include <cstdint>
#include <string>

namespace kalvora {

class TMaterial;

// One calculation of a building, from the moment its parts start taking their derived data from
// the material lists until it ends. What a step works out from them or looks up in the lists may be
// kept for the later steps of the same run: the part keeps it together with the run's number, and a
// later run (or a step outside any run) never takes it.
//
// Only the first step, the derived data, changes parts during a run. It asks for no area, and
// where it renames what a part looks up (a window's glass, a foundation's outside slab
// insulation) it forgets what the part kept under the old name. From then on nothing changes the
// parts or the lists.
//
// The calculation opens a run on its thread before the derived data and closes it when it ends,
// failed or not. Runs do not nest: opening one ends the run before it.
class TCalculationRun {
public:
    TCalculationRun();
    ~TCalculationRun();
    TCalculationRun(const TCalculationRun&) = delete;
    TCalculationRun& operator=(const TCalculationRun&) = delete;

    // The number of the run open on this thread; 0 when none is. Every run has its own number.
    static std::uint64_t Current() { return FCurrent; }

private:
    // Defined here with a constant start so that a read is one load: the steps ask for it on
    // every look-up, with no call to set it up first.
    static constinit inline thread_local std::uint64_t FCurrent = 0;
};

// A value kept for the run it was worked out in.
template <typename T>
struct TRunValue {
    std::uint64_t Run = 0;
    T Value{};

    // Whether it was worked out in the run now open.
    bool IsCurrent() const
    {
        const std::uint64_t run = TCalculationRun::Current();
        return run != 0 && Run == run;
    }
    // Drops what was kept: the next request works it out again.
    void Forget() { Run = 0; }
    // Keeps `value` for the run now open (for none outside a run) and returns it.
    T Keep(T value)
    {
        Run = TCalculationRun::Current();
        Value = value;
        return value;
    }
};

// What a look-up of a name in a material list found (TMaterialDatabase::GetMaterial), kept by whoever asks for the same name again and again (a part
// for its construction, from one calculation to the next). It answers again while the list is in
// the state it was found in and the name asked is still the same. Every state of every list has a
// revision of its own, so a kept answer never stands for another list, not even for one that
// took the freed place of the list it came from.
struct TKeptLookup {
    std::uint64_t Revision = 0; // none: no list state has revision 0
    const std::string* Key = nullptr; // the list's own key of the entry
    TMaterial* Material = nullptr;
};

} // namespace kalvora
