#include "database/CompanyInfo.h"

namespace kalvora {

TCompanyInfo::TCompanyInfo() : HomeDate(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())) {}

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

} // namespace kalvora
