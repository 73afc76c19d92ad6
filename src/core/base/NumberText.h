#pragma once

#include "base/Extended.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvora {

// Number text: the one way numbers are written to and read from files, settings and documents.
// General format with at most 15 significant digits, trailing zeros and point dropped, "." as the
// decimal point, exponent form ("5E-5", "1E15") for magnitudes below 1E-4 or from 1E15 on.
// Independent of the process locale.
std::string FloatToText(Extended value);

// Reads number text: an optional sign, digits with an optional "." and an optional exponent,
// surrounding blanks allowed. Throws EConvertError naming the text when it does not convert.
Extended TextToFloat(std::string_view text);
bool TryTextToFloat(std::string_view text, Extended& value);

// Decimal integers ("-12"); surrounding blanks allowed. Throws EConvertError otherwise.
std::string IntToText(std::int64_t value);
std::int64_t TextToInt(std::string_view text);
bool TryTextToInt(std::string_view text, std::int64_t& value);
int TextToInt32(std::string_view text);

// Flag text: written "-1" / "0"; read as any number (zero is false) or "True"/"False" in any case.
std::string BoolToText(bool value);
bool TextToBool(std::string_view text);
bool TryTextToBool(std::string_view text, bool& value);

// N(v): v written with 15 significant digits (nearest) and read back as the nearest extended value.
Extended Normalize15(Extended value);

} // namespace kalvora
