/*
 * Converts a material list's entries to and from pugixml elements, and compares two materials
 * value by value. WriteMaterialElement chooses the element name and attribute tables from the
 * material's dynamic type. ReadMaterialElement goes the other way: it dispatches on the element
 * name to a reader that builds the matching class and fills it through ReadAttributes. Guided
 * specifications (TMultipleMaterial) and planes (TPlaneMaterial) nest conduction layers as child
 * elements. Windows and glasses add a second table on the same element for their double variants.
 * IsSameMaterial checks title and exact type first, then the values of each class, with a small
 * relative tolerance for floating values.
 */
#include "document/MaterialElements.h"

#include "document/MaterialAttributes.h"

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

using namespace material_attributes;

// The title makes the layer's material (CreateMaterialByName); the rest is read into it.
constexpr auto kConductionAfterTitle = std::apply([](auto, auto... rest) { return std::tuple{rest...}; }, kConduction);

// Every element's attributes are read through one cursor: each name once.
static_assert(HaveDistinctNames(kConduction));
static_assert(HaveDistinctNames(kMultiple));
static_assert(HaveDistinctNames(kUnfloorDesign));
// ReadPlainOrDouble reads the double's table after the plain one through the same cursor, so names
// must be distinct across both tables together.
static_assert(HaveDistinctNames(kWindow, kDoubleWindow));
static_assert(HaveDistinctNames(kGlass, kDoubleGlass));
static_assert(HaveDistinctNames(kDoor));

// A section of a construction ("Layer"): its title and its share of the area.
constexpr const char* kSectionTitle = "タイトル";
constexpr const char* kSectionRatio = "面積率";

// The guided specification's components with their element names, in document order.
struct TComponentRole {
    // Element name of the component's child element inside a "Multiple" element.
    const char* name;
    // Selects the component slot of TMultipleMaterial, so that writing, reading and comparing can
    // all walk the same list.
    std::unique_ptr<TConductionMaterial> TMultipleMaterial::*member;
};
// Writing emits one child per entry in this order, and comparing walks it too; reading looks each
// entry up by name, so the order only shapes written files.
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
    // A conduction material writes its own values through kConduction; every other class takes the
    // zero path below, keeping only its title and category.
    if (const auto* c = dynamic_cast<const TConductionMaterial*>(&material)) {
        WriteAttributes(e, kConduction, *c);
        return;
    }
    // Any other entry of a conduction list holds no layer values: they are written as zeros.
    TConductionMaterial zero;
    zero.Title = material.Title;
    zero.Category = material.Category;
    zero.ReductionRatio = 0;
    WriteAttributes(e, kConduction, zero);
}

void WriteConductionElement(pugi::xml_node parent, const char* name, const TMaterial& material)
{
    // Appends a new child on every call; nothing checks for an existing element of that name.
    WriteConductionAttributes(parent.append_child(name), material);
}

void WriteMultiple(pugi::xml_node e, const TMultipleMaterial& m)
{
    // Own attributes first, then one child per role. An empty slot becomes a "nil" element;
    // ReadMultiple finds components by name, so it never reads these and leaves that slot as
    // constructed.
    WriteAttributes(e, kMultiple, m);
    for (const TComponentRole& role : kComponentRoles) {
        if (const auto& component = m.*role.member)
            WriteConductionElement(e, role.name, *component);
        else
            e.append_child("nil");
    }
}

void WritePlane(pugi::xml_node e, const TPlaneMaterial& m)
{
    // Each section becomes a "Layer" child holding its title and area ratio, with its conduction
    // layers as children "Layer0", "Layer1", and so on.
    WriteAttributes(e, kTitled, m);
    for (std::size_t i = 0; i < m.ChildList.size(); ++i) {
        const TLayerMaterial& section = *m.ChildList[i];
        pugi::xml_node s = e.append_child("Layer");
        PutS(s, kSectionTitle, section.Title);
        // AreaCoefficient may be shorter than ChildList; a section without a coefficient is
        // written with ratio 0. For example, three sections and two coefficients give the third
        // section 0.
        PutN(s, kSectionRatio, i < m.AreaCoefficient.size() ? m.AreaCoefficient[i] : 0);
        for (std::size_t j = 0; j < section.ChildList.size(); ++j)
            WriteConductionElement(s, ("Layer" + std::to_string(j)).c_str(), *section.ChildList[j]);
    }
}

void WriteWindow(pugi::xml_node e, const TWindowMaterial& m)
{
    WriteAttributes(e, kWindow, m);
    // The double's table goes on the same element after the plain table; the presence of its first
    // attribute is what ReadPlainOrDouble tests.
    if (const auto* twin = dynamic_cast<const TDoubleWindowMaterial*>(&m))
        WriteAttributes(e, kDoubleWindow, *twin);
}

void WriteGlass(pugi::xml_node e, const TWindowGlassMaterial& m)
{
    WriteAttributes(e, kGlass, m);
    if (const auto* twin = dynamic_cast<const TDoubleWindowGlassMaterial*>(&m))
        WriteAttributes(e, kDoubleGlass, *twin);
}

// ---- reading ----------------------------------------------------------------------------------

std::unique_ptr<TConductionMaterial> ReadConduction(const TDocumentReader& r, pugi::xml_node e)
{
    // A single cursor spans the whole element. The title is taken first because it decides the
    // class; the remaining attributes are read afterwards through the same cursor.
    TAttributeCursor cursor(e);
    const TAttributeName& titleName = std::get<0>(kTitled).Key;
    std::string title = r.S(e, titleName, r.Take(cursor, titleName));
    // An empty title yields a TDummyMaterial, and none of the element's other attributes are read.
    if (title.empty())
        return std::make_unique<TDummyMaterial>();
    std::unique_ptr<TMaterial> made = CreateMaterialByName(std::move(title));
    std::unique_ptr<TConductionMaterial> c(dynamic_cast<TConductionMaterial*>(made.get()));
    if (!c)
        r.Fail(e, "は層の材料ではありません");
    // From here the object is owned by c alone; made no longer deletes it.
    made.release();
    // kConductionAfterTitle leaves out the title, which the cursor has already taken.
    ReadAttributes(r, e, kConductionAfterTitle, *c, cursor);
    return c;
}

std::unique_ptr<TMaterial> ReadMultiple(const TDocumentReader& r, pugi::xml_node e, TPartKindType kind)
{
    auto m = std::make_unique<TMultipleMaterial>();
    // A component whose element is absent keeps the value the default TMultipleMaterial gives it.
    ReadAttributes(r, e, kMultiple, *m);
    for (const TComponentRole& role : kComponentRoles)
        if (pugi::xml_node component = e.child(role.name))
            (*m).*role.member = ReadConduction(r, component);
    // Called last, once every component slot has been read. The flag is true only for the floor
    // part kind.
    m->CreatePlaneMaterial(kind == TPartKindType::pkFloor);
    return m;
}

template <typename Material, typename Table> std::unique_ptr<TMaterial> ReadTable(const TDocumentReader& r, pugi::xml_node e, const Table& table)
{
    // Default-constructs the class and reads the whole table with a cursor of its own.
    auto m = std::make_unique<Material>();
    ReadAttributes(r, e, table, *m);
    return m;
}

std::unique_ptr<TMaterial> ReadPlane(const TDocumentReader& r, pugi::xml_node e)
{
    auto m = std::make_unique<TPlaneMaterial>();
    ReadAttributes(r, e, kTitled, *m);
    // Only element children count as sections; text and comment nodes are skipped.
    std::vector<pugi::xml_node> sections;
    for (pugi::xml_node s : e.children())
        if (s.type() == pugi::node_element)
            sections.push_back(s);
    // The loop below indexes ChildList and AreaCoefficient up to this count, so SetNumber must
    // size both to it.
    m->SetNumber(static_cast<int>(sections.size()));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const pugi::xml_node s = sections[i];
        TLayerMaterial& section = *m->ChildList[i];
        section.Title = r.S(s, kSectionTitle);
        m->AreaCoefficient[i] = r.N(s, kSectionRatio);
        // Counts every child node of the section and uses that count as the range of "LayerN"
        // names to try. Each index from 0 below the count is looked up by name; an absent name is
        // skipped.
        const std::size_t layers = static_cast<std::size_t>(std::distance(s.children().begin(), s.children().end()));
        for (std::size_t j = 0; j < layers; ++j)
            if (pugi::xml_node layer = s.child(("Layer" + std::to_string(j)).c_str()))
                section.ChildList.push_back(ReadConduction(r, layer));
    }
    return m;
}

// Documents written before double windows and double glasses travelled hold a plain entry in
// their place; the first attribute of the double's table tells them apart.
template <typename Plain, typename Double, typename Table, typename DoubleTable>
std::unique_ptr<TMaterial> ReadPlainOrDouble(const TDocumentReader& r, pugi::xml_node e, const Table& table,
                                             const DoubleTable& doubleTable)
{
    // Without the double table's first attribute, the element is read as the plain class alone.
    if (!r.Has(e, std::get<0>(doubleTable).Key))
        return ReadTable<Plain>(r, e, table);
    auto twin = std::make_unique<Double>();
    // One cursor is shared by both tables, so the plain and double attributes are taken from a
    // single pass.
    TAttributeCursor cursor(e);
    ReadAttributes(r, e, table, *twin, cursor);
    ReadAttributes(r, e, doubleTable, *twin, cursor);
    return twin;
}

// ---- comparison -------------------------------------------------------------------------------

bool WithinTolerance(Extended a, Extended b)
{
    // The allowed difference is 1e-16 times the smaller magnitude, but never less than 1e-16. For
    // a=2 and b=2+1e-16, the limit is max(2e-16, 1e-16) = 2e-16, so they match. For a=0 and
    // b=1e-17, the limit is 1e-16, so they match as well.
    const Extended limit = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-16L, 1e-16L);
    return std::fabs(a - b) <= limit;
}

bool SameComponents(const TMultipleMaterial& e, const TMultipleMaterial& m)
{
    // Slot by slot: both empty counts as equal, one empty differs, and otherwise only title and
    // thickness are compared.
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
    // Section counts, then layer counts per section, must match before any layers are compared.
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
            // Thickness is compared only when both layers are conduction materials; otherwise the
            // matching title decides.
            if (ca && cb && ca->Thickness != cb->Thickness)
                return false;
        }
    }
    return true;
}

bool SameWindowValues(const TWindowMaterial& e, const TWindowMaterial& m)
{
    // Precondition: m has the same dynamic type as e. IsSameMaterial checks typeid before calling,
    // which is what makes the static_cast below valid.
    if (e.IsSpecification != m.IsSpecification || e.FrameKind != m.FrameKind)
        return false;
    if (const auto* twin = dynamic_cast<const TDoubleWindowMaterial*>(&e)) {
        const auto& other = static_cast<const TDoubleWindowMaterial&>(m);
        if (twin->OutsideWindow != other.OutsideWindow || twin->InsideWindow != other.InsideWindow)
            return false;
    }
    // Insulation, glass kind and size matter only for a specification window.
    if (!e.IsSpecification)
        return true;
    if (e.Insulation != m.Insulation || e.GlassKind != m.GlassKind || e.IsSize != m.IsSize)
        return false;
    // Width and height are compared only when IsSize holds for both windows (equal by the check
    // above).
    return !e.IsSize || (e.Width == m.Width && e.Height == m.Height);
}

bool SameGlassValues(const TWindowGlassMaterial& e, const TWindowGlassMaterial& m)
{
    // Same precondition as SameWindowValues: m's dynamic type equals e's, so the static_cast is
    // valid.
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

// The first matching test wins, so a class must be tested before any base it shares with a later
// test. Any unmatched class is written as a conduction element named by position; a non-conduction
// one is written with zero values.
void WriteMaterialElement(pugi::xml_node kindElement, const TMaterial& material, int position)
{
    if (const auto* multiple = dynamic_cast<const TMultipleMaterial*>(&material))
        WriteMultiple(kindElement.append_child("Multiple"), *multiple);
    else if (const auto* design = dynamic_cast<const TUnfloorDesignMaterial*>(&material))
        WriteAttributes(kindElement.append_child("UnfloorDesign"), kUnfloorDesign, *design);
    else if (const auto* plane = dynamic_cast<const TPlaneMaterial*>(&material))
        WritePlane(kindElement.append_child("Plane"), *plane);
    else if (const auto* window = dynamic_cast<const TWindowMaterial*>(&material))
        WriteWindow(kindElement.append_child("窓"), *window);
    else if (const auto* glass = dynamic_cast<const TWindowGlassMaterial*>(&material))
        WriteGlass(kindElement.append_child("ガラス"), *glass);
    else if (const auto* door = dynamic_cast<const THeatTransferMaterial*>(&material))
        WriteAttributes(kindElement.append_child("ドア"), kDoor, *door);
    else
        WriteConductionElement(kindElement, ("材料" + std::to_string(position)).c_str(), material);
}

std::unique_ptr<TMaterial> ReadMaterialElement(const TDocumentReader& reader, pugi::xml_node element, int position,
                                               TPartKindType kind)
{
    // The name alone selects the reader; the part kind matters only for guided specifications.
    const std::string_view name = element.name();
    if (name == "Multiple")
        return ReadMultiple(reader, element, kind);
    if (name == "UnfloorDesign")
        return ReadTable<TUnfloorDesignMaterial>(reader, element, kUnfloorDesign);
    if (name == "Plane")
        return ReadPlane(reader, element);
    if (name == "窓")
        return ReadPlainOrDouble<TWindowMaterial, TDoubleWindowMaterial>(reader, element, kWindow, kDoubleWindow);
    if (name == "ガラス")
        return ReadPlainOrDouble<TWindowGlassMaterial, TDoubleWindowGlassMaterial>(reader, element, kGlass,
                                                                                     kDoubleGlass);
    if (name == "ドア")
        return ReadTable<THeatTransferMaterial>(reader, element, kDoor);
    // A conduction element must carry the same position in its name: at position 3 only "材料3" is
    // read. Any other name yields null.
    if (name == "材料" + std::to_string(position))
        return ReadConduction(reader, element);
    return nullptr;
}

bool IsSameMaterial(const TMaterial& E, const TMaterial& M)
{
    // With equal exact types established here, each static_cast below is to the object's own class
    // or one of its bases.
    if (E.Title != M.Title || typeid(E) != typeid(M))
        return false;
    // Conduction materials are compared by their conduction coefficient alone.
    if (dynamic_cast<const TConductionMaterial*>(&E))
        return WithinTolerance(static_cast<const TConductionMaterial&>(E).ConductionCoefficient,
                               static_cast<const TConductionMaterial&>(M).ConductionCoefficient);
    // Heat-transfer materials must match in coefficient; windows and glasses must then also pass
    // their own value checks.
    if (dynamic_cast<const THeatTransferMaterial*>(&E)) {
        if (!WithinTolerance(E.HeatTransferCoefficient(), M.HeatTransferCoefficient()))
            return false;
        if (const auto* window = dynamic_cast<const TWindowMaterial*>(&E))
            return SameWindowValues(*window, static_cast<const TWindowMaterial&>(M));
        if (const auto* glass = dynamic_cast<const TWindowGlassMaterial*>(&E))
            return SameGlassValues(*glass, static_cast<const TWindowGlassMaterial&>(M));
        return true;
    }
    // Layer materials are compared by their resulting heat transfer coefficient.
    if (dynamic_cast<const TLayerMaterial*>(&E))
        return WithinTolerance(E.HeatTransferCoefficient(), M.HeatTransferCoefficient());
    if (const auto* multiple = dynamic_cast<const TMultipleMaterial*>(&E)) {
        const auto& m = static_cast<const TMultipleMaterial&>(M);
        // Components are compared first; then pillar area ratio, inner method and reduction
        // settings must agree.
        return SameComponents(*multiple, m) && WithinTolerance(multiple->InnerPillarAreaRatio, m.InnerPillarAreaRatio) &&
               multiple->InnerMethod == m.InnerMethod && multiple->IsReductionRatio == m.IsReductionRatio &&
               WithinTolerance(multiple->ReductionRatio, m.ReductionRatio);
    }
    if (const auto* plane = dynamic_cast<const TPlaneMaterial*>(&E))
        return SameSections(*plane, static_cast<const TPlaneMaterial&>(M));
    // Any class not matched above is the same by title and type alone.
    return true;
}

} // namespace kalvora
