/*
 * Loads the city list once into TCityDatabase and answers climate-region queries from it.
 * DecodeCityListText picks the encoding from a byte-order mark and falls back to code page 932.
 * ReadCityListFile turns each non-empty comma line into a TCityData, and LoadOnce stores the
 * result with an index from city name to line positions. StandardRegion looks a place up through
 * that index and keeps its last answer. CityList and CityListOfSate go through the same single
 * load, and a failed load is remembered and rethrown on every later query.
 */
#include "database/CityDatabase.h"

#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/SameText.h"
#include "base/TextFile.h"
#include "base/Utf8.h"

#include <algorithm>

namespace kalvora {

namespace {

// UTF-16 text after its byte-order mark, as an editor saves a "Unicode" text file.
std::string Utf16ToUtf8(const std::filesystem::path& file, std::string_view bytes, bool bigEndian)
{
    const auto broken = [&] {
        return EFileError(PathText(file) + ": UTF-16 として読めない文字があります");
    };
    if (bytes.size() % 2 != 0)
        throw broken();
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        // Two bytes make one code unit: little-endian bytes 41 00 and big-endian bytes 00 41 both
        // give 0x0041.
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        // A high surrogate must be followed by a low one, and the pair gives one code point: D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra i += 2 then skips the low
        // unit.
        if (u >= 0xD800 && u <= 0xDBFF) {
            // The pair needs four bytes from i, so i + 3 must still lie inside the text.
            if (i + 3 >= bytes.size())
                throw broken();
            const char16_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                throw broken();
            AppendUtf8(text, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            // A low surrogate with no high one before it is rejected.
            throw broken();
        } else {
            AppendUtf8(text, u);
        }
    }
    return text;
}

// The list is read the way a text editor saves it: a byte-order mark (UTF-8, UTF-16 little or big
// endian) says the encoding, without one the text is code page 932.
std::string DecodeCityListText(const std::filesystem::path& file, const std::string& bytes)
{
    static constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
    static constexpr std::string_view utf16LeBom = "\xFF\xFE";
    static constexpr std::string_view utf16BeBom = "\xFE\xFF";
    const std::string_view view(bytes);
    // A UTF-8 text is returned after its mark without being checked here.
    if (view.starts_with(utf8Bom))
        return bytes.substr(utf8Bom.size());
    if (view.starts_with(utf16LeBom))
        return Utf16ToUtf8(file, view.substr(2), false);
    if (view.starts_with(utf16BeBom))
        return Utf16ToUtf8(file, view.substr(2), true);
    std::string text;
    if (!TryCp932ToUtf8(bytes, text)) {
        // Name the first line that does not convert, so the user can find the damage.
        std::size_t lineNumber = 1;
        // Walks the bytes line by line. For "ab\ncd" the first pass converts bytes 0 to 1 and the
        // second bytes 3 to 4; begin then becomes 6, past the size, and the loop ends. A last line
        // with no newline is still checked because the loop runs while begin is at most the size.
        for (std::size_t begin = 0; begin <= bytes.size(); ++lineNumber) {
            const std::size_t end = std::min(bytes.find('\n', begin), bytes.size());
            std::string line;
            if (!TryCp932ToUtf8(bytes.substr(begin, end - begin), line))
                throw EFileError(PathText(file) + " の " + std::to_string(lineNumber) +
                                 " 行目: シフトJIS (コードページ932) として読めない文字があります");
            begin = end + 1;
        }
        // Reached when every line converts on its own but the whole text did not.
        throw EFileError(PathText(file) + ": シフトJIS (コードページ932) として読めない文字があります");
    }
    return text;
}

std::string LinePlace(const std::filesystem::path& file, std::size_t index)
{
    return PathText(file) + " の " + std::to_string(index + 1) + " 行目";
}

} // namespace

void ReadCityListFile(const std::filesystem::path& file, std::vector<TCityData>& cities)
{
    const std::vector<std::string> lines = SplitLines(DecodeCityListText(file, ReadFileBytes(file)));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Empty lines are skipped but still counted by i, so later lines keep their line numbers
        // in the reports.
        if (lines[i].empty())
            continue;
        const std::vector<std::string> fields = SplitFields(lines[i], ',');
        // Only three fields are required; the fourth and fifth are optional and stay empty when
        // absent, and any further fields are ignored.
        if (fields.size() < 3)
            throw EConvertError(LinePlace(file, i) + ": 都道府県, 市町村, 地域区分 の項目がそろっていません");
        // Only the first character of the region field counts ("5" and "5地域" both give 5).
        const std::string& region = fields[2];
        if (region.empty() || region[0] < '0' || region[0] > '9')
            throw EConvertError(LinePlace(file, i) + ": 地域区分 \"" + region + "\" は数字ではありません");
        TCityData city;
        city.Prefecture = fields[0];
        city.City = fields[1];
        // The digit character becomes its value: '5' - '0' = 5.
        city.StandardArea = region[0] - '0';
        if (fields.size() > 3)
            city.InsolationYearArea = fields[3];
        if (fields.size() > 4)
            city.InsolationWinterArea = fields[4];
        cities.push_back(std::move(city));
    }
}

void TCityDatabase::LoadOnce()
{
    // FCityList is set before the read, so a value means a load was already tried; a recorded
    // message means that load failed.
    if (FCityList) {
        if (!FLoadError.empty())
            throw EFileError(FLoadError);
        return;
    }
    // Emplaced before reading so that a failed read is not tried again on the next query.
    FCityList.emplace();
    try {
        ReadCityListFile(FPath / FileName, *FCityList);
    } catch (const EKalvoraError& e) {
        // The first failure is rethrown with its own type. Later queries rethrow the same message
        // as EFileError.
        FLoadError = e.what();
        throw;
    }
    // Built only after a successful read; a city name that appears on several lines lists all of
    // their positions in file order.
    for (std::size_t i = 0; i < FCityList->size(); ++i)
        FLinesOfCity[(*FCityList)[i].City].push_back(i);
}

const std::vector<TCityData>& TCityDatabase::CityList()
{
    LoadOnce();
    return *FCityList;
}

int TCityDatabase::StandardRegion()
{
    return StandardRegion(FPrefecture, FCity);
}

int TCityDatabase::StandardRegion(const std::string& prefecture, const std::string& city)
{
    // The kept answer is returned before CityList is touched, so a repeated query costs no lookup.
    // The kept place is compared with SameText, while the lookup below compares exactly.
    if (FHasKeptRegion && SameText(city, FKeptCity) && SameText(prefecture, FKeptPrefecture))
        return FKeptRegion;
    const std::vector<TCityData>& cities = CityList();
    int region = 0;
    // The first line in file order with this exact city and prefecture gives the region; with no
    // such line the answer stays 0.
    if (const auto lines = FLinesOfCity.find(city); lines != FLinesOfCity.end())
        for (const std::size_t line : lines->second)
            if (cities[line].Prefecture == prefecture) {
                region = cities[line].StandardArea;
                break;
            }
    // An answer of 0 is kept as well.
    FHasKeptRegion = true;
    FKeptPrefecture = prefecture;
    FKeptCity = city;
    FKeptRegion = region;
    return region;
}

void TCityDatabase::CityListOfSate(const std::string& APrefecture, std::vector<std::string>& ACity)
{
    const std::vector<TCityData>& cities = CityList();
    // Cleared only after CityList, so a load failure leaves ACity as it was.
    ACity.clear();
    for (const TCityData& city : cities)
        if (city.Prefecture == APrefecture)
            ACity.push_back(city.City);
}

} // namespace kalvora
