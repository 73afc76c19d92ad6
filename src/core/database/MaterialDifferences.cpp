/*
 * Decides whether an entry a document carries defines the same thing as the list's entry of that
 * name, and builds the note that names the entries that differed. IsSameDefinition first compares
 * the class each entry is written as, then picks a comparer by the listed entry's type. The layer
 * comparers look up λ through TSides, which pairs the list with the document's own lookup. Every
 * number goes through SameNumber, so two values are equal when their 15-digit number text is.
 * DifferingMaterialNames, QuotedMaterialNames and DifferingMaterialsNote turn the differences
 * found into the sentence the user reads.
 */
#include "database/MaterialDifferences.h"

#include "base/NumberText.h"
#include "database/MaterialDatabase.h"
#include "materials/MaterialCast.h"

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {

using C = TMaterialClass;

// Equal as number text: what a file would hold for each.
bool SameNumber(Extended a, Extended b)
{
    // NaN never compares equal to itself, so the second test is what makes two NaN values count as
    // the same number.
    return Normalize15(a) == Normalize15(b) || (std::isnan(a) && std::isnan(b));
}

// The class an entry travels in a document as: a double window or double glass is written as a
// plain one.
C WrittenClass(const TMaterial& material)
{
    // For example, a listed double window against a carried plain window both give Window, so
    // IsSameDefinition goes on to compare them instead of failing on the class.
    switch (const C c = material.Class()) {
    case C::DoubleWindow: return C::Window;
    case C::DoubleWindowGlass: return C::WindowGlass;
    default: return c;
    }
}

// The two sides of a comparison: the list, and the entries the document carries for that list.
struct TSides {
    const TMaterialDatabase& list;
    const TCarriedMaterials& carried;

    const TMaterial* Listed(const std::string& name) const { return list.GetMaterial(name); }
    // An empty lookup function means the document carries nothing for this list, so every name
    // comes back null.
    const TMaterial* Carried(const std::string& name) const { return carried ? carried(name) : nullptr; }
};

// The λ a layer of `title` is calculated with: the entry of that name on its own side, else on the
// other side (the merge brings it in), else the layer's own value.
Extended Conductivity(const TConductionMaterial& layer, const TMaterial* own, const TMaterial* other)
{
    // Each side looks on its own side first. A layer "A" on the list side takes the list's "A",
    // else the document's "A", else its own λ. An entry found that is not a conduction material
    // also falls back to the layer's own λ.
    const TMaterial* entry = own ? own : other;
    const auto* conduction = MaterialCast<const TConductionMaterial>(entry);
    return conduction ? conduction->ConductionCoefficient : layer.ConductionCoefficient;
}

bool SameLayerMaterial(const TConductionMaterial& l, const TConductionMaterial& c, const TSides& sides)
{
    // Only class, title and thickness count here; category and other captions are ignored.
    if (l.Class() != c.Class() || l.Title != c.Title || !SameNumber(l.Thickness, c.Thickness))
        return false;
    const TMaterial* listedEntry = sides.Listed(l.Title);
    const TMaterial* carriedEntry = sides.Carried(c.Title);
    // The listed layer searches the list first and the carried layer searches the document first,
    // so a name defined differently on the two sides gives different λ.
    return SameNumber(Conductivity(l, listedEntry, carriedEntry), Conductivity(c, carriedEntry, listedEntry));
}

bool SameReduction(bool isL, Extended l, bool isC, Extended c)
{
    // The ratio is compared only when both use it: two entries without a reduction are equal
    // whatever ratio they store.
    return isL == isC && (!isL || SameNumber(l, c));
}

bool SameSections(const TPlaneMaterial& l, const TPlaneMaterial& c, const TSides& sides)
{
    // Sections and layers are matched by position, so the same layers in another order count as a
    // difference.
    if (l.ChildList.size() != c.ChildList.size() || l.AreaCoefficient.size() != c.AreaCoefficient.size())
        return false;
    for (std::size_t i = 0; i < l.ChildList.size(); ++i) {
        if (!SameNumber(l.AreaCoefficient[i], c.AreaCoefficient[i]))
            return false;
        const auto& a = l.ChildList[i]->ChildList;
        const auto& b = c.ChildList[i]->ChildList;
        if (a.size() != b.size())
            return false;
        for (std::size_t j = 0; j < a.size(); ++j) {
            const auto* la = MaterialCast<const TConductionMaterial>(a[j].get());
            const auto* lb = MaterialCast<const TConductionMaterial>(b[j].get());
            // Layers that are not conduction materials carry no λ or thickness to compare; class
            // and title decide.
            if (!la || !lb) {
                if (a[j]->Class() != b[j]->Class() || a[j]->Title != b[j]->Title)
                    return false;
                continue;
            }
            if (!SameLayerMaterial(*la, *lb, sides) ||
                !SameReduction(la->IsReductionRatio, la->ReductionRatio, lb->IsReductionRatio, lb->ReductionRatio))
                return false;
        }
    }
    return true;
}

bool SameComponents(const TMultipleMaterial& l, const TMultipleMaterial& c, const TSides& sides)
{
    using M = TMultipleMaterial;
    // Walks the seven component slots through pointers to members. A slot empty on both sides
    // matches; a slot filled on only one side differs.
    for (std::unique_ptr<TConductionMaterial> M::*member :
         {&M::InnerInsulation, &M::InnerPillarMaterial, &M::OuterInsulation, &M::StructuralPlywood,
          &M::StructuralMaterial, &M::InnerPanelMaterial, &M::InnerPlywood}) {
        const TConductionMaterial* a = (l.*member).get();
        const TConductionMaterial* b = (c.*member).get();
        if (!a && !b)
            continue;
        if (!a || !b || !SameLayerMaterial(*a, *b, sides))
            return false;
    }
    return SameNumber(l.InnerPillarAreaRatio, c.InnerPillarAreaRatio) && l.InnerMethod == c.InnerMethod &&
           SameReduction(l.IsReductionRatio, l.ReductionRatio, c.IsReductionRatio, c.ReductionRatio);
}

bool SameInsulation(bool isL, const std::string& nameL, Extended thicknessL, bool isC, const std::string& nameC,
                    Extended thicknessC)
{
    // Name and thickness matter only when that insulation is present; two absent insulations are
    // equal whatever they store.
    return isL == isC && (!isL || (nameL == nameC && SameNumber(thicknessL, thicknessC)));
}

bool SameUnfloorDesign(const TUnfloorDesignMaterial& l, const TUnfloorDesignMaterial& c)
{
    return l.UnfloorKind == c.UnfloorKind &&
           SameInsulation(l.IsKisoOutMaterial, l.KisoOutMaterial, l.KisoOutThickness, c.IsKisoOutMaterial,
                          c.KisoOutMaterial, c.KisoOutThickness) &&
           SameInsulation(l.IsKisoInMaterial, l.KisoInMaterial, l.KisoInThickness, c.IsKisoInMaterial,
                          c.KisoInMaterial, c.KisoInThickness) &&
           SameInsulation(l.IsTeibanOutMaterial, l.TeibanOutMaterial, l.TeibanOutThickness, c.IsTeibanOutMaterial,
                          c.TeibanOutMaterial, c.TeibanOutThickness) &&
           SameInsulation(l.IsTeibanInMaterial, l.TeibanInMaterial, l.TeibanInThickness, c.IsTeibanInMaterial,
                          c.TeibanInMaterial, c.TeibanInThickness) &&
           SameNumber(l.LeveeCrown, c.LeveeCrown) && SameNumber(l.TeibanHeight, c.TeibanHeight) &&
           SameNumber(l.KisoDepth, c.KisoDepth) && SameNumber(l.TeibanInWidth, c.TeibanInWidth) &&
           SameNumber(l.TeibanOutWidth, c.TeibanOutWidth);
}

// U of a list entry as the calculation and a save give it: a double window's follows the current U
// of its two member windows in the list.
Extended ListedHeatTransfer(const TMaterial& listed, const TMaterialDatabase& list)
{
    const auto* twin = MaterialCast<const TDoubleWindowMaterial>(&listed);
    // Only a double window's U depends on other entries; every other entry gives its own.
    if (!twin)
        return listed.HeatTransferCoefficient();
    // A local copy takes the members' current U so the list entry itself is not changed. A member
    // window missing from the list leaves the U the double window stored.
    TDoubleWindowMaterial refreshed;
    refreshed.Assign(*twin);
    if (const TMaterial* outside = list.GetMaterial(twin->OutsideWindow))
        refreshed.OutsideWindowHeatTransfer = outside->HeatTransferCoefficient();
    if (const TMaterial* inside = list.GetMaterial(twin->InsideWindow))
        refreshed.InsideWindowHeatTransfer = inside->HeatTransferCoefficient();
    return refreshed.HeatTransferCoefficient();
}

// A window specification takes its U from its insulation entry and its glass from the glass list:
// its own U is not used, the names are. Every window's frame kind corrects η.
bool SameWindow(const TWindowMaterial& l, const TWindowMaterial& c, const TMaterialDatabase& list)
{
    if (l.IsSpecification != c.IsSpecification || l.FrameKind != c.FrameKind)
        return false;
    // A double window follows its two windows (compared as entries of their own).
    const auto* lTwin = MaterialCast<const TDoubleWindowMaterial>(&l);
    const auto* cTwin = MaterialCast<const TDoubleWindowMaterial>(&c);
    // Checked only when both are double windows, so a plain carried entry standing for a double
    // one skips the member names.
    if (lTwin && cTwin && (lTwin->OutsideWindow != cTwin->OutsideWindow || lTwin->InsideWindow != cTwin->InsideWindow))
        return false;
    if (!l.IsSpecification)
        return SameNumber(ListedHeatTransfer(l, list), c.HeatTransferCoefficient());
    if (l.Insulation != c.Insulation || l.GlassKind != c.GlassKind || l.IsSize != c.IsSize)
        return false;
    // Width and height count only when the specification has a size.
    return !l.IsSize || (SameNumber(l.Width, c.Width) && SameNumber(l.Height, c.Height));
}

bool SameGlass(const TWindowGlassMaterial& l, const TWindowGlassMaterial& c)
{
    // A double glass follows its two glasses (compared as entries of their own) and its frame.
    const auto* lTwin = MaterialCast<const TDoubleWindowGlassMaterial>(&l);
    const auto* cTwin = MaterialCast<const TDoubleWindowGlassMaterial>(&c);
    // As with windows, only two double glasses are compared by member names and frame.
    if (lTwin && cTwin &&
        (lTwin->OutsideWindow != cTwin->OutsideWindow || lTwin->InsideWindow != cTwin->InsideWindow ||
         lTwin->WindowFrame != cTwin->WindowFrame))
        return false;
    return l.GlassKindDivision == c.GlassKindDivision && l.GlassSpec == c.GlassSpec &&
           SameNumber(l.NotSolarShelter, c.NotSolarShelter) && SameNumber(l.ShojiSolarShelter, c.ShojiSolarShelter) &&
           SameNumber(l.OutBlindSolarShelter, c.OutBlindSolarShelter);
}

} // namespace

bool IsSameDefinition(const TMaterial& listed, const TMaterial& carried, const TMaterialDatabase& list,
                      const TCarriedMaterials& carriedEntries)
{
    // After this check, the static_casts below cast the carried entry to the type found for the
    // listed one.
    if (WrittenClass(listed) != WrittenClass(carried))
        return false;
    const TSides sides{list, carriedEntries};
    if (const auto* l = MaterialCast<const TConductionMaterial>(&listed)) {
        const auto& c = static_cast<const TConductionMaterial&>(carried);
        return SameNumber(l->ConductionCoefficient, c.ConductionCoefficient) &&
               SameReduction(l->IsReductionRatio, l->ReductionRatio, c.IsReductionRatio, c.ReductionRatio);
    }
    // The more specific types are tried first: windows before the general U-valued entries, and
    // the guided and foundation specifications before the plain design specification they are
    // taken as.
    if (const auto* l = MaterialCast<const TWindowMaterial>(&listed))
        return SameWindow(*l, static_cast<const TWindowMaterial&>(carried), list);
    if (const auto* l = MaterialCast<const TWindowGlassMaterial>(&listed))
        return SameGlass(*l, static_cast<const TWindowGlassMaterial&>(carried));
    if (MaterialCast<const THeatTransferMaterial>(&listed))
        return SameNumber(listed.HeatTransferCoefficient(), carried.HeatTransferCoefficient());
    if (const auto* l = MaterialCast<const TMultipleMaterial>(&listed))
        return SameComponents(*l, static_cast<const TMultipleMaterial&>(carried), sides);
    if (const auto* l = MaterialCast<const TUnfloorDesignMaterial>(&listed))
        return SameUnfloorDesign(*l, static_cast<const TUnfloorDesignMaterial&>(carried));
    if (const auto* l = MaterialCast<const TPlaneMaterial>(&listed))
        return SameSections(*l, static_cast<const TPlaneMaterial&>(carried), sides);
    // Any other class has no definition the calculation reads, so matching classes is enough.
    return true;
}

std::string DifferingMaterialsNote(const std::vector<std::string>& names, bool isFileUsed)
{
    if (names.empty())
        return {};
    // Reads "design specifications 「A」「B」 differ between the file and the list"; the second
    // sentence says whether the file's or the list's definition was used.
    std::string note = "設計仕様" + QuotedMaterialNames(names) + "は、ファイルの内容と一覧の内容が異なります。";
    note += isFileUsed ? "ファイルの内容で計算しました。" : "一覧の内容で計算しました。";
    return note;
}

std::vector<std::string> DifferingMaterialNames(const std::vector<TDifferingMaterial>& differences)
{
    std::vector<std::string> names;
    // Keeps the first occurrence of each name in the order of `differences`; later entries of the
    // same name are dropped.
    for (const TDifferingMaterial& difference : differences)
        if (std::find(names.begin(), names.end(), difference.Name) == names.end())
            names.push_back(difference.Name);
    return names;
}

std::string QuotedMaterialNames(const std::vector<std::string>& names)
{
    std::string text;
    // An empty list of names gives an empty text.
    for (const std::string& name : names)
        text += "「" + name + "」";
    return text;
}

} // namespace kalvora
