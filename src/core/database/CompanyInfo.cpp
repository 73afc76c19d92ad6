/*
 * Holds the company, architect and file information of a building file and the helpers that fill
 * it. The constructor sets HomeDate to today's local date, and each Initialize method empties its
 * own group of fields. StampFileInformation records a save, keeping only the last part of the
 * file's path.
 */
#include "database/CompanyInfo.h"

#include <ctime>

namespace kalvora {

std::chrono::sys_days LocalDate(std::chrono::sys_seconds time)
{
    using namespace std::chrono;
    const std::time_t t = static_cast<std::time_t>(time.time_since_epoch().count());
    std::tm local{};
    // localtime_r converts the time to this computer's zone; if it fails, the UTC date is used
    // instead.
    if (!localtime_r(&t, &local))
        return floor<days>(time);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    return sys_days{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                    day{static_cast<unsigned>(local.tm_mday)}};
}

TCompanyInfo::TCompanyInfo()
    : HomeDate(LocalDate(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())))
{
}

void TCompanyInfo::InitializeCompanyData()
{
    for (std::string* field : {&Company, &CompanyNumber, &Department, &Person, &Email, &Zip, &Address, &Tel,
                               &ArchitectName, &Architect, &ArchitectRegist, &ArchitectNumber, &ArchitectOffice,
                               &ArchitectOfficeAddress, &ArchitectOfficeClassification, &Homeowner, &HomeAddress})
        field->clear();
    Note.clear();
    HomeMeasureNote.clear();
    HomeNote.clear();
}

void TCompanyInfo::InitializeFileInfoData()
{
    for (std::string* field : {&AppVersion, &FileName, &DownloadCompany, &DownloadUrl, &DownloadNumber})
        field->clear();
    Modified = {};
}

void TCompanyInfo::StampFileInformation(std::string appVersion, std::string_view fileName, std::chrono::sys_seconds time)
{
    AppVersion = std::move(appVersion);
    FileName = RecordedFileName(fileName);
    Modified = time;
}

std::string RecordedFileName(std::string_view path)
{
    // Both separators are searched for on every platform; a path that ends in a separator gives an
    // empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace kalvora
