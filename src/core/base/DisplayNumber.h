#pragma once

#include "base/Extended.h"

#include <string>

namespace kalvora {

// Numbers as the result views show them ("%.2f"): fixed decimals, "." as decimal point, no
// thousands separators. The value is first taken to 18 significant digits and that decimal text is
// rounded half away from zero, so 2.675 shows as "2.68" although its binary value lies just below.
// A result of zero never carries a minus sign. From 1E15 on a number shows in the exponent form of
// the number text ("1E300"), not as a row of hundreds of digits.
std::string FormatFixed(Extended value, int decimals);

namespace display_number {

// FormatFixed through the 18-digit text, for every value; FormatFixed itself takes a shortcut for
// values that are their own 15-digit decimal.
std::string FormatFixedThroughText(Extended value, int decimals);

} // namespace display_number

} // namespace kalvora
