#pragma once

#include <string>
#include <string_view>

namespace kalvora {

// Code page 932 (Shift_JIS with the Windows extensions) is the encoding of the TAB text files;
// inside the program every text is UTF-8. Both directions throw EConvertError on text that has no
// counterpart (invalid bytes, characters outside code page 932).
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
bool TryCp932ToUtf8(std::string_view cp932, std::string& utf8);

// A text in the encoding named `encoding` (an iconv name; Shift_JIS and its other names read as code
// page 932) as UTF-8; false when its bytes do not convert. An unknown encoding is an EConvertError.
bool TryEncodingToUtf8(std::string_view bytes, const std::string& encoding, std::string& utf8);

// Length of a UTF-8 text in code page 932 bytes; characters without a code page 932 form count as
// two bytes (what a replacement would take).
std::size_t Cp932ByteLength(std::string_view utf8);

} // namespace kalvora
