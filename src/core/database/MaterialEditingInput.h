#pragma once

#include "base/Extended.h"
#include "base/NumberText.h"
#include "model/PhysicalRange.h"

#include <string>
#include <string_view>

// How the material editors read what the user typed, shared by the files of MaterialEditing.h.
namespace kalvora::editing {

// The framing that filled insulation runs through.
inline constexpr const char* kFraming = "天然木材";

inline bool IsNumber(const std::string& text, Extended& value)
{
    return TryTextToFloat(text, value);
}

inline bool IsNumber(const std::string& text)
{
    Extended value = 0;
    return TryTextToFloat(text, value);
}

inline Extended NumberOrZero(const std::string& text)
{
    Extended value = 0;
    return TryTextToFloat(text, value) ? value : 0;
}

// Empty when the text is a number within the physical range of its kind; else the refusal to
// show: `invalid` for text that is no number, the value and the range for a number beyond it. An
// entry the calculation would refuse is refused as it is typed.
inline std::string QuantityInputError(const std::string& text, TQuantityKind kind, std::string_view what,
                                      std::string_view invalid)
{
    Extended value = 0;
    if (!TryTextToFloat(text, value))
        return std::string(invalid);
    return QuantityRangeError(what, value, kind);
}

} // namespace kalvora::editing
