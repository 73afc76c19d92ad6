// City list, coefficient table and foundation ψ table readers: any bytes either load or raise the
// program's own error naming the file; nothing else escapes and nothing crashes.
#include "base/Errors.h"
#include "base/NumberText.h"
#include "database/CityDatabase.h"
#include "database/UnfloorLineHeatTransferTable.h"
#include "database/WindowGlassDatabase.h"
#include "model/PhysicalRange.h"

#include <cstdint>
#include <cstdlib>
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

// A ψ table that was read holds only values the calculation may use, and survives its own round
// trip: written and read again, it holds the same rows (each value to the 15 digits files keep).
void CheckPsiTable(const kalvora::TUnfloorLineHeatTransferTable& table, const std::filesystem::path& file)
{
    using namespace kalvora;
    for (const TUnfloorLineHeatTransferRow& row : table.Rows())
        for (const Extended psi : row.Values)
            if (!IsInQuantityRange(psi, TQuantityKind::qkLineHeatTransfer) || psi <= 0)
                std::abort();
    TUnfloorLineHeatTransferTableFile::Write(file, table);
    TUnfloorLineHeatTransferTable again;
    TUnfloorLineHeatTransferTableFile::Read(file, again);
    if (again.Rows().size() != table.Rows().size())
        std::abort();
    for (std::size_t i = 0; i < table.Rows().size(); ++i) {
        if (!again.Rows()[i].SameKey(table.Rows()[i]))
            std::abort();
        for (std::size_t c = 0; c < table.Rows()[i].Values.size(); ++c)
            if (again.Rows()[i].Values[c] != Normalize15(table.Rows()[i].Values[c]))
                std::abort();
    }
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
    kalvora::TUnfloorLineHeatTransferTable table;
    try {
        kalvora::TUnfloorLineHeatTransferTableFile::Read(folder / kalvora::TShadeCoefficientFile::FileName, table);
    } catch (const kalvora::EKalvoraError&) {
        return 0;
    }
    CheckPsiTable(table, folder / kalvora::TUnfloorLineHeatTransferTableFile::FileName);
    return 0;
}
