/*
 * Keeps the recent-file list in order: entries are found by a case-folded comparison of file
 * names, a new path goes in front and the oldest falls off the end, and a repeated path moves to
 * the front.
 */
#include "document/HistoryMenu.h"

#include <algorithm>

namespace kalvora {

namespace {

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool SameFileNameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

int THistoryMenuList::IndexOf(std::string_view s) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (SameFileNameText(FItems[i], s))
            return static_cast<int>(i);
    return -1;
}

bool THistoryMenuList::Remove(std::string_view s)
{
    const int index = IndexOf(s);
    if (index < 0)
        return false;
    FItems.erase(FItems.begin() + index);
    return true;
}

void THistoryMenuList::Append(const std::string& s)
{
    const int index = IndexOf(s);
    if (index < 0) {
        // Inserting before cutting means a full list drops its last, oldest entry, never the new
        // one.
        FItems.insert(FItems.begin(), s);
        CutToMax();
        return;
    }
    // Rotates only the matched entry to the front, keeping its stored spelling rather than s:
    // index 2 of [a,b,c,d] gives [c,a,b,d].
    std::rotate(FItems.begin(), FItems.begin() + index, FItems.begin() + index + 1);
}

void THistoryMenuList::SetMax(int value)
{
    if (value == FMax || FMax <= 0)
        return;
    FMax = value;
    CutToMax();
}

void THistoryMenuList::CutToMax()
{
    // A negative limit counts as zero and empties the list, rather than wrapping to a huge size_t.
    const std::size_t limit = static_cast<std::size_t>(std::max(FMax, 0));
    if (FItems.size() > limit)
        FItems.resize(limit);
}

} // namespace kalvora
