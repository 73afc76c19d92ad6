/*
 * Edits a foundation specification as four insulation groups plus a set of levels. The groups are
 * the foundation wall outside and inside, and the slab outside and inside.
 * `TUnfloorDesignInput::Of` turns a material into text fields, `CheckUnfloorDesignInput` validates
 * them, `BuildUnfloorDesignMaterial` writes them back, and `UnfloorInsulationText` summarizes the
 * result. The slab groups and the slab width and height fields count only for a `utBetakiso`
 * foundation. On other kinds, the build drops the slab groups and derives the slab height from the
 * insulation depth.
 */
#include "database/MaterialEditing.h"

#include "database/MaterialEditingInput.h"
#include "materials/ConductionMaterial.h"

namespace kalvora {

using namespace editing;

// ---- Foundation specification ---------------------------------------------------------------

const std::vector<std::string> UnfloorGroupCaptions = {"基礎（室外）", "基礎（室内）", "底盤（室外）", "底盤（室内）"};

TUnfloorDesignInput TUnfloorDesignInput::Of(const TUnfloorDesignMaterial& m)
{
    TUnfloorDesignInput input;
    input.Title = m.Title;
    input.Category = m.Category;
    input.Kind = m.UnfloorKind;
    // The foundation wall groups have no width field, so their width text is "0".
    input.KisoOut = {m.IsKisoOutMaterial, m.KisoOutMaterial, FloatToText(m.KisoOutThickness), "0"};
    input.KisoIn = {m.IsKisoInMaterial, m.KisoInMaterial, FloatToText(m.KisoInThickness), "0"};
    input.TeibanOut = {m.IsTeibanOutMaterial, m.TeibanOutMaterial, FloatToText(m.TeibanOutThickness),
                       FloatToText(m.TeibanOutWidth)};
    input.TeibanIn = {m.IsTeibanInMaterial, m.TeibanInMaterial, FloatToText(m.TeibanInThickness),
                      FloatToText(m.TeibanInWidth)};
    input.LeveeCrown = FloatToText(m.LeveeCrown);
    input.TeibanHeight = FloatToText(m.TeibanHeight);
    input.KisoDepth = FloatToText(m.KisoDepth);
    return input;
}

// Derives the slab height from the insulation depth. For example, depth 0.4 gives "-0.4", and 0
// gives "0" (not a negated zero). Non-numeric text gives an empty string.
std::string NunoKisoTeibanHeightText(const std::string& kisoDepth)
{
    Extended depth = 0;
    if (!IsNumber(kisoDepth, depth))
        return {};
    return FloatToText(depth == 0 ? 0 : -depth);
}

TInputError CheckUnfloorDesignInput(const TUnfloorDesignInput& input)
{
    const bool isBeta = input.Kind == TUnfloorType::utBetakiso;
    const TUnfloorGroupInput* groups[] = {&input.KisoOut, &input.KisoIn, &input.TeibanOut, &input.TeibanIn};
    // The group index g matches `UnfloorGroupCaptions` and the field suffixes ("Material0" to
    // "Thickness3"). Groups 2 and 3 are the slab groups and are skipped unless the foundation is
    // `utBetakiso`.
    for (int g = 0; g < 4; ++g) {
        const auto& group = *groups[g];
        if (!group.IsOn || (g >= 2 && !isBeta))
            continue;
        if (group.Material.empty())
            return {UnfloorGroupCaptions[g] + "の断熱材を選択してください", "Material" + std::to_string(g)};
        const std::string what = UnfloorGroupCaptions[g] + "の厚さ";
        Extended thickness = 0;
        // A zero thickness is rejected, along with text that is not a number.
        if (!IsNumber(group.Thickness, thickness) || thickness == 0)
            return {what + "が正しくありません", "Thickness" + std::to_string(g)};
        if (auto range = QuantityRangeError(what, thickness, TQuantityKind::qkThickness); !range.empty())
            return {range, "Thickness" + std::to_string(g)};
    }
    // These flags decide which level fields below must be valid.
    const bool isSlab = isBeta && (input.TeibanOut.IsOn || input.TeibanIn.IsOn);
    const bool isKiso = input.KisoOut.IsOn || input.KisoIn.IsOn;
    struct Entry {
        bool Used;
        const std::string& Text;
        TQuantityKind Kind;
        const char* What;
        const char* Field;
    };
    // `LeveeCrown` is always checked. "Width3" is the inside slab group (index 3) and "Width2" the
    // outside one, matching the group order above.
    const Entry entries[] = {
        {true, input.LeveeCrown, TQuantityKind::qkSize, "天端高さ", "LeveeCrown"},
        {isSlab, input.TeibanHeight, TQuantityKind::qkLevel, "底盤高さ", "TeibanHeight"},
        {isKiso, input.KisoDepth, TQuantityKind::qkSize, "基礎断熱深さ", "KisoDepth"},
        {isBeta && input.TeibanIn.IsOn, input.TeibanIn.Width, TQuantityKind::qkSize, "底盤断熱幅(室内)", "Width3"},
        {isBeta && input.TeibanOut.IsOn, input.TeibanOut.Width, TQuantityKind::qkSize, "底盤断熱幅(室外)", "Width2"},
    };
    // `QuantityInputError` runs for every entry, but its message counts only when the entry is
    // used.
    for (const Entry& entry : entries)
        if (auto error = QuantityInputError(entry.Text, entry.Kind, entry.What, std::string(entry.What) + "が正しくありません");
            entry.Used && !error.empty())
            return {error, entry.Field};
    return {};
}

void BuildUnfloorDesignMaterial(const TUnfloorDesignInput& input, TUnfloorDesignMaterial& target)
{
    target.Initialize();
    target.Title = input.Title;
    target.Category = input.Category;
    target.UnfloorKind = input.Kind;
    const bool isBeta = input.Kind == TUnfloorType::utBetakiso;
    // Stores a group only when it is allowed and on. Otherwise the flag is false, the name is
    // empty and the thickness is 0, so slab groups on a non-`utBetakiso` foundation are cleared
    // even if they were ticked.
    auto store = [](const TUnfloorGroupInput& group, bool allowed, bool& flag, std::string& name, Extended& thickness) {
        flag = allowed && group.IsOn;
        name = flag ? group.Material : std::string();
        thickness = flag ? NumberOrZero(group.Thickness) : 0;
    };
    store(input.KisoOut, true, target.IsKisoOutMaterial, target.KisoOutMaterial, target.KisoOutThickness);
    store(input.KisoIn, true, target.IsKisoInMaterial, target.KisoInMaterial, target.KisoInThickness);
    store(input.TeibanOut, isBeta, target.IsTeibanOutMaterial, target.TeibanOutMaterial, target.TeibanOutThickness);
    store(input.TeibanIn, isBeta, target.IsTeibanInMaterial, target.TeibanInMaterial, target.TeibanInThickness);
    target.TeibanOutWidth = target.IsTeibanOutMaterial ? NumberOrZero(input.TeibanOut.Width) : 0;
    target.TeibanInWidth = target.IsTeibanInMaterial ? NumberOrZero(input.TeibanIn.Width) : 0;
    target.LeveeCrown = NumberOrZero(input.LeveeCrown);
    target.KisoDepth = NumberOrZero(input.KisoDepth);
    // For a non-`utBetakiso` foundation, the `TeibanHeight` field is ignored. For example,
    // `KisoDepth` "0.4" stores -0.4.
    target.TeibanHeight = isBeta ? NumberOrZero(input.TeibanHeight) : NumberOrZero(NunoKisoTeibanHeightText(input.KisoDepth));
}

std::string UnfloorInsulationText(const TUnfloorDesignMaterial& m)
{
    // Builds a text such as "基礎(室外)[name(50)] + 底盤(室内)[name(30)]" from the groups that are on. The
    // text is empty when no group is on.
    std::string text;
    auto add = [&](bool isOn, const char* caption, const std::string& name, Extended thickness) {
        if (!isOn)
            return;
        if (!text.empty())
            text += " + ";
        text += std::string(caption) + "[" + name + "(" + FloatToText(thickness) + ")]";
    };
    add(m.IsKisoOutMaterial, "基礎(室外)", m.KisoOutMaterial, m.KisoOutThickness);
    add(m.IsKisoInMaterial, "基礎(室内)", m.KisoInMaterial, m.KisoInThickness);
    add(m.IsTeibanOutMaterial, "底盤(室外)", m.TeibanOutMaterial, m.TeibanOutThickness);
    add(m.IsTeibanInMaterial, "底盤(室内)", m.TeibanInMaterial, m.TeibanInThickness);
    return text;
}

} // namespace kalvora
