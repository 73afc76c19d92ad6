// City list, coefficient table and foundation ψ table readers: any bytes either load or raise the program's own error
// naming the file; nothing else escapes and nothing crashes.
#include "base/Errors.h"
#include "database/CityDatabase.h"
#include "database/UnfloorLineHeatTransferTable.h"
#include "database/WindowGlassDatabase.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("kalvora-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path folder = Folder();
    // Plain writes: the readers take files, and a flush to disk per input would make fuzzing crawl.
    for (const char* name : {kalvora::TCityDatabase::FileName, kalvora::TShadeCoefficientFile::FileName})
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    try {
        std::vector<kalvora::TCityData> cities;
        kalvora::ReadCityListFile(folder / kalvora::TCityDatabase::FileName, cities);
    } catch (const kalvora::EKalvoraError&) {
    }
    try {
        std::vector<std::unique_ptr<kalvora::TInsolationHeatCorrectionCoefficient>> sets;
        kalvora::ReadWindowGlassCoefficientFile(folder / kalvora::TShadeCoefficientFile::FileName, sets);
    } catch (const kalvora::EKalvoraError&) {
    }
    try {
        kalvora::TInsolationHeatCorrectionCoefficient table;
        kalvora::TShadeCoefficientFile shade;
        shade.SetPath(folder);
        shade.Coefficient = &table;
        shade.Read();
    } catch (const kalvora::EKalvoraError&) {
    }
    try {
        kalvora::TUnfloorLineHeatTransferTable table;
        kalvora::TUnfloorLineHeatTransferTableFile::Read(folder / kalvora::TShadeCoefficientFile::FileName, table);
    } catch (const kalvora::EKalvoraError&) {
    }
    return 0;
}
