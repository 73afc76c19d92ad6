/*
 * Carries out material replacement in a building tree and in building files, and finds the
 * material a replace dialog starts from. TMaterialReplace::Replace walks the tree depth first and
 * renames each matching slot that PartKind chooses. TFileMaterialReplace reads a source file into
 * a fresh building against a restored copy of the material set, runs that in-memory replacement
 * with the copy as its set, and saves only when something matched. Glass and thickness decisions
 * depend on the set's window list and on the part classes, so the set a replacement holds decides
 * which windows take part.
 */
#include "search/MaterialReplace.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/Version.h"
#include "database/AllMaterialDatabase.h"
#include "database/CompanyInfo.h"
#include "document/BuildingFile.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "search/PartWalk.h"

#include <chrono>

namespace kalvora {

namespace {

bool IsGeneralKind(TPartKindType kind)
{
    // Only these four kinds can have a thickness written by a replacement, and then only into a
    // TGeneralPart.
    return kind == TPartKindType::pkWall || kind == TPartKindType::pkCeiling || kind == TPartKindType::pkRoof ||
           kind == TPartKindType::pkFloor;
}

// A window's glass is its own when its entry is a plain window of the list; a window specification
// fixes the glass itself, and an entry the list does not know gives nothing to go by.
bool IsGlassReplaceable(const TWindowPart& window, const TAllMaterialDatabase* set)
{
    // No set, or no window list in it, means no window's glass counts as replaceable, so a glass
    // replacement changes nothing.
    const TMaterialDatabase* list = set ? set->GetPartMaterialDB(TPartKindType::pkWindow) : nullptr;
    if (!list)
        return false;
    const auto* entry = dynamic_cast<const TWindowMaterial*>(list->GetMaterial(window.MaterialName));
    return entry && !entry->IsSpecification;
}

} // namespace

bool TMaterialReplace::Replace()
{
    IsChange = false;
    ChangeCount = 0;
    if (!Building)
        return false;
    // Shared by every slot kind: a slot matches only on the exact name, and a null thickness
    // pointer (glass, or a part that is not general) keeps the part's thickness even with
    // IsThickness on. Replacing a name by itself still counts, so ChangeCount is the number of
    // matching slots.
    auto replaceSlot = [this](std::string& name, Extended* thickness) {
        if (name != SearchMaterial)
            return;
        name = ReplaceMaterial;
        if (IsThickness && thickness)
            *thickness = Thickness;
        ++ChangeCount;
    };
    // Nodes that are not TPart hold no slots and are passed over.
    for (TBasePart* node : PartsDepthFirst<TBasePart>(*Building)) {
        auto* part = dynamic_cast<TPart*>(node);
        if (!part)
            continue;
        if (PartKind == TPartKindType::pkWindowGlass) {
            if (auto* window = dynamic_cast<TWindowPart*>(part); window && IsGlassReplaceable(*window, AllMaterialDB))
                replaceSlot(window->GlassKind, nullptr);
        } else if (PartKind == TPartKindType::pkUnfloor) {
            // All three foundation kinds are searched; only slots whose flag is on are visited.
            if (IsFoundationKind(part->PartKind))
                ForEachInsulationSlot(*part, [&](std::string& name, Extended& thickness) { replaceSlot(name, &thickness); });
        } else if (part->PartKind == PartKind) {
            // A part of the chosen kind that is not a TGeneralPart still has its name replaced,
            // but never its thickness.
            const bool hasThickness = IsGeneralKind(PartKind) && dynamic_cast<TGeneralPart*>(part);
            replaceSlot(part->MaterialName, hasThickness ? &part->Thickness : nullptr);
        }
    }
    IsChange = ChangeCount > 0;
    return IsChange;
}

bool TFileMaterialReplace::Replace()
{
    if (!AllMaterialDB)
        throw EKalvoraError("材料の一覧が指定されていません");
    // A fresh copy per call, so this single-file run never merges the file's entries into
    // AllMaterialDB.
    TMaterialSetCopy materials(*AllMaterialDB);
    return Replace(materials);
}

bool TFileMaterialReplace::Replace(TMaterialSetCopy& materials)
{
    IsSourceRead = false;
    ChangeCount = 0;
    DifferingMaterials.clear();
    // Restore brings the copy back to the set's state before each file, so entries merged from an
    // earlier file of a batch do not carry over.
    materials.Restore();
    TAllMaterialDatabase& set = materials.Set();
    TBuilding building;
    TCompanyInfo companyInfo;
    TBuildingFile source;
    source.FileName = SourceFileName;
    source.Building = &building;
    source.AllMaterialDB = &set;
    source.CompanyInfo = &companyInfo;
    source.IsMaterialReplace = IsMaterialReplace;
    // Load reads the file into the local building and merges its entries into the copy; if it
    // throws, IsSourceRead stays false, which lets the caller tell a read error.
    source.Load();
    DifferingMaterials = std::move(source.DifferingMaterials);
    const TBuildingFileForm form = BuildingFileFormOf(SourceFileName);
    // From here on any exception comes from replacing or writing.
    IsSourceRead = true;

    TMaterialReplace replace;
    // Copies every setting, then points the in-memory run at the copy so glass decisions use the
    // file's own window entries.
    static_cast<TMaterialReplaceSettings&>(replace) = *this;
    replace.AllMaterialDB = &set;
    replace.Building = &building;
    // No match: nothing is written and ChangeCount stays 0, although DifferingMaterials is already
    // filled.
    if (!replace.Replace())
        return false;
    ChangeCount = replace.ChangeCount;

    // The copy is the same building with other materials: its company, architect, owner and
    // explanatory-document data stay as they were (a batch run has no business replacing them with
    // whatever the settings hold); the file information says which program wrote it, where and when.
    companyInfo.StampFileInformation(ProgramVersion(), PathText(DestFileName),
                                     std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    // The destination is written with the same copy of the set, so the entries the file carried go
    // out with it.
    TBuildingFile dest;
    dest.FileName = DestFileName;
    dest.Building = &building;
    dest.AllMaterialDB = &set;
    dest.CompanyInfo = &companyInfo;
    dest.IsChangeProperty = false;
    dest.WriteTarget = WriteTarget;
    // Saved in the form found for the source file.
    dest.Save(form);
    return true;
}

bool IsThicknessMaterial(const TMaterialDatabase* list, const std::string& name)
{
    // A null list or an unknown name gives false, as do plane (design specification) and
    // heat-transfer entries.
    const TMaterial* material = list ? list->GetMaterial(name) : nullptr;
    return material && !dynamic_cast<const TPlaneMaterial*>(material) &&
           !dynamic_cast<const THeatTransferMaterial*>(material);
}

std::optional<TUsedMaterial> FirstUsedMaterial(const TBuilding& building, TPartKindType kind)
{
    // Returns at the first node that yields a material, so the walk order decides which part wins.
    for (const TBasePart* node : PartsDepthFirst<const TBasePart>(building)) {
        if (kind == TPartKindType::pkWindowGlass) {
            // Any window counts here, including one whose specification fixes its glass and which
            // a replacement would leave alone.
            if (const auto* window = dynamic_cast<const TWindowPart*>(node))
                return TUsedMaterial{window->GlassKind, std::nullopt};
        } else if (kind == TPartKindType::pkUnfloor) {
            std::optional<TUsedMaterial> first;
            // A foundation whose slots are all off yields nothing and the walk goes on; otherwise
            // its first switched-on slot, in slot order, is taken.
            if (IsFoundationKind(node->PartKind))
                ForEachInsulationSlot(*node, [&](const std::string& name, const Extended& thickness) {
                    if (!first)
                        first = TUsedMaterial{name, thickness};
                });
            if (first)
                return first;
        } else if (node->PartKind == kind) {
            // Windows and doors give a name only, never a thickness.
            if (kind == TPartKindType::pkWindow || kind == TPartKindType::pkDoor) {
                if (const auto* opening = dynamic_cast<const TWidthHeightMaterialPart*>(node))
                    return TUsedMaterial{opening->MaterialName, std::nullopt};
            } else if (const auto* part = dynamic_cast<const TPart*>(node)) {
                std::optional<Extended> thickness;
                // Only general parts report a thickness; other parts of the kind give a name
                // alone.
                if (dynamic_cast<const TGeneralPart*>(part))
                    thickness = part->Thickness;
                return TUsedMaterial{part->MaterialName, thickness};
            }
        }
    }
    return std::nullopt;
}

} // namespace kalvora
