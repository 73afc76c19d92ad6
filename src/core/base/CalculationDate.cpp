/*
 * Supplies the moment and the day that a calculation is dated by. SOURCE_DATE_EPOCH is used when
 * it is set and non-empty; otherwise the system clock is used. The result is converted to "Y/M/D"
 * text and back, and to a Japanese date text.
 */
#include "base/CalculationDate.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kalvora {

namespace {

const char* FixedEpoch()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    // An empty value counts as unset.
    return epoch && *epoch ? epoch : nullptr;
}

} // namespace

std::time_t CalculationTime()
{
    if (const char* epoch = FixedEpoch())
        return static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

std::chrono::year_month_day CalculationDate()
{
    std::tm local{};
    const std::time_t time = CalculationTime();
    // A fixed epoch is read as UTC, so the same value gives the same day in every time zone; the
    // clock time is read as local time.
    if (FixedEpoch())
        gmtime_r(&time, &local);
    else
        localtime_r(&time, &local);
    return std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
           std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

std::string SlashDateText(std::chrono::year_month_day day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

std::chrono::year_month_day SlashDateFromText(const std::string& text)
{
    int y = 0;
    unsigned m = 0, d = 0;
    char end = 0;
    // The trailing %c catches extra text. For example, "2026/1/2x" scans 4 fields, and the result
    // is the default date, which is not ok().
    if (std::sscanf(text.c_str(), "%d/%u/%u%c", &y, &m, &d, &end) != 3)
        return {};
    // Ranges are not checked here, so "2026/13/1" gives a date whose ok() is false.
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

std::string JapaneseDateText(std::chrono::year_month_day day)
{
    return std::to_string(static_cast<int>(day.year())) + "年" + std::to_string(static_cast<unsigned>(day.month())) +
           "月" + std::to_string(static_cast<unsigned>(day.day())) + "日";
}

} // namespace kalvora
