/*
 * Converts old-method foundation parts into an earth-floor perimeter part, with one foundation
 * wall per positive perimeter length, and reports how it went. ConvertOldUnfloorParts runs the
 * building's standard calculation before and after. For each old part it takes ψ on a copy,
 * converts the part in place in its owner's list, then takes each new wall's ψ on a copy of the
 * new part. Whatever could not move over unchanged is appended as a note to a list the report
 * carries. UnfloorConversionReportLines turns the report into display lines.
 */
#include "calc/UnfloorConversion.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "calc/RetiredMethods.h"
#include "calc/UnfloorLineHeatTransfer.h"
#include "model/Building.h"
#include "model/PartCast.h"
#include "model/UnfloorPart.h"

#include <algorithm>

namespace kalvora {

namespace {

// Thickness text with a millimetre suffix, used inside the notes.
std::string Millimetres(Extended thickness)
{
    return FloatToText(thickness) + "mm";
}

// One perimeter length of the old part and what it borders on.
struct TPerimeter {
    const char* Name;     // the input's caption
    const char* WallName; // the foundation wall made for it
    TBorderType Border;
    // Member-function pointer to the old part's length getter. ConvertUnfloorPart catches any
    // std::exception it throws and then makes no wall for that length.
    Extended (TUnfloorPart::*Length)() const;
    // Member pointer to the length's source text. It is compared with the evaluated value to tell
    // whether a formula was turned into a plain number.
    const std::string TUnfloorPart::*Text;
};

// One entry per border kind; this order is the order in which the walls are created.
constexpr TPerimeter kPerimeters[] = {
    {"外気に接する周長", "外気側", TBorderType::btOpenAir, &TUnfloorPart::OpenAirLength, &TUnfloorPart::OpenAirLengthStr},
    {"床裏に接する周長", "床裏側", TBorderType::btYukaura, &TUnfloorPart::YukauraLength, &TUnfloorPart::YukauraLengthStr},
};

// The new part takes a single slab insulation, so the upper (inside) one wins when both are set
// and the lower one is only reported.
void MoveSlabInsulation(const TUnfloorPart& from, TUnfloorOuterPart& to, std::vector<std::string>& notCarried)
{
    if (from.IsTeibanInMaterial) {
        to.IsTeibanInMaterial = true;
        to.TeibanInMaterial = from.TeibanInMaterial;
        to.TeibanInThickness = from.TeibanInThickness;
        to.TeibanInWidth = from.TeibanInWidth;
    }
    if (from.IsTeibanOutMaterial && !from.IsTeibanInMaterial) {
        to.IsTeibanOutMaterial = true;
        // The old part keeps its lower slab insulation in the generic MaterialName and Thickness
        // fields, so those are what move over.
        to.TeibanOutMaterial = from.MaterialName;
        to.TeibanOutThickness = from.Thickness;
        to.TeibanOutWidth = from.TeibanOutWidth;
    } else if (from.IsTeibanOutMaterial) {
        notCarried.push_back("底盤断熱は上端か下端の一方しか入力できないため、室外側(下端)の「" + from.MaterialName +
                             "」" + Millimetres(from.Thickness) + "・幅" + FloatToText(from.TeibanOutWidth) +
                             "mは移していません");
    }
}

TUnfloorWallPart& AddWall(TUnfloorOuterPart& outer, const TUnfloorPart& from, const TPerimeter& perimeter,
                          Extended length)
{
    // CreatePart on the outer part appends the wall to outer.PartList. The cast relies on
    // pkUnfloorWall producing a TUnfloorWallPart.
    auto& wall = static_cast<TUnfloorWallPart&>(*outer.CreatePart(TPartKindType::pkUnfloorWall));
    wall.Title = perimeter.WallName;
    wall.Border = perimeter.Border;
    // The old part has no orientation; a wall needs one to be calculated at all.
    wall.SetDirection(TDirectionType::dtN);
    // Both walls get the same foundation insulation, since the old part holds one set for all of
    // its perimeter.
    wall.LeveeCrown = from.LeveeCrown;
    wall.Length = length;
    wall.IsKisoOutMaterial = from.IsKisoOutMaterial;
    wall.KisoOutMaterial = from.KisoOutMaterial;
    wall.KisoOutThickness = from.KisoOutThickness;
    wall.IsKisoInMaterial = from.IsKisoInMaterial;
    wall.KisoInMaterial = from.KisoInMaterial;
    wall.KisoInThickness = from.KisoInThickness;
    return wall;
}

std::optional<Extended> OldPsi(const TUnfloorPart& part, int region, TAllMaterialDatabase& db)
{
    // Works on a copy so the old part's stored results stay untouched; any std::exception becomes
    // no value.
    TUnfloorPart copy;
    copy.Assign(part);
    try {
        CalcUnfloorHeatLoss(copy, region, db);
        return copy.HeatTransferCoefficient;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<std::optional<Extended>> WallPsi(const TUnfloorOuterPart& part, int region, TAllMaterialDatabase& db)
{
    TUnfloorOuterPart copy;
    copy.Assign(part);
    // Sized to the child count up front. An exception inside the calculation therefore leaves
    // every entry empty, because the values are only read after it returns.
    std::vector<std::optional<Extended>> psi(copy.PartList.size());
    try {
        CalcUnfloorOuterHeatLoss(copy, region, db);
        for (std::size_t i = 0; i < psi.size(); ++i)
            psi[i] = copy.WallHeatTransferCoefficient[i];
    } catch (const std::exception&) {
    }
    return psi;
}

// The building's results, or the reason it does not calculate.
std::optional<TStandardCalcResult> Calculated(TBuilding& building, TAllMaterialDatabase& db, TCityDatabase& cities,
                                              std::string& error)
{
    // Runs on the building itself, so per-part results written by the calculation stay. On failure
    // the message goes into error and nothing is returned.
    try {
        return RunStandardCalculation(building, db, cities);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::string PsiText(const std::optional<Extended>& psi)
{
    // Two decimals, or a fixed text saying it cannot be calculated.
    return psi ? FormatFixed(*psi, 2) : std::string("計算できません");
}

} // namespace

// Requires part.Owner to be set and to hold part in its PartList. The old part is destroyed when
// its slot is overwritten, so neither part nor pointers to it may be used after this returns.
TUnfloorOuterPart& ConvertUnfloorPart(TUnfloorPart& part, std::vector<std::string>& notCarried)
{
    TBasePart* owner = part.Owner;
    auto made = NewPartOfKind(TPartKindType::pkUnfloorOuter);
    auto& outer = static_cast<TUnfloorOuterPart&>(*made);
    outer.Owner = owner;
    outer.Title = part.Title;
    outer.AreaText = part.AreaText;
    // Any kind other than utBetakiso becomes a strip foundation.
    outer.UnfloorKind = part.UnfloorKind == TUnfloorType::utBetakiso ? TUnfloorOuterType::uotBetakiso
                                                                     : TUnfloorOuterType::uotNunoKiso;
    outer.KisoDepth = part.KisoDepth;
    if (part.UnfloorKind == TUnfloorType::utBetakiso) {
        outer.TeibanHeight = part.TeibanHeight;
    } else {
        // A strip foundation's slab height was the negative depth of its insulation, not a height.
        outer.TeibanHeight = 0;
        notCarried.push_back("布基礎の土間床上端と地盤面の差は旧評価方法の部位にないため、0mとしました");
    }
    if (!part.DesignMaterial.empty())
        notCarried.push_back("設計仕様「" + part.DesignMaterial +
                             "」は旧評価方法の入力のため外しました(その値は部位に移しています)");
    MoveSlabInsulation(part, outer, notCarried);

    // A length whose getter throws is skipped with a note; a zero or negative length makes no wall
    // and no note. For example, the text "5+3" evaluates to 8, which differs from "8", so a note
    // records that the formula moved as 8 m.
    for (const TPerimeter& perimeter : kPerimeters) {
        Extended length = 0;
        try {
            length = (part.*perimeter.Length)();
        } catch (const std::exception&) {
            notCarried.push_back(std::string("「") + perimeter.Name + "」の計算式「" + part.*perimeter.Text +
                                 "」が正しくないため、その基礎壁は作っていません");
            continue;
        }
        if (length <= 0)
            continue;
        AddWall(outer, part, perimeter, length);
        if (part.*perimeter.Text != FloatToText(length))
            notCarried.push_back(std::string("「") + perimeter.Name + "」の計算式「" + part.*perimeter.Text +
                                 "」は値 " + FloatToText(length) + "m として基礎長さに移しました");
    }
    if (outer.PartList.empty()) {
        notCarried.push_back("周長がないため、基礎壁は作っていません");
    } else {
        // AddWall copies no wall material, so this note reports the material and thickness the new
        // wall already holds.
        const auto& wall = static_cast<const TUnfloorWallPart&>(*outer.PartList.front());
        notCarried.push_back("基礎壁の材料は旧評価方法の部位にないため、「" + wall.MaterialName + "」" +
                             Millimetres(wall.Thickness) + "としました");
        notCarried.push_back("基礎壁の方位は旧評価方法の部位にないため「北」としました。方位ごとに基礎壁を分けてください");
    }

    // Put the new part where the old one was. Parts that were below the old one (which the new
    // method does not hold there) follow it in the same list, so that nothing is lost.
    auto& list = owner->PartList;
    // Looked up by pointer identity before anything moves; the index taken from it marks the new
    // part's slot.
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &part; });
    // Moving the children out and clearing leaves the old part empty, so the children survive its
    // destruction at the assignment below.
    std::vector<std::unique_ptr<TBasePart>> children = std::move(part.PartList);
    part.PartList.clear();
    if (!children.empty())
        notCarried.push_back("旧評価方法の部位の下にあった部位(" + std::to_string(children.size()) +
                             "件)は、土間外周の後ろに移しました");
    const auto index = at - list.begin();
    *at = std::move(made); // the old part goes here
    // Each child is re-owned and inserted right after the new part, keeping its order. With the
    // new part at index 2 and two children, for example, they land at 3 and 4.
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->Owner = owner;
        list.insert(list.begin() + index + 1 + static_cast<std::ptrdiff_t>(i), std::move(children[i]));
    }
    // Read back by index because the insertions can invalidate the earlier iterator.
    return static_cast<TUnfloorOuterPart&>(*list[static_cast<std::size_t>(index)]);
}

TUnfloorConversionReport ConvertOldUnfloorParts(TBuilding& building, TAllMaterialDatabase& db, TCityDatabase& cities,
                                                const TUnfloorPart* only)
{
    TUnfloorConversionReport report;
    report.Before = Calculated(building, db, cities, report.BeforeError);
    // Read after the before calculation, which stores the climate region in StandardArea. If that
    // calculation failed, this is whatever the building already held.
    const int region = building.StandardArea;
    for (const TUnfloorPart* found : OldUnfloorParts(building)) {
        if (only && found != only)
            continue;
        // OldUnfloorParts hands out const pointers, but the conversion has to replace the part in
        // the building.
        auto& part = const_cast<TUnfloorPart&>(*found);
        TUnfloorConversion conversion;
        conversion.PartName = RetiredPartName(part);
        // Taken before ConvertUnfloorPart, which destroys the old part.
        conversion.PsiBefore = OldPsi(part, region, db);
        const TUnfloorOuterPart& outer = ConvertUnfloorPart(part, conversion.NotCarriedOver);
        for (const auto& wall : outer.PartList)
            conversion.WallNames.push_back(wall->Title);
        conversion.WallPsiAfter = WallPsi(outer, region, db);
        report.Parts.push_back(std::move(conversion));
    }
    report.After = Calculated(building, db, cities, report.AfterError);
    return report;
}

std::vector<std::string> UnfloorConversionReportLines(const TUnfloorConversionReport& report)
{
    std::vector<std::string> lines;
    // With nothing converted, a single line says there are no old-method parts.
    if (report.Parts.empty()) {
        lines.push_back("基礎・土間床(旧評価方法)の部位はありません");
        return lines;
    }
    lines.push_back("基礎・土間床(旧評価方法)を土間外周と基礎壁に変換しました");
    for (const TUnfloorConversion& part : report.Parts) {
        lines.push_back("[" + part.PartName + "]");
        std::string after;
        for (std::size_t i = 0; i < part.WallNames.size(); ++i)
            after += (i ? "、" : "") + part.WallNames[i] + " " + PsiText(part.WallPsiAfter[i]);
        lines.push_back("  線熱貫流率ψ(W/mK)  変換前 " + PsiText(part.PsiBefore) + " → 変換後 " +
                        (after.empty() ? std::string("基礎壁なし") : after));
        if (!part.NotCarriedOver.empty()) {
            lines.push_back("  そのまま移せなかったもの:");
            for (const std::string& note : part.NotCarriedOver)
                lines.push_back("    ・" + note);
        }
    }
    // UA to two decimals, or the stored reason the calculation failed.
    auto ua = [](const std::optional<TStandardCalcResult>& result, const std::string& error) {
        return result ? FormatFixed(result->AverageHeatTransferCoefficient, 2)
                      : "計算できません(" + error + ")";
    };
    lines.push_back("外皮平均熱貫流率UA(W/㎡K)  変換前 " + ua(report.Before, report.BeforeError) + " → 変換後 " +
                    ua(report.After, report.AfterError));
    return lines;
}

} // namespace kalvora
