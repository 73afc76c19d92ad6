/*
 * Works out the line heat transfer coefficient ψ of foundations, and the heat loss that follows,
 * by two methods. The new method handles each foundation wall under an earth-floor perimeter part.
 * It looks ψ up in a table held by the material database, by kind, slab side, wall insulation
 * classes and a column from slab width and resistance. It falls back to a default ψ chosen from
 * the slab height whenever the case lies outside the table. The old method feeds resistances and
 * heights into closed formulas. Both write their intermediate values back into the parts and
 * multiply ψ by a length and the region's temperature difference coefficient, rounding through
 * PartRoundOff.
 */
#include "calc/UnfloorLineHeatTransfer.h"

#include "calc/CalcSupport.h"
#include "database/AllMaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/MaterialCast.h"
#include "model/PartCast.h"
#include "model/PartRoundOffUtils.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kalvora {

// ---- the formulas ---------------------------------------------------------------------------

Extended DefaultUnfloorLineHeatTransfer(Extended teibanHeight)
{
    // Heights of 0 and above take two fixed values; below 0 the depth picks a band with inclusive
    // upper bounds. For example, h = -0.05 gives 0.98, h = -0.3 gives 1.47 and h = 0.5 gives 0.99.
    const Extended h = teibanHeight;
    if (h >= 1)
        return 1.58L;
    if (h >= 0)
        return 0.99L;
    const Extended depth = std::fabs(h);
    if (depth <= 0.05L)
        return 0.98L;
    if (depth <= 0.5L)
        return 1.47L;
    if (depth <= 1)
        return 1.7L;
    if (depth <= 2)
        return 1.95L;
    if (depth <= 5)
        return 2.43L;
    return 3.24L;
}

int UnfloorHeatResistanceClass(Extended resistance)
{
    const Extended r = resistance;
    // Outside 1 to 10 the class is 0, and 5 to 10 collapse into class 5; 2.7, for example,
    // truncates to class 2.
    if (r < 1 || r > 10)
        return 0;
    if (r >= 5)
        return 5;
    return static_cast<int>(r); // 1 ≤ r < 5
}

std::optional<int> UnfloorTableColumn(Extended slabWidth, Extended slabResistance)
{
    const Extended w = slabWidth;
    const Extended r = slabResistance;
    // Below 0.3 m of width, only a resistance under 1 has a column (0); otherwise there is none.
    if (w < 0.3L) {
        if (r < 1)
            return 0;
        return std::nullopt;
    }
    if (r < 1 || r > 10)
        return std::nullopt;
    // Three width bands of five columns each, offset by a class of 1 to 5, so columns run from 1
    // to 15 besides 0. For example, width 0.6 and resistance 2.4 give 5 + 2 = column 7.
    const int band = w < 0.45L ? 0 : w < 0.9L ? 5 : 10;
    return band + UnfloorHeatResistanceClass(r);
}

bool IsUnfloorDeepFormula(const TUnfloorFormulaValues& v)
{
    // The deep formula applies when the foundation depth exceeds 1 m or the slab lies more than 1
    // m down.
    return v.W1 > 1 || v.H2 < -1;
}

namespace {

// base^exponent for a positive exponent; 0 for a zero base, nothing for a negative one.
std::optional<Extended> Power(Extended base, Extended exponent)
{
    if (base == 0)
        return Extended(0);
    // A negative or non-finite base gives no value, which the callers turn into an error.
    if (base < 0 || !std::isfinite(base))
        return std::nullopt;
    return std::pow(base, exponent);
}

} // namespace

std::optional<Extended> UnfloorFormulaLineHeatTransfer(const TUnfloorFormulaValues& v)
{
    Extended psi = 0;
    if (IsUnfloorDeepFormula(v)) {
        const Extended s = v.R1 + v.R4;
        // Only the sum of the outer and inner wall resistances counts here. For example, s = 3
        // gives 3^0.08 ≈ 1.092 and ψ ≈ 1.80 - 1.605 = 0.195.
        if (s >= 3) {
            const auto p = Power(s, 0.08L);
            if (!p)
                return std::nullopt;
            psi = 1.80L - 1.47L * *p;
        } else {
            const auto p = Power(s, 0.15L);
            if (!p)
                return std::nullopt;
            psi = 1.80L - 1.36L * *p;
        }
    } else {
        // A negative wall base, for example a slab above the crown (H1 < H2), makes Power return
        // no value.
        const auto wallTerm = Power((v.H1 + v.W1) * v.R1 + (v.H1 - v.H2) * v.R4, 0.15L);
        const auto slabTerm = Power((v.R2 + 0.5L * v.R3) * v.W, 0.5L);
        if (!wallTerm || !slabTerm)
            return std::nullopt;
        psi = 1.80L - 1.36L * *wallTerm - *slabTerm * (6.14L - v.R1) * 0.01L;
    }
    if (!std::isfinite(psi))
        return std::nullopt;
    // Rounded first and then raised to at least 0.05, so any lower result, negative ones included,
    // comes out as 0.05.
    psi = PartRoundOff(TBuildingDataType::dtHeatTransferCoefficient, psi);
    if (psi < 0.05L)
        psi = 0.05L;
    return psi;
}


// ---- new method: foundation walls below an earth-floor perimeter ---------------------------

namespace {

// Resistance of an insulation of the foundation list at a thickness; nothing when the entry is
// missing or is not a conduction material (such insulation counts as none).
std::optional<Extended> InsulationResistance(TAllMaterialDatabase& allMaterialDB, const std::string& name,
                                             Extended thickness, const TBasePart& part)
{
    // Always searches the pkUnfloor material list, whatever the kind of the part being calculated.
    const TMaterial* material = FindPartMaterial(allMaterialDB, TPartKindType::pkUnfloor, name);
    if (!MaterialCast<const TConductionMaterial>(material))
        return std::nullopt;
    try {
        return MaterialResistanceAt(*material, thickness);
    } catch (const ECalcMathError&) {
        // The math error becomes a part error that carries the part, so the caller can point at
        // the wrong input.
        throw EPartError(PartMessage(part, "]の設定が正しくありません"), &part);
    }
}

bool IsZeroResistance(Extended r)
{
    // Resistances this close to zero count as no insulation when the slab table is chosen.
    return std::fabs(r) <= 1e-16L;
}

} // namespace

Extended TUnfloorLineHeatTransfer::DefaultLineHeatTransfer()
{
    // Marks the wall as not table-based; TableLineHeatTransfer sets the flag back to true.
    FWall->IsUnfloorKindCalc = false;
    return DefaultUnfloorLineHeatTransfer(FPart->TeibanHeight);
}

Extended TUnfloorLineHeatTransfer::Calc()
{
    TUnfloorOuterPart& part = *FPart;
    TUnfloorWallPart& wall = *FWall;
    // Reset on each call because most paths below return without reaching the table.
    wall.IsUnfloorTableRowMissing = false;
    // An entered ψ bypasses everything else, and the stored resistances keep their earlier values.
    if (part.IsInputLineHeatTransfer) {
        wall.IsUnfloorKindCalc = false;
        return part.InputLineHeatTransfer;
    }

    // Cleared so that insulation no longer found in the list leaves 0 rather than an old value.
    wall.KisoInHeatResistance = 0;
    wall.KisoOutHeatResistance = 0;
    part.TeibanInHeatResistance = 0;
    part.TeibanOutHeatResistance = 0;
    // Computed before the early returns; the call also clears IsUnfloorKindCalc, so each default
    // return reports a non-table result.
    const Extended defaultPsi = DefaultLineHeatTransfer();

    // The tables hold strip foundations embedded at least 0.5 m and mat foundations embedded at
    // most 0.3 m, both with walls of at least 120 mm.
    if (part.UnfloorKind == TUnfloorOuterType::uotNunoKiso && (part.KisoDepth < 0.5L || wall.Thickness < 120))
        return defaultPsi;
    // For example, a mat foundation embedded 0.4 m lies outside the table and gets the default.
    if (part.UnfloorKind == TUnfloorOuterType::uotBetakiso && (part.KisoDepth > 0.3L || wall.Thickness < 120))
        return defaultPsi;

    // Slab insulation: the upper (inside) one when both are set.
    Extended slabWidth = 0;
    Extended slabIn = 0;
    Extended slabOut = 0;
    // When both are switched on, only the inside slab insulation is tried. If it is not a listed
    // conduction material, the slab stays at zero and the outside one is not looked at.
    if (part.IsTeibanInMaterial) {
        if (const auto r = InsulationResistance(*FAllMaterialDB, part.TeibanInMaterial, part.TeibanInThickness, part)) {
            slabWidth = part.TeibanInWidth;
            slabIn = *r;
            part.TeibanInHeatResistance = slabIn;
        }
    } else if (part.IsTeibanOutMaterial) {
        if (const auto r = InsulationResistance(*FAllMaterialDB, part.TeibanOutMaterial, part.TeibanOutThickness, part)) {
            slabWidth = part.TeibanOutWidth;
            slabOut = *r;
            part.TeibanOutHeatResistance = slabOut;
        }
    }

    Extended wallIn = 0;
    Extended wallOut = 0;
    // Outside and inside wall insulation can both count; they enter the table lookup as separate
    // classes.
    if (wall.IsKisoInMaterial)
        if (const auto r = InsulationResistance(*FAllMaterialDB, wall.KisoInMaterial, wall.KisoInThickness, wall)) {
            wallIn = *r;
            wall.KisoInHeatResistance = wallIn;
        }
    if (wall.IsKisoOutMaterial)
        if (const auto r = InsulationResistance(*FAllMaterialDB, wall.KisoOutMaterial, wall.KisoOutThickness, wall)) {
            wallOut = *r;
            wall.KisoOutHeatResistance = wallOut;
        }

    // Nothing switched on gives the default. Insulation switched on but not found still goes on to
    // the table with zero resistance.
    if (!part.IsTeibanInMaterial && !part.IsTeibanOutMaterial && !wall.IsKisoInMaterial && !wall.IsKisoOutMaterial)
        return defaultPsi;

    if (part.UnfloorKind != TUnfloorOuterType::uotBetakiso && part.UnfloorKind != TUnfloorOuterType::uotNunoKiso)
        return defaultPsi;
    // The table of the slab insulation on top, also without slab insulation; the one under the
    // slab when only that one counts.
    if (IsZeroResistance(slabIn) && !IsZeroResistance(slabOut))
        return TableLineHeatTransfer(TTeibanSideType::tsOutside, slabWidth, slabOut, wallOut, wallIn, defaultPsi);
    // The inside table also covers the case where no slab insulation resolves.
    return TableLineHeatTransfer(TTeibanSideType::tsInside, slabWidth, slabIn, wallOut, wallIn, defaultPsi);
}

Extended TUnfloorLineHeatTransfer::TableLineHeatTransfer(TTeibanSideType side, Extended slabWidth,
                                                         Extended slabResistance, Extended wallOutResistance,
                                                         Extended wallInResistance, Extended defaultPsi)
{
    // Set even when this function returns the default below, so the wall still counts as
    // table-based.
    FWall->IsUnfloorKindCalc = true;
    const std::optional<int> column = UnfloorTableColumn(slabWidth, slabResistance);
    if (!column)
        return defaultPsi;
    // A missing table is handled like a missing row.
    const TUnfloorLineHeatTransferTable* table = FAllMaterialDB->UnfloorLineHeatTransferTable;
    const TUnfloorLineHeatTransferRow* row =
        table ? table->Find(FPart->UnfloorKind, side, UnfloorHeatResistanceClass(wallOutResistance),
                            UnfloorHeatResistanceClass(wallInResistance))
              : nullptr;
    // Values is indexed by the column from UnfloorTableColumn, 0 to 15.
    if (row)
        return row->Values[static_cast<std::size_t>(*column)];
    // The method allows the value that does not depend on the foundation's shape wherever the
    // representative specifications give none.
    FWall->IsUnfloorTableRowMissing = true;
    return defaultPsi;
}

Extended CalcUnfloorLineHeatTransfer(TUnfloorOuterPart& part, TUnfloorWallPart& wall,
                                     TAllMaterialDatabase& allMaterialDB)
{
    // A one-shot calculator per wall; it writes its flags and resistances into part and wall.
    TUnfloorLineHeatTransfer calc;
    calc.SetPart(&part);
    calc.SetWall(&wall);
    calc.SetAllMaterialDB(&allMaterialDB);
    return calc.Calc();
}

Extended CalcUnfloorOuterHeatLoss(TUnfloorOuterPart& part, int region, TAllMaterialDatabase& allMaterialDB)
{
    // Resized to the child count so each index matches PartList. Children that are not walls keep
    // whatever their entries held, 0 for new ones.
    const std::size_t count = part.PartList.size();
    part.WallHeatTransferCoefficient.resize(count);
    part.WallTemperatureDifferenceCoefficient.resize(count);
    part.WallHeatLoss.resize(count);
    // Every wall's ψ is worked out first; the losses follow in a second pass.
    for (std::size_t i = 0; i < count; ++i)
        if (auto* wall = PartCast<TUnfloorWallPart>(part.PartList[i].get()))
            part.WallHeatTransferCoefficient[i] = CalcUnfloorLineHeatTransfer(part, *wall, allMaterialDB);
    Extended sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (auto* wall = PartCast<TUnfloorWallPart>(part.PartList[i].get())) {
            part.WallTemperatureDifferenceCoefficient[i] = GetTemperatureDifferenceCoefficient(wall->Border, region);
            // For example, 10 m at ψ = 0.8 with a coefficient of 1.0 gives 8.0 before rounding.
            part.WallHeatLoss[i] = PartRoundOff(TBuildingDataType::dtHeatLoss,
                                                wall->Length * part.WallHeatTransferCoefficient[i]
                                                    * part.WallTemperatureDifferenceCoefficient[i]);
            sum += part.WallHeatLoss[i];
        }
    // The sum of already rounded wall losses is rounded once more.
    part.HeatLoss = PartRoundOff(TBuildingDataType::dtHeatLoss, sum);
    return part.HeatLoss;
}

// ---- old method ------------------------------------------------------------------------------

namespace {

// (thickness / 1000) / λ at three decimals, when the insulation is switched on and listed.
Extended OldMethodResistance(TAllMaterialDatabase& allMaterialDB, bool isOn, const std::string& name,
                             Extended thickness, const TUnfloorPart& part)
{
    // Switched off or not listed gives 0 without error. A listed entry that is not a conduction
    // material raises a part error.
    if (!isOn)
        return 0;
    const TMaterial* material = FindPartMaterial(allMaterialDB, part.PartKind, name);
    if (!material)
        return 0;
    const auto* conduction = MaterialCast<const TConductionMaterial>(material);
    try {
        if (!conduction)
            throw ECalcMathError(); // a listed insulation without a conductivity
        // For example, 50 mm at λ = 0.028 gives 0.05/0.028 ≈ 1.7857, which is then rounded as a
        // heat resistance.
        return PartRoundOff(TBuildingDataType::dtHeatResistance,
                            CalcDivide(thickness / 1000, conduction->ConductionCoefficient));
    } catch (const ECalcMathError&) {
        throw EPartError(PartMessage(part, "]の設定が正しくありません"), &part);
    }
}

} // namespace

Extended CalcUnfloorHeatLoss(TUnfloorPart& part, int region, TAllMaterialDatabase& allMaterialDB)
{
    // Zeroed first, so a throw during one lookup below leaves the later resistances at 0 instead
    // of an old value.
    part.R1 = 0;
    part.R2 = 0;
    part.R3 = 0;
    part.R4 = 0;
    part.W = 0;
    part.R1 = OldMethodResistance(allMaterialDB, part.IsKisoOutMaterial, part.KisoOutMaterial, part.KisoOutThickness, part);
    part.R2 = OldMethodResistance(allMaterialDB, part.IsTeibanInMaterial, part.TeibanInMaterial, part.TeibanInThickness, part);
    // The lower slab insulation lives in the generic MaterialName and Thickness fields, as
    // ConvertUnfloorPart also assumes.
    part.R3 = OldMethodResistance(allMaterialDB, part.IsTeibanOutMaterial, part.MaterialName, part.Thickness, part);
    part.R4 = OldMethodResistance(allMaterialDB, part.IsKisoInMaterial, part.KisoInMaterial, part.KisoInThickness, part);

    // The crown height counts at most 0.4 m.
    part.H1 = std::min(part.LeveeCrown, 0.4L);
    part.W1 = part.KisoDepth;
    // A strip foundation has no slab height of its own, so its depth is used as a negative height.
    part.H2 = part.UnfloorKind == TUnfloorType::utBetakiso ? part.TeibanHeight : -part.KisoDepth;
    Extended w = 0;
    // With both slab insulations switched on, the wider one sets the width, which is then capped
    // at 0.9 m.
    if (part.IsTeibanInMaterial && part.IsTeibanOutMaterial)
        w = std::max(part.TeibanInWidth, part.TeibanOutWidth);
    else if (part.IsTeibanInMaterial)
        w = part.TeibanInWidth;
    else if (part.IsTeibanOutMaterial)
        w = part.TeibanOutWidth;
    part.W = std::min(w, 0.9L);

    const TUnfloorFormulaValues values{part.R1, part.R2, part.R3, part.R4, part.H1, part.H2, part.W1, part.W};
    // The shallow formula needs H1 ≥ H2. For example, a crown of 0.4 with a slab at 0.5 is
    // rejected here with a specific message rather than the generic one below.
    if (!IsUnfloorDeepFormula(values) && part.H1 - part.H2 < 0)
        throw EPartError(PartTitleMessage(part, "で天端高さよりも底盤高さが高くなっています"), &part);
    const std::optional<Extended> psi = UnfloorFormulaLineHeatTransfer(values);
    if (!psi)
        throw EPartError(PartMessage(part, "]の設定が正しくありません"), &part);
    part.HeatTransferCoefficient = *psi;

    part.TemperatureDifferenceCoefficient = GetTemperatureDifferenceCoefficient(TBorderType::btOpenAir, region);
    part.YukauraTemperatureDifferenceCoefficient = GetTemperatureDifferenceCoefficient(TBorderType::btYukaura, region);
    // Both perimeter lengths share the same ψ but use different temperature difference
    // coefficients, and each loss is rounded before the two are summed.
    part.OpenAirHeatLoss = PartRoundOff(TBuildingDataType::dtHeatLoss,
                                        part.OpenAirLength() * *psi * part.TemperatureDifferenceCoefficient);
    part.YukauraHeatLoss = PartRoundOff(TBuildingDataType::dtHeatLoss,
                                        part.YukauraLength() * *psi * part.YukauraTemperatureDifferenceCoefficient);
    part.HeatLoss = PartRoundOff(TBuildingDataType::dtHeatLoss, part.OpenAirHeatLoss + part.YukauraHeatLoss);
    return part.HeatLoss;
}

} // namespace kalvora
