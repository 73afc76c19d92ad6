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

// A building file read ahead: its document and part tree, and the load that still has to read the
// document's materials into the material lists (TBuildingFile::LoadMaterials).
struct TPrefetchedBuilding {
    std::unique_ptr<TParsedBuildingDocument> document;
    std::unique_ptr<TBuilding> building;
    std::unique_ptr<TBuildingFile> load;
};

// Reads the files of a batch and their part trees on a thread of its own, a few files ahead of their
// turn, so that reading the next files overlaps computing the current one. The buildings are taken
// in the batch's order; a file that could not be read throws its error when its turn comes, so
// messages come in the order and with the words that reading in turn gives them. The reading
// thread touches only the files and what it reads from them: never the material lists.
class TBuildingFilePrefetch {
public:
    explicit TBuildingFilePrefetch(const std::vector<std::filesystem::path>& files);
    ~TBuildingFilePrefetch();
    TBuildingFilePrefetch(const TBuildingFilePrefetch&) = delete;
    TBuildingFilePrefetch& operator=(const TBuildingFilePrefetch&) = delete;

    // The next file of the batch (the first, the second, ...) read, or its error thrown.
    TPrefetchedBuilding TakeNext();
    // Hands a file taken back once it is done with: it is destroyed on the reading thread, which
    // made most of it, so that the two threads do not contend for the memory allocator.
    void GiveBack(TPrefetchedBuilding done);

private:
    struct TSlot {
        TPrefetchedBuilding building;
        std::exception_ptr error;
    };
    static constexpr std::size_t kAhead = 16;

    void Run();
    TPrefetchedBuilding Read(const std::filesystem::path& file) const;

    const std::vector<std::filesystem::path>& FFiles;
    std::mutex FMutex;
    std::condition_variable FReady;  // a document was added for a waiting taker
    std::condition_variable FRoom;   // the reader may go on
    std::array<TSlot, kAhead> FSlots; // file i in slot i % kAhead while it waits
    std::vector<TPrefetchedBuilding> FGivenBack; // to be destroyed on the reading thread
    std::size_t FRead = 0;           // files read so far
    std::size_t FTaken = 0;          // files taken so far
    std::size_t FTakerWants = 0;     // files ready that wake a waiting taker
    bool FIsTakerWaiting = false;
    bool FIsReaderWaiting = false;
    bool FIsStopping = false;
    bool FHasThread = false; // otherwise every file is read at its turn
    std::thread FThread;
};

} // namespace kalvora::cli
