#pragma once

#include "model/Building.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kalvora {

using TRoomList = std::vector<std::unique_ptr<TRoom>>;

// The room list as a TAB text file for the primary-energy program's floor-area inputs: a header
// "部屋", "種類", "床面積", then per room its title, type name and floor area with two decimals.
// The file holds the area as a number, not the formula. Throws when a room's formula is invalid
// (nothing is written then) or the file cannot be written.
void WriteRoomListFile(const std::filesystem::path& path, const TRoomList& rooms);

// Reading stops at the first line with fewer than three fields: the rooms before it come back with
// Error set ("インポートファイルが正しくありません" and the line). The header line is skipped
// whatever it holds. Code page 932, or UTF-8 / UTF-16 when the file starts with a byte-order mark.
struct TRoomListImport {
    TRoomList Rooms;
    std::string Error;
};
TRoomListImport ReadRoomListFile(const std::filesystem::path& path);

// The lines of a room list file (UTF-8), for the file and for tests.
std::vector<std::string> RoomListLines(const TRoomList& rooms);
TRoomListImport RoomsFromLines(const std::vector<std::string>& lines);

// Deep copies of rooms, owned by `owner` (the building, or nullptr for a working copy).
TRoomList CopyRooms(const TRoomList& rooms, TBasePart* owner);

} // namespace kalvora
