// Building document reader: any text either loads or raises one of the program's errors; a document
// that loads saves to a text that loads again and saves identically.
#include "database/AllMaterialDatabase.h"
#include "document/BuildingFile.h"

#include "base/Errors.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Holds everything a document is read into. The material lists are attached to the set in the
// constructor, before any load fills them.
struct TLoaded {
    kalvora::TMaterialLists lists;
    kalvora::TAllMaterialDatabase set;
    kalvora::TBuilding building;
    kalvora::TCompanyInfo info;
    TLoaded() { lists.Attach(set); }

    bool Load(std::string_view text)
    {
        kalvora::TBuildingFile file;
        file.FileName = "fuzz.xml";
        file.Building = &building;
        file.AllMaterialDB = &set;
        file.CompanyInfo = &info;
        // Fixing the clock to the epoch keeps the load from depending on the current time.
        file.Clock = [] { return std::chrono::sys_seconds{}; };
        try {
            file.LoadFromText(text);
            return true;
        } catch (const kalvora::EKalvoraError&) {
            return false;
        }
    }

    std::string Save()
    {
        kalvora::TBuildingFile file;
        file.FileName = "fuzz.xml";
        file.Building = &building;
        file.AllMaterialDB = &set;
        file.CompanyInfo = &info;
        file.IsChangeProperty = false;
        return file.SaveToText();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TLoaded first;
    if (!first.Load(text))
        return 0;
    // Round trip: the saved text must load into a fresh target and save to the very same bytes. If
    // either step fails, abort() turns it into a crash the fuzzer records.
    const std::string saved = first.Save();
    TLoaded second;
    if (!second.Load(saved) || second.Save() != saved)
        std::abort();
    return 0;
}
