#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// Company, architect and explanatory-document data of the open building file, with the file's own
// information (which program version saved it, when, under which name).
class TCompanyInfo {
public:
    TCompanyInfo();

    // Empties the company, architect and explanatory-document data; HomeDate keeps its value.
    void InitializeCompanyData();
    // Empties the file information; Modified becomes the zero time.
    void InitializeFileInfoData();
    // The file information of a save: which program version wrote the file, under which name
    // (without its folder, see RecordedFileName) and when. The company, architect and owner data
    // stay as they are.
    void StampFileInformation(std::string appVersion, std::string_view fileName, std::chrono::sys_seconds time);

    std::string AppVersion;
    std::string FileName;
    std::chrono::sys_seconds Modified{};
    std::string DownloadCompany, DownloadUrl, DownloadNumber;
    std::string Company, CompanyNumber, Department, Person, Email, Zip, Address, Tel;
    std::vector<std::string> Note;
    std::string ArchitectName, Architect, ArchitectRegist, ArchitectNumber, ArchitectOffice, ArchitectOfficeAddress,
        ArchitectOfficeClassification;
    std::string Homeowner;
    std::chrono::sys_days HomeDate; // today (LocalDate) after construction
    std::string HomeAddress;
    std::vector<std::string> HomeMeasureNote;
    std::vector<std::string> HomeNote;
};

// The file name a document records about itself: the last part of `path` ("C:\Users\..\a.kvrb"
// and "/home/../a.kvrb" give "a.kvrb"). A folder carries the user's name and their disk's layout
// into files sent to clients, so no saved file holds one.
std::string RecordedFileName(std::string_view path);

// The calendar date that `time` falls on in this computer's time zone: "today" for a user in Japan
// turns at local midnight, not at 09:00 when the UTC date changes.
std::chrono::sys_days LocalDate(std::chrono::sys_seconds time);

} // namespace kalvora
