#include "base/DisplayNumber.h"

#include "base/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kalvora {

std::string FormatFixed(Extended value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Beyond 15 digits a fixed form would run to hundreds of digits and say nothing more.
    if (std::fabs(value) >= 1e15L)
        return FloatToText(value);

    // 18 significant digits: d.ddddddddddddddddde±x
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    const bool negative = buffer[0] == '-';
    const char* p = buffer + (negative ? 1 : 0);
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // Digit i of `digits` has the place value 10^(exponent - i). Shift so that the integer part and
    // `decimals` fraction digits form one string, then round at its end.
    const int integerDigits = exponent + 1; // may be <= 0
    std::string fixed;
    if (integerDigits <= 0)
        fixed = std::string(static_cast<size_t>(-integerDigits), '0') + digits;
    else
        fixed = digits;
    int intLen = integerDigits > 0 ? integerDigits : 0;
    if (static_cast<int>(fixed.size()) < intLen + decimals + 1)
        fixed.append(static_cast<size_t>(intLen + decimals + 1 - static_cast<int>(fixed.size())), '0');
    const bool roundUp = fixed[static_cast<size_t>(intLen + decimals)] >= '5';
    fixed.resize(static_cast<size_t>(intLen + decimals));
    if (roundUp) {
        int i = static_cast<int>(fixed.size()) - 1;
        for (; i >= 0; --i) {
            if (fixed[static_cast<size_t>(i)] == '9') {
                fixed[static_cast<size_t>(i)] = '0';
            } else {
                ++fixed[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            fixed.insert(fixed.begin(), '1');
            ++intLen;
        }
    }
    std::string intPart = fixed.substr(0, static_cast<size_t>(intLen));
    std::string fracPart = fixed.substr(static_cast<size_t>(intLen));
    if (intPart.empty())
        intPart = "0";
    const bool isZero = intPart.find_first_not_of('0') == std::string::npos &&
                        fracPart.find_first_not_of('0') == std::string::npos;
    std::string result = (negative && !isZero) ? "-" : "";
    result += intPart;
    if (decimals > 0)
        result += "." + fracPart;
    return result;
}

} // namespace kalvora
