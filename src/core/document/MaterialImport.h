#pragma once

#include "database/AllMaterialDatabase.h"
#include "database/CompanyInfo.h"

#include <filesystem>

namespace kalvora {

// Material exchange files (".kvri") carry materials, windows, doors, glass and design specifications
// between installations. They are building files read for their material section only.

// The format version of the material database files this program writes (the wall file's header).
inline constexpr int kMaterialDBVersion = 2;

// The upgrade file installed with the program: <program data>/InitializeFile/ImportMaterial/DBMaterial2.kvri.
std::filesystem::path UpgradeImportFileName(const std::filesystem::path& programDataDir);

// The last step of loading the material set: when the loaded wall file is older than
// kMaterialDBVersion and the upgrade file exists, its materials replace same-named entries in place,
// new ones go to the front of their lists, and every list is saved (which stamps the current version,
// so the import runs once). Returns whether it ran. Errors reach the caller.
bool RunUpgradeImport(TAllMaterialDatabase& set, const std::filesystem::path& programDataDir);
// Whether RunUpgradeImport would run for the set as it was loaded.
bool IsUpgradeImportDue(const TAllMaterialDatabase& set, const std::filesystem::path& programDataDir);

// Opening the user's material set as the programs do: the set's Load (or LoadOrInstall from the
// initial set in `initialDir`), then the upgrade import with the upgrade file of the program's data.
void OpenMaterialSet(TAllMaterialDatabase& set);
void OpenOrInstallMaterialSet(TAllMaterialDatabase& set, const std::filesystem::path& initialDir);
// The same for a program that only reads the set (a calculation): LoadForReading, which refuses
// saving; when the upgrade import is due, the set is opened as OpenMaterialSet opens it.
void OpenMaterialSetForReading(TAllMaterialDatabase& set);

// Imports a material exchange file into the set: same-named materials are replaced in place, new ones
// inserted at the front of their lists, the file's file information and company data are read into
// `companyInfo` (may be null), and every list is saved. All or nothing: when the file cannot be read
// or a list cannot be stored, the lists, their files and `companyInfo` stay as they were. The caller prepares the open building's
// inside data again afterwards, as the materials may have changed.
void ImportMaterialExchangeFile(const std::filesystem::path& file, TAllMaterialDatabase& set,
                                TCompanyInfo* companyInfo);

} // namespace kalvora
