#include "cli/Commands.h"

#include "database/AppData.h"
#include "database/CityDatabase.h"

namespace kalvora::cli {

std::filesystem::path DataFolderHolding(const std::string& dataOption, const std::string& fileName)
{
    if (!dataOption.empty())
        return dataOption;
    TAppData settings;
    settings.GetIniFileName();
    std::error_code ec;
    if (std::filesystem::exists(settings.MaterialDir() / fileName, ec))
        return settings.MaterialDir();
    return InitialMaterialDir();
}

std::filesystem::path CityListFolder(const std::filesystem::path& materialDir)
{
    std::error_code ignored;
    if (std::filesystem::exists(materialDir / TCityDatabase::FileName, ignored))
        return materialDir;
    return InitialMaterialDir();
}

} // namespace kalvora::cli
