#pragma once

#include "base/Extended.h"

#include <pugixml.hpp>

#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// Reading and writing the attribute values of the building document. Every attribute holds text;
// these helpers give it the document's encodings:
//   S  the string as is            I  decimal integer (enumerations: their ordinal)
//   N  number text                 F  flag text "-1"/"0"
//   F1 "1"/"0"                     B  "True"/"False"
//   D  a date and time             DS a date as its serial day number (days since 1899-12-30)
// F, F1 and B all read as flag text. Errors name the document, the element and the attribute.
class TDocumentReader {
public:
    explicit TDocumentReader(std::string sourceName) : FSource(std::move(sourceName)) {}

    const std::string& Source() const { return FSource; }

    // The text the document was parsed in, in place: the attribute names found in it are compared
    // with the names looked up a word at a time, never reading past the text's end.
    void SetParsedText(std::string_view text)
    {
        FTextBegin = reinterpret_cast<std::uintptr_t>(text.data());
        FTextEnd = FTextBegin + text.size();
    }

    // The attribute's text; EFileError when it is missing.
    std::string S(pugi::xml_node node, const char* name) const { return S(node, Named(name)); }
    std::int64_t I(pugi::xml_node node, const char* name) const { return I(node, Named(name)); }
    // An integer in [0, count): the ordinal of an enumeration with `count` members.
    int Ordinal(pugi::xml_node node, const char* name, int count) const { return Ordinal(node, Named(name), count); }
    Extended N(pugi::xml_node node, const char* name) const { return N(node, Named(name)); }
    bool F(pugi::xml_node node, const char* name) const { return F(node, Named(name)); }
    std::chrono::sys_seconds D(pugi::xml_node node, const char* name) const { return D(node, Named(name)); }
    std::chrono::sys_days DS(pugi::xml_node node, const char* name) const { return DS(node, Named(name)); }

    // Whether an optional attribute is present.
    bool Has(pugi::xml_node node, const char* name) const { return !Find(node, Named(name)).empty(); }

    // Refuses text below `node` (names, attribute values, element text) that is not UTF-8 or holds
    // a character XML does not allow (such as "&#1;"), naming the element and the attribute.
    void CheckCharacters(pugi::xml_node node) const;

    // "<source>: <where>" + message, as an EFileError about a whole element.
    [[noreturn]] void Fail(pugi::xml_node node, const std::string& message) const;
    // The element's description in messages: its name and, for a titled element, its title.
    static std::string Where(pugi::xml_node node);

    // An entry holds its name's key and first and last eight bytes (zeros past a shorter name's
    // end): equal names have equal keys; with the length, the bytes tell names of up to sixteen
    // bytes apart completely, and longer ones are compared in between.
    struct TNameBytes {
        std::uint64_t key;
        std::uint64_t first;
        std::uint64_t last;
    };
    static constexpr TNameBytes NameBytesOf(const char* name, std::size_t length)
    {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        if (std::is_constant_evaluated()) {
            // The bytes as memcpy lays them into a word on this machine.
            auto word = [](const char* bytes, std::size_t count) {
                std::uint64_t value = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
                    value |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << shift;
                }
                return value;
            };
            first = word(name, length >= 8 ? 8 : length);
            if (length >= 8)
                last = word(name + length - 8, 8);
        } else if (length >= 8) {
            std::memcpy(&first, name, 8);
            std::memcpy(&last, name + length - 8, 8);
        } else {
            std::memcpy(&first, name, length);
        }
        return {(first ^ (last * 0x9E3779B97F4A7C15u)) + length, first, last};
    }
    // A name looked up, with its length and bytes. The readers are inline so that for a name written
    // in the program (nearly every one) these are worked out while compiling; an attribute table
    // keeps them worked out (see AttributeTable.h).
    struct TAttributeName {
        const char* text;
        std::size_t length;
        TNameBytes bytes;
    };
    static constexpr TAttributeName Named(const char* name)
    {
        const std::size_t length = std::char_traits<char>::length(name);
        return {name, length, NameBytesOf(name, length)};
    }

    // With `found`, the text of the attribute `name` of `node` found already (see Take), which is then
    // not looked up.
    std::string S(pugi::xml_node node, const TAttributeName& name, const char* found = nullptr) const;
    std::int64_t I(pugi::xml_node node, const TAttributeName& name, const char* found = nullptr) const;
    int Ordinal(pugi::xml_node node, const TAttributeName& name, int count, const char* found = nullptr) const;
    Extended N(pugi::xml_node node, const TAttributeName& name, const char* found = nullptr) const;
    bool F(pugi::xml_node node, const TAttributeName& name, const char* found = nullptr) const;
    std::chrono::sys_seconds D(pugi::xml_node node, const TAttributeName& name) const;
    std::chrono::sys_days DS(pugi::xml_node node, const TAttributeName& name) const;
    bool Has(pugi::xml_node node, const TAttributeName& name) const { return !Find(node, name).empty(); }

    // The attributes of one element in document order, for readers that ask for them in that order
    // (an attribute table, the title and kind before it): see Take.
    class TAttributeCursor {
    public:
        explicit TAttributeCursor(pugi::xml_node node) : FNext(node.first_attribute()) {}

    private:
        friend class TDocumentReader;
        pugi::xml_attribute FNext;
    };
    // The text of the attribute `name` when it is the cursor's next one, which the cursor then
    // passes; null otherwise (the caller looks it up by name; `name` is never empty). The attributes passed so far are those taken, so
    // while every name taken through one cursor is a different one, the attribute taken is the first
    // of its name, the one the look-up by name finds; it costs one comparison of names.
    const char* Take(TAttributeCursor& cursor, const TAttributeName& name) const;

private:
    // The first attribute of `node` called `name`, as node.attribute(name) finds it.
    pugi::xml_attribute Find(pugi::xml_node node, const TAttributeName& name) const;
    // Whether the attribute name `text` is `name`.
    bool IsNamed(const char* text, const TAttributeName& name) const;
    pugi::xml_attribute Required(pugi::xml_node node, const TAttributeName& name) const;
    [[noreturn]] void BadValue(pugi::xml_node node, const char* name, const std::string& text) const;
    void CheckElementCharacters(pugi::xml_node element) const;

    std::string FSource;
    std::uintptr_t FTextBegin = 0; // the parsed text, when known
    std::uintptr_t FTextEnd = 0;

    // The attributes of the element read last, by name. A part or material element carries dozens
    // of attributes, each read by name; searching from the first attribute every time compared
    // names quadratically often. The attributes looked at so far (a run from the first one) sit
    // in a small open-addressing table by name; a name not among them is searched for from where
    // the run ends, and the attributes passed on the way join the table. Readers read mostly in
    // document order, so most look-ups take the next attribute. Of two attributes with one name
    // the table keeps the first, as the parser's own look-up finds it. The reader expects the
    // document to stay unchanged while it reads it.
    struct TAttributeEntry {
        TNameBytes bytes;
        const char* name;
        std::size_t length;
        pugi::xml_attribute attribute;
    };
    static constexpr std::size_t kAttributeSlots = 128; // a power of two; at most half of it used
    // Adds an attribute the run has reached, unless the table holds its name already.
    void AddAttribute(pugi::xml_attribute attribute, const char* name, std::size_t length, const TNameBytes& bytes) const;

    mutable pugi::xml_node FIndexed;
    mutable pugi::xml_attribute FNext; // the first attribute not looked at yet
    static constexpr std::size_t kMaxAttributes = kAttributeSlots / 2;
    mutable std::array<TAttributeEntry, kMaxAttributes> FAttributes{};
    mutable std::size_t FCount = 0;
    mutable std::array<std::uint8_t, kAttributeSlots> FSlots{}; // index + 1 into FAttributes, 0 free
    mutable bool FIsFull = false; // more attributes than the table takes: the parser's look-up is used
};

// Writers, one per encoding; each appends the attribute, so calls follow the document's order.
void PutS(pugi::xml_node node, const char* name, std::string_view value);
void PutI(pugi::xml_node node, const char* name, std::int64_t value);
void PutN(pugi::xml_node node, const char* name, Extended value);
void PutF(pugi::xml_node node, const char* name, bool value);
void PutF1(pugi::xml_node node, const char* name, bool value);
void PutB(pugi::xml_node node, const char* name, bool value);
void PutD(pugi::xml_node node, const char* name, std::chrono::sys_seconds value);
void PutDS(pugi::xml_node node, const char* name, std::chrono::sys_days value);

// Date texts. Written: ISO 8601 "2026-12-12T09:30:00Z". Read: that form (with "Z", an offset such as
// "+09:00", or no zone, taken as UTC), a date alone, and the platform style "2026/12/12 9:30:00".
std::string DateTimeToIsoText(std::chrono::sys_seconds value);
bool TryTextToDateTime(std::string_view text, std::chrono::sys_seconds& value);
// Serial day numbers: days since 1899-12-30; reading also takes a fractional number (the time of
// day is dropped) or a date text as above.
std::string DateToSerialText(std::chrono::sys_days value);
bool TryTextToDate(std::string_view text, std::chrono::sys_days& value);

// Lines joined into one text, each followed by CR LF; and split back.
std::string LinesToText(const std::vector<std::string>& lines);
std::vector<std::string> TextToLines(std::string_view text);

} // namespace kalvora
