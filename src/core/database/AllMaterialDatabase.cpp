/*
 * Links a material set's lists, which are owned elsewhere and reached through pointers, to the
 * files that store them. Load reads every list file, then the shade coefficients and the ψ table.
 * FIsLoadFailed stays set until all of these have been read, and CheckWritable uses it to block
 * Save and ChangeAndSave. Save turns every list into lines first and then replaces all the files
 * together under a folder lock. TMaterialLists supplies owned lists for a set. TMaterialSetCopy
 * keeps a working copy of a set and uses revision numbers so that Restore recopies only the lists
 * that changed.
 */
#include "database/AllMaterialDatabase.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/AppData.h"
#include "database/ConductionMaterialDatabaseFile.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <system_error>

namespace kalvora {

namespace {

// An unset list is a setup error rather than a file problem, so this throws logic_error naming the
// part kind.
TMaterialDatabase& Required(TMaterialDatabase* list, TPartKindType kind)
{
    if (!list)
        throw std::logic_error("材料データベースに " + GetPartKindName(kind) + " のリストが設定されていません");
    return *list;
}

} // namespace

// Binds eight file objects in a fixed order: the five conduction kinds (wall first), then door,
// window and glass. Load depends on the wall file coming first. Because Required throws before a
// file is added, a missing list stops BoundFiles before anything is read or written.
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
    // Doors are stored as heat-transfer values, not as conduction layers.
    bind(std::make_unique<THeatTransferMaterialDatabaseFile>(), TPartKindType::pkDoor, DoorMaterialDB);
    bind(std::make_unique<TWindowDatabaseFile>(), TPartKindType::pkWindow, WindowMaterialDB);
    bind(std::make_unique<TWindowGlassDatabaseFile>(), TPartKindType::pkWindowGlass, WindowGlassDB);
    return files;
}

// Records each file's state, which Save later needs in order to merge entries written by another
// program.
void TAllMaterialDatabase::Load()
{
    Load(true);
}

// Reads without recording file state, which makes CheckWritable refuse any later save.
void TAllMaterialDatabase::LoadForReading()
{
    Load(false);
}

void TAllMaterialDatabase::Load(bool isRecorded)
{
    // Until every file has been read the lists are only part of what is on disk.
    FIsLoadFailed = true;
    // Set before reading so that a set opened read-only stays blocked even when this load throws.
    FIsLoadedForReading = !isRecorded;
    const auto files = BoundFiles();
    for (const auto& file : files) {
        // An exception from Read leaves FIsLoadFailed true and the later lists unread.
        file->Read();
        if (isRecorded)
            file->RecordFileState();
        // The front file is the wall conduction file. This static_cast is only valid while
        // BoundFiles lists a conduction file first, and the set's DBVersion comes from that one
        // file alone.
        if (file == files.front())
            FDBVersion = static_cast<const TConductionMaterialDatabaseFile&>(*file).DBVersion();
    }
    if (!ShadeCoefficient)
        throw std::logic_error("材料データベースに日よけの補正係数表が設定されていません");
    TShadeCoefficientFile shade;
    shade.SetPath(FMaterialDir);
    shade.Coefficient = ShadeCoefficient;
    shade.Read();
    // The ψ table is read from the data folder or, failing that, from the installed initial set.
    // See UnfloorLineHeatTransferTableFileName.
    if (!UnfloorLineHeatTransferTable)
        throw std::logic_error("材料データベースに基礎の線熱貫流率表が設定されていません");
    TUnfloorLineHeatTransferTableFile::Read(UnfloorLineHeatTransferTableFileName(), *UnfloorLineHeatTransferTable);
    // Reached only after every list, the shade coefficients and the ψ table have all been read.
    FIsLoadFailed = false;
}

void TAllMaterialDatabase::CheckWritable() const
{
    // Lists that a failed load left half-read would replace the user's files with less than they hold.
    if (FIsLoadFailed)
        throw EFileError("材料データを読み込めなかったため、データフォルダのファイルは書き換えません: " +
                         PathText(FMaterialDir));
    // Without the record of what was read, entries another program wrote meanwhile would be lost.
    if (FIsLoadedForReading)
        throw EFileError("材料データを読み取り専用で開いたため、データフォルダのファイルは書き換えません: " +
                         PathText(FMaterialDir));
}

// Returns the notes from merging in other programs' entries. The shade coefficients and the ψ
// table are not among the bound files, so Save writes neither; the ψ table has its own save.
std::vector<std::string> TAllMaterialDatabase::Save()
{
    CheckWritable();
    // Every list is turned into its lines before any file is touched, and the files are replaced
    // together: a material that cannot be stored, or a file that cannot be replaced, leaves the
    // whole folder as it was. Lists whose files another program wrote meanwhile take its entries in
    // first.
    const TDataFolderWriteLock folderLock(FMaterialDir);
    const auto bound = BoundFiles();
    std::vector<std::string> notes;
    // Each file's lines are kept separately so that its state can be recorded with exactly what
    // was written to it.
    std::vector<TMaterialDatabaseFile::TFileLines> lines;
    TMaterialDatabaseFile::TFileLines files;
    for (const auto& file : bound) {
        for (std::string& note : file->CatchUpWithFiles())
            notes.push_back(std::move(note));
        lines.push_back(file->FileLines());
        files.insert(files.end(), lines.back().begin(), lines.back().end());
    }
    TMaterialDatabaseFile::WriteFiles(files);
    // Runs only after WriteFiles returns. bound[i] matches lines[i] because both were filled in
    // the same loop.
    for (std::size_t i = 0; i < bound.size(); ++i)
        bound[i]->RecordFileState(lines[i]);
    return notes;
}

// Applies the change to a copy attached to local lists and saves that copy. Only after Save
// returns are the results assigned back, so a throw from change or Save leaves this set's lists as
// they were.
std::vector<std::string> TAllMaterialDatabase::ChangeAndSave(const std::function<void(TAllMaterialDatabase& copy)>& change)
{
    CheckWritable();
    TMaterialLists lists;
    TAllMaterialDatabase copy;
    lists.Attach(copy);
    copy.SetMaterialDir(FMaterialDir);
    const std::pair<TMaterialDatabase*, TMaterialDatabase*> pairs[] = {
        {&lists.Wall, WallMaterialDB},       {&lists.Window, WindowMaterialDB},   {&lists.WindowGlass, WindowGlassDB},
        {&lists.Door, DoorMaterialDB},       {&lists.Ceiling, CeilingMaterialDB}, {&lists.Roof, RoofMaterialDB},
        {&lists.Floor, FloorMaterialDB},     {&lists.Unfloor, UnfloorMaterialDB},
    };
    // Lists this set does not have are skipped, which leaves the copy's working list for that kind
    // empty.
    for (const auto& [working, list] : pairs)
        if (list)
            working->Assign(*list);
    if (ShadeCoefficient)
        lists.Shade.Assign(*ShadeCoefficient);
    change(copy);
    std::vector<std::string> notes = copy.Save();
    for (const auto& [working, list] : pairs)
        if (list)
            list->Assign(*working);
    return notes;
}

// Only the wall, floor, ceiling and roof lists are updated. Any of the four being unset throws.
void TAllMaterialDatabase::SetPlaneMaterialConduction()
{
    for (auto [kind, list] : {std::pair{TPartKindType::pkWall, WallMaterialDB},
                              std::pair{TPartKindType::pkFloor, FloorMaterialDB},
                              std::pair{TPartKindType::pkCeiling, CeilingMaterialDB},
                              std::pair{TPartKindType::pkRoof, RoofMaterialDB}})
        UpdatePlaneMaterialConduction(kind, Required(list, kind));
}

// The three earth-floor kinds share one list. Kinds not listed here return nullptr.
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

// Copies the initial folder recursively, overwriting files of the same name, and then loads with
// file state recorded. The error_code overloads are used so that each failure becomes an
// EFileError carrying the path.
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
    // When the folder does not exist, || skips is_empty. A folder with no entries is treated like
    // a missing one.
    if (!exists || std::filesystem::is_empty(FMaterialDir, ec)) {
        InstallInitialSet(initialDir);
        return;
    }
    // A data folder of an earlier version gains the data files it does not have yet; copy_file
    // without overwriting keeps whatever the user has.
    const std::filesystem::path table = FMaterialDir / TUnfloorLineHeatTransferTableFile::FileName;
    // Only copies when the table file is missing from the data folder and the initial set actually
    // has one. Otherwise Load falls back as described below.
    if (!std::filesystem::exists(table, ec) && std::filesystem::exists(initialDir / table.filename(), ec)) {
        std::filesystem::copy_file(initialDir / table.filename(), table, std::filesystem::copy_options::skip_existing,
                                   ec);
        if (ec)
            throw EFileError("基礎の線熱貫流率表をデータフォルダにコピーできません: " + PathText(table) + " (" +
                             ec.message() + ")");
    }
    Load();
}

// Prefers the data folder's copy, then the installed one. When neither exists it returns the
// data-folder path, so the read reports that path.
std::filesystem::path TAllMaterialDatabase::UnfloorLineHeatTransferTableFileName() const
{
    const std::filesystem::path own = FMaterialDir / TUnfloorLineHeatTransferTableFile::FileName;
    std::error_code ec;
    if (std::filesystem::exists(own, ec))
        return own;
    const std::filesystem::path installed = InitialMaterialDir() / TUnfloorLineHeatTransferTableFile::FileName;
    return std::filesystem::exists(installed, ec) ? installed : own;
}

void TAllMaterialDatabase::SaveUnfloorLineHeatTransferTable(const TUnfloorLineHeatTransferTable& table)
{
    if (!UnfloorLineHeatTransferTable)
        throw std::logic_error("材料データベースに基礎の線熱貫流率表が設定されていません");
    // Always writes into the data folder, even when the table was loaded from the installed set.
    // It writes before updating memory, so a failed write leaves the in-memory table unchanged.
    TUnfloorLineHeatTransferTableFile::Write(FMaterialDir / TUnfloorLineHeatTransferTableFile::FileName, table);
    *UnfloorLineHeatTransferTable = table;
}

// Points every member of the set at this object's fields. The set does not own them, so this
// object must outlive the set's use of them.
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
    set.UnfloorLineHeatTransferTable = &UnfloorLineHeatTransfer;
}

// Every list pointer of base is dereferenced here, so base needs all eight lists set. Each copy's
// revision is recorded right after copying so that Restore can spot later edits.
TMaterialSetCopy::TMaterialSetCopy(const TAllMaterialDatabase& base)
{
    FLists.Attach(FSet);
    FSet.SetMaterialDir(base.MaterialDir());
    if (base.ShadeCoefficient)
        FLists.Shade.Assign(*base.ShadeCoefficient);
    if (base.UnfloorLineHeatTransferTable)
        FLists.UnfloorLineHeatTransfer = *base.UnfloorLineHeatTransferTable;
    FBaseWindow = base.WindowMaterialDB;
    FBaseGlass = base.WindowGlassDB;
    for (auto [from, to] : {std::pair{base.WallMaterialDB, &FLists.Wall}, std::pair{base.WindowMaterialDB, &FLists.Window},
                            std::pair{base.DoorMaterialDB, &FLists.Door}, std::pair{base.CeilingMaterialDB, &FLists.Ceiling},
                            std::pair{base.RoofMaterialDB, &FLists.Roof}, std::pair{base.FloorMaterialDB, &FLists.Floor},
                            std::pair{base.UnfloorMaterialDB, &FLists.Unfloor}})
        FCopies.push_back({from, to, 0});
    FCopies.push_back({base.WindowGlassDB, &FLists.WindowGlass, 0});
    for (TListCopy& list : FCopies) {
        list.Copy->Assign(*list.Base);
        list.Revision = list.Copy->Revision();
    }
    PairDoubleEntries();
}

// Pairs each double window or glass in the copy with the base entry of the same title. Entries
// with no matching base entry get no pair. The pairs hold pointers into the lists' entries, which
// is why they are rebuilt whenever a list is reassigned.
void TMaterialSetCopy::PairDoubleEntries()
{
    FDoubleWindows.clear();
    FDoubleGlasses.clear();
    for (const auto& material : FLists.Window.Materials())
        if (auto* copy = dynamic_cast<TDoubleWindowMaterial*>(material.get()))
            if (auto* base = dynamic_cast<const TDoubleWindowMaterial*>(FBaseWindow->GetMaterial(copy->Title)))
                FDoubleWindows.emplace_back(copy, base);
    for (const auto& material : FLists.WindowGlass.Materials())
        if (auto* copy = dynamic_cast<TDoubleWindowGlassMaterial*>(material.get()))
            if (auto* base = dynamic_cast<const TDoubleWindowGlassMaterial*>(FBaseGlass->GetMaterial(copy->Title)))
                FDoubleGlasses.emplace_back(copy, base);
}

// Lists whose revision is unchanged are kept as they are; only the edited ones are copied again
// from base.
void TMaterialSetCopy::Restore()
{
    bool isRecopied = false;
    for (TListCopy& list : FCopies) {
        if (list.Copy->Revision() == list.Revision)
            continue;
        list.Copy->Assign(*list.Base);
        list.Revision = list.Copy->Revision();
        isRecopied = true;
    }
    if (isRecopied)
        PairDoubleEntries();
    // The member values the last document's calculation left (by its shading and season, or kept
    // from an earlier document where a member is missing) are put back.
    for (auto [copy, base] : FDoubleWindows) {
        copy->OutsideWindowHeatTransfer = base->OutsideWindowHeatTransfer;
        copy->InsideWindowHeatTransfer = base->InsideWindowHeatTransfer;
    }
    for (auto [copy, base] : FDoubleGlasses) {
        copy->OutsideInsolationHeatCoefficient = base->OutsideInsolationHeatCoefficient;
        copy->InsideInsolationHeatCoefficient = base->InsideInsolationHeatCoefficient;
    }
}

// Returns nullptr when no database is attached, as well as for kinds that have no list.
TMaterialDatabase* TAppCommonData::PartMaterialDB(TPartKindType PartKind)
{
    return FAllMaterialDB ? FAllMaterialDB->GetPartMaterialDB(PartKind) : nullptr;
}

// Returns nullptr when there is no list for the kind. Otherwise the result is whatever the list's
// GetMaterial returns for the name.
TMaterial* TAppCommonData::GetPartMaterial(TPartKindType PartKind, const std::string& MaterialName)
{
    TMaterialDatabase* list = PartMaterialDB(PartKind);
    return list ? list->GetMaterial(MaterialName) : nullptr;
}

} // namespace kalvora
