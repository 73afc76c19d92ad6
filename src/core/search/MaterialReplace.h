#pragma once

#include "base/Extended.h"
#include "base/TextFile.h"
#include "database/MaterialDifferences.h"
#include "model/PartKind.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kalvora {

class TAllMaterialDatabase;
class TBuilding;
class TMaterialDatabase;
class TMaterialSetCopy;

// What a replacement looks for and what it puts in its place. PartKind chooses the parts and the
// slots compared: the material of walls, ceilings, roofs, floors, windows and doors, the insulation
// slots of foundations (pkUnfloor), or the glass of windows (pkWindowGlass). Names are compared
// exactly (case and every character).
struct TMaterialReplaceSettings {
    TPartKindType PartKind = TPartKindType::pkWall;
    std::string SearchMaterial;
    std::string ReplaceMaterial;
    // Also set the thickness (mm) of each replaced slot; meant for single materials, whose
    // thickness the part carries itself.
    bool IsThickness = false;
    Extended Thickness = 0;
    // The material set; the glass replacement asks it which windows fix their own glass. A file
    // replacement reads the file's entries into a copy of it, which it writes with the building.
    TAllMaterialDatabase* AllMaterialDB = nullptr;
    // A file replacement takes the file's own definition of an entry that the set defines otherwise
    // (as the open that prefers the file's definitions does); otherwise the set's is written.
    bool IsMaterialReplace = false;
};

// The replacement in one building in memory.
//
// Foundations: every insulation slot whose flag is on is compared on its own; a slot whose flag is
// off keeps its name even when it matches. The slots of the earth-floor perimeters and foundation
// walls take part as well as those of the old-method foundations: they come from the same list, and
// a replacement that left half of the foundations on the old insulation would be a wrong building.
// Glass: a window whose entry is a window specification fixes its own glass and is left alone.
class TMaterialReplace : public TMaterialReplaceSettings {
public:
    TBuilding* Building = nullptr;
    // Set by Replace: at least one slot matched (replacing a name by itself counts).
    bool IsChange = false;
    // Set by Replace: how many slots were replaced.
    int ChangeCount = 0;

    bool Replace();
};

// The replacement in one building file: SourceFileName is read, replaced and, when anything matched,
// written to DestFileName in the form the source had (building file or plain XML). The written file
// keeps the source's company, architect, owner and explanatory-document data and gets fresh file
// information (version, name, date). A file without a match writes nothing.
//
// The file's entries are merged into a copy of AllMaterialDB, never into the set itself: neither the
// set nor the next file of a batch sees them.
class TFileMaterialReplace : public TMaterialReplaceSettings {
public:
    std::filesystem::path SourceFileName;
    std::filesystem::path DestFileName;
    // How DestFileName is written (a folder run follows no link in its destination).
    TWriteTarget WriteTarget = TWriteTarget::wtNamed;
    // Set by Replace once the source has been read completely: an error after that is a write error.
    bool IsSourceRead = false;
    // Set by Replace: how many slots were replaced.
    int ChangeCount = 0;
    // Set by Replace once the source has been read: its entries that the set defines otherwise.
    std::vector<TDifferingMaterial> DifferingMaterials;

    // True when the file held a match and the changed file was written.
    bool Replace();
    // The same with a copy of AllMaterialDB that the caller keeps for a batch; it is restored first.
    bool Replace(TMaterialSetCopy& materials);
};

// True when `name` is an entry of `list` that is a single conduction material: not a design
// specification and not a U-valued entry (window, door, glass). Only such a replacement may set a
// thickness.
bool IsThicknessMaterial(const TMaterialDatabase* list, const std::string& name);

// The first material the tree uses for a replacement of `kind`, in tree order, with the thickness
// the part gives it (no thickness for windows, doors and glass): the replace dialog starts there.
struct TUsedMaterial {
    std::string Name;
    std::optional<Extended> Thickness;
};
std::optional<TUsedMaterial> FirstUsedMaterial(const TBuilding& building, TPartKindType kind);

} // namespace kalvora
