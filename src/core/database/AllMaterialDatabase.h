#pragma once

#include "database/MaterialDatabase.h"
#include "database/UnfloorLineHeatTransferTable.h"
#include "database/WindowGlassDatabase.h"
#include "model/PartKind.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kalvora {

class TAppData;
class TDoubleWindowGlassMaterial;
class TDoubleWindowMaterial;

// The set of material lists the user works with: one list per part kind and the shading table.
// The set owns none of them (see TMaterialLists for an owner).
class TAllMaterialDatabase {
public:
    const std::filesystem::path& MaterialDir() const { return FMaterialDir; }
    void SetMaterialDir(std::filesystem::path dir) { FMaterialDir = std::move(dir); }
    // Version of the wall file's header at the last Load.
    int DBVersion() const { return FDBVersion; }

    TMaterialDatabase* WallMaterialDB = nullptr;
    TMaterialDatabase* WindowMaterialDB = nullptr;
    TWindowGlassDatabase* WindowGlassDB = nullptr;
    TMaterialDatabase* DoorMaterialDB = nullptr;
    TMaterialDatabase* CeilingMaterialDB = nullptr;
    TMaterialDatabase* RoofMaterialDB = nullptr;
    TMaterialDatabase* FloorMaterialDB = nullptr;
    TMaterialDatabase* UnfloorMaterialDB = nullptr;
    TInsolationHeatCorrectionCoefficient* ShadeCoefficient = nullptr;
    // The ψ tables of foundation walls; without one every foundation wall takes the ψ that does not
    // depend on the foundation's shape.
    TUnfloorLineHeatTransferTable* UnfloorLineHeatTransferTable = nullptr;

    // Reads every list from the data folder: wall, ceiling, roof, floor, foundation, door, window,
    // glass, then the shading table and the foundation ψ tables (from the initial set when the
    // folder was made before they were data). A failure ends the load with its error: the lists read
    // before it are filled, the failing one holds what was read, the later ones are as they were.
    // The programs open the user's set through OpenMaterialSet (document/MaterialImport), which
    // adds the upgrade import of an older data folder.
    void Load();
    // Reads every list as Load does, for a program that only reads them (a calculation): without the
    // record of each list's files and entries that saving compares with the disk, which costs as
    // much as reading the lists. A set read this way refuses Save and ChangeAndSave (EFileError)
    // until it is loaded with Load.
    void LoadForReading();
    // Writes every list except the shading table, all files or none. Refused (EFileError) after a
    // Load that failed, so that the files on disk are never replaced by the part of them that was read.
    // A list whose files another program wrote since it read them takes that program's entries in
    // first (TMaterialDatabaseFile::CatchUpWithFiles); the notes say so.
    std::vector<std::string> Save();
    // All or nothing: `change` works on a copy of every list, the copy is saved, and only once
    // every file is written do the lists take the copy over. When `change` or the save fails, the
    // lists and the files are as they were (refused like Save after a failed Load).
    std::vector<std::string> ChangeAndSave(const std::function<void(TAllMaterialDatabase& copy)>& change);
    // Gives the layers of the design specifications of the wall, floor, ceiling and roof lists the
    // conductivities of their lists' materials of the same names.
    void SetPlaneMaterialConduction();

    // The list of a part kind; the three foundation kinds share one list. Null for kinds without one.
    TMaterialDatabase* GetPartMaterialDB(TPartKindType PartKind) const;
    TMaterialDatabase* PartMaterialDB(TPartKindType PartKind) const { return GetPartMaterialDB(PartKind); }

    // Copies the files of the initial set (`initialDir`, nested folders included) into the data
    // folder, creating it with its parents and replacing same-named files, then loads.
    void InstallInitialSet(const std::filesystem::path& initialDir);
    // Start-up: installs the initial set when the data folder is missing or empty, else loads. A
    // folder that holds files but not all of the set fails the load with the missing file's name
    // rather than having the user's files overwritten. Data files that an earlier version did not
    // have are copied in from the initial set first; nothing the folder holds is replaced.
    void LoadOrInstall(const std::filesystem::path& initialDir);

    // Where the foundation ψ tables are read from: the data folder's file, or the initial set's
    // while the data folder has none.
    std::filesystem::path UnfloorLineHeatTransferTableFileName() const;
    // Writes `table` to the data folder's file and, once it is written, takes it over.
    void SaveUnfloorLineHeatTransferTable(const TUnfloorLineHeatTransferTable& table);

private:
    void Load(bool isRecorded);
    // Refuses to write after a failed load or a load for reading only (EFileError).
    void CheckWritable() const;

    // The readers and writers of the lists in load order (wall, ceiling, roof, floor, foundation,
    // door, window, glass), each set to its list; a missing list is a programming error.
    std::vector<std::unique_ptr<TMaterialDatabaseFile>> BoundFiles() const;

    std::filesystem::path FMaterialDir;
    int FDBVersion = 0;
    bool FIsLoadFailed = false;
    bool FIsLoadedForReading = false;
};

// Owner of the lists and the shading table of one material set (the main window, the command line).
struct TMaterialLists {
    TMaterialDatabase Wall, Window, Door, Ceiling, Roof, Floor, Unfloor;
    TWindowGlassDatabase WindowGlass;
    TInsolationHeatCorrectionCoefficient Shade;
    TUnfloorLineHeatTransferTable UnfloorLineHeatTransfer;

    // Points every list of `set` at the lists of this owner.
    void Attach(TAllMaterialDatabase& set);
};

// A copy of a material set that many documents use one after another (every batch: the command
// line's calculation and folder replacement, the app's file list and folder replacement).
// Each document merges its materials into the copy and its calculation updates entries in place;
// Restore brings the copy back to the base set before the next document, so that no document sees
// what another one brought or changed, without copying the whole set each time:
// - a list whose entries changed (a document added or replaced materials: its Revision moved) is
//   copied afresh from the base, the calculation's updates of its entries with it;
// - in a list that kept its entries, the calculation refreshes the layers of constructions from
//   their own definition and the list only, which gives the same numbers every time, and writes
//   the member values of double windows and double glasses, which depend on the document: those
//   are put back from the base.
class TMaterialSetCopy {
public:
    // Copies every list and the shading table `base` points at (every one must be there); those lists
    // must outlive this copy. The copy reads and writes the same data folder.
    explicit TMaterialSetCopy(const TAllMaterialDatabase& base);
    TMaterialSetCopy(const TMaterialSetCopy&) = delete;
    TMaterialSetCopy& operator=(const TMaterialSetCopy&) = delete;

    TAllMaterialDatabase& Set() { return FSet; }
    void Restore();

private:
    struct TListCopy {
        const TMaterialDatabase* Base;
        TMaterialDatabase* Copy;
        std::uint64_t Revision;
    };
    template <class T>
    using TPairs = std::vector<std::pair<T*, const T*>>;

    // Pairs the double windows and double glasses of the copy with the base's of the same name.
    void PairDoubleEntries();

    const TMaterialDatabase* FBaseWindow = nullptr;
    const TWindowGlassDatabase* FBaseGlass = nullptr;
    TMaterialLists FLists;
    TAllMaterialDatabase FSet;
    std::vector<TListCopy> FCopies;
    TPairs<TDoubleWindowMaterial> FDoubleWindows;
    TPairs<TDoubleWindowGlassMaterial> FDoubleGlasses;
};

// The current material set and settings of the running program, set once at start-up; parts and
// calculations find their materials through it.
class TAppCommonData {
public:
    TAppCommonData() = delete;

    static TAllMaterialDatabase* AllMaterialDB() { return FAllMaterialDB; }
    static void SetAllMaterialDB(TAllMaterialDatabase* set) { FAllMaterialDB = set; }
    static TAppData* AppData() { return FAppData; }
    static void SetAppData(TAppData* settings) { FAppData = settings; }

    // The list of a part kind in the current set; null without a current set.
    static TMaterialDatabase* PartMaterialDB(TPartKindType PartKind);
    // The material `MaterialName` of the part kind's list; null when the kind has no list or the
    // name is not in it.
    static TMaterial* GetPartMaterial(TPartKindType PartKind, const std::string& MaterialName);

private:
    static inline TAllMaterialDatabase* FAllMaterialDB = nullptr;
    static inline TAppData* FAppData = nullptr;
};

} // namespace kalvora
