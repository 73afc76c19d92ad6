#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// The recent-file list behind the File menu: full paths, most recent first. File names match
// without regard to letter case (ASCII letters), and a matched entry keeps its stored spelling.
// Its menu entries and its storage in the settings file belong to the application.
class THistoryMenuList {
public:
    THistoryMenuList() = default;

    // Puts `s` in front: an entry that matches it moves to the front; otherwise `s` is inserted
    // there and the list is cut to Max() entries from the end.
    void Append(const std::string& s);

    int Max() const { return FMax; }
    // Takes the new limit and cuts the list, when it differs and the current limit is above zero.
    void SetMax(int value);

    // Plain list access (no duplicate check, no cut), for loading a stored list.
    void Add(const std::string& s) { FItems.push_back(s); }
    // Position of the entry that matches `s`, or -1.
    int IndexOf(std::string_view s) const;
    // Removes the entry that matches `s`; false when there is none.
    bool Remove(std::string_view s);
    void Clear() { FItems.clear(); }

    std::size_t Count() const { return FItems.size(); }
    const std::string& operator[](std::size_t i) const { return FItems[i]; }
    const std::vector<std::string>& Items() const { return FItems; }

private:
    void CutToMax();

    std::vector<std::string> FItems;
    int FMax = 10;
};

// Case-insensitive comparison of two file names (ASCII letters fold; other bytes compare exactly).
bool SameFileNameText(std::string_view a, std::string_view b);

} // namespace kalvora
