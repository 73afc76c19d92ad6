/*
 * Builds the user-facing text of the range checks: a kind's range as "min〜max unit", and the
 * refusal that names the value with that range, given only when IsInQuantityRange rejects it.
 */
#include "model/PhysicalRange.h"

#include "base/NumberText.h"

namespace kalvora {

std::string QuantityRangeText(TQuantityKind kind)
{
    const TQuantityRange& range = QuantityRange(kind);
    std::string text = FloatToText(range.Min) + "〜" + FloatToText(range.Max);
    // Plain fractions have an empty unit, so they get no trailing space.
    if (*range.Unit != '\0')
        text += std::string(" ") + range.Unit;
    return text;
}

std::string OutOfRangeText(std::string_view what, Extended value, TQuantityKind kind)
{
    std::string text(what);
    text += ' ';
    text += FloatToText(value);
    text += " は範囲外です (";
    text += QuantityRangeText(kind);
    text += ')';
    return text;
}

std::string QuantityRangeError(std::string_view what, Extended value, TQuantityKind kind)
{
    return IsInQuantityRange(value, kind) ? std::string() : OutOfRangeText(what, value, kind);
}

} // namespace kalvora
