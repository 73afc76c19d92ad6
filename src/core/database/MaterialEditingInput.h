#pragma once

#include "base/Extended.h"
#include "base/NumberText.h"

#include <string>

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

} // namespace kalvora::editing
