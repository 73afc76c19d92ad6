#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalvora {

// One municipality of the city list.
struct TCityData {
    std::string Prefecture;
    std::string City;
    int StandardArea = 0;              // climate region 1 to 8
    std::string InsolationYearArea;    // annual insolation area code, e.g. "A3"
    std::string InsolationWinterArea;  // heating-season insolation area code; empty in region 8
};

// The city list "StandardCityList.txt": municipality → climate region. The file is read once, on
// the first query; later changes of the folder do not reload it.
class TCityDatabase {
public:
    static constexpr const char* FileName = "StandardCityList.txt";

    const std::filesystem::path& Path() const { return FPath; }
    void SetPath(std::filesystem::path path) { FPath = std::move(path); }
    void SetPrefecture(std::string prefecture) { FPrefecture = std::move(prefecture); }
    void SetCity(std::string city) { FCity = std::move(city); }

    // Region of the current prefecture and city (exact comparison); 0 when the list has no such line.
    int StandardRegion();
    // The same for `prefecture` and `city`. The last answer is kept, as the list does not change
    // once read: a building calculated again asks for the same place every time.
    int StandardRegion(const std::string& prefecture, const std::string& city);

    // Replaces `ACity` with the cities of `APrefecture` in file order.
    void CityListOfSate(const std::string& APrefecture, std::vector<std::string>& ACity);

    // Every line of the file in file order.
    const std::vector<TCityData>& CityList();

private:
    void LoadOnce();

    std::filesystem::path FPath;
    std::string FPrefecture;
    std::string FCity;
    std::optional<std::vector<TCityData>> FCityList;
    // The lines of each city name in file order, for the region query of every calculation.
    std::unordered_map<std::string, std::vector<std::size_t>> FLinesOfCity;
    // A list that failed to load keeps failing with the same message instead of answering region 0
    // as if the city were simply unknown.
    std::string FLoadError;
    // The last place asked for and its region (none until a first answer).
    bool FHasKeptRegion = false;
    std::string FKeptPrefecture;
    std::string FKeptCity;
    int FKeptRegion = 0;
};

// Reads the lines of a city list file (code page 932, or UTF-8 with a byte-order mark). Throws
// EFileError for a missing file and EConvertError naming the file and line for a damaged line; the
// lines read before a damaged one are in `cities`.
void ReadCityListFile(const std::filesystem::path& file, std::vector<TCityData>& cities);

} // namespace kalvora
