#pragma once

#include "base/Errors.h"
#include "base/Extended.h"
#include "model/PartKind.h"

#include <cmath>
#include <string>
#include <string_view>

namespace kalvora {

class TBasePart;
class TPart;
class TWindowPart;
class TMaterial;
class TMaterialDatabase;
class TWindowMaterial;
class TAllMaterialDatabase;

// "<kind name>[<Title>" + tail: the usual message about one part. The tail begins with "]".
std::string PartMessage(const TBasePart& part, std::string_view tail);
// "<Title>(<kind name>)" + tail: the form used by a few messages that name the part first.
std::string PartTitleMessage(const TBasePart& part, std::string_view tail);

// An arithmetic fault inside a calculation step (a division by zero, an overflow, a power of a
// negative number). The step that catches it turns it into the message of that step.
class ECalcMathError : public EKalvoraError {
public:
    ECalcMathError() : EKalvoraError("calculation fault") {}
};

[[noreturn]] void RaiseCalcMathError();

// The value itself when it is a finite number. In line, as the calculation checks many values:
// a call would pass each through memory.
inline Extended CalcFinite(Extended value)
{
    if (!std::isfinite(value)) [[unlikely]]
        RaiseCalcMathError();
    return value;
}
// a / b, refusing a zero divisor and a result that is not a finite number.
inline Extended CalcDivide(Extended a, Extended b)
{
    if (b == 0) [[unlikely]]
        RaiseCalcMathError();
    return CalcFinite(a / b);
}

// Thermal resistance of a material; a conduction material is evaluated at `thickness` (mm) without
// changing the list's material. Throws ECalcMathError when it has no finite value (λ = 0).
Extended MaterialResistanceAt(const TMaterial& material, Extended thickness);
// The same for the material's own state.
Extended MaterialResistance(const TMaterial& material);

// The list of a part kind in the set; nullptr for kinds without a list.
TMaterialDatabase* PartMaterialList(TAllMaterialDatabase& allMaterialDB, TPartKindType kind);
// The material of that name in the list of a part kind; nullptr when there is none.
TMaterial* FindPartMaterial(TAllMaterialDatabase& allMaterialDB, TPartKindType kind, const std::string& name);
// The entry of the part's MaterialName in the list of its kind, and a window's GlassKind in the
// glass list; nullptr when there is none. Looked up once in a calculation run, from what the part
// kept of the last look-up while the list and the name are as they were.
TMaterial* PartMaterial(const TPart& part, TAllMaterialDatabase& allMaterialDB);
TMaterial* WindowGlass(const TWindowPart& window, TAllMaterialDatabase& allMaterialDB);
// The entry a window type names for its U (its Insulation) in `list`, the list that holds the
// type; looked up once per calculation run and kept, like the two above.
TMaterial* WindowTypeInsulation(const TWindowMaterial& type, const TMaterialDatabase& list);

} // namespace kalvora
