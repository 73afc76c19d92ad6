/*
 * Adds a window in one step: a glass named after the title and the first η, a window named after
 * the title and the heat transfer coefficient, and a specification window that refers to both.
 * CheckWindowAddInput returns the message for the first problem it finds, or an empty string when
 * there is none. AddWindowInOneStep checks the three names again and throws EDuplicateKey on a
 * clash. It then inserts the glass and the window, and returns the specification for the caller to
 * store.
 */
#include "database/MaterialEditing.h"

#include "base/Errors.h"
#include "database/MaterialEditingInput.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

namespace kalvora {

using namespace editing;

// ---- A window in one step ------------------------------------------------------------------

std::string WindowAddGlassName(const TWindowAddInput& input)
{
    // The η text is used as typed, so Title "A" with Eta[0] "0.79" gives "A(0.79)", and "0.790"
    // would give a different name.
    return input.Title + "(" + input.Eta[0] + ")";
}

std::string WindowAddWindowName(const TWindowAddInput& input)
{
    // Title "A" with HeatTransfer "2.33" gives "A(2.33)"; the text is not normalised.
    return input.Title + "(" + input.HeatTransfer + ")";
}

std::string CheckWindowAddInput(const TWindowAddInput& input, const TMaterialDatabase& windows,
                                const TMaterialDatabase& glasses)
{
    // Checks run in this order and the first failure is returned, so the title is checked before
    // any quantity or name.
    if (input.Title.empty())
        return "名称を設定して下さい";
    if (auto error = QuantityInputError(input.HeatTransfer, TQuantityKind::qkHeatTransfer, "熱貫流率",
                                        "熱貫流率が正しくありません");
        !error.empty())
        return error;
    // Each entry of Eta is validated, although only the first three are stored.
    for (const std::string& eta : input.Eta)
        if (auto error = QuantityInputError(eta, TQuantityKind::qkFraction, "日射熱取得率", "日射熱取得率が正しくありません");
            !error.empty())
            return error;
    // The title is the specification's name, and the specification is stored in the window list.
    if (windows.GetMaterial(input.Title))
        return input.Title + "はすでに登録されています";
    if (glasses.GetMaterial(WindowAddGlassName(input)))
        return WindowAddGlassName(input) + "はすでに登録されています";
    if (windows.GetMaterial(WindowAddWindowName(input)))
        return WindowAddWindowName(input) + "はすでに登録されています";
    return {};
}

std::unique_ptr<TMaterial> AddWindowInOneStep(const TWindowAddInput& input, TMaterialDatabase& windows,
                                              TMaterialDatabase& glasses)
{
    const std::string glassName = WindowAddGlassName(input);
    const std::string windowName = WindowAddWindowName(input);
    // Comparing the pointer picks the list: the glass name is looked up among glasses, and the
    // window name and title among windows. All names are checked before anything is built, so a
    // throw leaves both lists unchanged.
    for (const std::string* name : {&glassName, &windowName, &input.Title})
        if ((name == &glassName ? glasses : windows).GetMaterial(*name))
            throw EDuplicateKey(*name + "はすでに登録されています");
    auto glass = std::make_unique<TWindowGlassMaterial>();
    glass->Title = glassName;
    glass->Category = input.Category;
    glass->NotSolarShelter = NumberOrZero(input.Eta[0]);
    glass->ShojiSolarShelter = NumberOrZero(input.Eta[1]);
    glass->OutBlindSolarShelter = NumberOrZero(input.Eta[2]);
    glass->GlassSpec = input.GlassSpec;
    auto window = std::make_unique<TWindowMaterial>();
    window->Title = windowName;
    window->Category = input.Category;
    window->SetHeatTransferCoefficient(NumberOrZero(input.HeatTransfer));
    auto specification = std::make_unique<TWindowMaterial>();
    specification->Title = input.Title;
    specification->Category = input.Category;
    specification->IsSpecification = true;
    specification->Insulation = windowName;
    specification->GlassKind = glassName;
    // Copied from the window after its setter has run, so both hold the same stored value.
    specification->SetHeatTransferCoefficient(window->HeatTransferCoefficient());
    // Glass and window go to the front of their lists; the specification is not inserted here.
    glasses.Insert(0, std::move(glass));
    windows.Insert(0, std::move(window));
    return specification;
}

} // namespace kalvora
