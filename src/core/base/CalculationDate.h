#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace kalvora {

// The day a calculation is made on, which decides which rules it is judged by and what its report
// says: SOURCE_DATE_EPOCH (seconds since 1970, UTC) when set, for reproducible output; else today,
// local time.
std::chrono::year_month_day CalculationDate();
// The moment itself, in seconds since 1970 (UTC).
std::time_t CalculationTime();

// "2026/12/12", and back; a text that is not such a date gives a date that is not ok().
std::string SlashDateText(std::chrono::year_month_day day);
std::chrono::year_month_day SlashDateFromText(const std::string& text);

// "2026年10月31日".
std::string JapaneseDateText(std::chrono::year_month_day day);

} // namespace kalvora
