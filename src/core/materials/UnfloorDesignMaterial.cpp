/*
 * Resets and copies the stored inputs of a foundation design. Initialize sets the starting values,
 * which differ from the in-class defaults because the crown height, the height and the depth start
 * at 0.4. Assign copies the plane base first, then every foundation field, but only when the
 * source is itself a foundation design.
 */
#include "materials/UnfloorDesignMaterial.h"
#include "materials/MaterialCast.h"

namespace kalvora {

// Only the foundation fields change; the title and the sections are left as they are.
void TUnfloorDesignMaterial::Initialize()
{
    UnfloorKind = TUnfloorType::utNunoKiso;
    IsKisoOutMaterial = false;
    IsKisoInMaterial = false;
    IsTeibanOutMaterial = false;
    IsTeibanInMaterial = false;
    KisoOutMaterial.clear();
    KisoInMaterial.clear();
    TeibanOutMaterial.clear();
    TeibanInMaterial.clear();
    KisoOutThickness = 0;
    KisoInThickness = 0;
    TeibanOutThickness = 0;
    TeibanInThickness = 0;
    // Here 0.4 replaces the member initializers' 0, so a default-built object and an initialized
    // one differ in these three fields.
    LeveeCrown = 0.4L;
    TeibanHeight = 0.4L;
    KisoDepth = 0.4L;
    TeibanInWidth = 0;
    TeibanOutWidth = 0;
}

void TUnfloorDesignMaterial::Assign(const TMaterial& source)
{
    TPlaneMaterial::Assign(source);
    auto* s = MaterialCast<const TUnfloorDesignMaterial>(&source);
    // For any other source only the base part is copied; the foundation fields keep their values.
    if (!s)
        return;
    UnfloorKind = s->UnfloorKind;
    IsKisoOutMaterial = s->IsKisoOutMaterial;
    KisoOutMaterial = s->KisoOutMaterial;
    KisoOutThickness = s->KisoOutThickness;
    IsKisoInMaterial = s->IsKisoInMaterial;
    KisoInMaterial = s->KisoInMaterial;
    KisoInThickness = s->KisoInThickness;
    IsTeibanOutMaterial = s->IsTeibanOutMaterial;
    TeibanOutMaterial = s->TeibanOutMaterial;
    TeibanOutThickness = s->TeibanOutThickness;
    IsTeibanInMaterial = s->IsTeibanInMaterial;
    TeibanInMaterial = s->TeibanInMaterial;
    TeibanInThickness = s->TeibanInThickness;
    LeveeCrown = s->LeveeCrown;
    TeibanHeight = s->TeibanHeight;
    KisoDepth = s->KisoDepth;
    TeibanInWidth = s->TeibanInWidth;
    TeibanOutWidth = s->TeibanOutWidth;
}

} // namespace kalvora
