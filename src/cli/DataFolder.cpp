/*
 * Picks the folder that holds the material and city lists, loads the full material set from it,
 * and maps the command line's part kind words to part kinds. A folder named on the command line is
 * used as given; otherwise the folder saved in the settings is used when it holds the wanted file,
 * and the initial material folder when it does not.
 */
#include "cli/Commands.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CityDatabase.h"
#include "document/MaterialImport.h"

namespace kalvora::cli {

// A non-empty `dataOption` is returned unchecked, even if the folder lacks `fileName`; only the
// saved folder is tested for the file.
std::filesystem::path DataFolderHolding(const std::string& dataOption, const std::string& fileName)
{
    if (!dataOption.empty())
        return dataOption;
    TAppData settings;
    settings.GetIniFileName();
    std::error_code ec;
    // The error_code overload turns a failed check into false, so an unreadable saved folder falls
    // back to the initial one instead of throwing.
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

// Any std::exception from opening the set is rethrown as EFileError, with the folder that was
// tried and the original message.
void LoadMaterialSet(const std::string& dataOption, TAllMaterialDatabase& set)
{
    const std::filesystem::path folder = DataFolderHolding(dataOption, "Wall.txt");
    set.SetMaterialDir(folder);
    try {
        OpenMaterialSet(set);
    } catch (const std::exception& e) {
        throw EFileError("材料データを読み込めません (" + PathText(folder) + "): " + e.what());
    }
}

const std::array<TKindOption, 8> KindOptions = {{
    {"wall", TPartKindType::pkWall},
    {"ceiling", TPartKindType::pkCeiling},
    {"roof", TPartKindType::pkRoof},
    {"floor", TPartKindType::pkFloor},
    {"unfloor", TPartKindType::pkUnfloor},
    {"door", TPartKindType::pkDoor},
    {"window", TPartKindType::pkWindow},
    {"glass", TPartKindType::pkWindowGlass},
}};

// Accepts both the short option word and the kind's own name; the first of the eight entries that
// matches wins, and unknown text gives nullopt.
std::optional<TPartKindType> KindOfOption(const std::string& text)
{
    for (const TKindOption& k : KindOptions)
        if (text == k.option || text == GetPartKindName(k.kind))
            return k.kind;
    return std::nullopt;
}

// Joins the option words in table order, e.g. "wall, ceiling, roof, floor, unfloor, door, window,
// glass".
std::string KindOptionList()
{
    std::string list;
    for (const TKindOption& k : KindOptions)
        list += (list.empty() ? "" : ", ") + std::string(k.option);
    return list;
}

} // namespace kalvora::cli
