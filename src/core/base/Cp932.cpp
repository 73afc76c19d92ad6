#include "base/Cp932.h"

#include "base/Errors.h"
#include "base/Utf8.h"

#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace kalvora {

namespace {

// The conversion descriptors this thread has opened, one per pair of encodings, kept open for the
// thread's life: opening one costs far more than converting a line of a material file.
class TConverters {
public:
    ~TConverters()
    {
        for (const TConverter& c : FConverters)
            iconv_close(c.descriptor);
    }

    // The descriptor from `from` to `to` in its initial state; (iconv_t)-1 when there is none.
    iconv_t Get(const char* to, const char* from)
    {
        for (const TConverter& c : FConverters)
            if (c.to == to && c.from == from) {
                iconv(c.descriptor, nullptr, nullptr, nullptr, nullptr);
                return c.descriptor;
            }
        const iconv_t descriptor = iconv_open(to, from);
        if (descriptor != reinterpret_cast<iconv_t>(-1))
            FConverters.push_back({to, from, descriptor});
        return descriptor;
    }

private:
    struct TConverter {
        std::string to;
        std::string from;
        iconv_t descriptor;
    };
    std::vector<TConverter> FConverters;
};

iconv_t OpenConverter(const char* to, const char* from)
{
    thread_local TConverters converters;
    return converters.Get(to, from);
}

// One iconv conversion of a whole text; false when the input holds a sequence with no counterpart.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out)
{
    iconv_t cd = OpenConverter(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw EKalvoraError(std::string("文字コード変換を開始できません: ") + from + " → " + to);
    out.clear();
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t produced = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        produced = out.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false; // EILSEQ or EINVAL: invalid or truncated sequence
        break;
    }
    if (ok) {
        char* outPtr = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        produced = out.size() - outLeft;
    }
    out.resize(produced);
    return ok;
}

} // namespace

bool TryCp932ToUtf8(std::string_view cp932, std::string& utf8)
{
    // Code page 932 keeps the 128 ASCII codes as they are (the tests hold iconv to it), and most
    // lines of the TAB files are ASCII throughout.
    if (IsAscii(cp932)) {
        utf8.assign(cp932);
        return true;
    }
    return Convert("UTF-8", "CP932", cp932, utf8);
}

bool TryEncodingToUtf8(std::string_view bytes, const std::string& encoding, std::string& utf8)
{
    std::string name;
    for (const char c : encoding)
        name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    // Documents written on Windows say Shift_JIS and mean code page 932 (with its extra characters).
    if (name == "SHIFT_JIS" || name == "SHIFT-JIS" || name == "SJIS" || name == "X-SJIS" || name == "MS_KANJI" ||
        name == "WINDOWS-31J" || name == "CP932")
        name = "CP932";
    if (OpenConverter("UTF-8", name.c_str()) == reinterpret_cast<iconv_t>(-1))
        throw EConvertError("文字コード「" + encoding + "」には対応していません");
    return Convert("UTF-8", name.c_str(), bytes, utf8);
}

std::string Cp932ToUtf8(std::string_view cp932)
{
    std::string out;
    if (!Convert("UTF-8", "CP932", cp932, out))
        throw EConvertError("シフトJIS (コードページ932) として読めないバイト列があります");
    return out;
}

std::string Utf8ToCp932(std::string_view utf8)
{
    std::string out;
    if (!Convert("CP932", "UTF-8", utf8, out))
        throw EConvertError("シフトJIS (コードページ932) に変換できない文字があります: " + std::string(utf8));
    return out;
}

std::size_t Cp932ByteLength(std::string_view utf8)
{
    std::size_t total = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + len > utf8.size())
            len = utf8.size() - i;
        if (len == 1) {
            total += 1;
        } else {
            std::string out;
            // Half-width katakana take one byte in code page 932, everything else two.
            total += Convert("CP932", "UTF-8", utf8.substr(i, len), out) ? out.size() : 2;
        }
        i += len;
    }
    return total;
}

} // namespace kalvora
