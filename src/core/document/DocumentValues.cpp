/*
 * Converts attribute values between document text and program values. TDocumentReader looks
 * attributes up, checks characters and turns texts into integers, numbers, flags and dates,
 * throwing with the source, element and attribute named; the Put functions write the matching
 * texts, and the date functions handle ISO date-time texts and serial day numbers. The reader
 * keeps a per-element index of the attributes it has passed, filled lazily as Find walks the list
 * and reset whenever another element is asked about. Take reads attributes in document order
 * through a cursor, and the value readers take its result as `found`, looking the name up when it
 * is null.
 */
#include "document/DocumentValues.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "base/Utf8.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kalvora {

namespace {

using namespace std::chrono;

// Serial day 0 is 1899-12-30; 1970-01-01 is day 25569.
constexpr long kUnixEpochSerial = 25569;
// 0001-01-01 and 9999-12-31 as serial days: the dates a document can hold.
constexpr long kFirstSerial = -693593;
constexpr long kLastSerial = 2958465;

// Reads a string_view left to right for the date parsers; Peek yields '\0' past the end, so every
// test there fails instead of reading beyond the text.
class TTextScanner {
public:
    explicit TTextScanner(std::string_view text) : FText(text) {}

    bool AtEnd() const { return FPos >= FText.size(); }
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }
    bool Accept(char c)
    {
        if (Peek() != c)
            return false;
        ++FPos;
        return true;
    }
    // 1 to maxDigits decimal digits.
    bool Number(int maxDigits, int& value)
    {
        int digits = 0;
        value = 0;
        // Stops at the first non-digit or after maxDigits digits, so "20241" read with 4 gives
        // 2024 and leaves the 1; with at most nine digits the int cannot overflow.
        while (!AtEnd() && digits < maxDigits && FText[FPos] >= '0' && FText[FPos] <= '9') {
            value = value * 10 + (FText[FPos++] - '0');
            ++digits;
        }
        return digits > 0;
    }
    void SkipBlanks()
    {
        while (Peek() == ' ')
            ++FPos;
    }

private:
    std::string_view FText;
    std::size_t FPos = 0;
};

// Accepts a year of one to four digits and a month and day of one or two, with the same separator
// ('-' or '/') both times; year 0 and a day the month lacks, such as month 2 day 30, are rejected
// by the checks below.
bool ScanDate(TTextScanner& in, sys_days& date)
{
    int y = 0, m = 0, d = 0;
    if (!in.Number(4, y))
        return false;
    const char separator = in.Peek();
    if (separator != '-' && separator != '/')
        return false;
    in.Accept(separator);
    if (!in.Number(2, m) || !in.Accept(separator) || !in.Number(2, d))
        return false;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (y < 1 || !ymd.ok())
        return false;
    date = sys_days{ymd};
    return true;
}

// Hours and minutes are required and seconds optional; a fraction after the seconds must have one
// to nine digits and is read only to be skipped, so the result is whole seconds, and 60 seconds is
// rejected.
bool ScanTime(TTextScanner& in, seconds& time)
{
    int h = 0, mi = 0, s = 0;
    if (!in.Number(2, h) || !in.Accept(':') || !in.Number(2, mi))
        return false;
    if (in.Accept(':')) {
        if (!in.Number(2, s))
            return false;
        if (in.Accept('.')) {
            int fraction = 0;
            if (!in.Number(9, fraction))
                return false;
        }
    }
    if (h > 23 || mi > 59 || s > 59)
        return false;
    time = hours{h} + minutes{mi} + seconds{s};
    return true;
}

// No sign, or 'Z', gives offset 0. A sign takes hours and optional minutes, with or without a
// colon, so +09, +09:00 and +0900 all give nine hours, and -05:30 gives minus five and a half.
bool ScanZone(TTextScanner& in, seconds& offset)
{
    offset = seconds{0};
    if (in.Accept('Z'))
        return true;
    const char sign = in.Peek();
    if (sign != '+' && sign != '-')
        return true;
    in.Accept(sign);
    int h = 0, mi = 0;
    if (!in.Number(2, h))
        return false;
    in.Accept(':');
    if (!in.AtEnd() && !in.Number(2, mi))
        return false;
    if (h > 14 || mi > 59)
        return false;
    offset = hours{h} + minutes{mi};
    if (sign == '-')
        offset = -offset;
    return true;
}

} // namespace

// ---- reading ----------------------------------------------------------------------------------

std::string TDocumentReader::Where(pugi::xml_node node)
{
    // Builds the element part of a message, e.g. 要素「部位」[1階] when the タイトル attribute is 1階; names
    // and titles pass through ToValidUtf8 before they go into the text.
    std::string where = "要素「";
    where += ToValidUtf8(node.name());
    where += "」";
    if (const pugi::xml_attribute title = node.attribute("タイトル"); !title.empty() && *title.value()) {
        where += '[';
        where += ToValidUtf8(title.value());
        where += ']';
    }
    return where;
}

namespace {

std::size_t SlotOf(std::uint64_t key, std::size_t slots)
{
    // Multiplies the key and keeps the top seven bits of the product, then masks with slots - 1,
    // which needs a power-of-two table; the probing in AddAttribute and Find wraps with the same
    // mask.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 57) & (slots - 1);
}

template <typename Entry, typename Bytes>
bool SameName(const Entry& entry, const Bytes& bytes, const char* name, std::size_t length)
{
    // Entries match on the key, the first and last eight bytes and the length; for names longer
    // than 16 bytes the bytes between the two words are compared as well.
    return entry.bytes.key == bytes.key && entry.bytes.first == bytes.first && entry.bytes.last == bytes.last &&
           entry.length == length && (length <= 16 || std::memcmp(entry.name + 8, name + 8, length - 16) == 0);
}

} // namespace

void TDocumentReader::AddAttribute(pugi::xml_attribute attribute, const char* name, std::size_t length,
                                   const TNameBytes& bytes) const
{
    // A full table sets FIsFull, and Find then answers every further lookup on this element with
    // pugixml's own search.
    if (FCount == kMaxAttributes) {
        FIsFull = true;
        return;
    }
    std::size_t slot = SlotOf(bytes.key, kAttributeSlots);
    // Probes from the hashed slot to the next free one; a name indexed already is not added again,
    // so the table keeps the first attribute of each name in document order.
    for (; FSlots[slot] != 0; slot = (slot + 1) & (kAttributeSlots - 1))
        if (SameName(FAttributes[FSlots[slot] - 1], bytes, name, length))
            return; // a later attribute of a name the table holds already
    FAttributes[FCount++] = {bytes, name, length, attribute};
    // Slots hold the entry's index plus one, so 0 can mark a free slot.
    FSlots[slot] = static_cast<std::uint8_t>(FCount);
}

bool TDocumentReader::IsNamed(const char* text, const TAttributeName& name) const
{
    // Eight bytes from the start of `text` (and from the end of a name as long as the wanted one)
    // are read as words; that stays inside the parsed text when its end is far enough away.
    const auto at = reinterpret_cast<std::uintptr_t>(text);
    // The check needs reach bytes: the name plus its terminator, and at least one whole word, so a
    // 3-byte name still reads 8 bytes.
    const std::size_t reach = std::max<std::size_t>(name.length + 1, 8);
    if (at < FTextBegin || at >= FTextEnd || FTextEnd - at < reach)
        return std::strcmp(text, name.text) == 0;
    // A shorter `text` ends with a zero byte where the wanted name (which has none) has another
    // byte; a longer one has no zero byte after the name's length.
    if (text[name.length] != '\0')
        return false;
    std::uint64_t first = 0;
    std::memcpy(&first, text, 8);
    // E.g. a 3-byte name gives a shift of 40; on a little-endian machine the mask keeps the low
    // three bytes, which are the first three in memory, and on a big-endian one the high three.
    if (name.length < 8) {
        // Only the name's bytes count, as NameBytesOf keeps them (the rest zero).
        const int shift = static_cast<int>(8 * (8 - name.length));
        if constexpr (std::endian::native == std::endian::little)
            first &= ~std::uint64_t(0) >> shift;
        else
            first &= ~std::uint64_t(0) << shift;
        return first == name.bytes.first;
    }
    std::uint64_t last = 0;
    // The last word is the name's final eight bytes: bytes 2 to 9 of a 10-byte name, overlapping
    // the first word; a 20-byte name also compares bytes 8 to 11 with memcmp.
    std::memcpy(&last, text + name.length - 8, 8);
    return first == name.bytes.first && last == name.bytes.last &&
           (name.length <= 16 || std::memcmp(text + 8, name.text + 8, name.length - 16) == 0);
}

pugi::xml_attribute TDocumentReader::Find(pugi::xml_node node, const TAttributeName& wanted) const
{
    const char* name = wanted.text;
    // The index belongs to one element: a lookup on another element resets it and starts scanning
    // that element's attributes from the first; the fields change even though the method is const.
    if (node != FIndexed) {
        FIndexed = node;
        FNext = node.first_attribute();
        FCount = 0;
        FSlots.fill(0);
        FIsFull = false;
    }
    if (FIsFull)
        return node.attribute(name);
    const std::size_t length = wanted.length;
    const TNameBytes& bytes = wanted.bytes;
    // First the attributes passed already. A probe that ends on a free slot means the wanted name
    // is not among them, and that slot is where it goes if it is found next.
    std::size_t slot = SlotOf(bytes.key, kAttributeSlots);
    for (; FSlots[slot] != 0; slot = (slot + 1) & (kAttributeSlots - 1))
        if (const TAttributeEntry& entry = FAttributes[FSlots[slot] - 1]; SameName(entry, bytes, name, length))
            return entry.attribute;
    // Not among the attributes looked at so far: on from where they end. Most often the next one
    // is the one; it goes into the free slot the search ended at.
    if (FNext && FCount < kMaxAttributes) {
        // The wanted name's bytes and length serve for the entry, so a match needs neither strlen
        // nor NameBytesOf, and the free slot the probe ended on takes it directly.
        const pugi::xml_attribute attribute = FNext;
        const char* attributeName = attribute.name();
        if (IsNamed(attributeName, wanted)) {
            FNext = attribute.next_attribute();
            FAttributes[FCount++] = {bytes, attributeName, length, attribute};
            FSlots[slot] = static_cast<std::uint8_t>(FCount);
            return attribute;
        }
    }
    // Otherwise the rest are scanned; each attribute passed is indexed with its own measured
    // bytes, so a later lookup of it is answered from the table.
    while (FNext) {
        const pugi::xml_attribute attribute = FNext;
        FNext = attribute.next_attribute();
        const char* attributeName = attribute.name();
        if (IsNamed(attributeName, wanted)) {
            AddAttribute(attribute, attributeName, length, bytes);
            return attribute;
        }
        const std::size_t otherLength = std::strlen(attributeName);
        AddAttribute(attribute, attributeName, otherLength, NameBytesOf(attributeName, otherLength));
        // If indexing filled the table, pugixml searches the whole list for the name from the
        // start.
        if (FIsFull)
            return node.attribute(name);
    }
    // No attribute of that name: an empty attribute, which Required reports as missing.
    return {};
}

const char* TDocumentReader::Take(TAttributeCursor& cursor, const TAttributeName& name) const
{
    // Past the last attribute the name is "" (outside the parsed text), which no name looked up is.
    const pugi::xml_attribute next = cursor.FNext;
    // Only the attribute the cursor stands on is accepted; a different name returns nullptr and
    // leaves the cursor, and the value readers then look the name up through Required.
    if (!IsNamed(next.name(), name))
        return nullptr;
    cursor.FNext = next.next_attribute();
    return next.value();
}

namespace {

// The message about a text that cannot stand in the document, built only when there is one.
std::string TextProblemMessage(TXmlTextProblem problem, char32_t forbidden, const std::string& what)
{
    // Undecodable bytes get a message of their own; otherwise the forbidden character is shown as
    // U+ and at least four hex digits, e.g. U+0001.
    if (problem == TXmlTextProblem::InvalidBytes)
        return what + "に UTF-8 として読めないバイトがあります";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(forbidden));
    return what + "に XML で使えない制御文字 (" + code + ") があります";
}

} // namespace

void TDocumentReader::CheckElementCharacters(pugi::xml_node element) const
{
    char32_t forbidden = 0;
    // The element's own name first, then each attribute's name and value; the first problem found
    // throws, so a message names one problem only.
    TXmlTextProblem problem = FindXmlTextProblem(element.name(), &forbidden);
    if (problem != TXmlTextProblem::None)
        Fail(element, TextProblemMessage(problem, forbidden, "の名前"));
    for (const pugi::xml_attribute attribute : element.attributes()) {
        const char* name = attribute.name();
        // `problem` is assigned inside the condition: it keeps the name's problem when the name is
        // bad, and otherwise the || makes it the value's, so the wording (属性名 or 属性) matches what
        // failed.
        const bool badName = (problem = FindXmlTextProblem(name, &forbidden)) != TXmlTextProblem::None;
        if (badName || (problem = FindXmlTextProblem(attribute.value(), &forbidden)) != TXmlTextProblem::None) {
            const std::string shown = ToValidUtf8(name);
            Fail(element, TextProblemMessage(problem, forbidden,
                                             (badName ? "の属性名「" : "の属性「") + shown + "」"));
        }
    }
}

void TDocumentReader::CheckCharacters(pugi::xml_node node) const
{
    // Walks the whole subtree depth first; text and CDATA are reported against the element that
    // contains them, since Where needs an element's name.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_element) {
            CheckElementCharacters(child);
            CheckCharacters(child);
        } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            char32_t forbidden = 0;
            const TXmlTextProblem problem = FindXmlTextProblem(child.value(), &forbidden);
            if (problem != TXmlTextProblem::None)
                Fail(node, TextProblemMessage(problem, forbidden, "の本文"));
        }
    }
}

void TDocumentReader::Fail(pugi::xml_node node, const std::string& message) const
{
    // Missing attributes and character problems throw EFileError, while a value that does not
    // convert throws EConvertError through BadValue, so callers can tell the two apart.
    throw EFileError(FSource + ": " + Where(node) + message);
}

pugi::xml_attribute TDocumentReader::Required(pugi::xml_node node, const TAttributeName& name) const
{
    const pugi::xml_attribute attribute = Find(node, name);
    if (attribute.empty())
        Fail(node, std::string("に属性「") + name.text + "」がありません");
    return attribute;
}

void TDocumentReader::BadValue(pugi::xml_node node, const char* name, const std::string& text) const
{
    throw EConvertError(FSource + ": " + Where(node) + "の属性「" + name + "」の値「" + text + "」が正しくありません");
}

std::string TDocumentReader::S(pugi::xml_node node, const TAttributeName& name, const char* found) const
{
    // `found` is the text Take got already; without it the attribute must exist.
    return found ? found : Required(node, name).value();
}

// The value readers look at the attribute's text where it stands; it is copied only into a message.
std::int64_t TDocumentReader::I(pugi::xml_node node, const TAttributeName& name, const char* found) const
{
    const char* text = found ? found : Required(node, name).value();
    // A single digit (nearly every enumeration) is its value, as the number reader reads it.
    if (text[0] >= '0' && text[0] <= '9' && text[1] == '\0')
        return text[0] - '0';
    // Any other text, such as "12" or "-3", goes through TryTextToInt; a text it rejects throws
    // EConvertError that shows the text.
    std::int64_t value = 0;
    if (!TryTextToInt(text, value))
        BadValue(node, name.text, text);
    return value;
}

int TDocumentReader::Ordinal(pugi::xml_node node, const TAttributeName& name, int count,
                             const char* found) const
{
    const std::int64_t value = I(node, name, found);
    // The value must lie in [0, count): with count 3, values 0 to 2 pass and 3 or -1 throw. When
    // the text came through Required, Find is sure to find the attribute again for the message.
    if (value < 0 || value >= count)
        BadValue(node, name.text, found ? found : Find(node, name).value());
    return static_cast<int>(value);
}

Extended TDocumentReader::N(pugi::xml_node node, const TAttributeName& name, const char* found) const
{
    const char* text = found ? found : Required(node, name).value();
    Extended value = 0;
    if (!TryTextToFloat(text, value))
        BadValue(node, name.text, text);
    return value;
}

bool TDocumentReader::F(pugi::xml_node node, const TAttributeName& name, const char* found) const
{
    const char* text = found ? found : Required(node, name).value();
    // The two texts flags are written as, read as TryTextToBool reads them, without measuring them.
    if (text[0] == '0' && text[1] == '\0')
        return false;
    if (text[0] == '-' && text[1] == '1' && text[2] == '\0')
        return true;
    // Any other text, such as "1", goes to TryTextToBool, which decides whether it is a flag.
    bool value = false;
    if (!TryTextToBool(text, value))
        BadValue(node, name.text, text);
    return value;
}

std::chrono::sys_seconds TDocumentReader::D(pugi::xml_node node, const TAttributeName& name) const
{
    // Date-time attributes have no `found` path: the attribute must exist and hold a text
    // TryTextToDateTime accepts.
    const char* text = Required(node, name).value();
    sys_seconds value{};
    if (!TryTextToDateTime(text, value))
        BadValue(node, name.text, text);
    return value;
}

std::chrono::sys_days TDocumentReader::DS(pugi::xml_node node, const TAttributeName& name) const
{
    const char* text = Required(node, name).value();
    sys_days value{};
    // Both a serial day number and a date-time text are accepted here (see TryTextToDate).
    if (!TryTextToDate(text, value))
        BadValue(node, name.text, text);
    return value;
}

// ---- writing ----------------------------------------------------------------------------------

void PutS(pugi::xml_node node, const char* name, std::string_view value)
{
    // The string_view need not end with a zero byte, hence the copy for c_str; each call appends a
    // new attribute, so putting one name twice gives two attributes.
    node.append_attribute(name).set_value(std::string(value).c_str());
}

void PutI(pugi::xml_node node, const char* name, std::int64_t value)
{
    PutS(node, name, IntToText(value));
}

void PutN(pugi::xml_node node, const char* name, Extended value)
{
    PutS(node, name, FloatToText(value));
}

void PutF(pugi::xml_node node, const char* name, bool value)
{
    PutS(node, name, BoolToText(value));
}

void PutF1(pugi::xml_node node, const char* name, bool value)
{
    // Flags have three written forms: PutF uses BoolToText, PutF1 writes "1"/"0" and PutB
    // "True"/"False"; each attribute's writer picks one.
    PutS(node, name, value ? "1" : "0");
}

void PutB(pugi::xml_node node, const char* name, bool value)
{
    PutS(node, name, value ? "True" : "False");
}

void PutD(pugi::xml_node node, const char* name, std::chrono::sys_seconds value)
{
    PutS(node, name, DateTimeToIsoText(value));
}

void PutDS(pugi::xml_node node, const char* name, std::chrono::sys_days value)
{
    PutS(node, name, DateToSerialText(value));
}

// ---- dates ------------------------------------------------------------------------------------

std::string DateTimeToIsoText(std::chrono::sys_seconds value)
{
    // floor rather than truncation, so a time before 1970 falls on its own day and the time of day
    // stays between 0 and 24 hours.
    const sys_days date = floor<days>(value);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> time{value - date};
    char text[40];
    // Always UTC with a Z, the year padded to four digits: nine hours and five seconds into a day
    // gives T09:00:05Z.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

bool TryTextToDateTime(std::string_view text, std::chrono::sys_seconds& value)
{
    TTextScanner in(text);
    // Blanks are allowed before and after; a date alone means midnight UTC.
    in.SkipBlanks();
    sys_days date{};
    if (!ScanDate(in, date))
        return false;
    seconds time{0};
    seconds offset{0};
    // A time may follow 'T' or blanks, and a zone is read only after a time.
    if (in.Accept('T') || in.Accept(' ')) {
        in.SkipBlanks();
        if (!ScanTime(in, time) || !ScanZone(in, offset))
            return false;
    }
    in.SkipBlanks();
    if (!in.AtEnd())
        return false;
    // The offset is subtracted to give UTC: 10:20:30+09:00 gives 01:20:30, and a zone behind UTC
    // moves the time forward.
    value = sys_seconds{date} + time - offset;
    return true;
}

std::string DateToSerialText(std::chrono::sys_days value)
{
    // The serial is the days since the Unix epoch plus kUnixEpochSerial, so the day before the
    // epoch is written as 25568.
    return IntToText(value.time_since_epoch().count() + kUnixEpochSerial);
}

bool TryTextToDate(std::string_view text, std::chrono::sys_days& value)
{
    Extended serial = 0;
    // A number is a serial day; its fraction is a time of day that floor drops, so 25569.75 gives
    // the same day as 25569.
    if (TryTextToFloat(text, serial)) {
        // The range test is negated so that NaN fails as well; the upper limit lies one day past
        // kLastSerial and is exclusive, letting a fraction on the last day pass.
        if (!(serial >= kFirstSerial && serial < kLastSerial + 1))
            return false;
        value = sys_days{days{static_cast<long>(std::floor(serial)) - kUnixEpochSerial}};
        return true;
    }
    // Otherwise a date-time text, reduced to its UTC day, so an offset can move it to the day
    // before or after the one written.
    sys_seconds time{};
    if (!TryTextToDateTime(text, time))
        return false;
    value = floor<days>(time);
    return true;
}

// ---- lines ------------------------------------------------------------------------------------

std::string LinesToText(const std::vector<std::string>& lines)
{
    std::string text;
    // Every line, the last one included, ends with CR LF; an empty list gives an empty text.
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> TextToLines(std::string_view text)
{
    return SplitLines(text);
}

} // namespace kalvora
