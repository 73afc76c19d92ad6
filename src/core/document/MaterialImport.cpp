/*
 * Opens the user's material set and, when its stored version is older than kMaterialDBVersion,
 * merges the installed upgrade exchange file into it. It also imports exchange files on request.
 * Every merge reads the file with a TBuildingFile set to load only materials and to replace
 * same-named entries. It reads into the copy that the set's ChangeAndSave passes to its callback.
 */
#include "document/MaterialImport.h"

#include "base/Paths.h"
#include "document/BuildingFile.h"

namespace kalvora {

namespace {

void MergeMaterialFile(const std::filesystem::path& file, TAllMaterialDatabase& set, TCompanyInfo* companyInfo)
{
    // These settings must be in place before Load, since they decide what it reads and how it
    // merges.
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

bool IsUpgradeImportDue(const TAllMaterialDatabase& set, const std::filesystem::path& programDataDir)
{
    // Checked first, so a set that is already current never touches the file system.
    if (set.DBVersion() >= kMaterialDBVersion)
        return false;
    std::error_code ec;
    // The error_code form returns false for a missing or unreadable path instead of throwing.
    return std::filesystem::is_regular_file(UpgradeImportFileName(programDataDir), ec);
}

bool RunUpgradeImport(TAllMaterialDatabase& set, const std::filesystem::path& programDataDir)
{
    if (!IsUpgradeImportDue(set, programDataDir))
        return false;
    const std::filesystem::path file = UpgradeImportFileName(programDataDir);
    // Null company info: the upgrade file's company data is not taken over.
    set.ChangeAndSave([&](TAllMaterialDatabase& copy) { MergeMaterialFile(file, copy, nullptr); });
    return true;
}

void OpenMaterialSet(TAllMaterialDatabase& set)
{
    set.Load();
    RunUpgradeImport(set, ProgramDataDir());
}

void OpenMaterialSetForReading(TAllMaterialDatabase& set)
{
    set.LoadForReading();
    // The upgrade import saves the lists: the set is then read again, as for saving.
    if (IsUpgradeImportDue(set, ProgramDataDir()))
        OpenMaterialSet(set);
}

void OpenOrInstallMaterialSet(TAllMaterialDatabase& set, const std::filesystem::path& initialDir)
{
    set.LoadOrInstall(initialDir);
    RunUpgradeImport(set, ProgramDataDir());
}

void ImportMaterialExchangeFile(const std::filesystem::path& file, TAllMaterialDatabase& set,
                                TCompanyInfo* companyInfo)
{
    // The file's company data is taken over with its materials, only when they are stored.
    TCompanyInfo info = companyInfo ? *companyInfo : TCompanyInfo{};
    set.ChangeAndSave(
        [&](TAllMaterialDatabase& copy) { MergeMaterialFile(file, copy, companyInfo ? &info : nullptr); });
    if (companyInfo)
        *companyInfo = std::move(info);
}

} // namespace kalvora
