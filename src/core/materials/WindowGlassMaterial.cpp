/*
 * Supplies the η of glass-list entries and of double-window glasses, and copies both kinds. A
 * single glass reports its unshaded value. A double-window glass combines its two member η values
 * with a factor chosen by frame material. Each Assign copies its own fields only when the source
 * is of its class or below.
 */
#include "materials/WindowGlassMaterial.h"
#include "materials/MaterialCast.h"

namespace kalvora {

// The order must follow the TWindowFrameType ordinals, which index this table.
const std::array<std::string_view, kWindowFrameCount> WindowFrameNames = {"木製建具", "樹脂製建具", "その他"};

Extended TWindowGlassMaterial::InsolationHeatCoefficient() const
{
    return NotSolarShelter;
}

void TWindowGlassMaterial::Assign(const TMaterial& source)
{
    THeatTransferMaterial::Assign(source);
    // For a source that is not a glass entry, only the heat-transfer part is copied.
    if (auto* s = MaterialCast<const TWindowGlassMaterial>(&source)) {
        GlassKindDivision = s->GlassKindDivision;
        GlassSpec = s->GlassSpec;
        NotSolarShelter = s->NotSolarShelter;
        ShojiSolarShelter = s->ShojiSolarShelter;
        OutBlindSolarShelter = s->OutBlindSolarShelter;
    }
}

Extended TDoubleWindowGlassMaterial::InsolationHeatCoefficient() const
{
    // Example: ηo 0.6 and ηi 0.5 with a wooden frame give 0.6 × 0.5 × 1.06 / 0.72 ≈ 0.4417; wfElse
    // uses 0.80 and gives 0.3975.
    const Extended frameFactor =
        (WindowFrame == TWindowFrameType::wfWooden || WindowFrame == TWindowFrameType::wfResin) ? 0.72L : 0.80L;
    return OutsideInsolationHeatCoefficient * InsideInsolationHeatCoefficient * 1.06L / frameFactor;
}

void TDoubleWindowGlassMaterial::Assign(const TMaterial& source)
{
    TWindowGlassMaterial::Assign(source);
    if (auto* s = MaterialCast<const TDoubleWindowGlassMaterial>(&source)) {
        OutsideWindow = s->OutsideWindow;
        InsideWindow = s->InsideWindow;
        OutsideInsolationHeatCoefficient = s->OutsideInsolationHeatCoefficient;
        InsideInsolationHeatCoefficient = s->InsideInsolationHeatCoefficient;
        WindowFrame = s->WindowFrame;
    }
}

} // namespace kalvora
