/*
 * Copies window-list entries and derives a double window's U from the U of its two members.
 * WindowFrameKinds gives each frame kind its long name, short name and factor, and is read through
 * WindowFrameKindInfo by ordinal. TDoubleWindowMaterial::Assign builds on TWindowMaterial::Assign,
 * which builds on the heat-transfer base.
 */
#include "materials/WindowMaterial.h"
#include "materials/MaterialCast.h"

#include <cmath>

namespace kalvora {

// Row order must match TWindowFrameKindType, because WindowFrameKindInfo indexes this array with
// the ordinal.
const std::array<TWindowFrameKindInfo, kWindowFrameKindCount> WindowFrameKinds = {{
    {"考慮しない", "-", 1.0L},
    {"木製建具・樹脂製建具", "木製・樹脂製", 0.72L},
    {"金属製・金属製熱遮断構造・複合材料製建具", "金属製・複合材料製", 0.80L},
}};

void TWindowMaterial::Assign(const TMaterial& source)
{
    THeatTransferMaterial::Assign(source);
    // For a source that is not a window entry, only the heat-transfer part is copied.
    if (auto* s = MaterialCast<const TWindowMaterial>(&source)) {
        IsSpecification = s->IsSpecification;
        Insulation = s->Insulation;
        GlassKind = s->GlassKind;
        IsSize = s->IsSize;
        Width = s->Width;
        Height = s->Height;
        FrameKind = s->FrameKind;
    }
}

Extended TDoubleWindowMaterial::HeatTransferCoefficient() const
{
    // A member U of 0 (a window not yet refreshed from the list) must not stop a calculation or a
    // listing: any division fault or non-finite step gives 0.
    const Extended uo = OutsideWindowHeatTransfer;
    const Extended ui = InsideWindowHeatTransfer;
    if (uo == 0 || ui == 0 || !std::isfinite(uo) || !std::isfinite(ui))
        return 0;
    // Example: Uo 4.65 and Ui 2.33 give 0.21505 + 0.42918 − 0.17 + 0.173 = 0.64723, so U ≈ 1.545.
    const Extended denominator = 1 / uo + 1 / ui - 0.17L + 0.173L;
    if (denominator == 0 || !std::isfinite(denominator))
        return 0;
    const Extended u = 1 / denominator;
    return std::isfinite(u) ? u : 0;
}

void TDoubleWindowMaterial::Assign(const TMaterial& source)
{
    TWindowMaterial::Assign(source);
    if (auto* s = MaterialCast<const TDoubleWindowMaterial>(&source)) {
        OutsideWindow = s->OutsideWindow;
        InsideWindow = s->InsideWindow;
        OutsideWindowHeatTransfer = s->OutsideWindowHeatTransfer;
        InsideWindowHeatTransfer = s->InsideWindowHeatTransfer;
    }
}

} // namespace kalvora
