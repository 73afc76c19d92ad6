#include "cli/BuildingFilePrefetch.h"

#include <algorithm>
#include <system_error>

namespace kalvora::cli {

TBuildingFilePrefetch::TBuildingFilePrefetch(const std::vector<std::filesystem::path>& files) : FFiles(files)
{
    // One file has nothing to overlap with; without a thread to be had, files are read in turn.
    if (files.size() < 2)
        return;
    FGivenBack.reserve(kAhead);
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

TPrefetchedBuilding TBuildingFilePrefetch::Read(const std::filesystem::path& file) const
{
    // Reading the document gives the building its rooms.
    TPrefetchedBuilding read{ParseBuildingFile(file), std::make_unique<TBuilding>(TBuilding::TWithoutDefaultRooms{}),
                             std::make_unique<TBuildingFile>()};
    read.load->FileName = file;
    read.load->Building = read.building.get();
    read.load->LoadParts(*read.document);
    return read;
}

void TBuildingFilePrefetch::Run()
{
    std::vector<TPrefetchedBuilding> done; // swapped with FGivenBack: both keep their capacity
    for (std::size_t i = 0; i < FFiles.size(); ++i) {
        done.clear();
        {
            std::unique_lock lock(FMutex);
            done.swap(FGivenBack);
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
            slot.building = Read(FFiles[i]);
        } catch (...) {
            slot.error = std::current_exception();
        }
        bool wake = false;
        {
            const std::lock_guard lock(FMutex);
            FSlots[i % kAhead] = std::move(slot);
            ++FRead;
            wake = FIsTakerWaiting && FRead - FTaken >= FTakerWants;
        }
        if (wake)
            FReady.notify_one();
    }
}

TPrefetchedBuilding TBuildingFilePrefetch::TakeNext()
{
    if (!FHasThread)
        return Read(FFiles.at(FTaken++));
    TSlot slot;
    bool wake = false;
    {
        std::unique_lock lock(FMutex);
        if (FRead == FTaken) {
            // Woken once several files are ready (or the rest of them): where both threads share
            // one processor, they take turns every few files rather than at every file.
            FTakerWants = std::min(kAhead / 2, FFiles.size() - FTaken);
            FIsTakerWaiting = true;
            FReady.wait(lock, [&] { return FRead - FTaken >= FTakerWants; });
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
    return std::move(slot.building);
}

void TBuildingFilePrefetch::GiveBack(TPrefetchedBuilding done)
{
    if (!FHasThread || !done.building)
        return;
    const std::lock_guard lock(FMutex);
    // The reading thread has read every file: what is given back now goes on this thread.
    if (FRead == FFiles.size())
        return;
    FGivenBack.push_back(std::move(done));
}

} // namespace kalvora::cli
