#include "database/CityDatabase.h"

#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/CommaText.h"

namespace kalvora {

namespace {

std::string DecodeCityListText(const std::filesystem::path& file, const std::string& bytes)
{
    static constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
    if (std::string_view(bytes).starts_with(utf8Bom))
        return bytes.substr(utf8Bom.size());
    std::string text;
    if (!TryCp932ToUtf8(bytes, text))
        throw EFileError(PathText(file) + ": シフトJIS (コードページ932) として読めない文字があります");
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
        if (lines[i].empty())
            continue;
        const std::vector<std::string> fields = SplitCommaFields(lines[i]);
        if (fields.size() < 3)
            throw EConvertError(LinePlace(file, i) + ": 都道府県, 市町村, 地域区分 の項目がそろっていません");
        // Only the first character of the region field counts ("5" and "5地域" both give 5).
        const std::string& region = fields[2];
        if (region.empty() || region[0] < '0' || region[0] > '9')
            throw EConvertError(LinePlace(file, i) + ": 地域区分 \"" + region + "\" は数字ではありません");
        TCityData city;
        city.Prefecture = fields[0];
        city.City = fields[1];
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
    if (FCityList) {
        if (!FLoadError.empty())
            throw EFileError(FLoadError);
        return;
    }
    FCityList.emplace();
    try {
        ReadCityListFile(FPath / FileName, *FCityList);
    } catch (const EKalvoraError& e) {
        FLoadError = e.what();
        throw;
    }
}

const std::vector<TCityData>& TCityDatabase::CityList()
{
    LoadOnce();
    return *FCityList;
}

int TCityDatabase::StandardRegion()
{
    for (const TCityData& city : CityList())
        if (city.Prefecture == FPrefecture && city.City == FCity)
            return city.StandardArea;
    return 0;
}

void TCityDatabase::CityListOfSate(const std::string& APrefecture, std::vector<std::string>& ACity)
{
    const std::vector<TCityData>& cities = CityList();
    ACity.clear();
    for (const TCityData& city : cities)
        if (city.Prefecture == APrefecture)
            ACity.push_back(city.City);
}

} // namespace kalvora
