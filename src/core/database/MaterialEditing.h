#pragma once

#include "base/Extended.h"
#include "database/MaterialDatabase.h"
#include "materials/MultipleMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "model/PartKind.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rules behind the material and design specification dialogs: which names are accepted, how
// copies are named, how categories filter a list, how the typed inputs of a construction become a
// specification and what U it gives. The dialogs only show and collect; everything they decide is
// here so that it is the same for every caller and tested without a window.
namespace kalvora {

// A refused input: the message to show and the input it concerns (a field name of the input
// structure, for the focus); an empty message means the input passed.
struct TInputError {
    std::string Message;
    std::string Field;
    explicit operator bool() const { return !Message.empty(); }
};

// ---- Names ----------------------------------------------------------------------------------

// Name check of a material entry: empty, a first character "[", "@" or "$" (they mark records in
// the files), the sealed-air-layer name that the program reserves, or a name other than `oldName`
// that the list already holds. Empty text when the name passes.
std::string MaterialNameError(const std::string& name, const std::string& oldName, const TMaterialDatabase& list);

// Name check of a design specification: empty ("名称を設定して下さい") or another entry's name
// (`duplicateMessage`).
std::string SpecificationNameError(const std::string& name, const std::string& oldName,
                                   const TMaterialDatabase& list,
                                   const std::string& duplicateMessage = "同じ材料名が存在します");

// Title of a copy made in a material list: "A - コピー", then "A - コピー(2)", "A - コピー(3)"…
std::string CopyTitle(const std::string& source, const TMaterialDatabase& list);
// Title of a duplicated design specification: "A(2)", "A(3)"… (the first that is free).
std::string DuplicateTitle(const std::string& source, const TMaterialDatabase& list);

// ---- Categories -----------------------------------------------------------------------------

inline constexpr const char* kAllCategories = "すべて";
inline constexpr const char* kNoCategory = "未分類";
// Metals seldom make a layer of a house's envelope: the layer dialogs offer them after the rest.
inline constexpr const char* kLayerLastCategory = "金属";

// A category may name several, separated by ";".
std::vector<std::string> SplitCategory(const std::string& category);
// "すべて" matches every entry; any other choice matches an entry one of whose pieces equals it.
// An entry without a category is filed under "未分類".
bool CategoryMatches(const std::string& category, const std::string& chosen);
// The distinct categories of the entries `include` accepts, in list order, each multi-piece
// category split into its pieces; "未分類" stands for the entries without one, which keep none.
std::vector<std::string> CollectCategories(const TMaterialDatabase& list,
                                           const std::function<bool(const TMaterial&)>& include);

bool IsDesignSpecification(const TMaterial& material);  // a construction, guided or foundation specification
bool IsWindowSpecification(const TMaterial& material);

// ---- Numbers as the lists show them ---------------------------------------------------------

std::string ConductionText(Extended lambda); // three decimals, "-" for 0
std::string UValueText(Extended u);          // two decimals
std::string EtaText(Extended eta);           // three decimals
// The value cell of an entry in a material list: λ, U or η by class (glass lists show η).
std::string MaterialValueText(const TMaterial& material, bool isGlassList);

// ---- The design specification list ----------------------------------------------------------

// Whether the design list of a part kind shows the entry: constructions for walls, ceilings,
// roofs and floors, window specifications for windows, U-valued entries for doors, foundation
// specifications for foundations.
bool IsDesignListEntry(TPartKindType kind, const TMaterial& material);
// The cells of the entry's row, caption first (see the column captions of the kind).
std::vector<std::string> DesignListCells(TPartKindType kind, const TMaterial& material, const TMaterialDatabase& list);
// Column captions of a kind's design list; empty for kinds without a list.
std::vector<std::string> DesignListColumns(TPartKindType kind);
// Whether a column of the kind's list holds numbers (shown right-aligned).
bool IsDesignListNumberColumn(TPartKindType kind, int column);

// ---- Moving entries -------------------------------------------------------------------------

// Where an entry at `index` lands when moved one step (−1 up, +1 down): the position of the next
// entry in that direction that `isPeer` accepts; -1 when there is none.
int MoveTarget(const TMaterialDatabase& list, int index, int step,
               const std::function<bool(const TMaterial&)>& isPeer);

// ---- Detailed construction ------------------------------------------------------------------

inline constexpr int kMaxSectionCount = 6;

// A thickness cell: a number in mm, or "#" and a number for a layer crossed by framing, whose
// materials then carry the reduction ratio 0.9.
struct TLayerThickness {
    Extended Thickness = 0;
    bool IsReductionRatio = false;
};
bool ParseLayerThickness(const std::string& text, TLayerThickness& result);
std::string LayerThicknessText(Extended thickness, bool isReductionRatio);

struct TPlaneSectionInput {
    std::string Title;
    std::string Ratio; // percent, as typed
};
struct TPlaneLayerInput {
    std::string Thickness;              // as typed, "#" allowed
    std::vector<std::string> Materials; // one per section
};
// What the detailed construction dialog holds: sections as columns, layers as rows.
struct TPlaneMaterialInput {
    std::string Title;
    std::string Category;
    std::vector<TPlaneSectionInput> Sections;
    std::vector<TPlaneLayerInput> Layers;

    // One section "面1" of 100 % and one empty layer.
    static TPlaneMaterialInput New();
    static TPlaneMaterialInput Of(const TPlaneMaterial& material);

    // Adds an empty section unless there are six; false when refused.
    bool AddSection();
    // Removes a section; the only section is emptied instead.
    void DeleteSection(int section);
    // Appends an empty layer row, reusing a last row without materials; returns its index.
    int AppendLayer();
    // What an empty ratio cell is filled with when edited: 100 minus the other sections' ratios
    // when those add up to more than 0, else empty.
    std::string SuggestedRatio(int section) const;
    // Puts a filled insulation into `row`: the insulation in section 1, "天然木材" in section 2
    // (made when missing, the other layers then running through it too), ratios 100 − framing and
    // framing, names "断熱部"/"柱部" where empty.
    void SetFilledInsulation(int row, const std::string& insulation, const std::string& thickness,
                             Extended framingRatio);
    // The same material in every section of `row`.
    void SetLayerForAllSections(int row, const std::string& material, const std::string& thickness);
};

// Ratios must be numbers adding up to exactly 100; every thickness must be a number ("#" allowed).
TInputError CheckPlaneMaterialInput(const TPlaneMaterialInput& input);
// Clears `target` and builds it from the (checked) input: layers made by name, thickness per row,
// "#" rows with reduction ratio 0.9. Conductivities are left for the list to fill.
void BuildPlaneMaterial(const TPlaneMaterialInput& input, TPlaneMaterial& target);

// ---- Framing of filled insulation -----------------------------------------------------------

// The framing methods offered for a part kind, "その他" (wbElse) always last.
std::vector<TWoodHeatBridgeType> WoodHeatBridgeChoices(TPartKindType kind);
// The method of the `index`-th choice; wbElse for "その他" or no choice, wbZairaiCeiling for any
// ceiling choice.
TWoodHeatBridgeType WoodHeatBridgeOfChoice(TPartKindType kind, int index);
// The framing ratio a method presets, as an integer text ("17"); "0" for wbElse.
std::string WoodHeatBridgeRatioText(TWoodHeatBridgeType method);

// ---- Guided construction --------------------------------------------------------------------

struct TMultipleMaterialInput {
    std::string Title;
    std::string Category;
    bool IsInner = false;
    std::string InnerMaterial;
    std::string InnerThickness = "0";
    TWoodHeatBridgeType InnerMethod = TWoodHeatBridgeType::wbElse;
    std::string InnerRatio = "0";
    bool IsOuter = false;
    std::string OuterMaterial;
    std::string OuterThickness = "0";
    bool IsOuterReduction = false;

    static TMultipleMaterialInput Of(const TMultipleMaterial& material);
};

// Checks after the name check; `carried` holds the boards and finishes of an edited
// specification, which the dialog takes over unchanged (null for a new one).
TInputError CheckMultipleMaterialInput(const TMultipleMaterialInput& input, const TMultipleMaterial* carried);
// Resets `target` and builds it; its sections are derived (floors inside to outside).
void BuildMultipleMaterial(const TMultipleMaterialInput& input, TPartKindType kind,
                           const TMultipleMaterial* carried, TMultipleMaterial& target);

// ---- Foundation specification ---------------------------------------------------------------

struct TUnfloorGroupInput {
    bool IsOn = false;
    std::string Material;
    std::string Thickness = "0";
    std::string Width = "0"; // slab groups only
};
struct TUnfloorDesignInput {
    std::string Title;
    std::string Category;
    TUnfloorType Kind = TUnfloorType::utNunoKiso;
    TUnfloorGroupInput KisoOut, KisoIn, TeibanOut, TeibanIn;
    std::string LeveeCrown = "0.4";
    std::string TeibanHeight = "-0.4";
    std::string KisoDepth = "0.4";

    static TUnfloorDesignInput Of(const TUnfloorDesignMaterial& material);
};
// Captions of the four groups in check order.
extern const std::vector<std::string> UnfloorGroupCaptions;
// The slab height of a strip foundation follows the depth of its insulation: W1 0.4 gives "-0.4";
// empty when W1 is not a number.
std::string NunoKisoTeibanHeightText(const std::string& kisoDepth);
TInputError CheckUnfloorDesignInput(const TUnfloorDesignInput& input);
// Resets `target` and builds it. A strip foundation carries no slab insulation and its slab
// height is −W1; inputs that the checks did not need and that are not numbers are stored as 0.
void BuildUnfloorDesignMaterial(const TUnfloorDesignInput& input, TUnfloorDesignMaterial& target);

// The insulation of a foundation specification in one line, as the design list shows it:
// "基礎(室外)[XPS(50)] + 底盤(室内)[XPS(25)]".
std::string UnfloorInsulationText(const TUnfloorDesignMaterial& material);

// ---- A window in one step ------------------------------------------------------------------

// A glass, a window and the window specification that pairs them, entered at once.
struct TWindowAddInput {
    std::string Title;
    std::string Category;
    std::string HeatTransfer; // U of the window, as typed
    std::string Eta[3];       // η of the glass alone, with shoji, with an outside blind
    int GlassSpec = 0;
};
// The names the glass and the window get: the title with the η alone or the U in brackets.
std::string WindowAddGlassName(const TWindowAddInput& input);
std::string WindowAddWindowName(const TWindowAddInput& input);
// U and η must be numbers (any sign); the title, the glass name and the window name must be new.
std::string CheckWindowAddInput(const TWindowAddInput& input, const TMaterialDatabase& windows,
                                const TMaterialDatabase& glasses);
// Puts the glass at the top of `glasses`, the window at the top of `windows` and returns the
// specification (not yet in a list). A name already taken raises EDuplicateKey
// ("…はすでに登録されています") before either list changes.
std::unique_ptr<TMaterial> AddWindowInOneStep(const TWindowAddInput& input, TMaterialDatabase& windows,
                                              TMaterialDatabase& glasses);

// ---- U as the user types --------------------------------------------------------------------

// U (W/m²K) of the construction in a part of `kind` facing outside air, with its layers'
// conductivities taken from `list` by name; no value while a section has no resistance.
std::optional<Extended> PreviewHeatTransferCoefficient(TPartKindType kind, const TPlaneMaterial& construction,
                                                       const TMaterialDatabase& list);
// The same, shown: "U値 0.53 W/㎡K", or "U値 -" when there is none.
std::string PreviewHeatTransferText(TPartKindType kind, const TPlaneMaterial& construction,
                                    const TMaterialDatabase& list);

} // namespace kalvora

namespace kalvora {

// ---- Storing a list -------------------------------------------------------------------------

// Writes `list` as the files of its kind in `dir`: the conduction files (main and group file) of
// walls, ceilings, roofs, floors and foundations, the door file, the window file, or with
// `isGlassList` the glass file. Every file is replaced only once all its lines are ready, so a
// failure (EFileError naming the file) leaves the files as they were.
void WriteMaterialListFiles(const std::filesystem::path& dir, TPartKindType kind, bool isGlassList,
                            TMaterialDatabase& list);

} // namespace kalvora
