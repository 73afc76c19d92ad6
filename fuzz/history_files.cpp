// Calculation history and room list readers: any bytes either load, are refused as another kind
// of file, or raise the program's own error naming the line; nothing else escapes and nothing crashes.
// And their writers: any text as a record's title and memo, or as a room's name, is either refused
// when the file is written or gives a file that reads back whole (never one the program cannot open).
#include "base/Errors.h"
#include "document/RoomListFile.h"
#include "history/CalcHistory.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = [] {
        auto folder = std::filesystem::temp_directory_path() / ("kalvora-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder / "history.txt";
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    for (auto kind : {kalvora::THistoryKind::hkEnergyStandard, kalvora::THistoryKind::hkStedyHeating}) {
        try {
            kalvora::TCalcHistoryList list;
            kalvora::LoadHistoryFile(file, kind, list);
            for (const auto& record : list)
                record->ToString();
        } catch (const kalvora::EKalvoraError&) {
        }
    }
    try {
        kalvora::ReadRoomListFile(file);
    } catch (const kalvora::EKalvoraError&) {
    }

    const std::string text(reinterpret_cast<const char*>(data), size);
    kalvora::TCalcHistoryList records;
    for (auto kind : {kalvora::THistoryKind::hkEnergyStandard, kalvora::THistoryKind::hkStedyHeating}) {
        records.clear();
        records.push_back(kalvora::CreateCalcHistory(kind));
        records.back()->Title = text;
        records.back()->Memo = text;
        records.push_back(kalvora::CreateCalcHistory(kind));
        try {
            kalvora::SaveHistoryFile(file, kind, records);
        } catch (const kalvora::EKalvoraError&) {
            continue;
        }
        kalvora::TCalcHistoryList read;
        if (kalvora::LoadHistoryFile(file, kind, read) != kalvora::THistoryLoadResult::hlLoaded || read.size() != 2)
            std::abort();
    }
    kalvora::TBuilding building;
    building.ClearRoom();
    building.AddRoom(text, kalvora::TRoomType::rtMain)->FloorAreaText = "1";
    building.AddRoom("次", kalvora::TRoomType::rtNotMain)->FloorAreaText = "2";
    try {
        kalvora::WriteRoomListFile(file, building.RoomList);
    } catch (const kalvora::EKalvoraError&) {
        return 0;
    }
    const kalvora::TRoomListImport read = kalvora::ReadRoomListFile(file);
    if (!read.Error.empty() || read.Rooms.size() != 2)
        std::abort();
    return 0;
}
