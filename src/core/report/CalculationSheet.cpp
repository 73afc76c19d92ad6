/*
 * Builds the calculation sheets from a building's part tree: a simple sheet, and a detailed sheet
 * made of a heat-loss list, summer and winter insolation lists and an area list. Walk visits every
 * envelope part, and a per-sheet row builder turns each part into zero or more rows whose cell
 * texts and numbers are kept side by side. Row widths must match the columns each Make function
 * sets up, including the optional steel, concrete and solar-absorption columns. Callers make a
 * sheet first and then call AddSheetTotals, which appends totals rows after the sorted rows. The
 * result can then be exported as tab text or CSV.
 */
#include "report/CalculationSheet.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "calc/BuildingCalcText.h"
#include "calc/CalcSupport.h"
#include "database/AllMaterialDatabase.h"
#include "materials/PlaneMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartRoundOffUtils.h"
#include "model/PartTreeWalk.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <limits>

namespace kalvora {

namespace {

// Marks a cell that does not apply, such as a horizontal part's direction or a winter value where
// none is shown; as text only, its number stays NaN.
const std::string kNoValue = " - ";

// A cell as it is made: its text and, when it shows a number, that number.
struct TCell {
    TCell(std::string text) : Text(std::move(text)) {}
    TCell(const char* text) : Text(text) {}
    TCell(std::string text, Extended value) : Text(std::move(text)), Value(value) {}

    std::string Text;
    // NaN means the cell carries no number; both text-only constructors leave it so, and consumers
    // can tell numbers from plain text this way.
    Extended Value = std::numeric_limits<Extended>::quiet_NaN();
};
using TCells = std::vector<TCell>;

// The text is rounded to fixed decimals, but Value keeps the unrounded number, so 1.2345 shows as
// "1.23" with 1.2345 stored.
TCell F2(Extended v) { return {FormatFixed(v, 2), v}; }
TCell F3(Extended v) { return {FormatFixed(v, 3), v}; }
TCell Metres(Extended v) { return {FormatFixed(v, 2) + "m", v}; }

// Gives null when the part is not a T, so it serves as a type test in the row builders.
template <typename T>
const T* As(const TBasePart& part)
{
    return dynamic_cast<const T*>(&part);
}

std::string KindName(const TBasePart& part) { return GetPartKindName(part.PartKind); }

// An index out of range, including -1, gives 0 rather than failing; a third wall with only two
// coefficients stored shows 0.00.
Extended EntryOf(const std::vector<Extended>& values, int index)
{
    return index >= 0 && index < static_cast<int>(values.size()) ? values[index] : 0;
}

// The area of a part as the sheets show it; a formula that no longer evaluates shows empty.
TCell AreaText(const TPart& part)
{
    // Area() throws when its formula fails; the cell then has empty text and a NaN value, and the
    // row is still added.
    try {
        return F2(part.Area());
    } catch (const std::exception&) {
        return std::string();
    }
}

// A perimeter length of an old-method foundation; 0 when its formula no longer evaluates.
Extended SafeLength(Extended (TUnfloorPart::*length)() const, const TUnfloorPart& part)
{
    // The member pointer selects OpenAirLength or YukauraLength. The callers test the result for >
    // 0, so a length that fails to evaluate also drops its row.
    try {
        return (part.*length)();
    } catch (const std::exception&) {
        return 0;
    }
}

TCell LengthText(Extended (TUnfloorPart::*length)() const, const TUnfloorPart& part)
{
    return Metres(SafeLength(length, part));
}

// A line whose length fails shows an empty cell instead of a length in metres.
TCell LineLengthText(const TLineHeatTransferPart& line)
{
    try {
        return Metres(line.LineLength());
    } catch (const std::exception&) {
        return std::string();
    }
}

// The insulation of a foundation wall: outer and inner, joined by " + " when it has both.
std::string WallInsulationNames(const TUnfloorWallPart& wall)
{
    // With outer "A" and inner "B" this gives "A + B"; with only inner "B" it gives "B"; with
    // neither, an empty text.
    std::string text;
    if (wall.IsKisoOutMaterial)
        text = wall.KisoOutMaterial;
    if (wall.IsKisoInMaterial)
        text += (text.empty() ? "" : " + ") + wall.KisoInMaterial;
    return text;
}

// The first insulation an old-method foundation has, for the simple sheet.
std::string UnfloorInsulationName(const TUnfloorPart& part)
{
    // The checks run in a fixed order: wall outer, wall inner, slab outer, slab inner. Slab outer
    // insulation is named by the part's MaterialName field.
    if (part.IsKisoOutMaterial)
        return part.KisoOutMaterial;
    if (part.IsKisoInMaterial)
        return part.KisoInMaterial;
    if (part.IsTeibanOutMaterial)
        return part.MaterialName;
    if (part.IsTeibanInMaterial)
        return part.TeibanInMaterial;
    return std::string();
}

std::string FoundationKindName(const TUnfloorOuterPart& part)
{
    // Every kind other than uotNunoKiso is shown as ベタ基礎.
    return part.UnfloorKind == TUnfloorOuterType::uotNunoKiso ? "布基礎" : "ベタ基礎";
}

// "布基礎(基礎断熱 + 底盤断熱)": the foundation of a perimeter row and the insulation it has.
std::string FoundationText(const TUnfloorOuterPart& part, const TUnfloorWallPart* wall)
{
    // A null wall counts as having no wall insulation, so only the slab can add to the text.
    const bool wallInsulation = wall && (wall->IsKisoOutMaterial || wall->IsKisoInMaterial);
    const bool slab = part.IsTeibanInMaterial || part.IsTeibanOutMaterial;
    std::string text = FoundationKindName(part);
    if (wallInsulation || slab) {
        text += "(";
        if (wallInsulation)
            text += "基礎断熱";
        if (slab)
            text += std::string(wallInsulation ? " + " : "") + "底盤断熱";
        text += ")";
    }
    return text;
}

// The value is rounded by the heat-resistance rule before it is turned into text.
std::string ResistanceText(Extended r) { return FloatToText(PartRoundOff(TBuildingDataType::dtHeatResistance, r)); }

// The detailed sheet's foundation text, with the resistances the foundation calculation used.
std::string DetailedFoundationText(const TUnfloorOuterPart& part, const TUnfloorWallPart* wall)
{
    const bool wallInsulation = wall && (wall->IsKisoOutMaterial || wall->IsKisoInMaterial);
    const bool slab = part.IsTeibanInMaterial || part.IsTeibanOutMaterial;
    // Resistances are printed only when the wall is set for calculation and a value is above 0.
    const bool calc = wall && wall->IsUnfloorKindCalc;
    std::string text = FoundationKindName(part);
    if (!wallInsulation && !slab)
        return text;
    text += "(";
    if (wallInsulation) {
        text += "基礎断熱";
        if (calc && wall->KisoOutHeatResistance > 0)
            text += "(室外:" + ResistanceText(wall->KisoOutHeatResistance) + ")";
        if (calc && wall->KisoInHeatResistance > 0)
            text += "(室内:" + ResistanceText(wall->KisoInHeatResistance) + ")";
    }
    if (slab) {
        if (wallInsulation)
            text += " + ";
        text += "底盤断熱";
        // The top-side (上端) slab resistance is preferred; the bottom side (下端) is shown only when
        // the top side is not above 0.
        if (calc && part.TeibanInHeatResistance > 0)
            text += "(上端:" + ResistanceText(part.TeibanInHeatResistance) + ")";
        else if (calc && part.TeibanOutHeatResistance > 0)
            text += "(下端:" + ResistanceText(part.TeibanOutHeatResistance) + ")";
    }
    return text + ")";
}

// A perimeter row's foundation text with the note of a wall whose ψ the tables did not give.
std::string WithTableNote(const std::string& text, const TUnfloorWallPart& wall)
{
    // The note is appended in brackets only for a wall flagged as having no row in the tables.
    return wall.IsUnfloorTableRowMissing ? text + " [" + kUnfloorTableRowMissingNote + "]" : text;
}

const TUnfloorWallPart* WallAt(const TUnfloorOuterPart& part, int index)
{
    // The index must lie within PartList. A child that is not a foundation wall gives null, and
    // the callers skip it.
    return As<TUnfloorWallPart>(*part.PartList[index]);
}

std::string WallTitled(const TUnfloorOuterPart& part, const TBasePart& wall)
{
    // Gives e.g. "G1 - 南" from a group title and a wall title; either part alone is used without a
    // separator.
    std::string title = GroupTitledTitle(part);
    if (!wall.Title.empty())
        title += (title.empty() ? "" : " - ") + wall.Title;
    return title;
}

// The line thermal bridge's title: its groups, the part it belongs to and its own title.
std::string LineTitle(const TLineHeatTransferPart& line)
{
    std::string owner;
    // The owner is named only when it is a TPart. An untitled owner is named by its kind, plus its
    // direction unless it is horizontal.
    if (line.Owner && As<TPart>(*line.Owner)) {
        owner = line.Owner->Title;
        if (owner.empty()) {
            owner = KindName(*line.Owner);
            if (line.Direction() != TDirectionType::dtHorizontal)
                owner += "(" + GetDirectionName(line.Direction()) + ")";
        }
    }
    std::string text;
    // Empty pieces are skipped; group "1F", no owner and title "L1" give "1F - L1".
    for (const std::string& piece : {line.GroupTitle(), owner, line.Title})
        if (!piece.empty())
            text += (text.empty() ? "" : " - ") + piece;
    return text;
}

std::string WoodRatioSuffix(const TGeneralPart& part)
{
    // The coefficient is shown as a percentage, e.g. " [木材熱橋率17%]" for 17.
    return " [木材熱橋率" + FloatToText(part.WoodHeatBridgeCoefficient) + "%]";
}

const TMaterial* PartMaterial(TAllMaterialDatabase& db, const TPart& part)
{
    return FindPartMaterial(db, part.PartKind, part.MaterialName);
}

// U as the simple sheet and the insolation lists show it: the heat-bridge average of an opaque
// part, the door entry's own U.
Extended ShownHeatTransferCoefficient(const TPart& part, TAllMaterialDatabase& db)
{
    // The metal heat-bridge average wins over the structure heat-bridge average. A door uses its
    // database entry's U when an entry is found; anything else falls back to the U stored on the
    // part.
    if (const auto* general = As<TGeneralPart>(part)) {
        if (general->IsMetalHeatBridge)
            return general->MetalHeatBridgeAverageHeatTransferCoefficient;
        if (general->IsStructureHeatBridge)
            return general->StructureHeatBridgeAverageHeatTransferCoefficient;
    }
    if (part.PartKind == TPartKindType::pkDoor)
        if (const TMaterial* entry = PartMaterial(db, part))
            return entry->HeatTransferCoefficient();
    return part.HeatTransferCoefficient;
}

// Depth first in child order; each envelope part yields its rows before its children.
template <typename Visit>
void Walk(const TBasePart& node, Visit&& visit)
{
    // Only nodes that are TParts reach the callback; other nodes produce no row here.
    ForEachPartBelow(node, [&visit](const TBasePart& child) {
        if (const auto* part = As<TPart>(child))
            visit(*part);
    });
}

void SortByKind(TSheetList& list)
{
    // Sorts by the enum order of the part kind. The sort is stable, so parts of the same kind keep
    // their walk order. Totals are in a separate vector and are not moved.
    std::stable_sort(list.Rows.begin(), list.Rows.end(), [](const TSheetRow& a, const TSheetRow& b) {
        return static_cast<int>(a.Part->PartKind) < static_cast<int>(b.Part->PartKind);
    });
}

std::vector<TSheetColumn> Columns(std::initializer_list<std::pair<const char*, int>> columns)
{
    std::vector<TSheetColumn> result;
    bool first = true;
    for (const auto& [caption, width] : columns) {
        // Texts on the left, numbers on the right.
        result.push_back({caption, width, !first && width <= 100});
        first = false;
    }
    return result;
}

void AddRow(TSheetList& list, const TPart& part, TCells cells, int wallIndex = -1)
{
    // Cells and Values are filled in parallel, so a row's Values[i] always belongs to Cells[i].
    TSheetRow& row = list.Rows.emplace_back();
    row.Part = &part;
    row.WallIndex = wallIndex;
    row.Cells.reserve(cells.size());
    row.Values.reserve(cells.size());
    for (TCell& cell : cells) {
        row.Cells.push_back(std::move(cell.Text));
        row.Values.push_back(cell.Value);
    }
}

// ---- simple sheet ---------------------------------------------------------------------------------

void AddSimpleRows(TSheetList& list, const TPart& part, TAllMaterialDatabase& db, bool noWinter)
{
    // These four cells fill the summer and winter η and heat-quantity columns for parts that have
    // no insolation.
    const TCells noInsolation(4, kNoValue);
    auto insolation = [&](Extended etaSummer, Extended etaWinter) {
        // When noWinter is set, both winter columns show kNoValue while the summer ones keep their
        // numbers.
        return TCells{F3(etaSummer), F3(part.InsolationHeatQuantitySummer),
                      noWinter ? TCell(kNoValue) : F3(etaWinter),
                      noWinter ? TCell(kNoValue) : F3(part.InsolationHeatQuantityWinter)};
    };
    // Seven head cells plus four tail cells match the simple sheet's eleven columns.
    auto row = [&](TCells head, const TCells& tail, int wallIndex = -1) {
        head.insert(head.end(), tail.begin(), tail.end());
        AddRow(list, part, std::move(head), wallIndex);
    };

    // An old-method foundation gives up to two rows, one for the open-air side and one for the
    // floor-underside side. Each appears only when its length is above 0, and both share the same
    // ψ.
    if (const auto* unfloor = As<TUnfloorPart>(part)) {
        const std::string material = UnfloorInsulationName(*unfloor);
        const TCell psi = F2(unfloor->HeatTransferCoefficient);
        if (SafeLength(&TUnfloorPart::OpenAirLength, *unfloor) > 0)
            row({"土間等", GroupTitledTitle(part) + " [外気側]", material, kNoValue,
                 LengthText(&TUnfloorPart::OpenAirLength, *unfloor), psi, F2(unfloor->OpenAirHeatLoss)},
                noInsolation);
        if (SafeLength(&TUnfloorPart::YukauraLength, *unfloor) > 0)
            row({"土間等", GroupTitledTitle(part) + " [床裏側]", material, kNoValue,
                 LengthText(&TUnfloorPart::YukauraLength, *unfloor), psi, F2(unfloor->YukauraHeatLoss)},
                noInsolation);
        return;
    }
    if (const auto* line = As<TLineHeatTransferPart>(part)) {
        // A line thermal bridge uses its single insolation coefficient for both seasons.
        row({KindName(part), LineTitle(*line),
             "線熱貫流率（界床・界壁の按分=" + std::to_string(line->ApportionRatio) + "%）", DirectionText(part),
             LineLengthText(*line), F2(part.HeatTransferCoefficient), F2(part.HeatLoss)},
            insolation(part.InsolationHeatCoefficient, part.InsolationHeatCoefficient));
        return;
    }
    if (const auto* outer = As<TUnfloorOuterPart>(part)) {
        // One row per foundation-wall child. The wall index is stored in the row, and U and loss
        // are read from the outer part's per-wall arrays at that same index.
        for (int i = 0; i < outer->PartCount(); ++i) {
            const TUnfloorWallPart* wall = WallAt(*outer, i);
            if (!wall)
                continue;
            row({KindName(part), WallTitled(*outer, *wall), WithTableNote(FoundationText(*outer, wall), *wall), kNoValue,
                 Metres(wall->Length), F2(EntryOf(outer->WallHeatTransferCoefficient, i)),
                 F2(EntryOf(outer->WallHeatLoss, i))},
                noInsolation, i);
        }
        return;
    }
    // For all other parts, a foundation wall shows its insulation names and anything else its
    // material name. Floors get no insolation cells, windows get their seasonal η, and other parts
    // reuse one η for both seasons.
    const auto* wall = As<TUnfloorWallPart>(part);
    const std::string material = wall ? WallInsulationNames(*wall) : part.MaterialName;
    TCells tail;
    std::string design = material;
    if (const std::string frame = WindowFrameFactorText(part); !frame.empty())
        design += " [" + frame + "]";
    if (part.PartKind == TPartKindType::pkFloor)
        tail = noInsolation;
    else if (part.PartKind == TPartKindType::pkWindow)
        tail = insolation(part.InsolationHeatCoefficientSummer, part.InsolationHeatCoefficientWinter);
    else
        tail = insolation(part.InsolationHeatCoefficient, part.InsolationHeatCoefficient);
    row({KindName(part), GroupTitledTitle(part), design, DirectionText(part), AreaText(part),
         F2(ShownHeatTransferCoefficient(part, db)), F2(part.HeatLoss)},
        tail);
}

// ---- detailed sheet: heat loss ------------------------------------------------------------------------

void AddHeatLossRows(TSheetList& list, const TPart& part, TAllMaterialDatabase& db, bool steel, bool concrete)
{
    // The steel and concrete cells are appended to every row, empty when the part is not such a
    // bridge. This keeps row width equal to the columns MakeDetailedSheet added, in the same
    // order.
    auto row = [&](TCells cells, int wallIndex = -1) {
        const auto* general = As<TGeneralPart>(part);
        if (steel)
            cells.push_back(general && general->IsMetalHeatBridge ? F2(general->MetalHeatBridgeHeatLoss) : TCell(""));
        if (concrete)
            cells.push_back(general && general->IsStructureHeatBridge ? F2(general->StructureHeatBridgeHeatLoss)
                                                                      : TCell(""));
        AddRow(list, part, std::move(cells), wallIndex);
    };

    // Same per-wall rows as the simple sheet, with the temperature-difference coefficient and the
    // resistances used added.
    if (const auto* outer = As<TUnfloorOuterPart>(part)) {
        for (int i = 0; i < outer->PartCount(); ++i) {
            const TUnfloorWallPart* wall = WallAt(*outer, i);
            if (!wall)
                continue;
            row({"土間外", WallTitled(*outer, *wall), WithTableNote(DetailedFoundationText(*outer, wall), *wall),
                 GetDirectionName(wall->Direction()), F2(EntryOf(outer->WallTemperatureDifferenceCoefficient, i)),
                 Metres(wall->Length), F2(EntryOf(outer->WallHeatTransferCoefficient, i)),
                 F2(EntryOf(outer->WallHeatLoss, i))},
                i);
        }
        return;
    }
    if (const auto* wall = As<TUnfloorWallPart>(part)) {
        row({KindName(part), GroupTitledTitle(part), WallInsulationNames(*wall), GetDirectionName(part.Direction()),
             F2(part.TemperatureDifferenceCoefficient), AreaText(part), F2(part.HeatTransferCoefficient),
             F2(part.HeatLoss)});
        return;
    }
    if (const auto* unfloor = As<TUnfloorPart>(part)) {
        // A design material, when set, is shown instead of the insulation name.
        const std::string material =
            unfloor->DesignMaterial.empty() ? UnfloorInsulationName(*unfloor) : unfloor->DesignMaterial;
        const TCell psi = F2(unfloor->HeatTransferCoefficient);
        // The floor-underside row uses its own temperature-difference coefficient, not the
        // open-air one.
        if (SafeLength(&TUnfloorPart::OpenAirLength, *unfloor) > 0)
            row({"土間等", GroupTitledTitle(part) + " [外気側]", material, kNoValue,
                 F2(unfloor->TemperatureDifferenceCoefficient), LengthText(&TUnfloorPart::OpenAirLength, *unfloor),
                 psi, F2(unfloor->OpenAirHeatLoss)});
        if (SafeLength(&TUnfloorPart::YukauraLength, *unfloor) > 0)
            row({"土間等", GroupTitledTitle(part) + " [床裏側]", material, kNoValue,
                 F2(unfloor->YukauraTemperatureDifferenceCoefficient),
                 LengthText(&TUnfloorPart::YukauraLength, *unfloor), psi, F2(unfloor->YukauraHeatLoss)});
        return;
    }
    if (const auto* line = As<TLineHeatTransferPart>(part)) {
        row({KindName(part), LineTitle(*line), "線熱貫流率（按分=" + std::to_string(line->ApportionRatio) + "%）",
             DirectionText(part), F2(part.TemperatureDifferenceCoefficient), LineLengthText(*line),
             F2(part.HeatTransferCoefficient), F2(part.HeatLoss)});
        return;
    }
    std::string material = part.MaterialName;
    TCell u = F2(part.HeatTransferCoefficient);
    if (const auto* general = As<TGeneralPart>(part)) {
        // The wood ratio is appended unless the entry is a TPlaneMaterial; a missing entry also
        // gets it, since dynamic_cast of null gives null.
        if (general->IsWoodHeatBridge && !dynamic_cast<const TPlaneMaterial*>(PartMaterial(db, part)))
            material += WoodRatioSuffix(*general);
        // The construction's U and the bridge's correction: a text, no longer one number.
        if (general->IsMetalHeatBridge)
            u = u.Text + " + " + F2(general->MetalHeatBridgeCorrectionHeatTransferCoefficient).Text;
    }
    row({KindName(part), GroupTitledTitle(part), material, DirectionText(part),
         F2(part.TemperatureDifferenceCoefficient), AreaText(part), u, F2(part.HeatLoss)});
}

// ---- detailed sheet: insolation -----------------------------------------------------------------------

bool HasInsolationRow(const TPart& part)
{
    using K = TPartKindType;
    // Opaque parts get a row only when they border open air or the roof space (btKoyaura). Doors,
    // windows and line bridges always get one; all other kinds get none.
    switch (part.PartKind) {
    case K::pkWall:
    case K::pkCeiling:
    case K::pkRoof:
    case K::pkUnfloorWall:
        if (const auto* general = As<TGeneralPart>(part))
            return general->Border == TBorderType::btOpenAir || general->Border == TBorderType::btKoyaura;
        return false;
    case K::pkDoor:
    case K::pkWindow:
    case K::pkLineHeatTransfer:
        return true;
    default:
        return false;
    }
}

void AddInsolationRow(TSheetList& list, const TPart& part, TAllMaterialDatabase& db, TSeasonType season,
                      bool solarColumn)
{
    // The season decides which direction coefficient, heat quantity and, for windows, η are shown.
    const bool summer = season == TSeasonType::snSummer;
    const Extended nu = summer ? part.DirectionCoefficientSummer : part.DirectionCoefficientWinter;
    const Extended m = summer ? part.InsolationHeatQuantitySummer : part.InsolationHeatQuantityWinter;
    std::string kind = KindName(part);
    std::string material = part.MaterialName;
    TCell area = AreaText(part);
    TCell u("");
    Extended eta = part.InsolationHeatCoefficient;
    // A window whose entry is a specification shows the part's material name; any other window
    // shows its glass kind. The U column shows "-", and η is the seasonal one.
    if (const auto* window = As<TWindowPart>(part)) {
        const auto* entry = dynamic_cast<const TWindowMaterial*>(PartMaterial(db, part));
        material = entry && entry->IsSpecification ? part.MaterialName : window->GlassKind;
        if (const std::string frame = WindowFrameFactorText(part); !frame.empty())
            material += " [" + frame + "]";
        u = "-";
        eta = summer ? part.InsolationHeatCoefficientSummer : part.InsolationHeatCoefficientWinter;
    } else if (const auto* line = As<TLineHeatTransferPart>(part)) {
        material = "線熱貫流率（按分=" + std::to_string(line->ApportionRatio) + "%)";
        area = LineLengthText(*line);
        u = F2(part.HeatTransferCoefficient);
    } else {
        // Foundation walls are shown under the kind 基礎, with their insulation names.
        if (const auto* wall = As<TUnfloorWallPart>(part)) {
            kind = "基礎";
            material = WallInsulationNames(*wall);
        } else if (const auto* general = As<TGeneralPart>(part); general && general->IsWoodHeatBridge) {
            material += WoodRatioSuffix(*general);
        }
        u = F2(ShownHeatTransferCoefficient(part, db));
    }
    const std::string title = As<TLineHeatTransferPart>(part) ? LineTitle(*As<TLineHeatTransferPart>(part))
                                                              : GroupTitledTitle(part);
    TCells cells{kind, title, material, DirectionText(part), F3(nu), area, u};
    // This column exists only when the building uses solar absorption rates. Windows, and parts
    // without a rate, leave it empty.
    if (solarColumn)
        cells.push_back(part.IsSolarAbsorptionRate && part.PartKind != TPartKindType::pkWindow
                            ? F2(part.SolarAbsorptionRateCoefficient)
                            : TCell(""));
    cells.push_back(F3(eta));
    cells.push_back(F3(m));
    AddRow(list, part, std::move(cells));
}

// ---- detailed sheet: areas ----------------------------------------------------------------------------

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void AddAreaRow(TSheetList& list, const TPart& part)
{
    // The formula defaults to the part's own area text. The branches below override it or extend
    // it by kind.
    std::string kind = KindName(part);
    std::string direction = DirectionText(part);
    std::string formula = part.AreaText;
    if (As<TUnfloorOuterPart>(part)) {
        kind = "土間外";
        direction = "-";
    } else if (const auto* wall = As<TUnfloorWallPart>(part)) {
        direction = GetDirectionName(part.Direction());
        // A foundation wall's area is shown as its Length times its LeveeCrown.
        formula = FloatToText(wall->Length) + " × " + FloatToText(wall->LeveeCrown);
    } else if (As<TUnfloorPart>(part)) {
        kind = "土間等";
    } else if (As<TGeneralPart>(part)) {
        // Each child opening's area is subtracted in the text, e.g. "10*2.5 - 1.62" for a wall
        // holding one window.
        for (const auto& child : part.PartList)
            if (const auto* opening = As<TPart>(*child))
                formula += " - " + AreaText(*opening).Text;
    } else if (const auto* opening = As<TWidthHeightMaterialPart>(part)) {
        formula = "  " + FloatToText(opening->Width) + " * " + FloatToText(opening->Height);
    }
    // Every "*" becomes "×", so "3*2.5" prints as "3×2.5".
    AddRow(list, part, {kind, GroupTitledTitle(part), direction,
                        ReplaceAll(formula, "*", "×"), AreaText(part)});
}

std::string CsvCell(const std::string& text)
{
    // A cell is quoted only when it holds a comma, a quote or a line break; inner quotes are
    // doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    return "\"" + ReplaceAll(text, "\"", "\"\"") + "\"";
}

template <typename Cell>
std::string JoinList(const TSheetList& list, const std::string& separator, const std::string& lineEnd, Cell cell)
{
    std::string text;
    // Each line ends with lineEnd, including the last. Headers come first, then the rows, then the
    // totals.
    auto line = [&](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i)
            text += (i ? separator : "") + cell(cells[i]);
        text += lineEnd;
    };
    std::vector<std::string> heads;
    for (const TSheetColumn& column : list.Columns)
        heads.push_back(column.Caption);
    line(heads);
    for (const TSheetRow& row : list.Rows)
        line(row.Cells);
    for (const TSheetRow& row : list.Totals)
        line(row.Cells);
    return text;
}

// A totals row: 「合計」 under 部位, `label` under 設計仕様 (the widest column; タイトル in a list
// without one) and each result text under the column of its caption. A text that is a number is
// kept as that number too.
void AddTotal(TSheetList& list, const std::string& label,
              const std::vector<std::pair<const char*, const std::string*>>& values)
{
    // A totals row starts all empty with NaN values. A caption the list lacks is silently skipped,
    // so a total can only land in columns the list really has.
    TSheetRow row;
    row.Cells.assign(list.Columns.size(), std::string());
    row.Values.assign(list.Columns.size(), std::numeric_limits<Extended>::quiet_NaN());
    auto put = [&](const std::string& caption, const std::string& text) {
        const int column = list.ColumnIndex(caption);
        if (column < 0)
            return;
        row.Cells[column] = text;
        Extended value = 0;
        if (TryTextToFloat(text, value))
            row.Values[column] = value;
    };
    put("部位", "合計");
    // The label goes under 設計仕様 when the list has that column, else under タイトル.
    put(list.ColumnIndex("設計仕様") >= 0 ? "設計仕様" : "タイトル", label);
    for (const auto& [caption, text] : values)
        put(caption, *text);
    list.Totals.push_back(std::move(row));
}

} // namespace

// Returns the first column with that caption, or -1 when none matches.
int TSheetList::ColumnIndex(const std::string& caption) const
{
    for (size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].Caption == caption)
            return static_cast<int>(i);
    return -1;
}

// Group "1F" and title "南壁" give "1F - 南壁"; when either is empty, the other is returned alone.
std::string GroupTitledTitle(const TPart& part)
{
    const std::string group = part.GroupTitle();
    if (group.empty())
        return part.Title;
    if (part.Title.empty())
        return group;
    return group + " - " + part.Title;
}

const char* const kUnfloorTableRowMissingNote = "代表的な仕様の表に該当行がないため、基礎形状によらない値を用いました";

std::string WindowFrameFactorText(const TPart& part)
{
    const auto* window = As<TWindowPart>(part);
    // Only a factor of exactly 1 gives no text; 0.93 gives "枠の影響 × 0.93".
    if (!window || window->WindowFrameFactor == 1)
        return std::string();
    return "枠の影響 × " + FormatFixed(window->WindowFrameFactor, 2);
}

std::string DirectionText(const TPart& part)
{
    const TDirectionType direction = part.Direction();
    // Horizontal parts show kNoValue instead of a direction name.
    return direction == TDirectionType::dtHorizontal ? kNoValue : GetDirectionName(direction);
}

TSheetList MakeSimpleSheet(const TBuilding& building, TAllMaterialDatabase& allMaterialDB)
{
    TSheetList list;
    list.Caption = "計算書";
    list.Columns = Columns({{"部位", 70}, {"タイトル", 200}, {"設計仕様", 250}, {"方位", 50}, {"面積", 70},
                            {"熱貫流率", 70}, {"熱損失量", 70}, {"日射熱取得率(冷)", 100}, {"日射熱取得量(冷)", 100},
                            {"日射熱取得率(暖)", 100}, {"日射熱取得量(暖)", 100}});
    // Columns() made 方位 right-aligned because its width of 50 is not above 100; it is set back to
    // left here.
    list.Columns[3].IsRightAligned = false;
    // When StandardArea is 8, the winter columns show kNoValue.
    const bool noWinter = building.StandardArea == 8;
    Walk(building, [&](const TPart& part) { AddSimpleRows(list, part, allMaterialDB, noWinter); });
    SortByKind(list);
    return list;
}

TSheetList MakeInsolationSheet(const TBuilding& building, TAllMaterialDatabase& allMaterialDB, TSeasonType season)
{
    TSheetList list;
    list.Caption = season == TSeasonType::snSummer ? "平均日射熱取得率（冷房期）" : "平均日射熱取得率（暖房期）";
    list.Columns = Columns({{"部位", 60}, {"タイトル", 200}, {"設計仕様", 250}, {"方位", 50}, {"方位係数", 70},
                            {"面積", 70}, {"熱貫流率", 70}, {"日射熱取得率", 90}, {"日射熱取得量", 90}});
    list.Columns[3].IsRightAligned = false;
    if (building.IsSolarAbsorptionRate)
        list.Columns.insert(list.Columns.begin() + 7, TSheetColumn{"日射吸収率係数", 110, true});
    Walk(building, [&](const TPart& part) {
        if (HasInsolationRow(part))
            AddInsolationRow(list, part, allMaterialDB, season, building.IsSolarAbsorptionRate);
    });
    SortByKind(list);
    return list;
}

TDetailedSheet MakeDetailedSheet(const TBuilding& building, TAllMaterialDatabase& allMaterialDB)
{
    TDetailedSheet sheet;
    TSheetList& heat = sheet.HeatLoss;
    heat.Caption = "外皮平均熱貫流率";
    heat.Columns = Columns({{"部位", 60}, {"タイトル", 200}, {"設計仕様", 250}, {"方位", 50}, {"温度差係数", 80},
                            {"面積", 70}, {"熱貫流率", 90}, {"熱損失量", 70}});
    heat.Columns[3].IsRightAligned = false;
    // The steel column comes before the concrete one, the same order AddHeatLossRows appends their
    // cells.
    if (building.IsSteelConstruction)
        heat.Columns.push_back({"金属熱橋熱損失", 100, true});
    if (building.IsReinforcedConcreteConstruction)
        heat.Columns.push_back({"構造熱橋熱損失", 100, true});
    Walk(building, [&](const TPart& part) {
        AddHeatLossRows(heat, part, allMaterialDB, building.IsSteelConstruction,
                        building.IsReinforcedConcreteConstruction);
    });
    SortByKind(heat);

    // Both seasons are always built; IsWinterShown only tells the report whether to print the
    // winter list.
    sheet.SummerInsolation = MakeInsolationSheet(building, allMaterialDB, TSeasonType::snSummer);
    sheet.WinterInsolation = MakeInsolationSheet(building, allMaterialDB, TSeasonType::snWinter);
    sheet.IsWinterShown = building.StandardArea != 8;

    TSheetList& area = sheet.Area;
    area.Caption = "面積";
    area.Columns = Columns({{"部位", 60}, {"タイトル", 200}, {"方位", 50}, {"計算式", 300}, {"面積", 70}});
    area.Columns[2].IsRightAligned = false;
    // The area list is not sorted, so its rows stay in walk order.
    Walk(building, [&](const TPart& part) { AddAreaRow(area, part); });
    return sheet;
}

void AddSheetTotals(TSheetList& simple, const TBuildingCalcText& text)
{
    // These captions must match the simple sheet's columns, or AddTotal drops the value. The
    // result texts are parsed so that numeric totals keep their values.
    AddTotal(simple, "UA = 熱損失量 / 面積、ηA = 日射熱取得量 / 面積 × 100",
             {{"面積", &text.OuterArea},
              {"熱貫流率", &text.AverageHeatTransferCoefficient},
              {"熱損失量", &text.HeatLoss},
              {"日射熱取得率(冷)", &text.AverageInsolationHeatCoefficientSummer},
              {"日射熱取得量(冷)", &text.SummerInsolationHeat},
              {"日射熱取得率(暖)", &text.AverageInsolationHeatCoefficientWinter},
              {"日射熱取得量(暖)", &text.WinterInsolationHeat}});
}

void AddSheetTotals(TDetailedSheet& sheet, const TBuildingCalcText& text)
{
    AddTotal(sheet.HeatLoss, "UA = 熱損失量 / 面積",
             {{"面積", &text.OuterArea},
              {"熱貫流率", &text.AverageHeatTransferCoefficient},
              {"熱損失量", &text.HeatLoss}});
    AddTotal(sheet.SummerInsolation, "ηAC = 日射熱取得量 / 面積 × 100",
             {{"面積", &text.OuterArea},
              {"日射熱取得率", &text.AverageInsolationHeatCoefficientSummer},
              {"日射熱取得量", &text.SummerInsolationHeat}});
    AddTotal(sheet.WinterInsolation, "ηAH = 日射熱取得量 / 面積 × 100",
             {{"面積", &text.OuterArea},
              {"日射熱取得率", &text.AverageInsolationHeatCoefficientWinter},
              {"日射熱取得量", &text.WinterInsolationHeat}});
    // The area list's total holds only the envelope area, under 面積.
    AddTotal(sheet.Area, "外皮面積", {{"面積", &text.OuterArea}});
}

std::string SheetListToTabText(const TSheetList& list)
{
    return JoinList(list, "\t", "\n", [](const std::string& cell) { return cell; });
}

std::string SheetListToCsv(const TSheetList& list)
{
    // A UTF-8 byte-order mark and CRLF line ends are added for spreadsheet import.
    return "\xEF\xBB\xBF" + JoinList(list, ",", "\r\n", CsvCell);
}

} // namespace kalvora
