#include "cli/BuildingFilePrefetch.h"

#include <system_error>

namespace kalvora::cli {

TBuildingFilePrefetch::TBuildingFilePrefetch(const std::vector<std::filesystem::path>& files) : FFiles(files)
{
    // One file has nothing to overlap with; without a thread to be had, files are read in turn.
    if (files.size() < 2)
        return;
    try {
        FThread = std::thread([this] { Run(); });
        FHasThread = true;
    } catch (const std::system_error&) {
    }
}

TBuildingFilePrefetch::~TBuildingFilePrefetch()
{
    if (!FHasThread)
        return;
    {
        const std::lock_guard lock(FMutex);
        FIsStopping = true;
    }
    FRoom.notify_one();
    FThread.join();
}

void TBuildingFilePrefetch::Run()
{
    for (std::size_t i = 0; i < FFiles.size(); ++i) {
        {
            std::unique_lock lock(FMutex);
            if (FRead - FTaken == kAhead) {
                // Woken only when half of the documents have been taken: one wake-up per several files.
                FIsReaderWaiting = true;
                FRoom.wait(lock, [&] { return FIsStopping || FRead - FTaken <= kAhead / 2; });
                FIsReaderWaiting = false;
            }
            if (FIsStopping)
                return;
        }
        TSlot slot;
        try {
            slot.document = ParseBuildingFile(FFiles[i]);
        } catch (...) {
            slot.error = std::current_exception();
        }
        bool wake = false;
        {
            const std::lock_guard lock(FMutex);
            FSlots[i % kAhead] = std::move(slot);
            ++FRead;
            wake = FIsTakerWaiting;
        }
        if (wake)
            FReady.notify_one();
    }
}

std::unique_ptr<TParsedBuildingDocument> TBuildingFilePrefetch::TakeNext()
{
    if (!FHasThread)
        return ParseBuildingFile(FFiles.at(FTaken++));
    TSlot slot;
    bool wake = false;
    {
        std::unique_lock lock(FMutex);
        if (FRead == FTaken) {
            FIsTakerWaiting = true;
            FReady.wait(lock, [&] { return FRead > FTaken; });
            FIsTakerWaiting = false;
        }
        slot = std::move(FSlots[FTaken % kAhead]);
        ++FTaken;
        wake = FIsReaderWaiting && FRead - FTaken <= kAhead / 2;
    }
    if (wake)
        FRoom.notify_one();
    if (slot.error)
        std::rethrow_exception(slot.error);
    return std::move(slot.document);
}

} // namespace kalvora::cli
