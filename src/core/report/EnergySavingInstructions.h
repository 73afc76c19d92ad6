#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kalvora {

class TAppData;
class TBuildingCalcText;
class TCompanyInfo;

// The explanatory document on the building's conformity that the architect hands the owner: what
// its dialog edits and its page prints.
struct TEnergySavingInstructions {
    bool IsSuccess = true; // 適合 / 不適合
    std::string Homeowner;
    std::chrono::sys_days HomeDate{};
    std::string HomeAddress;
    std::vector<std::string> HomeMeasureNote;
    std::vector<std::string> HomeNote;
    std::string ArchitectName;
    std::string Architect;       // "一級", "二級" or "木造" (建築士)
    std::string ArchitectRegist; // the registering authority
    std::string ArchitectNumber;
    std::string ArchitectOffice;
    std::string ArchitectOfficeAddress;
    std::string ArchitectOfficeClassification; // "一級", "二級" or "木造" (建築士事務所)
    // The building's site (prefecture and city): printed as 所在地 while HomeAddress is empty.
    // It is not stored; the building keeps it.
    std::string SiteAddress;
};

// The building conforms when neither the UA nor the ηAC judgement is "✕" (a region without the
// standard, "-", counts as met).
bool IsStandardMet(const TBuildingCalcText& text);

// The document as the dialog opens it: the owner's data from the building's company information,
// each architect field from there when it is not empty, else the settings' default. Without
// company information only the architect fields are filled, from the settings.
TEnergySavingInstructions LoadInstructions(const TCompanyInfo* companyInfo, const TAppData& appData,
                                           bool isSuccess);
// On OK: the architect fields become the settings' defaults, and with company information the
// whole document is stored there (the conformity choice is not stored).
void StoreInstructions(const TEnergySavingInstructions& document, TCompanyInfo* companyInfo, TAppData& appData);

// "2021年4月5日": no leading zeros.
std::string JapaneseDateText(std::chrono::sys_days date);

// The printed page, one entry per line, top to bottom. A field left empty prints as empty after
// its caption; its fixed words (「建築士」「登録」「第…号」) are left out with it.
struct TInstructionsLine {
    enum TStyle { lsTitle, lsDate, lsHeading, lsText, lsCheck };
    TStyle Style = lsText;
    std::string Text;
};
std::vector<TInstructionsLine> InstructionsPageLines(const TEnergySavingInstructions& document);

} // namespace kalvora
