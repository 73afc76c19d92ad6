#include "database/AllMaterialDatabase.h"

#include "base/Errors.h"
#include "base/Paths.h"
#include "base/TextFile.h"
#include "database/ConductionMaterialDatabaseFile.h"
#include "document/MaterialImport.h"

#include <system_error>

namespace kalvora {

namespace {

TMaterialDatabase& Required(TMaterialDatabase* list, TPartKindType kind)
{
    if (!list)
        throw std::logic_error("材料データベースに " + GetPartKindName(kind) + " のリストが設定されていません");
    return *list;
}

} // namespace

std::vector<std::unique_ptr<TMaterialDatabaseFile>> TAllMaterialDatabase::BoundFiles() const
{
    std::vector<std::unique_ptr<TMaterialDatabaseFile>> files;
    auto bind = [&](std::unique_ptr<TMaterialDatabaseFile> file, TPartKindType kind, TMaterialDatabase* list) {
        file->SetPath(FMaterialDir);
        // The glass file is the same whatever the kind; the window kind is what it has always been given.
        file->SetPartKind(kind == TPartKindType::pkWindowGlass ? TPartKindType::pkWindow : kind);
        file->MaterialDatabase = &Required(list, kind);
        files.push_back(std::move(file));
    };
    for (auto [kind, list] : {std::pair{TPartKindType::pkWall, WallMaterialDB},
                              std::pair{TPartKindType::pkCeiling, CeilingMaterialDB},
                              std::pair{TPartKindType::pkRoof, RoofMaterialDB},
                              std::pair{TPartKindType::pkFloor, FloorMaterialDB},
                              std::pair{TPartKindType::pkUnfloor, UnfloorMaterialDB}})
        bind(std::make_unique<TConductionMaterialDatabaseFile>(), kind, list);
    bind(std::make_unique<THeatTransferMaterialDatabaseFile>(), TPartKindType::pkDoor, DoorMaterialDB);
    bind(std::make_unique<TWindowDatabaseFile>(), TPartKindType::pkWindow, WindowMaterialDB);
    bind(std::make_unique<TWindowGlassDatabaseFile>(), TPartKindType::pkWindowGlass, WindowGlassDB);
    return files;
}

void TAllMaterialDatabase::Load()
{
    // Until every file has been read the lists are only part of what is on disk.
    FIsLoadFailed = true;
    const auto files = BoundFiles();
    for (const auto& file : files) {
        file->Read();
        if (file == files.front())
            FDBVersion = static_cast<const TConductionMaterialDatabaseFile&>(*file).DBVersion();
    }
    if (!ShadeCoefficient)
        throw std::logic_error("材料データベースに日よけの補正係数表が設定されていません");
    TShadeCoefficientFile shade;
    shade.SetPath(FMaterialDir);
    shade.Coefficient = ShadeCoefficient;
    shade.Read();
    FIsLoadFailed = false;

    RunUpgradeImport(*this, ProgramDataDir());
}

void TAllMaterialDatabase::Save()
{
    // Lists that a failed load left half-read would replace the user's files with less than they hold.
    if (FIsLoadFailed)
        throw EFileError("材料データを読み込めなかったため、データフォルダのファイルは書き換えません: " +
                         PathText(FMaterialDir));
    for (const auto& file : BoundFiles())
        file->Write();
}

void TAllMaterialDatabase::SetPlaneMaterialConduction()
{
    for (auto [kind, list] : {std::pair{TPartKindType::pkWall, WallMaterialDB},
                              std::pair{TPartKindType::pkFloor, FloorMaterialDB},
                              std::pair{TPartKindType::pkCeiling, CeilingMaterialDB},
                              std::pair{TPartKindType::pkRoof, RoofMaterialDB}})
        UpdatePlaneMaterialConduction(kind, Required(list, kind));
}

TMaterialDatabase* TAllMaterialDatabase::GetPartMaterialDB(TPartKindType PartKind) const
{
    switch (PartKind) {
    case TPartKindType::pkWall: return WallMaterialDB;
    case TPartKindType::pkWindow: return WindowMaterialDB;
    case TPartKindType::pkDoor: return DoorMaterialDB;
    case TPartKindType::pkCeiling: return CeilingMaterialDB;
    case TPartKindType::pkRoof: return RoofMaterialDB;
    case TPartKindType::pkFloor: return FloorMaterialDB;
    case TPartKindType::pkUnfloor:
    case TPartKindType::pkUnfloorOuter:
    case TPartKindType::pkUnfloorWall: return UnfloorMaterialDB;
    case TPartKindType::pkWindowGlass: return WindowGlassDB;
    default: return nullptr;
    }
}

void TAllMaterialDatabase::InstallInitialSet(const std::filesystem::path& initialDir)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(initialDir, ec))
        throw EFileError("初期データのフォルダがありません: " + PathText(initialDir));
    std::filesystem::create_directories(FMaterialDir, ec);
    if (ec)
        throw EFileError("データフォルダを作成できません: " + PathText(FMaterialDir) + " (" + ec.message() + ")");
    std::filesystem::copy(initialDir, FMaterialDir,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec)
        throw EFileError("初期データをデータフォルダにコピーできません: " + PathText(initialDir) + " → " +
                         PathText(FMaterialDir) + " (" + ec.message() + ")");
    Load();
}

void TAllMaterialDatabase::LoadOrInstall(const std::filesystem::path& initialDir)
{
    std::error_code ec;
    const bool exists = std::filesystem::exists(FMaterialDir, ec);
    if (!exists || std::filesystem::is_empty(FMaterialDir, ec))
        InstallInitialSet(initialDir);
    else
        Load();
}

void TMaterialLists::Attach(TAllMaterialDatabase& set)
{
    set.WallMaterialDB = &Wall;
    set.WindowMaterialDB = &Window;
    set.WindowGlassDB = &WindowGlass;
    set.DoorMaterialDB = &Door;
    set.CeilingMaterialDB = &Ceiling;
    set.RoofMaterialDB = &Roof;
    set.FloorMaterialDB = &Floor;
    set.UnfloorMaterialDB = &Unfloor;
    set.ShadeCoefficient = &Shade;
}

TMaterialDatabase* TAppCommonData::PartMaterialDB(TPartKindType PartKind)
{
    return FAllMaterialDB ? FAllMaterialDB->GetPartMaterialDB(PartKind) : nullptr;
}

TMaterial* TAppCommonData::GetPartMaterial(TPartKindType PartKind, const std::string& MaterialName)
{
    TMaterialDatabase* list = PartMaterialDB(PartKind);
    return list ? list->GetMaterial(MaterialName) : nullptr;
}

} // namespace kalvora
