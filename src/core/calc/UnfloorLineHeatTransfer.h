#pragma once

#include "base/Extended.h"
#include "database/UnfloorLineHeatTransferTable.h"

#include <optional>

namespace kalvora {

class TAllMaterialDatabase;
class TUnfloorOuterPart;
class TUnfloorWallPart;
class TUnfloorPart;

// ψ of one foundation wall below an earth-floor perimeter part (new method): the value the user
// entered on the perimeter part, the table entry for the wall's and the slab's insulation, or the
// default ψ of an uninsulated foundation when the foundation lies outside the tables' range. When
// the tables of the material set have no row for the insulation, the wall takes the ψ that does
// not depend on the foundation's shape (the default) and says so in IsUnfloorTableRowMissing.
class TUnfloorLineHeatTransfer {
public:
    void SetPart(TUnfloorOuterPart* part) { FPart = part; }
    void SetWall(TUnfloorWallPart* wall) { FWall = wall; }
    void SetAllMaterialDB(TAllMaterialDatabase* allMaterialDB) { FAllMaterialDB = allMaterialDB; }

    Extended Calc();

private:
    Extended DefaultLineHeatTransfer();
    Extended TableLineHeatTransfer(TTeibanSideType side, Extended slabWidth, Extended slabResistance,
                                   Extended wallOutResistance, Extended wallInResistance, Extended defaultPsi);

    TUnfloorOuterPart* FPart = nullptr;
    TUnfloorWallPart* FWall = nullptr;
    TAllMaterialDatabase* FAllMaterialDB = nullptr;
};

Extended CalcUnfloorLineHeatTransfer(TUnfloorOuterPart& part, TUnfloorWallPart& wall,
                                     TAllMaterialDatabase& allMaterialDB);

// Perimeter heat loss of an earth-floor perimeter part: ψ, H and heat loss of every foundation wall
// stored in the part's arrays; returns and stores the part's HeatLoss (W/K).
Extended CalcUnfloorOuterHeatLoss(TUnfloorOuterPart& part, int region, TAllMaterialDatabase& allMaterialDB);

// Heat loss of an old-method foundation: resistances, heights, ψ and the two perimeter losses stored
// in the part; returns and stores its HeatLoss (W/K).
Extended CalcUnfloorHeatLoss(TUnfloorPart& part, int region, TAllMaterialDatabase& allMaterialDB);

// ---- the formulas themselves ----------------------------------------------------------------

// ψ of an uninsulated foundation by the height of the slab top above the ground (m).
Extended DefaultUnfloorLineHeatTransfer(Extended teibanHeight);

// Class 0 to 5 of an insulation resistance (m²K/W) in the ψ tables; above 10 counts as 0.
int UnfloorHeatResistanceClass(Extended resistance);

// Column of the ψ tables for the slab insulation width (m) and resistance; nothing when the slab
// insulation lies outside the tables' range (the default ψ applies).
std::optional<int> UnfloorTableColumn(Extended slabWidth, Extended slabResistance);

// Old-method inputs after the limits: resistances R1 (foundation outside), R2 (slab inside),
// R3 (slab outside), R4 (foundation inside), heights H1, H2, depth W1 and slab insulation width W.
struct TUnfloorFormulaValues {
    Extended R1 = 0, R2 = 0, R3 = 0, R4 = 0;
    Extended H1 = 0, H2 = 0, W1 = 0, W = 0;
};

// True when the foundation reaches deeper than 1 m and the simple formula in R1 + R4 applies.
bool IsUnfloorDeepFormula(const TUnfloorFormulaValues& v);

// Old-method ψ rounded to two decimals and at least 0.05. The detailed formula needs H1 ≥ H2
// (the caller checks). Returns nothing when a power has no real value (a negative base).
std::optional<Extended> UnfloorFormulaLineHeatTransfer(const TUnfloorFormulaValues& v);

} // namespace kalvora
