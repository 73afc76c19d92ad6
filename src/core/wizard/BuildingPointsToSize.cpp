#include "wizard/BuildingPointsToSize.h"

#include "base/Errors.h"

#include <limits>
#include <string>

namespace kalvora {

namespace {

using SizeList = std::vector<const TBuildingSize*>;

const TBuildingSize* FirstSizeStartingAt(const SizeList& sizes, TBuildingSizeKind kind, std::int32_t index)
{
    for (const TBuildingSize* size : sizes)
        if (size->Kind == kind && size->P1 == index)
            return size;
    return nullptr;
}

// Follows the intervals that start where the previous one ended, giving each start line that has
// no coordinate yet the running sum. The end line of the chain's last interval is left alone.
void Chain(const SizeList& sizes, TBuildingSizeKind kind, std::int32_t maximum, const TBuildingSize& start,
           Extended value, std::map<std::int32_t, Extended>& dict)
{
    std::int32_t at = start.P2;
    // Each step moves to an interval that starts where the last one ended; a list whose intervals
    // lead back to an earlier line would never end, so a step count bounds the walk.
    for (size_t steps = 0; at <= maximum && steps <= sizes.size(); ++steps) {
        const TBuildingSize* next = FirstSizeStartingAt(sizes, kind, at);
        if (!next)
            break;
        dict.try_emplace(at, value);
        value += next->Size;
        at = next->P2;
    }
}

void PlaceAxis(const SizeList& sizes, TBuildingSizeKind kind, std::int32_t minimum, std::int32_t maximum,
               std::map<std::int32_t, Extended>& dict)
{
    const TBuildingSize* first = FirstSizeStartingAt(sizes, kind, minimum);
    if (!first)
        throw EConvertError(kind == TBuildingSizeKind::bsYoko ? "横方向の寸法がありません"
                                                              : "縦方向の寸法がありません");
    dict[minimum] = 0;
    dict[first->P2] = first->Size;
    Chain(sizes, kind, maximum, *first, first->Size, dict);

    for (const TBuildingSize* size : sizes) {
        if (size->Kind != kind)
            continue;
        if (dict.count(size->P1) && !dict.count(size->P2)) {
            dict[size->P2] = dict[size->P1] + size->Size;
            Chain(sizes, kind, maximum, *size, dict[size->P1] + size->Size, dict);
        }
        if (dict.count(size->P2) && !dict.count(size->P1)) {
            dict[size->P1] = dict[size->P2] - size->Size;
            Chain(sizes, kind, maximum, *size, dict[size->P1] + size->Size, dict);
        }
    }
}

Extended Lookup(const std::map<std::int32_t, Extended>& dict, std::int32_t index, const char* axis)
{
    const auto it = dict.find(index);
    if (it == dict.end())
        throw EConvertError(std::string(axis) + "の目盛 " + std::to_string(index) + " に寸法がありません");
    return it->second;
}

} // namespace

void TBuildingPointsToSize::SetPoints(const std::vector<TBuildingSize>* points)
{
    FPoints = points;
    DictYoko.clear();
    DictTate.clear();
    MinX = MinY = std::numeric_limits<std::int32_t>::max();
    MaxX = MaxY = -1;
    if (!points)
        return;
    for (const TBuildingSize& size : *points) {
        if (size.Kind == TBuildingSizeKind::bsYoko) {
            MinX = std::min(MinX, size.P1);
            MaxX = std::max(MaxX, size.P2);
        } else {
            MinY = std::min(MinY, size.P1);
            MaxY = std::max(MaxY, size.P2);
        }
    }

    SizeList inOrder;
    for (const TBuildingSize& size : *points)
        inOrder.push_back(&size);
    PlaceAxis(inOrder, TBuildingSizeKind::bsYoko, MinX, MaxX, DictYoko);

    // The vertical pass walks the list from the first interval (of either axis) that starts at the
    // smallest vertical index, wrapping round to the intervals before it.
    SizeList rotated;
    size_t start = 0;
    while (start < inOrder.size() && inOrder[start]->P1 != MinY)
        ++start;
    if (start == inOrder.size())
        start = 0;
    for (size_t i = 0; i < inOrder.size(); ++i)
        rotated.push_back(inOrder[(start + i) % inOrder.size()]);
    PlaceAxis(rotated, TBuildingSizeKind::bsTate, MinY, MaxY, DictTate);
}

Extended TBuildingPointsToSize::GetSizeYoko(std::int32_t index) const
{
    return Lookup(DictYoko, index, "横方向");
}

Extended TBuildingPointsToSize::GetSizeTate(std::int32_t index) const
{
    return Lookup(DictTate, index, "縦方向");
}

} // namespace kalvora
