#pragma once

#include "base/Extended.h"

#include <cstdint>
#include <map>
#include <vector>

namespace kalvora {

// The axis of a grid interval on the wizard's plan: along grid X (horizontal) or grid Y (vertical).
enum class TBuildingSizeKind : int { bsYoko, bsTate };

// One grid interval of a storey's plan with its real length: the user sketches the outline on a
// square grid and then types the real length of every interval.
struct TBuildingSize {
    std::int32_t P1 = 0; // grid index where the interval starts (the smaller index)
    std::int32_t P2 = 0; // grid index where it ends (the larger index)
    Extended Size = 0;   // real length in metres
    TBuildingSizeKind Kind = TBuildingSizeKind::bsYoko;
    std::int32_t EditLeft = 0; // pixel position of the interval's input field on the size page
    std::int32_t EditTop = 0;
    std::int32_t Story = 0; // index of the storey the size belongs to
};

// Turns the sizes of one storey into the real coordinate of every grid line they reach: the
// smallest grid index of each axis lies at 0 and every line reached through a chain of intervals
// gets the sum of their lengths.
class TBuildingPointsToSize {
public:
    // Takes the storey's sizes (not owned, read at once) and recomputes both axes. Throws
    // EConvertError when the list holds no interval of one of the axes, since no line can then be placed.
    void SetPoints(const std::vector<TBuildingSize>* points);

    // The real X (Y) coordinate of a grid X (Y) index. Throws EConvertError for a grid line that no
    // interval reaches.
    Extended GetSizeYoko(std::int32_t index) const;
    Extended GetSizeTate(std::int32_t index) const;

    std::int32_t MinX = 0, MaxX = -1, MinY = 0, MaxY = -1;
    std::map<std::int32_t, Extended> DictYoko;
    std::map<std::int32_t, Extended> DictTate;

private:
    const std::vector<TBuildingSize>* FPoints = nullptr;
};

} // namespace kalvora
