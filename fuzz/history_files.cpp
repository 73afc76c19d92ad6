// Calculation history and room list readers: any bytes either load, are refused as another kind
// of file, or raise the program's own error naming the line; nothing else escapes and nothing crashes.
#include "base/Errors.h"
#include "document/RoomListFile.h"
#include "history/CalcHistory.h"

#include <cstdint>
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
    return 0;
}
