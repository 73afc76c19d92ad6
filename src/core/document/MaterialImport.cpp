#include "document/MaterialImport.h"

#include "document/BuildingFile.h"

namespace kalvora {

namespace {

void MergeMaterialFile(const std::filesystem::path& file, TAllMaterialDatabase& set, TCompanyInfo* companyInfo)
{
    TBuildingFile reader;
    reader.FileName = file;
    reader.AllMaterialDB = &set;
    reader.CompanyInfo = companyInfo;
    reader.IsMaterialReplace = true;
    reader.IsLoadOnlyMaterial = true;
    reader.Load();
}

} // namespace

std::filesystem::path UpgradeImportFileName(const std::filesystem::path& programDataDir)
{
    return programDataDir / "InitializeFile" / "ImportMaterial" /
           ("DBMaterial" + std::to_string(kMaterialDBVersion) + ".kvri");
}

bool RunUpgradeImport(TAllMaterialDatabase& set, const std::filesystem::path& programDataDir)
{
    if (set.DBVersion() >= kMaterialDBVersion)
        return false;
    const std::filesystem::path file = UpgradeImportFileName(programDataDir);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    MergeMaterialFile(file, set, nullptr);
    set.Save();
    return true;
}

void ImportMaterialExchangeFile(const std::filesystem::path& file, TAllMaterialDatabase& set,
                                TCompanyInfo* companyInfo)
{
    MergeMaterialFile(file, set, companyInfo);
    set.Save();
}

} // namespace kalvora
