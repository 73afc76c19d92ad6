/*
 * Helpers behind the list editing dialogs: checking and making up entry names, splitting and
 * matching the ';'-separated category text, formatting the numbers and rows the lists show,
 * finding where an entry moves, and writing a list's files. DesignListColumns,
 * IsDesignListNumberColumn and DesignListCells describe the same row for each kind and have to
 * agree column by column. WriteMaterialListFiles builds the file object of the kind through
 * ListFileOf; when Write refuses because the files changed elsewhere, it reloads the shown list
 * from the files before passing the refusal on.
 */
#include "database/MaterialEditing.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "database/ConductionMaterialDatabaseFile.h"
#include "database/WindowGlassDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/MaterialUtils.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <algorithm>

namespace kalvora {

namespace {

// A material name that begins with this text is refused by MaterialNameError.
constexpr std::string_view kSealedAirLayerName = "空気層(面材で密閉されたもの)";

} // namespace

// ---- Names ----------------------------------------------------------------------------------

std::string MaterialNameError(const std::string& name, const std::string& oldName, const TMaterialDatabase& list)
{
    if (name.empty())
        return "材料名が入力されていません";
    const char first = name.front();
    // '@' and '$' begin entry lines in the list files, so names may not start with them; '[' is
    // refused the same way.
    if (first == '[' || first == '@' || first == '$')
        return std::string("材料名に\"") + first + "\"を使用することはできません";
    if (std::string_view(name).starts_with(kSealedAirLayerName))
        return "材料名に\"" + std::string(kSealedAirLayerName) + "\"を使用することはできません";
    // Keeping the old name while editing is not a duplicate; any other name already in the list
    // is.
    if (name != oldName && list.GetMaterial(name))
        return "同じ材料名が存在します";
    return {};
}

std::string SpecificationNameError(const std::string& name, const std::string& oldName,
                                   const TMaterialDatabase& list, const std::string& duplicateMessage)
{
    if (name.empty())
        return "名称を設定して下さい";
    if (name != oldName && list.GetMaterial(name))
        return duplicateMessage;
    return {};
}

std::string CopyTitle(const std::string& source, const TMaterialDatabase& list)
{
    // Example: "Wall" gives "Wall - コピー"; when that is taken, "Wall - コピー(2)", then "(3)" and so
    // on until a free name is found.
    const std::string base = source + " - コピー";
    if (!list.GetMaterial(base))
        return base;
    for (int n = 2;; ++n) {
        std::string title = base + "(" + std::to_string(n) + ")";
        if (!list.GetMaterial(title))
            return title;
    }
}

std::string DuplicateTitle(const std::string& source, const TMaterialDatabase& list)
{
    // Unlike CopyTitle this never returns the plain name; it starts at "(2)".
    for (int n = 2;; ++n) {
        std::string title = source + "(" + std::to_string(n) + ")";
        if (!list.GetMaterial(title))
            return title;
    }
}

// ---- Categories -----------------------------------------------------------------------------

std::vector<std::string> SplitCategory(const std::string& category)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        // When no ';' remains, end is npos and substr takes the rest. Example: "a;;b" gives "a",
        // "", "b", and an empty category gives one empty piece.
        const std::size_t end = category.find(';', start);
        pieces.push_back(category.substr(start, end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

bool CategoryMatches(const std::string& category, const std::string& chosen)
{
    if (chosen == kAllCategories)
        return true;
    // An entry without a category matches only the "no category" choice.
    if (category.empty())
        return chosen == kNoCategory;
    const auto pieces = SplitCategory(category);
    return std::find(pieces.begin(), pieces.end(), chosen) != pieces.end();
}

std::vector<std::string> CollectCategories(const TMaterialDatabase& list,
                                           const std::function<bool(const TMaterial&)>& include)
{
    std::vector<std::string> items;
    auto listed = [&](const std::string& text) { return std::find(items.begin(), items.end(), text) != items.end(); };
    for (const auto& material : list.Materials()) {
        if (!include(*material))
            continue;
        // An empty category is listed under the "no category" item. A whole category text already
        // listed is skipped; otherwise each of its pieces not yet listed is added in order.
        const std::string category = material->Category.empty() ? std::string(kNoCategory) : material->Category;
        if (listed(category))
            continue;
        for (const std::string& piece : SplitCategory(category))
            if (!listed(piece))
                items.push_back(piece);
    }
    return items;
}

bool IsDesignSpecification(const TMaterial& material)
{
    // Any plane material counts, including the guided and foundation specifications taken as one.
    return dynamic_cast<const TPlaneMaterial*>(&material) != nullptr;
}

bool IsWindowSpecification(const TMaterial& material)
{
    const auto* window = dynamic_cast<const TWindowMaterial*>(&material);
    return window && window->IsSpecification;
}

// ---- Numbers as the lists show them ---------------------------------------------------------

std::string ConductionText(Extended lambda)
{
    std::string text = FormatFixed(lambda, 3);
    // A λ that rounds to zero at three decimals is shown as "-".
    return text == "0.000" ? "-" : text;
}

std::string UValueText(Extended u)
{
    return FormatFixed(u, 2);
}

std::string EtaText(Extended eta)
{
    return FormatFixed(eta, 3);
}

std::string MaterialValueText(const TMaterial& material, bool isGlassList)
{
    // In the glass list a double glass shows the η it computes, a plain glass its η without
    // shading, and any other entry an empty cell.
    if (isGlassList) {
        if (const auto* doubleGlass = dynamic_cast<const TDoubleWindowGlassMaterial*>(&material))
            return EtaText(doubleGlass->InsolationHeatCoefficient());
        if (const auto* glass = dynamic_cast<const TWindowGlassMaterial*>(&material))
            return EtaText(glass->NotSolarShelter);
        return {};
    }
    if (const auto* conduction = dynamic_cast<const TConductionMaterial*>(&material))
        return ConductionText(conduction->ConductionCoefficient);
    if (dynamic_cast<const THeatTransferMaterial*>(&material))
        return UValueText(material.HeatTransferCoefficient());
    return {};
}

// ---- The design specification list ----------------------------------------------------------

namespace {

bool IsConstructionKind(TPartKindType kind)
{
    return kind == TPartKindType::pkWall || kind == TPartKindType::pkCeiling || kind == TPartKindType::pkRoof ||
           kind == TPartKindType::pkFloor;
}

bool IsFoundationKind(TPartKindType kind)
{
    return kind == TPartKindType::pkUnfloor;
}

} // namespace

bool IsDesignListEntry(TPartKindType kind, const TMaterial& material)
{
    // Construction kinds take plane specifications but not foundation ones; windows take only
    // window specifications; doors take every U-valued entry.
    if (IsConstructionKind(kind))
        return dynamic_cast<const TPlaneMaterial*>(&material) && !dynamic_cast<const TUnfloorDesignMaterial*>(&material);
    if (kind == TPartKindType::pkWindow)
        return IsWindowSpecification(material);
    if (kind == TPartKindType::pkDoor)
        return dynamic_cast<const THeatTransferMaterial*>(&material) != nullptr;
    if (IsFoundationKind(kind))
        return dynamic_cast<const TUnfloorDesignMaterial*>(&material) != nullptr;
    return false;
}

std::vector<std::string> DesignListColumns(TPartKindType kind)
{
    if (IsConstructionKind(kind))
        return {"設計仕様名", "種類", "U値", "断熱", "断熱材", "厚さ", "熱橋比率", "断熱", "断熱材", "厚さ"};
    if (kind == TPartKindType::pkWindow)
        return {"窓仕様名", "断熱仕様", "U値", "ガラス仕様", "幅", "高さ", "建具の種類"};
    if (kind == TPartKindType::pkDoor)
        return {"ドア", "U値"};
    if (IsFoundationKind(kind))
        return {"設計仕様", "種類", "断熱仕様"};
    return {};
}

bool IsDesignListNumberColumn(TPartKindType kind, int column)
{
    // Indexes into DesignListColumns' row: for constructions U, both thicknesses and the ratio;
    // for windows U, width and height.
    if (IsConstructionKind(kind))
        return column == 2 || column == 5 || column == 6 || column == 9;
    if (kind == TPartKindType::pkWindow)
        return column == 2 || column == 4 || column == 5;
    if (kind == TPartKindType::pkDoor)
        return column == 1;
    return false;
}

std::vector<std::string> DesignListCells(TPartKindType kind, const TMaterial& material, const TMaterialDatabase& list)
{
    std::vector<std::string> cells{material.Title};
    if (IsConstructionKind(kind)) {
        // The U the construction gives against the outside air, as its dialog shows it.
        auto uText = [&](const TPlaneMaterial& plane) {
            // A construction whose U cannot be previewed shows "-".
            const auto u = PreviewHeatTransferCoefficient(kind, plane, list);
            return u ? UValueText(*u) : std::string("-");
        };
        if (const auto* multiple = dynamic_cast<const TMultipleMaterial*>(&material)) {
            cells.push_back("定形");
            cells.push_back(uText(*multiple));
            if (multiple->InnerInsulation) {
                cells.insert(cells.end(), {"充填", multiple->InnerInsulation->Title,
                                           FloatToText(multiple->InnerInsulation->Thickness),
                                           FloatToText(multiple->InnerPillarAreaRatio)});
            }
            if (multiple->OuterInsulation) {
                cells.insert(cells.end(), {"外張", multiple->OuterInsulation->Title,
                                           FloatToText(multiple->OuterInsulation->Thickness)});
                // An outer insulation alone fills the first group, and "-" stands in the ratio
                // column.
                if (!multiple->InnerInsulation)
                    cells.push_back("-");
            }
        } else if (const auto* plane = dynamic_cast<const TPlaneMaterial*>(&material)) {
            cells.push_back("詳細");
            cells.push_back(uText(*plane));
            int shown = 0;
            for (const auto& section : plane->ChildList) {
                for (const auto& layer : section->ChildList) {
                    const TMaterial* named = list.GetMaterial(layer->Title);
                    // Shows at most two layers, those whose list entry's category contains "断熱材";
                    // layers whose names are not in the list are skipped.
                    if (shown == 2 || !named || named->Category.find("断熱材") == std::string::npos)
                        continue;
                    const auto* c = dynamic_cast<const TConductionMaterial*>(layer.get());
                    cells.insert(cells.end(), {"-", layer->Title, c ? FloatToText(c->Thickness) : "", "-"});
                    ++shown;
                }
            }
        }
    } else if (kind == TPartKindType::pkWindow) {
        // The reference dynamic_cast throws std::bad_cast when the entry is not a window, so only
        // window entries may be passed for pkWindow.
        const auto& window = dynamic_cast<const TWindowMaterial&>(material);
        const TMaterial* insulation = list.GetMaterial(window.Insulation);
        cells.push_back(window.Insulation);
        // An insulation name missing from the list gives an empty U cell.
        cells.push_back(insulation ? UValueText(insulation->HeatTransferCoefficient()) : "");
        cells.push_back(window.GlassKind);
        cells.push_back(window.IsSize ? FormatFixed(window.Width, 2) : "-");
        cells.push_back(window.IsSize ? FormatFixed(window.Height, 2) : "-");
        cells.push_back(std::string(WindowFrameKindInfo(window.FrameKind).ShortName));
    } else if (kind == TPartKindType::pkDoor) {
        cells.push_back(UValueText(material.HeatTransferCoefficient()));
    } else if (const auto* unfloor = dynamic_cast<const TUnfloorDesignMaterial*>(&material)) {
        cells.push_back(unfloor->UnfloorKind == TUnfloorType::utBetakiso ? "べた基礎" : "布基礎");
        cells.push_back(UnfloorInsulationText(*unfloor));
    }
    return cells;
}

// ---- Moving entries -------------------------------------------------------------------------

int MoveTarget(const TMaterialDatabase& list, int index, int step,
               const std::function<bool(const TMaterial&)>& isPeer)
{
    // Searches from the next entry in the direction of `step` and skips entries that are not
    // peers. Example: index 3, step -1 checks 2, 1, 0 and gives -1 when none is a peer.
    for (int i = index + step; i >= 0 && i < list.Count(); i += step)
        if (isPeer(*list.Items(i)))
            return i;
    return -1;
}

namespace {

std::unique_ptr<TMaterialDatabaseFile> ListFileOf(const std::filesystem::path& dir, TPartKindType kind, bool isGlassList,
                                                  TMaterialDatabase& list)
{
    std::unique_ptr<TMaterialDatabaseFile> file;
    // A glass list uses the glass file whatever the kind; every kind other than window and door
    // uses the conduction file.
    if (isGlassList)
        file = std::make_unique<TWindowGlassDatabaseFile>();
    else if (kind == TPartKindType::pkWindow)
        file = std::make_unique<TWindowDatabaseFile>();
    else if (kind == TPartKindType::pkDoor)
        file = std::make_unique<THeatTransferMaterialDatabaseFile>();
    else
        file = std::make_unique<TConductionMaterialDatabaseFile>();
    file->SetPath(dir);
    // The outer and wall foundation kinds share the pkUnfloor files.
    file->SetPartKind(kind == TPartKindType::pkUnfloorOuter || kind == TPartKindType::pkUnfloorWall
                          ? TPartKindType::pkUnfloor
                          : kind);
    file->MaterialDatabase = &list;
    return file;
}

// `shown` takes what the files hold now. Entries it holds that its files never had (brought by an
// open document) stay, as the building may use them.
void ReloadMaterialList(const std::filesystem::path& dir, TPartKindType kind, bool isGlassList, TMaterialDatabase& shown)
{
    std::vector<std::unique_ptr<TMaterial>> own;
    // Keeps copies of entries whose titles the recorded file state does not hold; without any file
    // state every entry is kept. An entry CloneMaterial cannot copy is dropped.
    for (const auto& material : shown.Materials())
        if (!shown.FileState || !shown.FileState->Texts.count(material->Title))
            if (auto copy = CloneMaterial(*material))
                own.push_back(std::move(copy));
    const auto file = ListFileOf(dir, kind, isGlassList, shown);
    // Recording the state right after Read lets the next Write compare against the files just
    // read.
    file->Read();
    file->RecordFileState();
    // An entry the files now hold under the same title takes precedence over the kept copy.
    for (auto& material : own)
        if (!shown.GetMaterial(material->Title))
            shown.Add(std::move(material));
}

} // namespace

std::vector<std::string> WriteMaterialListFiles(const std::filesystem::path& dir, TPartKindType kind, bool isGlassList,
                                                TMaterialDatabase& list, TMaterialDatabase* shown)
{
    try {
        // The returned texts are the notes Write gives about catching up with changed files.
        return ListFileOf(dir, kind, isGlassList, list)->Write();
    } catch (const EListChangedElsewhere&) {
        // With no shown list nothing is reloaded and only the refusal goes on.
        if (shown) {
            try {
                ReloadMaterialList(dir, kind, isGlassList, *shown);
            } catch (const std::exception&) {
                // The refusal is what the user needs to hear; the list stays as it was.
            }
        }
        // Rethrows the original EListChangedElsewhere, whether or not the reload worked.
        throw;
    }
}

} // namespace kalvora
