#pragma once

#include "document/BuildingFile.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kalvora::cli {

// Reads and parses the files of a batch on a thread of its own, a few files ahead of their turn,
// so that reading the next documents overlaps computing the current one. The documents are taken
// in the batch's order; a file that could not be read or parsed throws its error when its turn
// comes, so messages come in the order and with the words that reading in turn gives them. Only
// the files and the parsed documents are touched on the reading thread.
class TBuildingFilePrefetch {
public:
    explicit TBuildingFilePrefetch(const std::vector<std::filesystem::path>& files);
    ~TBuildingFilePrefetch();
    TBuildingFilePrefetch(const TBuildingFilePrefetch&) = delete;
    TBuildingFilePrefetch& operator=(const TBuildingFilePrefetch&) = delete;

    // The document of the next file of the batch (the first, the second, ...), or its error thrown.
    std::unique_ptr<TParsedBuildingDocument> TakeNext();

private:
    struct TSlot {
        std::unique_ptr<TParsedBuildingDocument> document;
        std::exception_ptr error;
    };
    static constexpr std::size_t kAhead = 16;

    void Run();

    const std::vector<std::filesystem::path>& FFiles;
    std::mutex FMutex;
    std::condition_variable FReady;  // a document was added for a waiting taker
    std::condition_variable FRoom;   // the reader may go on
    std::array<TSlot, kAhead> FSlots; // file i in slot i % kAhead while it waits
    std::size_t FRead = 0;           // files read so far
    std::size_t FTaken = 0;          // files taken so far
    bool FIsTakerWaiting = false;
    bool FIsReaderWaiting = false;
    bool FIsStopping = false;
    bool FHasThread = false; // otherwise every file is read at its turn
    std::thread FThread;
};

} // namespace kalvora::cli
