#pragma once

#include <filesystem>
#include <string>

namespace kalvora {
struct TCalculationWorkbook;
}

namespace kalvora::print {

// Writes the calculation workbook as an Excel file (.xlsx): numbers as numbers with the printed
// decimals, totals as formulas, the heads frozen and repeated on every printed A4 page, in the
// report's Japanese font. The same workbook and stamp give the same bytes. The file is made aside
// and saved over the target only when complete, under the program's rules for saving files; on
// failure returns false with the reason and leaves an existing file intact.
bool WriteCalculationWorkbook(const TCalculationWorkbook& workbook, const std::filesystem::path& fileName,
                              std::string& error);

} // namespace kalvora::print
