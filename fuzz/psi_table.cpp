// The foundation ψ table of the data folder on arbitrary bytes: a read either gives a table or stops
// with one of the program's errors. A table that was read holds only ψ the calculation may use, and
// survives its own round trip: written and read again, it holds the same rows.
#include "base/Errors.h"
#include "base/NumberText.h"
#include "database/UnfloorLineHeatTransferTable.h"
#include "model/PhysicalRange.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalvora;
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("kalvora-fuzz-psi-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const auto file = folder / TUnfloorLineHeatTransferTableFile::FileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    TUnfloorLineHeatTransferTable table;
    try {
        TUnfloorLineHeatTransferTableFile::Read(file, table);
    } catch (const EKalvoraError&) {
        return 0;
    }
    for (const TUnfloorLineHeatTransferRow& row : table.Rows())
        for (const Extended psi : row.Values)
            if (!IsInQuantityRange(psi, TQuantityKind::qkLineHeatTransfer) || psi <= 0)
                std::abort();
    TUnfloorLineHeatTransferTableFile::Write(file, table);
    TUnfloorLineHeatTransferTable again;
    TUnfloorLineHeatTransferTableFile::Read(file, again);
    if (again.Rows().size() != table.Rows().size())
        std::abort();
    // The file keeps 15 significant digits of each value.
    for (std::size_t i = 0; i < table.Rows().size(); ++i) {
        if (!again.Rows()[i].SameKey(table.Rows()[i]))
            std::abort();
        for (std::size_t c = 0; c < table.Rows()[i].Values.size(); ++c)
            if (again.Rows()[i].Values[c] != Normalize15(table.Rows()[i].Values[c]))
                std::abort();
    }
    return 0;
}
