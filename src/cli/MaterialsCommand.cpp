/*
 * Lists the materials of the loaded material set, per part kind, as tab-separated lines.
 * RunMaterials parses `--data` and `--kind`, loads the set through LoadMaterialSet, then walks
 * KindOptions in table order. For each material, ClassName names its dynamic type and ValueText
 * gives its characteristic value from the same type tests.
 */
#include "cli/Commands.h"

#include "base/NumberText.h"
#include "database/AllMaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/LayerMaterial.h"
#include "materials/MultipleMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <iostream>
#include <optional>

namespace kalvora::cli {

namespace {

// Most derived class first.
std::string ClassName(const TMaterial& m)
{
    // The first cast that succeeds gives the name, so an object passing several tests is named by
    // the earliest; an object passing none is reported as TMaterial.
    if (dynamic_cast<const TUnfloorDesignMaterial*>(&m)) return "TUnfloorDesignMaterial";
    if (dynamic_cast<const TMultipleMaterial*>(&m)) return "TMultipleMaterial";
    if (dynamic_cast<const TPlaneMaterial*>(&m)) return "TPlaneMaterial";
    if (dynamic_cast<const TLayerMaterial*>(&m)) return "TLayerMaterial";
    if (dynamic_cast<const TAirLayerMaterial*>(&m)) return "TAirLayerMaterial";
    if (dynamic_cast<const TDummyMaterial*>(&m)) return "TDummyMaterial";
    if (dynamic_cast<const TRadiationRatioMaterial*>(&m)) return "TRadiationRatioMaterial";
    if (dynamic_cast<const TOutsideMaterial*>(&m)) return "TOutsideMaterial";
    if (dynamic_cast<const THollowLayerMaterial*>(&m)) return "THollowLayerMaterial";
    if (dynamic_cast<const TConductionMaterial*>(&m)) return "TConductionMaterial";
    if (dynamic_cast<const TDoubleWindowGlassMaterial*>(&m)) return "TDoubleWindowGlassMaterial";
    if (dynamic_cast<const TWindowGlassMaterial*>(&m)) return "TWindowGlassMaterial";
    if (dynamic_cast<const TDoubleWindowMaterial*>(&m)) return "TDoubleWindowMaterial";
    if (dynamic_cast<const TWindowMaterial*>(&m)) return "TWindowMaterial";
    if (dynamic_cast<const THeatTransferMaterial*>(&m)) return "THeatTransferMaterial";
    return "TMaterial";
}

// λ for a conduction material, η for a glass, U for the other U-valued entries, the thickness for a
// design specification (a foundation specification has none).
std::string ValueText(const TMaterial& m)
{
    // The unfloor test comes first so that a foundation specification gets an empty value before
    // the plane test could give it a thickness.
    if (dynamic_cast<const TUnfloorDesignMaterial*>(&m))
        return "";
    if (auto* spec = dynamic_cast<const TPlaneMaterial*>(&m))
        return "厚さ=" + FloatToText(spec->Thickness()) + "mm";
    if (auto* conduction = dynamic_cast<const TConductionMaterial*>(&m))
        return "λ=" + FloatToText(conduction->ConductionCoefficient);
    if (auto* glass = dynamic_cast<const TWindowGlassMaterial*>(&m))
        return "η=" + FloatToText(glass->InsolationHeatCoefficient());
    if (dynamic_cast<const THeatTransferMaterial*>(&m))
        return "U=" + FloatToText(m.HeatTransferCoefficient());
    return "";
}

} // namespace

// Exit status 2 for any usage error; 0 once the listing is written, since a load failure leaves by
// the EFileError thrown from LoadMaterialSet.
int RunMaterials(const std::vector<std::string>& args)
{
    std::string dataDir;
    std::optional<TPartKindType> only;
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Each of the two options may appear once; the repeat is caught before its value is read,
        // so "--kind wall --kind roof" fails with the repeat message.
        if ((args[i] == "--data" || args[i] == "--kind") && IsRepeatedOption(given, args[i])) {
            std::cerr << "kalvora-cli materials: " << RepeatedOptionMessage(args[i]) << '\n';
            return 2;
        }
        // An option with no value after it, or any other argument, falls through to the usage
        // line.
        if (args[i] == "--data" && i + 1 < args.size()) {
            dataDir = args[++i];
        } else if (args[i] == "--kind" && i + 1 < args.size()) {
            only = KindOfOption(args[++i]);
            if (!only) {
                std::cerr << "kalvora-cli materials: 不明な種類です: " << args[i]
                          << " (" << KindOptionList() << ")\n";
                return 2;
            }
        } else {
            std::cerr << UsageLine("materials");
            return 2;
        }
    }
    // The lists are attached to the set before it is loaded.
    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    LoadMaterialSet(dataDir, set);
    // With `--kind` only the matching entry is printed and without its "#" header; otherwise every
    // kind is printed under a header of its name.
    for (const TKindOption& k : KindOptions) {
        if (only && *only != k.kind)
            continue;
        if (!only)
            std::cout << "# " << GetPartKindName(k.kind) << '\n';
        // Columns are title, class name, category and value text; the value column is empty for
        // types without a shown value.
        for (const auto& material : set.GetPartMaterialDB(k.kind)->Materials())
            std::cout << material->Title << '\t' << ClassName(*material) << '\t' << material->Category << '\t'
                      << ValueText(*material) << '\n';
    }
    return 0;
}

} // namespace kalvora::cli
