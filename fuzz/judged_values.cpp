// Nothing impossible is judged: a document that loads and calculates must not have used any value
// outside its physical range. Whenever the calculation gives a result, every value of the parts and
// of the list entries is held to its range; each one outside is moved to either end of its range and
// the building calculated again. A value whose move changes the result (or the outcome) was used by
// the judgement, and the input check should have refused it: the target aborts. A value the
// calculation never reads may be anything.
#include "base/Errors.h"
#include "base/NumberText.h"
#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "document/BuildingFile.h"
#include "materials/MaterialCast.h"
#include "model/Building.h"
#include "model/PartCast.h"
#include "model/PhysicalRange.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

using namespace kalvora;

namespace {

using Q = TQuantityKind;

// One value the calculation may take in: how to read it, how to set it, how to put back what it
// held, and its kind.
struct TValue {
    // Printed by Judged when an out-of-range value turns out to change the result.
    std::string Name;
    // Reads the value as the calculation sees it. For a formula this evaluates the text and may
    // throw EKalvoraError.
    std::function<Extended()> Get;
    // Writes a probe or a range end. Whole-number fields saturate, and formulas receive the number
    // as text.
    std::function<void(Extended)> Set;
    std::function<std::function<void()>()> Keep; // returns what puts the value back
    Q Kind;
};

// The outer lambda copies the field only when Keep() is called, not when the TValue is built. The
// restorer therefore holds whatever the field had just before the range ends were tried, probes
// included.
template <class T>
std::function<std::function<void()>()> Keeper(T& field)
{
    return [&field] { return [&field, kept = field] { field = kept; }; };
}

template <class T>
void AddField(std::vector<TValue>& values, std::string name, T& field, Q kind)
{
    const auto set = [&field](Extended v) {
        // A whole-number field cannot hold the far probes (1E300, NaN): they saturate, which the
        // range check sees just as well, instead of an undefined conversion.
        if constexpr (std::is_integral_v<T>)
            v = std::isnan(v) ? Extended{0}
                              : std::clamp<Extended>(v, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
        // A floating field takes the probe as it is, so values far outside every range reach the
        // calculation unchanged.
        field = static_cast<T>(v);
    };
    // Every lambda holds the field by reference, so an entry is usable only while the part or
    // material it came from lives.
    values.push_back({std::move(name), [&field] { return static_cast<Extended>(field); }, set, Keeper(field), kind});
}

// A formula, read through the part's own evaluation and set as number text.
void AddFormula(std::vector<TValue>& values, std::string name, std::string& text, std::function<Extended()> evaluate,
                Q kind)
{
    // Set replaces the formula with plain number text, while Get still goes through the part's own
    // evaluation. A probe is therefore read back the way the calculation reads it.
    values.push_back({std::move(name), std::move(evaluate), [&text](Extended v) { text = FloatToText(v); },
                      Keeper(text), kind});
}

// Every conductive material contributes λ, thickness and reduction. One that also casts to
// TRadiationRatioMaterial adds its emissivity as a fraction.
void AddConduction(std::vector<TValue>& values, const std::string& owner, TConductionMaterial& m)
{
    AddField(values, owner + " λ", m.ConductionCoefficient, Q::qkConductivity);
    AddField(values, owner + " thickness", m.Thickness, Q::qkThickness);
    AddField(values, owner + " reduction", m.ReductionRatio, Q::qkFraction);
    if (auto* venti = MaterialCast<TRadiationRatioMaterial>(&m))
        AddField(values, owner + " emissivity", venti->RadiationRatio, Q::qkFraction);
}

void AddMaterial(std::vector<TValue>& values, TMaterial& material)
{
    // Names carry the entry's title, so a failure report points at the list entry.
    const std::string name = "entry " + material.Title;
    // A conductive entry has no other kind to look at, hence the early return.
    if (auto* c = MaterialCast<TConductionMaterial>(&material)) {
        AddConduction(values, name, *c);
        return;
    }
    if (auto* plane = MaterialCast<TPlaneMaterial>(&material)) {
        // A guided construction's sections are made anew from its components by every calculation.
        auto* multiple = MaterialCast<TMultipleMaterial>(plane);
        // The `!multiple` in the loop condition skips the area ratios of a guided construction,
        // for the reason given above.
        for (std::size_t i = 0; !multiple && i < plane->AreaCoefficient.size(); ++i)
            AddField(values, name + " ratio " + std::to_string(i), plane->AreaCoefficient[i], Q::qkPercent);
        // Layers of each section, likewise only for a construction that is not guided. Layers that
        // are not conductive are skipped.
        for (const auto& section : plane->ChildList)
            for (const auto& layer : section->ChildList)
                if (auto* c = MaterialCast<TConductionMaterial>(layer.get()); c && !multiple)
                    AddConduction(values, name + " layer " + layer->Title, *c);
        // A guided construction is probed through its framing ratio, its outer reduction and each
        // component that is set. A null component pointer is skipped.
        if (multiple) {
            AddField(values, name + " framing", multiple->InnerPillarAreaRatio, Q::qkPercent);
            AddField(values, name + " outer reduction", multiple->ReductionRatio, Q::qkFraction);
            for (auto* component : {&multiple->InnerInsulation, &multiple->InnerPillarMaterial,
                                    &multiple->OuterInsulation, &multiple->StructuralPlywood,
                                    &multiple->StructuralMaterial, &multiple->InnerPanelMaterial, &multiple->InnerPlywood})
                if (*component)
                    AddConduction(values, name + " component", **component);
        }
        // An underfloor design entry adds its foundation dimensions, each with its own kind, on
        // top of the plane values above.
        if (auto* d = MaterialCast<TUnfloorDesignMaterial>(plane)) {
            for (auto [field, kind] : {std::pair{&d->KisoOutThickness, Q::qkThickness},
                                       {&d->KisoInThickness, Q::qkThickness},
                                       {&d->TeibanOutThickness, Q::qkThickness},
                                       {&d->TeibanInThickness, Q::qkThickness},
                                       {&d->LeveeCrown, Q::qkSize},
                                       {&d->TeibanHeight, Q::qkLevel},
                                       {&d->KisoDepth, Q::qkSize},
                                       {&d->TeibanInWidth, Q::qkSize},
                                       {&d->TeibanOutWidth, Q::qkSize}})
                AddField(values, name + " foundation", *field, kind);
        }
        return;
    }
    // Glass entries: the solar coefficient plain, with shoji and with an outer blind. Double glass
    // adds its outer and inner pane coefficients.
    if (auto* glass = MaterialCast<TWindowGlassMaterial>(&material)) {
        AddField(values, name + " η", glass->NotSolarShelter, Q::qkFraction);
        AddField(values, name + " η shoji", glass->ShojiSolarShelter, Q::qkFraction);
        AddField(values, name + " η blind", glass->OutBlindSolarShelter, Q::qkFraction);
        if (auto* twin = MaterialCast<TDoubleWindowGlassMaterial>(glass)) {
            AddField(values, name + " η outside", twin->OutsideInsolationHeatCoefficient, Q::qkFraction);
            AddField(values, name + " η inside", twin->InsideInsolationHeatCoefficient, Q::qkFraction);
        }
        return;
    }
    // U goes through the material's getter and setter rather than a field. Double windows are left
    // out here; their two U values are added further down.
    if (MaterialCast<THeatTransferMaterial>(&material) && !MaterialCast<TDoubleWindowMaterial>(&material))
        values.push_back({name + " U", [&material] { return material.HeatTransferCoefficient(); },
                          [&material](Extended v) { material.SetHeatTransferCoefficient(v); },
                          [&material] {
                              // The restorer captures U as the getter reports it when Keep() runs,
                              // and writes it back through the setter.
                              return [&material, kept = material.HeatTransferCoefficient()] {
                                  material.SetHeatTransferCoefficient(kept);
                              };
                          },
                          Q::qkHeatTransfer});
    // Window entries add their size, on top of any U given above.
    if (auto* window = MaterialCast<TWindowMaterial>(&material)) {
        AddField(values, name + " width", window->Width, Q::qkSize);
        AddField(values, name + " height", window->Height, Q::qkSize);
        if (auto* twin = MaterialCast<TDoubleWindowMaterial>(window)) {
            AddField(values, name + " U outside", twin->OutsideWindowHeatTransfer, Q::qkHeatTransfer);
            AddField(values, name + " U inside", twin->InsideWindowHeatTransfer, Q::qkHeatTransfer);
        }
    }
}

void AddPart(std::vector<TValue>& values, TBasePart& node)
{
    // Only nodes that cast to TPart carry values. Other nodes are skipped here, though AddParts
    // still walks their children.
    auto* part = PartCast<TPart>(&node);
    if (!part)
        return;
    const std::string name = "part " + part->Title;
    AddField(values, name + " thickness", part->Thickness, Q::qkThickness);
    AddField(values, name + " absorptance", part->SolarAbsorptionRate, Q::qkFraction);
    AddField(values, name + " eaves", part->EavesLength, Q::qkSize);
    AddField(values, name + " eaves height", part->EavesUpperHeight, Q::qkLevel);
    AddField(values, name + " eaves height winter", part->EavesUpperHeightWinter, Q::qkLevel);
    // Openings get no area formula; their size comes from the width and height added below.
    if (!PartCast<TWidthHeightMaterialPart>(part)) {
        TPart* p = part;
        // A general part reports its outer area. Any other part is read through the qualified
        // TPart::Area, so no derived override is called.
        AddFormula(values, name + " area", part->AreaText,
                   [p] { return PartCast<TGeneralPart>(p) ? p->OuterArea() : p->TPart::Area(); }, Q::qkArea);
    }
    if (auto* general = PartCast<TGeneralPart>(part)) {
        AddField(values, name + " framing", general->WoodHeatBridgeCoefficient, Q::qkPercent);
        AddField(values, name + " structure ψ", general->StructureHeatBridgeLineHeatTransferCoefficient,
                 Q::qkLineHeatTransfer);
        AddField(values, name + " structure length", general->StructureHeatBridgeLength, Q::qkLength);
        AddField(values, name + " metal ψ", general->MetalHeatBridgeLineHeatTransferCoefficient, Q::qkLineHeatTransfer);
        AddField(values, name + " metal length", general->MetalHeatBridgeLength, Q::qkLength);
        AddField(values, name + " metal ΔU", general->MetalHeatBridgeCorrectionHeatTransferCoefficient,
                 Q::qkHeatTransferCorrection);
    }
    // Underfloor walls add their foundation height, length and both foundation thicknesses.
    if (auto* wall = PartCast<TUnfloorWallPart>(part)) {
        AddField(values, name + " height", wall->LeveeCrown, Q::qkSize);
        AddField(values, name + " length", wall->Length, Q::qkLength);
        AddField(values, name + " out thickness", wall->KisoOutThickness, Q::qkThickness);
        AddField(values, name + " in thickness", wall->KisoInThickness, Q::qkThickness);
    }
    if (auto* opening = PartCast<TWidthHeightMaterialPart>(part)) {
        AddField(values, name + " width", opening->Width, Q::qkSize);
        AddField(values, name + " height", opening->Height, Q::qkSize);
    }
    if (auto* window = PartCast<TWindowPart>(part)) {
        AddField(values, name + " shade summer", window->SummerShadeCoefficient, Q::qkFraction);
        AddField(values, name + " shade winter", window->WinterShadeCoefficient, Q::qkFraction);
    }
    // Line thermal bridges: ψ, the apportion percentage, and the length formula read back through
    // LineLength.
    if (auto* line = PartCast<TLineHeatTransferPart>(part)) {
        AddField(values, name + " ψ", line->HeatTransferCoefficient, Q::qkLineHeatTransfer);
        AddField(values, name + " apportion", line->ApportionRatio, Q::qkPercent);
        AddFormula(values, name + " length", line->LineLengthStr, [line] { return line->LineLength(); }, Q::qkLength);
    }
    // Underfloor parts: foundation dimensions plus two length formulas, read through OpenAirLength
    // and YukauraLength.
    if (auto* unfloor = PartCast<TUnfloorPart>(part)) {
        for (auto [field, kind] : {std::pair{&unfloor->KisoOutThickness, Q::qkThickness},
                                   {&unfloor->KisoInThickness, Q::qkThickness},
                                   {&unfloor->TeibanInThickness, Q::qkThickness},
                                   {&unfloor->LeveeCrown, Q::qkSize},
                                   {&unfloor->TeibanHeight, Q::qkLevel},
                                   {&unfloor->KisoDepth, Q::qkSize},
                                   {&unfloor->TeibanInWidth, Q::qkSize},
                                   {&unfloor->TeibanOutWidth, Q::qkSize}})
            AddField(values, name + " foundation", *field, kind);
        AddFormula(values, name + " open-air length", unfloor->OpenAirLengthStr,
                   [unfloor] { return unfloor->OpenAirLength(); }, Q::qkLength);
        AddFormula(values, name + " underfloor length", unfloor->YukauraLengthStr,
                   [unfloor] { return unfloor->YukauraLength(); }, Q::qkLength);
    }
    // Perimeter parts add their input ψ and slab and footing dimensions.
    if (auto* outer = PartCast<TUnfloorOuterPart>(part)) {
        for (auto [field, kind] : {std::pair{&outer->InputLineHeatTransfer, Q::qkLineHeatTransfer},
                                   {&outer->TeibanInThickness, Q::qkThickness},
                                   {&outer->TeibanOutThickness, Q::qkThickness},
                                   {&outer->TeibanInWidth, Q::qkSize},
                                   {&outer->TeibanOutWidth, Q::qkSize},
                                   {&outer->TeibanHeight, Q::qkLevel},
                                   {&outer->KisoDepth, Q::qkSize}})
            AddField(values, name + " perimeter", *field, kind);
    }
}

// Depth-first, each child before its own children, over the whole tree below `node`. This order
// decides which value a pair of fuzz bytes selects.
void AddParts(std::vector<TValue>& values, TBasePart& node)
{
    for (const auto& child : node.PartList) {
        AddPart(values, *child);
        AddParts(values, *child);
    }
}

// Lists are attached before loading. The city database points at the shipped material folder that
// RunStandardCalculation is given.
struct TLoaded {
    TMaterialLists lists;
    TAllMaterialDatabase set;
    TBuilding building;
    TCityDatabase cities;
    TLoaded()
    {
        lists.Attach(set);
        cities.SetPath(KALVORA_SOURCE_DIR "/data/InitializeFile/Material");
    }

    // Any std::exception counts as no result. An outcome can therefore change from a result to
    // none, and SameResult treats that as a change.
    std::optional<TStandardCalcResult> Calculate()
    {
        try {
            return RunStandardCalculation(building, set, cities);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

// Exact equality on seven totals. An empty optional never equals a result.
bool SameResult(const std::optional<TStandardCalcResult>& a, const TStandardCalcResult& b)
{
    return a && a->AverageHeatTransferCoefficient == b.AverageHeatTransferCoefficient &&
           a->AverageInsolationHeatCoefficientSummer == b.AverageInsolationHeatCoefficientSummer &&
           a->AverageInsolationHeatCoefficientWinter == b.AverageInsolationHeatCoefficientWinter &&
           a->Area == b.Area && a->HeatLoss == b.HeatLoss && a->InsolationHeatSummer == b.InsolationHeatSummer &&
           a->InsolationHeatWinter == b.InsolationHeatWinter;
}

// Prints the value's name and its original number to stderr, then aborts, which the fuzzer records
// as a crash.
[[noreturn]] void Judged(const std::string& what)
{
    std::fprintf(stderr, "judged with an impossible value: %s\n", what.c_str());
    std::abort();
}

// Every value of a loaded building: its parts', then its lists' entries.
std::vector<TValue> ValuesOf(TLoaded& loaded)
{
    std::vector<TValue> values;
    AddParts(values, loaded.building);
    // WindowGlassDB is cast so that every element of the initializer list has the type
    // TMaterialDatabase*.
    for (TMaterialDatabase* list : {loaded.set.WallMaterialDB, loaded.set.CeilingMaterialDB, loaded.set.RoofMaterialDB,
                                    loaded.set.FloorMaterialDB, loaded.set.UnfloorMaterialDB, loaded.set.DoorMaterialDB,
                                    loaded.set.WindowMaterialDB,
                                    static_cast<TMaterialDatabase*>(loaded.set.WindowGlassDB)})
        for (int i = 0; i < list->Count(); ++i)
            AddMaterial(values, *list->Items(i));
    // Each TValue refers into `loaded` and must not outlive it.
    return values;
}

// Numbers that lie at, just beyond or far beyond the ranges of every kind.
const Extended kProbes[] = {-1E4000L, -1E300L, -100.5L, -50, -1, -0.001L, 0, 1E-300L, 0.0005L, 0.009L, 0.5L, 1, 1.5L,
                            10, 10.5L, 99, 100, 100.5L, 1000, 1000.5L, 10000, 10000.5L, 1000000, 1000001, 1E300L,
                            1E4000L};

} // namespace

// Input beginning with "<" is a building document. Anything else changes values of a building
// that has every optional value switched on: each three bytes pick a value (two bytes) and a probe
// (one byte), which reaches every value far more often than changes to document text do.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Read once per process, in 4096-byte chunks. A missing file leaves the text empty.
    static const std::string kEveryValue = [] {
        std::FILE* file = std::fopen(KALVORA_SOURCE_DIR "/tests/fixtures/document/every-value.xml", "rb");
        std::string text;
        char buffer[4096];
        for (std::size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        if (file)
            std::fclose(file);
        return text;
    }();
    // The mode is decided by the first byte alone. Empty input counts as byte mode and loads the
    // fixture.
    const bool isDocument = size > 0 && data[0] == '<';
    TLoaded loaded;
    try {
        TBuildingFile file;
        file.FileName = "fuzz.xml";
        file.Building = &loaded.building;
        file.AllMaterialDB = &loaded.set;
        // Both modes read through LoadFromText. A document or fixture the reader refuses ends the
        // input with nothing checked.
        file.LoadFromText(isDocument ? std::string_view(reinterpret_cast<const char*>(data), size)
                                     : std::string_view(kEveryValue));
    } catch (const EKalvoraError&) {
        return 0;
    }
    if (!isDocument) {
        std::vector<TValue> values = ValuesOf(loaded);
        // Input is taken three bytes at a time; a trailing one or two bytes are ignored. Example:
        // 0x01 0x02 0x05 picks value 258 % values.size() and probe 5 % 26 = 5, which is -0.001.
        for (std::size_t i = 0; values.size() > 0 && i + 3 <= size; i += 3) {
            const TValue& value = values[(std::size_t{data[i]} << 8 | data[i + 1]) % values.size()];
            // Probes ignore ranges on purpose; whether an out-of-range value matters is decided
            // after the calculation.
            value.Set(kProbes[data[i + 2] % std::size(kProbes)]);
        }
    }
    // Only the outcome with the probed values is calculated; the fixture's own result is never
    // computed.
    const std::optional<TStandardCalcResult> judged = loaded.Calculate();
    if (!judged)
        return 0;
    // No judged result may itself be impossible.
    for (const Extended v : {judged->AverageHeatTransferCoefficient, judged->AverageInsolationHeatCoefficientSummer,
                             judged->AverageInsolationHeatCoefficientWinter, judged->Area, judged->HeatLoss,
                             judged->InsolationHeatSummer, judged->InsolationHeatWinter})
        if (!std::isfinite(v) || v < 0)
            Judged("a result of " + FloatToText(v));

    // The list is built here again so that document inputs get one too. Get now returns the probed
    // values.
    for (const TValue& value : ValuesOf(loaded)) {
        Extended original = 0;
        try {
            original = value.Get();
        } catch (const EKalvoraError&) {
            continue; // a formula that does not evaluate is not read by a calculation that passed
        }
        // An in-range value passes whether or not it is used. Only out-of-range values are tried
        // at the ends.
        if (IsInQuantityRange(original, value.Kind))
            continue;
        const TQuantityRange& range = QuantityRange(value.Kind);
        // Keep must run before the first Set, so the restorer holds the out-of-range value.
        const std::function<void()> putBack = value.Keep();
        bool isUsed = false;
        // Example: a fraction loaded as 1.5 is set to the range's Min, the building is calculated,
        // and then the same is done with Max. If either outcome differs from `judged`, the value
        // was used.
        for (const Extended moved : {range.Min, range.Max}) {
            value.Set(moved);
            // Once isUsed is true, the || skips calculating with Max.
            isUsed = isUsed || !SameResult(loaded.Calculate(), *judged);
        }
        // The value is put back before the next one is tested, so each value is tried with all the
        // others as loaded or probed, not left at a range end.
        putBack();
        if (isUsed)
            Judged(value.Name + " = " + FloatToText(original));
    }
    return 0;
}
