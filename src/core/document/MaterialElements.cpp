#include "document/MaterialElements.h"

#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/MaterialUtils.h"
#include "materials/MultipleMaterial.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

namespace kalvora {

namespace {

// The guided specification's components with their element names, in document order.
struct TComponentRole {
    const char* name;
    std::unique_ptr<TConductionMaterial> TMultipleMaterial::*member;
};
constexpr TComponentRole kComponentRoles[] = {
    {"充填断熱", &TMultipleMaterial::InnerInsulation},
    {"充填柱", &TMultipleMaterial::InnerPillarMaterial},
    {"外張断熱", &TMultipleMaterial::OuterInsulation},
    {"合板", &TMultipleMaterial::StructuralPlywood},
    {"合板側材料", &TMultipleMaterial::StructuralMaterial},
    {"内装材", &TMultipleMaterial::InnerPanelMaterial},
    {"内装側材料", &TMultipleMaterial::InnerPlywood},
};

// ---- writing ----------------------------------------------------------------------------------

void WriteConductionAttributes(pugi::xml_node e, const TMaterial& material)
{
    const auto* c = dynamic_cast<const TConductionMaterial*>(&material);
    PutS(e, "タイトル", material.Title);
    PutS(e, "カテゴリ", material.Category);
    PutN(e, "厚さ", c ? c->Thickness : 0);
    PutN(e, "熱伝導率", c ? c->ConductionCoefficient : 0);
    PutF(e, "低減率使用", c ? c->IsReductionRatio : false);
    PutN(e, "低減率", c ? c->ReductionRatio : 0);
}

void WriteConductionElement(pugi::xml_node parent, const char* name, const TMaterial& material)
{
    WriteConductionAttributes(parent.append_child(name), material);
}

void WriteMultiple(pugi::xml_node e, const TMultipleMaterial& m)
{
    PutS(e, "タイトル", m.Title);
    PutS(e, "カテゴリ", m.Category);
    PutN(e, "充填柱面積率", m.InnerPillarAreaRatio);
    PutI(e, "充填工法", static_cast<int>(m.InnerMethod));
    PutF(e, "外張下地材", m.IsReductionRatio);
    PutN(e, "外張低減率", m.ReductionRatio);
    for (const TComponentRole& role : kComponentRoles) {
        if (const auto& component = m.*role.member)
            WriteConductionElement(e, role.name, *component);
        else
            e.append_child("nil");
    }
}

void WriteUnfloorDesign(pugi::xml_node e, const TUnfloorDesignMaterial& m)
{
    PutS(e, "タイトル", m.Title);
    PutS(e, "カテゴリ", m.Category);
    PutI(e, "基礎", static_cast<int>(m.UnfloorKind));
    PutF(e, "外気側基礎断熱", m.IsKisoOutMaterial);
    PutS(e, "外気側基礎断熱材料", m.KisoOutMaterial);
    PutN(e, "外気側基礎断熱材料厚さ", m.KisoOutThickness);
    PutF(e, "地盤側床面断熱", m.IsTeibanOutMaterial);
    PutS(e, "地盤側床面断熱材料", m.TeibanOutMaterial);
    PutN(e, "地盤側床面断熱材料厚さ", m.TeibanOutThickness);
    PutF(e, "室内側床面断熱", m.IsTeibanInMaterial);
    PutS(e, "室内側床面断熱材料", m.TeibanInMaterial);
    PutN(e, "室内側床面断熱材料厚さ", m.TeibanInThickness);
    PutF(e, "室内側基礎断熱", m.IsKisoInMaterial);
    PutS(e, "室内側基礎断熱材料", m.KisoInMaterial);
    PutN(e, "室内側基礎断熱材料厚さ", m.KisoInThickness);
    PutN(e, "基礎天端高さ", m.LeveeCrown);
    PutN(e, "基礎底盤高さ", m.TeibanHeight);
    PutN(e, "基礎断熱深さ", m.KisoDepth);
    PutN(e, "底盤断熱材幅室内", m.TeibanInWidth);
    PutN(e, "底盤断熱材幅室外", m.TeibanOutWidth);
}

void WritePlane(pugi::xml_node e, const TPlaneMaterial& m)
{
    PutS(e, "タイトル", m.Title);
    PutS(e, "カテゴリ", m.Category);
    for (std::size_t i = 0; i < m.ChildList.size(); ++i) {
        const TLayerMaterial& section = *m.ChildList[i];
        pugi::xml_node s = e.append_child("Layer");
        PutS(s, "タイトル", section.Title);
        PutN(s, "面積率", i < m.AreaCoefficient.size() ? m.AreaCoefficient[i] : 0);
        for (std::size_t j = 0; j < section.ChildList.size(); ++j)
            WriteConductionElement(s, ("Layer" + std::to_string(j)).c_str(), *section.ChildList[j]);
    }
}

void WriteWindow(pugi::xml_node e, const TWindowMaterial& m)
{
    PutS(e, "タイトル", m.Title);
    PutS(e, "カテゴリ", m.Category);
    PutN(e, "熱貫流率", m.HeatTransferCoefficient());
    PutF(e, "設計仕様", m.IsSpecification);
    PutS(e, "断熱仕様", m.Insulation);
    PutS(e, "ガラス", m.GlassKind);
    PutF(e, "幅高さ入力", m.IsSize);
    PutN(e, "幅", m.Width);
    PutN(e, "高さ", m.Height);
    // Documents written before frames were known have no frame; one that does not count keeps it so.
    if (m.FrameKind != TWindowFrameKindType::wfkNotConsidered)
        PutI(e, "建具の種類", static_cast<int>(m.FrameKind));
    // A double window carries its two windows (which travel as entries of their own) and the U
    // each had, so that it is the same double window where the lists lack it.
    if (const auto* twin = dynamic_cast<const TDoubleWindowMaterial*>(&m)) {
        PutS(e, "外側の窓", twin->OutsideWindow);
        PutS(e, "内側の窓", twin->InsideWindow);
        PutN(e, "外側の窓の熱貫流率", twin->OutsideWindowHeatTransfer);
        PutN(e, "内側の窓の熱貫流率", twin->InsideWindowHeatTransfer);
    }
}

void WriteGlass(pugi::xml_node e, const TWindowGlassMaterial& m)
{
    PutS(e, "タイトル", m.Title);
    PutS(e, "カテゴリ", m.Category);
    PutS(e, "ガラス仕様", m.GlassKindDivision);
    PutI(e, "ガラス仕様3", m.GlassSpec);
    PutN(e, "日射熱取得率-なし", m.NotSolarShelter);
    PutN(e, "日射熱取得率-障子", m.ShojiSolarShelter);
    PutN(e, "日射熱取得率-外ブラインド", m.OutBlindSolarShelter);
    // A double glass carries its two glasses (which travel as entries of their own), the η each
    // had and its frame: its η comes from them, not from the three values above.
    if (const auto* twin = dynamic_cast<const TDoubleWindowGlassMaterial*>(&m)) {
        PutS(e, "外側のガラス", twin->OutsideWindow);
        PutS(e, "内側のガラス", twin->InsideWindow);
        PutN(e, "外側のガラスの日射熱取得率", twin->OutsideInsolationHeatCoefficient);
        PutN(e, "内側のガラスの日射熱取得率", twin->InsideInsolationHeatCoefficient);
        PutI(e, "二重窓の建具", static_cast<int>(twin->WindowFrame));
    }
}

void WriteDoor(pugi::xml_node e, const THeatTransferMaterial& m)
{
    PutS(e, "タイトル", m.Title);
    PutS(e, "カテゴリ", m.Category);
    PutN(e, "熱貫流率", m.HeatTransferCoefficient());
}

// ---- reading ----------------------------------------------------------------------------------

std::unique_ptr<TConductionMaterial> ReadConduction(const TDocumentReader& r, pugi::xml_node e)
{
    const std::string title = r.S(e, "タイトル");
    if (title.empty())
        return std::make_unique<TDummyMaterial>();
    std::unique_ptr<TMaterial> made = CreateMaterialByName(title);
    std::unique_ptr<TConductionMaterial> c(dynamic_cast<TConductionMaterial*>(made.get()));
    if (!c)
        r.Fail(e, "は層の材料ではありません");
    made.release();
    c->Category = r.S(e, "カテゴリ");
    c->Thickness = r.N(e, "厚さ");
    c->ConductionCoefficient = r.N(e, "熱伝導率");
    c->IsReductionRatio = r.F(e, "低減率使用");
    c->ReductionRatio = r.N(e, "低減率");
    return c;
}

std::unique_ptr<TMaterial> ReadMultiple(const TDocumentReader& r, pugi::xml_node e, TPartKindType kind)
{
    auto m = std::make_unique<TMultipleMaterial>();
    m->Title = r.S(e, "タイトル");
    m->Category = r.S(e, "カテゴリ");
    m->InnerPillarAreaRatio = r.N(e, "充填柱面積率");
    m->InnerMethod = static_cast<TWoodHeatBridgeType>(r.Ordinal(e, "充填工法", kWoodHeatBridgeCount));
    m->IsReductionRatio = r.F(e, "外張下地材");
    m->ReductionRatio = r.N(e, "外張低減率");
    for (const TComponentRole& role : kComponentRoles)
        if (pugi::xml_node component = e.child(role.name))
            (*m).*role.member = ReadConduction(r, component);
    m->CreatePlaneMaterial(kind == TPartKindType::pkFloor);
    return m;
}

std::unique_ptr<TMaterial> ReadUnfloorDesign(const TDocumentReader& r, pugi::xml_node e)
{
    auto m = std::make_unique<TUnfloorDesignMaterial>();
    m->Title = r.S(e, "タイトル");
    m->Category = r.S(e, "カテゴリ");
    m->UnfloorKind = static_cast<TUnfloorType>(r.Ordinal(e, "基礎", 2));
    m->IsKisoOutMaterial = r.F(e, "外気側基礎断熱");
    m->KisoOutMaterial = r.S(e, "外気側基礎断熱材料");
    m->KisoOutThickness = r.N(e, "外気側基礎断熱材料厚さ");
    m->IsTeibanOutMaterial = r.F(e, "地盤側床面断熱");
    m->TeibanOutMaterial = r.S(e, "地盤側床面断熱材料");
    m->TeibanOutThickness = r.N(e, "地盤側床面断熱材料厚さ");
    m->IsTeibanInMaterial = r.F(e, "室内側床面断熱");
    m->TeibanInMaterial = r.S(e, "室内側床面断熱材料");
    m->TeibanInThickness = r.N(e, "室内側床面断熱材料厚さ");
    m->IsKisoInMaterial = r.F(e, "室内側基礎断熱");
    m->KisoInMaterial = r.S(e, "室内側基礎断熱材料");
    m->KisoInThickness = r.N(e, "室内側基礎断熱材料厚さ");
    m->LeveeCrown = r.N(e, "基礎天端高さ");
    m->TeibanHeight = r.N(e, "基礎底盤高さ");
    m->KisoDepth = r.N(e, "基礎断熱深さ");
    m->TeibanInWidth = r.N(e, "底盤断熱材幅室内");
    m->TeibanOutWidth = r.N(e, "底盤断熱材幅室外");
    return m;
}

std::unique_ptr<TMaterial> ReadPlane(const TDocumentReader& r, pugi::xml_node e)
{
    auto m = std::make_unique<TPlaneMaterial>();
    m->Title = r.S(e, "タイトル");
    m->Category = r.S(e, "カテゴリ");
    std::vector<pugi::xml_node> sections;
    for (pugi::xml_node s : e.children())
        if (s.type() == pugi::node_element)
            sections.push_back(s);
    m->SetNumber(static_cast<int>(sections.size()));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const pugi::xml_node s = sections[i];
        TLayerMaterial& section = *m->ChildList[i];
        section.Title = r.S(s, "タイトル");
        m->AreaCoefficient[i] = r.N(s, "面積率");
        const std::size_t layers = static_cast<std::size_t>(std::distance(s.children().begin(), s.children().end()));
        for (std::size_t j = 0; j < layers; ++j)
            if (pugi::xml_node layer = s.child(("Layer" + std::to_string(j)).c_str()))
                section.ChildList.push_back(ReadConduction(r, layer));
    }
    return m;
}

std::unique_ptr<TMaterial> ReadWindow(const TDocumentReader& r, pugi::xml_node e)
{
    // Documents written before double windows travelled hold a plain entry in their place.
    std::unique_ptr<TWindowMaterial> m;
    if (r.Has(e, "外側の窓")) {
        auto twin = std::make_unique<TDoubleWindowMaterial>();
        twin->OutsideWindow = r.S(e, "外側の窓");
        twin->InsideWindow = r.S(e, "内側の窓");
        twin->OutsideWindowHeatTransfer = r.N(e, "外側の窓の熱貫流率");
        twin->InsideWindowHeatTransfer = r.N(e, "内側の窓の熱貫流率");
        m = std::move(twin);
    } else {
        m = std::make_unique<TWindowMaterial>();
    }
    m->Title = r.S(e, "タイトル");
    m->Category = r.S(e, "カテゴリ");
    m->SetHeatTransferCoefficient(r.N(e, "熱貫流率"));
    if (r.Has(e, "設計仕様"))
        m->IsSpecification = r.F(e, "設計仕様");
    m->Insulation = r.S(e, "断熱仕様");
    m->GlassKind = r.S(e, "ガラス");
    m->IsSize = r.F(e, "幅高さ入力");
    m->Width = r.N(e, "幅");
    m->Height = r.N(e, "高さ");
    if (r.Has(e, "建具の種類"))
        m->FrameKind = static_cast<TWindowFrameKindType>(r.Ordinal(e, "建具の種類", kWindowFrameKindCount));
    return m;
}

std::unique_ptr<TMaterial> ReadGlass(const TDocumentReader& r, pugi::xml_node e)
{
    std::unique_ptr<TWindowGlassMaterial> m;
    if (r.Has(e, "外側のガラス")) {
        auto twin = std::make_unique<TDoubleWindowGlassMaterial>();
        twin->OutsideWindow = r.S(e, "外側のガラス");
        twin->InsideWindow = r.S(e, "内側のガラス");
        twin->OutsideInsolationHeatCoefficient = r.N(e, "外側のガラスの日射熱取得率");
        twin->InsideInsolationHeatCoefficient = r.N(e, "内側のガラスの日射熱取得率");
        twin->WindowFrame = static_cast<TWindowFrameType>(r.Ordinal(e, "二重窓の建具", kWindowFrameCount));
        m = std::move(twin);
    } else {
        m = std::make_unique<TWindowGlassMaterial>();
    }
    m->Title = r.S(e, "タイトル");
    m->Category = r.S(e, "カテゴリ");
    m->GlassKindDivision = r.S(e, "ガラス仕様");
    if (r.Has(e, "ガラス仕様3"))
        m->GlassSpec = r.Ordinal(e, "ガラス仕様3", 4);
    m->NotSolarShelter = r.N(e, "日射熱取得率-なし");
    m->ShojiSolarShelter = r.N(e, "日射熱取得率-障子");
    m->OutBlindSolarShelter = r.N(e, "日射熱取得率-外ブラインド");
    return m;
}

std::unique_ptr<TMaterial> ReadDoor(const TDocumentReader& r, pugi::xml_node e)
{
    auto m = std::make_unique<THeatTransferMaterial>();
    m->Title = r.S(e, "タイトル");
    m->Category = r.S(e, "カテゴリ");
    m->SetHeatTransferCoefficient(r.N(e, "熱貫流率"));
    return m;
}

// ---- comparison -------------------------------------------------------------------------------

bool WithinTolerance(Extended a, Extended b)
{
    const Extended limit = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-16L, 1e-16L);
    return std::fabs(a - b) <= limit;
}

bool SameComponents(const TMultipleMaterial& e, const TMultipleMaterial& m)
{
    for (const TComponentRole& role : kComponentRoles) {
        const auto& a = e.*role.member;
        const auto& b = m.*role.member;
        if (!a && !b)
            continue;
        if (!a || !b || a->Title != b->Title || a->Thickness != b->Thickness)
            return false;
    }
    return true;
}

bool SameSections(const TPlaneMaterial& e, const TPlaneMaterial& m)
{
    if (e.ChildList.size() != m.ChildList.size())
        return false;
    for (std::size_t i = 0; i < e.ChildList.size(); ++i) {
        const auto& a = e.ChildList[i]->ChildList;
        const auto& b = m.ChildList[i]->ChildList;
        if (a.size() != b.size())
            return false;
        for (std::size_t j = 0; j < a.size(); ++j) {
            if (a[j]->Title != b[j]->Title)
                return false;
            const auto* ca = dynamic_cast<const TConductionMaterial*>(a[j].get());
            const auto* cb = dynamic_cast<const TConductionMaterial*>(b[j].get());
            if (ca && cb && ca->Thickness != cb->Thickness)
                return false;
        }
    }
    return true;
}

bool SameWindowValues(const TWindowMaterial& e, const TWindowMaterial& m)
{
    if (e.IsSpecification != m.IsSpecification || e.FrameKind != m.FrameKind)
        return false;
    if (const auto* twin = dynamic_cast<const TDoubleWindowMaterial*>(&e)) {
        const auto& other = static_cast<const TDoubleWindowMaterial&>(m);
        if (twin->OutsideWindow != other.OutsideWindow || twin->InsideWindow != other.InsideWindow)
            return false;
    }
    if (!e.IsSpecification)
        return true;
    if (e.Insulation != m.Insulation || e.GlassKind != m.GlassKind || e.IsSize != m.IsSize)
        return false;
    return !e.IsSize || (e.Width == m.Width && e.Height == m.Height);
}

bool SameGlassValues(const TWindowGlassMaterial& e, const TWindowGlassMaterial& m)
{
    if (const auto* twin = dynamic_cast<const TDoubleWindowGlassMaterial*>(&e)) {
        const auto& other = static_cast<const TDoubleWindowGlassMaterial&>(m);
        if (twin->OutsideWindow != other.OutsideWindow || twin->InsideWindow != other.InsideWindow ||
            twin->WindowFrame != other.WindowFrame)
            return false;
    }
    return e.GlassKindDivision == m.GlassKindDivision && e.GlassSpec == m.GlassSpec &&
           WithinTolerance(e.NotSolarShelter, m.NotSolarShelter) &&
           WithinTolerance(e.ShojiSolarShelter, m.ShojiSolarShelter) &&
           WithinTolerance(e.OutBlindSolarShelter, m.OutBlindSolarShelter);
}

} // namespace

void WriteMaterialElement(pugi::xml_node kindElement, const TMaterial& material, int position)
{
    if (const auto* multiple = dynamic_cast<const TMultipleMaterial*>(&material))
        WriteMultiple(kindElement.append_child("Multiple"), *multiple);
    else if (const auto* design = dynamic_cast<const TUnfloorDesignMaterial*>(&material))
        WriteUnfloorDesign(kindElement.append_child("UnfloorDesign"), *design);
    else if (const auto* plane = dynamic_cast<const TPlaneMaterial*>(&material))
        WritePlane(kindElement.append_child("Plane"), *plane);
    else if (const auto* window = dynamic_cast<const TWindowMaterial*>(&material))
        WriteWindow(kindElement.append_child("窓"), *window);
    else if (const auto* glass = dynamic_cast<const TWindowGlassMaterial*>(&material))
        WriteGlass(kindElement.append_child("ガラス"), *glass);
    else if (const auto* door = dynamic_cast<const THeatTransferMaterial*>(&material))
        WriteDoor(kindElement.append_child("ドア"), *door);
    else
        WriteConductionElement(kindElement, ("材料" + std::to_string(position)).c_str(), material);
}

std::unique_ptr<TMaterial> ReadMaterialElement(const TDocumentReader& reader, pugi::xml_node element, int position,
                                               TPartKindType kind)
{
    const std::string_view name = element.name();
    if (name == "Multiple")
        return ReadMultiple(reader, element, kind);
    if (name == "UnfloorDesign")
        return ReadUnfloorDesign(reader, element);
    if (name == "Plane")
        return ReadPlane(reader, element);
    if (name == "窓")
        return ReadWindow(reader, element);
    if (name == "ガラス")
        return ReadGlass(reader, element);
    if (name == "ドア")
        return ReadDoor(reader, element);
    if (name == "材料" + std::to_string(position))
        return ReadConduction(reader, element);
    return nullptr;
}

bool IsSameMaterial(const TMaterial& E, const TMaterial& M)
{
    if (E.Title != M.Title || typeid(E) != typeid(M))
        return false;
    if (dynamic_cast<const TConductionMaterial*>(&E))
        return WithinTolerance(static_cast<const TConductionMaterial&>(E).ConductionCoefficient,
                               static_cast<const TConductionMaterial&>(M).ConductionCoefficient);
    if (dynamic_cast<const THeatTransferMaterial*>(&E)) {
        if (!WithinTolerance(E.HeatTransferCoefficient(), M.HeatTransferCoefficient()))
            return false;
        if (const auto* window = dynamic_cast<const TWindowMaterial*>(&E))
            return SameWindowValues(*window, static_cast<const TWindowMaterial&>(M));
        if (const auto* glass = dynamic_cast<const TWindowGlassMaterial*>(&E))
            return SameGlassValues(*glass, static_cast<const TWindowGlassMaterial&>(M));
        return true;
    }
    if (dynamic_cast<const TLayerMaterial*>(&E))
        return WithinTolerance(E.HeatTransferCoefficient(), M.HeatTransferCoefficient());
    if (const auto* multiple = dynamic_cast<const TMultipleMaterial*>(&E)) {
        const auto& m = static_cast<const TMultipleMaterial&>(M);
        return SameComponents(*multiple, m) && WithinTolerance(multiple->InnerPillarAreaRatio, m.InnerPillarAreaRatio) &&
               multiple->InnerMethod == m.InnerMethod && multiple->IsReductionRatio == m.IsReductionRatio &&
               WithinTolerance(multiple->ReductionRatio, m.ReductionRatio);
    }
    if (const auto* plane = dynamic_cast<const TPlaneMaterial*>(&E))
        return SameSections(*plane, static_cast<const TPlaneMaterial&>(M));
    return true;
}

} // namespace kalvora
