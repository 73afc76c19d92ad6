/*
 * Builds the rows of the part search table and the list of materials it can filter by, both from a
 * depth-first walk of the building tree. SearchParts tests each part with Passes and then turns it
 * into rows by its class: an earth-floor perimeter into one row per foundation wall below it, a
 * foundation wall into one row combining its slots, any other part into one row from PartRow. The
 * rows are then stably sorted by part kind. Foundation insulation is read through
 * ForEachInsulationSlot, so only switched-on slots appear in rows, filters and material names.
 */
#include "search/PartSearch.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "database/MaterialDatabase.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"
#include "search/PartWalk.h"

#include <algorithm>
#include <functional>
#include <set>

namespace kalvora {

namespace {

// Two decimals of a value the part may fail to give (an area formula that does not evaluate): the
// row then shows an empty cell instead of hiding the part.
std::string TwoDecimals(const std::function<Extended()>& value)
{
    // Only std::exception is caught; an area that fails gives an empty cell rather than dropping
    // the row.
    try {
        return FormatFixed(value(), 2);
    } catch (const std::exception&) {
        return {};
    }
}

std::string DirectionText(TDirectionType direction)
{
    // A horizontal part shows the placeholder " - " instead of a direction name.
    return direction == TDirectionType::dtHorizontal ? " - " : GetDirectionName(direction);
}

void AddPerimeterRows(const TUnfloorOuterPart& outer, std::vector<TPartSearchRow>& rows)
{
    // Children that are not foundation walls give no row, so a perimeter without walls adds
    // nothing.
    for (const auto& node : outer.PartList) {
        const auto* wall = dynamic_cast<const TUnfloorWallPart*>(node.get());
        if (!wall)
            continue;
        TPartSearchRow row;
        // Each row stands for the perimeter, not the wall, so selection and sorting go by the
        // perimeter.
        row.Part = &outer;
        row.Kind = GetPartKindName(outer.PartKind);
        row.Title = outer.Title;
        // The wall's title is appended after " - ", or stands alone when the perimeter has no
        // title.
        if (!wall->Title.empty())
            row.Title += (outer.Title.empty() ? "" : " - ") + wall->Title;
        const bool isWallInsulated = wall->IsKisoOutMaterial || wall->IsKisoInMaterial;
        // A label for the kind of foundation and the insulation that is on: a strip foundation
        // with wall insulation and inside slab insulation reads 布基礎(基礎断熱 + 底盤断熱), and one with
        // neither reads 布基礎().
        row.Material = outer.UnfloorKind == TUnfloorOuterType::uotNunoKiso ? "布基礎(" : "ベタ基礎(";
        if (isWallInsulated)
            row.Material += "基礎断熱";
        if (isWallInsulated && outer.IsTeibanInMaterial)
            row.Material += " + ";
        if (outer.IsTeibanInMaterial)
            row.Material += "底盤断熱";
        row.Material += ")";
        // The outside wall thickness is taken before the inside one, and inside slab insulation,
        // when on, replaces either; no insulation gives 0.
        Extended thickness = wall->IsKisoOutMaterial ? wall->KisoOutThickness
                             : wall->IsKisoInMaterial ? wall->KisoInThickness
                                                      : 0;
        if (outer.IsTeibanInMaterial)
            thickness = outer.TeibanInThickness;
        row.Thickness = FloatToText(thickness);
        // The area column shows the wall's length with an "m" suffix.
        row.Area = FormatFixed(wall->Length, 2) + "m";
        row.Direction = GetDirectionName(wall->Direction());
        row.Border = " - ";
        rows.push_back(std::move(row));
    }
}

TPartSearchRow FoundationWallRow(const TUnfloorWallPart& wall)
{
    TPartSearchRow row;
    row.Part = &wall;
    row.Kind = GetPartKindName(wall.PartKind);
    row.Title = wall.Title;
    Extended thickness = 0;
    // Switched-on slot names are joined with " + " and their thicknesses added: outside A at 50
    // and inside B at 30 give "A + B" and 80.
    ForEachInsulationSlot(wall, [&](const std::string& name, const Extended& slotThickness) {
        row.Material += (row.Material.empty() ? "" : " + ") + name;
        thickness += slotThickness;
    });
    row.Thickness = FloatToText(thickness);
    row.Area = TwoDecimals([&] { return wall.Area(); });
    row.Direction = GetDirectionName(wall.Direction());
    row.Border = GetBorderName(wall.Border);
    return row;
}

TPartSearchRow PartRow(const TPart& part)
{
    TPartSearchRow row;
    row.Part = &part;
    row.Kind = GetPartKindName(part.PartKind);
    row.Title = part.Title;
    // Defaults for parts that carry neither a thickness nor a border of their own: " - " and open
    // air.
    row.Thickness = " - ";
    row.Border = GetBorderName(TBorderType::btOpenAir);
    // Line heat transfer parts have no material name; their length goes in the area column and
    // their own border replaces open air.
    if (const auto* line = dynamic_cast<const TLineHeatTransferPart*>(&part)) {
        row.Material = "線熱貫流率";
        row.Area = TwoDecimals([&] { return line->LineLength(); });
        row.Border = GetBorderName(line->Border());
    } else {
        row.Area = TwoDecimals([&] { return part.Area(); });
        if (dynamic_cast<const TUnfloorPart*>(&part)) {
            // An old-method foundation shows only its first switched-on slot; with none on,
            // material and thickness both stay empty.
            row.Thickness.clear();
            bool isFirst = true;
            ForEachInsulationSlot(part, [&](const std::string& name, const Extended& thickness) {
                if (isFirst) {
                    row.Material = name;
                    row.Thickness = FloatToText(thickness);
                }
                isFirst = false;
            });
        } else {
            row.Material = part.MaterialName;
            // Only general parts fill thickness and border; other parts keep " - " and open air.
            if (const auto* general = dynamic_cast<const TGeneralPart*>(&part)) {
                row.Thickness = FloatToText(general->Thickness);
                row.Border = GetBorderName(general->Border);
            }
        }
    }
    row.Direction = DirectionText(part.Direction());
    return row;
}

bool UsesMaterial(const TPart& part, const std::string& name)
{
    // Non-foundations compare their single material name exactly.
    if (!IsFoundationKind(part.PartKind))
        return part.MaterialName == name;
    bool found = false;
    // A switched-off slot never matches, even when its name does.
    ForEachInsulationSlot(part, [&](const std::string& slot, const Extended&) { found = found || slot == name; });
    return found;
}

bool Passes(const TPart& part, const TPartSearchFilter& filter)
{
    // Kind is compared exactly, the title as a case-sensitive substring, the material as a whole
    // name.
    if (filter.Kind && part.PartKind != *filter.Kind)
        return false;
    if (!filter.Title.empty() && part.Title.find(filter.Title) == std::string::npos)
        return false;
    return filter.Material.empty() || UsesMaterial(part, filter.Material);
}

} // namespace

std::vector<TPartSearchRow> SearchParts(const TBuilding& building, const TPartSearchFilter& filter)
{
    std::vector<TPartSearchRow> rows;
    for (const TBasePart* node : PartsDepthFirst<const TBasePart>(building)) {
        const auto* part = dynamic_cast<const TPart*>(node);
        // The filter is applied to the part before it becomes rows, so a perimeter passes on its
        // own slots and then yields all of its wall rows.
        if (!part || !Passes(*part, filter))
            continue;
        if (const auto* outer = dynamic_cast<const TUnfloorOuterPart*>(part))
            AddPerimeterRows(*outer, rows);
        else if (const auto* wall = dynamic_cast<const TUnfloorWallPart*>(part))
            rows.push_back(FoundationWallRow(*wall));
        else
            rows.push_back(PartRow(*part));
    }
    // A stable sort on the kind's numeric value groups the rows while keeping tree order within
    // each kind; perimeter rows sort by the perimeter's kind.
    std::stable_sort(rows.begin(), rows.end(), [](const TPartSearchRow& a, const TPartSearchRow& b) {
        return static_cast<int>(a.Part->PartKind) < static_cast<int>(b.Part->PartKind);
    });
    return rows;
}

std::vector<std::string> GetUsedMaterialNames(const TBuilding& building, TPartKindType kind,
                                              const TMaterialDatabase* list)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    auto add = [&](const std::string& name) {
        // Names that are empty, not in the list, or already seen are dropped, so the first
        // occurrence fixes the order; a null list gives no names at all.
        if (!name.empty() && list && list->GetMaterial(name) && seen.insert(name).second)
            names.push_back(name);
    };
    for (const TBasePart* node : PartsDepthFirst<const TBasePart>(building)) {
        const auto* part = dynamic_cast<const TPart*>(node);
        // Only parts of exactly this kind are read, so asking for pkUnfloor does not collect the
        // slots of perimeters or foundation walls.
        if (!part || part->PartKind != kind)
            continue;
        if (IsFoundationKind(kind))
            ForEachInsulationSlot(*part, [&](const std::string& name, const Extended&) { add(name); });
        else
            add(part->MaterialName);
    }
    return names;
}

} // namespace kalvora
