/*
 * Turns room lists into TAB-separated lines and back, and reads and writes them as files. Writing
 * builds every line first, a header and then one line per room, and only then hands them to
 * WriteTabTextLines. Reading checks the first bytes for a UTF-8 or UTF-16 byte-order mark and
 * decodes by hand when one is found; otherwise it falls back to ReadTabTextLines. Then it builds
 * rooms from the second line on. CopyRooms makes deep copies that are reattached to a new owner.
 */
#include "document/RoomListFile.h"

#include "base/Cp932.h"
#include "base/DisplayNumber.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/Utf8.h"

namespace kalvora {

namespace {

const char* const ImportError = "インポートファイルが正しくありません";

// UTF-16 text after its byte-order mark; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    // A trailing odd byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // The pair is only tried when a second unit exists. A high surrogate at the very end falls
        // to the branch below and becomes U+FFFD. A high surrogate followed by a unit that is not
        // a low surrogate also becomes U+FFFD, and that unit is then read on its own in the next
        // pass.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::vector<std::string> ReadTextLines(const std::filesystem::path& path)
{
    const std::string bytes = ReadFileBytes(path);
    auto starts = [&](std::string_view bom) { return bytes.compare(0, bom.size(), bom) == 0; };
    // The byte-order mark is stripped before splitting. Without one, the file is read through
    // ReadTabTextLines.
    if (starts("\xEF\xBB\xBF"))
        return SplitLines(std::string_view(bytes).substr(3));
    if (starts("\xFF\xFE"))
        return SplitLines(Utf16ToUtf8(std::string_view(bytes).substr(2), false));
    if (starts("\xFE\xFF"))
        return SplitLines(Utf16ToUtf8(std::string_view(bytes).substr(2), true));
    return ReadTabTextLines(path);
}

// Any name other than entries 1 and 2 of RoomTypeNames, including an unknown one, reads as a main
// room.
TRoomType RoomTypeOfName(const std::string& name)
{
    if (name == RoomTypeNames[1])
        return TRoomType::rtElseMain;
    if (name == RoomTypeNames[2])
        return TRoomType::rtNotMain;
    return TRoomType::rtMain;
}

} // namespace

std::vector<std::string> RoomListLines(const TRoomList& rooms)
{
    std::vector<std::string> lines{JoinTabFields({"部屋", "種類", "床面積"})};
    for (const auto& room : rooms)
        lines.push_back(JoinTabFields({room->Title, GetRoomTypeName(room->Kind), FormatFixed(room->FloorArea(), 2)}));
    return lines;
}

void WriteRoomListFile(const std::filesystem::path& path, const TRoomList& rooms)
{
    WriteTabTextLines(path, RoomListLines(rooms));
}

TRoomListImport RoomsFromLines(const std::vector<std::string>& lines)
{
    TRoomListImport result;
    // Starting at 1 skips the header. An empty list of lines gives no rooms and no error.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitTabFields(lines[i]);
        if (fields.size() < 3) {
            // The number is 1-based: the third line (i = 2) reports "3 行目".
            result.Error = std::string(ImportError) + "\r\n(" + std::to_string(i + 1) + " 行目)";
            break;
        }
        auto room = std::make_unique<TRoom>();
        room->Title = fields[0];
        room->Kind = RoomTypeOfName(fields[1]);
        // The area stays as its text and is not evaluated here.
        room->FloorAreaText = fields[2];
        result.Rooms.push_back(std::move(room));
    }
    return result;
}

TRoomListImport ReadRoomListFile(const std::filesystem::path& path)
{
    return RoomsFromLines(ReadTextLines(path));
}

TRoomList CopyRooms(const TRoomList& rooms, TBasePart* owner)
{
    TRoomList copies;
    for (const auto& room : rooms) {
        auto copy = std::make_unique<TRoom>();
        copy->Assign(*room);
        copy->Owner = owner; // Assign takes the source's owner
        copies.push_back(std::move(copy));
    }
    return copies;
}

} // namespace kalvora
