/*
 * Moves the conformity explanation document between where it is kept and its printed page.
 * LoadInstructions fills the document from the building's company information, falling back field
 * by field to the settings. StoreInstructions writes the edited document back to both places.
 * InstructionsPageLines lays the document out as styled lines. The conformity flag is never read
 * from or written to either place; the caller passes it to LoadInstructions, for example from
 * IsStandardMet.
 */
#include "report/EnergySavingInstructions.h"

#include "calc/BuildingCalcText.h"
#include "database/AppData.h"
#include "database/CompanyInfo.h"

namespace kalvora {

namespace {

const std::string& Either(const std::string& value, const std::string& fallback)
{
    // Returns a reference to one of its arguments; every caller copies the result at once, so no
    // reference outlives the call.
    return value.empty() ? fallback : value;
}

std::string JoinLines(const std::vector<std::string>& lines, const std::string& indent)
{
    std::string text;
    // Each line gets the indent, and the lines are joined by newlines into one text; an empty
    // vector gives an empty text.
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + indent + line;
    return text;
}

} // namespace

bool IsStandardMet(const TBuildingCalcText& text)
{
    // The judgements are compared as text, so any other value, including an empty one, counts as
    // met.
    return text.AverageHeatTransferCoefficientJudge != "✕" && text.AverageInsolationHeatCoefficientSummerJudge != "✕";
}

TEnergySavingInstructions LoadInstructions(const TCompanyInfo* companyInfo, const TAppData& appData, bool isSuccess)
{
    TEnergySavingInstructions document;
    document.IsSuccess = isSuccess;
    // The name, office and office address come from the settings' architect entries, or from the
    // settings' person, company and address when those are empty.
    const std::string defaultName = Either(appData.FileArchitectName, appData.FilePerson);
    const std::string defaultOffice = Either(appData.FileArchitectOffece, appData.FileCompany);
    const std::string defaultOfficeAddress = Either(appData.FileArchitectOffeceAddress, appData.FileAddress);
    // Without company information the owner fields keep their defaults.
    if (!companyInfo) {
        document.ArchitectName = defaultName;
        document.Architect = appData.FileArchitect;
        document.ArchitectRegist = appData.FileArchitectRegist;
        document.ArchitectNumber = appData.FileArchitectNumber;
        document.ArchitectOffice = defaultOffice;
        document.ArchitectOfficeAddress = defaultOfficeAddress;
        document.ArchitectOfficeClassification = appData.FileArchitectOffeceClassification;
        return document;
    }
    const TCompanyInfo& info = *companyInfo;
    document.Homeowner = info.Homeowner;
    document.HomeDate = info.HomeDate;
    document.HomeAddress = info.HomeAddress;
    document.HomeMeasureNote = info.HomeMeasureNote;
    document.HomeNote = info.HomeNote;
    // A field falls back only when the company's value is empty, so a value entered there always
    // wins over the settings.
    document.ArchitectName = Either(info.ArchitectName, defaultName);
    document.Architect = Either(info.Architect, appData.FileArchitect);
    document.ArchitectRegist = Either(info.ArchitectRegist, appData.FileArchitectRegist);
    document.ArchitectNumber = Either(info.ArchitectNumber, appData.FileArchitectNumber);
    document.ArchitectOffice = Either(info.ArchitectOffice, defaultOffice);
    document.ArchitectOfficeAddress = Either(info.ArchitectOfficeAddress, defaultOfficeAddress);
    document.ArchitectOfficeClassification =
        Either(info.ArchitectOfficeClassification, appData.FileArchitectOffeceClassification);
    return document;
}

void StoreInstructions(const TEnergySavingInstructions& document, TCompanyInfo* companyInfo, TAppData& appData)
{
    // The settings take every architect field as edited, empty ones included, before the early
    // return, so they are updated with or without company information.
    appData.FileArchitectName = document.ArchitectName;
    appData.FileArchitect = document.Architect;
    appData.FileArchitectRegist = document.ArchitectRegist;
    appData.FileArchitectNumber = document.ArchitectNumber;
    appData.FileArchitectOffece = document.ArchitectOffice;
    appData.FileArchitectOffeceAddress = document.ArchitectOfficeAddress;
    appData.FileArchitectOffeceClassification = document.ArchitectOfficeClassification;
    if (!companyInfo)
        return;
    TCompanyInfo& info = *companyInfo;
    // IsSuccess and SiteAddress are written nowhere.
    info.Homeowner = document.Homeowner;
    info.HomeDate = document.HomeDate;
    info.HomeAddress = document.HomeAddress;
    info.HomeMeasureNote = document.HomeMeasureNote;
    info.HomeNote = document.HomeNote;
    info.ArchitectName = document.ArchitectName;
    info.Architect = document.Architect;
    info.ArchitectRegist = document.ArchitectRegist;
    info.ArchitectNumber = document.ArchitectNumber;
    info.ArchitectOffice = document.ArchitectOffice;
    info.ArchitectOfficeAddress = document.ArchitectOfficeAddress;
    info.ArchitectOfficeClassification = document.ArchitectOfficeClassification;
}

std::string JapaneseDateText(std::chrono::sys_days date)
{
    const std::chrono::year_month_day ymd{date};
    return std::to_string(static_cast<int>(ymd.year())) + "年" + std::to_string(static_cast<unsigned>(ymd.month())) +
           "月" + std::to_string(static_cast<unsigned>(ymd.day())) + "日";
}

namespace {

// 「一級建築士  東京都知事 登録 第12345号」 from the parts that were entered.
std::string QualificationText(const TEnergySavingInstructions& d)
{
    // Each part is added only when entered, with its fixed word. The registration follows the
    // qualification after two spaces. The number follows the registration after one space, or the
    // qualification after two when there is no registration.
    std::string text = d.Architect.empty() ? std::string() : d.Architect + "建築士";
    if (!d.ArchitectRegist.empty())
        text += (text.empty() ? "" : "  ") + d.ArchitectRegist + " 登録";
    if (!d.ArchitectNumber.empty())
        text += (text.empty() ? "" : d.ArchitectRegist.empty() ? "  " : " ") + ("第" + d.ArchitectNumber + "号");
    return text;
}

} // namespace

std::vector<TInstructionsLine> InstructionsPageLines(const TEnergySavingInstructions& d)
{
    using L = TInstructionsLine;
    // These are full-width spaces; the note lines are indented with them too.
    const std::string indent = "　　";
    const char* on = "■";
    const char* off = "□";
    // The check line marks exactly one of its two boxes according to IsSuccess. Each multi-line
    // note becomes a single entry whose text holds newlines.
    return {
        {L::lsTitle, "省エネ基準への適合性に関する説明書"},
        {L::lsDate, JapaneseDateText(d.HomeDate)},
        {L::lsText, d.Homeowner + " 様"},
        {L::lsText, ""},
        {L::lsText, "建築物のエネルギー消費性能の向上に関する法律第27条第1項の規定による説明をします。"},
        {L::lsText, "この説明書に記載の事項は、事実に相違ありません。"},
        {L::lsHeading, "【 建築物に関する事項 】"},
        {L::lsText, "所在地：" + (d.HomeAddress.empty() ? d.SiteAddress : d.HomeAddress)},
        {L::lsText, "建築物エネルギー消費性能基準への適合性："},
        {L::lsCheck, indent + (d.IsSuccess ? on : off) + " 適合　　" + (d.IsSuccess ? off : on) + " 不適合"},
        {L::lsText, "建築物エネルギー消費性能の確保のためとるべき措置："},
        {L::lsText, JoinLines(d.HomeMeasureNote, indent)},
        {L::lsHeading, "【 建築士に関する事項 】"},
        {L::lsText, "氏名：" + d.ArchitectName},
        {L::lsText, "資格：" + QualificationText(d)},
        {L::lsHeading, "【 建築士事務所に関する事項 】"},
        {L::lsText, "名称：" + d.ArchitectOffice},
        {L::lsText, "所在地：" + d.ArchitectOfficeAddress},
        {L::lsText, "区分：" + (d.ArchitectOfficeClassification.empty() ? std::string()
                                                                         : d.ArchitectOfficeClassification + "建築士事務所")},
        {L::lsHeading, "【 備考 】"},
        {L::lsText, JoinLines(d.HomeNote, indent)},
    };
}

} // namespace kalvora
