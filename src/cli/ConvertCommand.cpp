#include "cli/Commands.h"

#include "base/TextFile.h"
#include "base/Version.h"
#include "calc/UnfloorConversion.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "database/CompanyInfo.h"
#include "document/BuildingFile.h"
#include "model/Building.h"

#include <chrono>
#include <iostream>
#include <memory>

namespace kalvora::cli {

namespace {

namespace fs = std::filesystem;

constexpr int kExitDone = 0;
constexpr int kExitUsage = 2;

int Usage(const std::string& error)
{
    std::cerr << "kalvora-cli convert-foundations: " << error << '\n' << UsageLine("convert-foundations");
    return kExitUsage;
}

} // namespace

// Replaces the old-method foundations of one building file by earth-floor perimeters with their
// foundation walls and writes the result to another file; the source is never written.
int RunConvertFoundations(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    std::string out;
    std::string data;
    bool preferFileMaterials = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--prefer-file-materials") {
            preferFileMaterials = true;
        } else if (arg == "-o" || arg == "--data") {
            std::string& value = arg == "-o" ? out : data;
            if (i + 1 >= args.size() || !value.empty())
                return Usage(arg + " には値を一つ指定してください");
            value = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("不明なオプションです: " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1 || out.empty())
        return Usage("建物ファイルを一つと -o で書き出すファイルを指定してください");
    const fs::path source = files[0];
    const fs::path dest = out;
    std::error_code ec;
    if (fs::equivalent(source, dest, ec) || fs::absolute(source, ec) == fs::absolute(dest, ec))
        return Usage("読み込むファイルと同じファイルには書き出せません: " + PathText(dest));

    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    LoadMaterialSet(data, set);
    TCityDatabase cities;
    cities.SetPath(CityListFolder(set.MaterialDir()));

    auto building = std::make_unique<TBuilding>();
    TCompanyInfo companyInfo;
    TBuildingFile read;
    read.FileName = source;
    read.Building = building.get();
    read.AllMaterialDB = &set;
    read.CompanyInfo = &companyInfo;
    read.IsMaterialReplace = preferFileMaterials;
    read.Load();
    // The conversion and the results it shows use the lists' definitions: the user is told which.
    if (!preferFileMaterials)
        WriteDifferingMaterialNotes(std::cerr, source, read.DifferingMaterials, "変換しました");

    const TUnfloorConversionReport report = ConvertOldUnfloorParts(*building, set, cities);
    for (const std::string& line : UnfloorConversionReportLines(report))
        std::cout << line << '\n';
    if (report.Parts.empty()) {
        std::cout << "書き出していません: " << PathText(source) << '\n';
        return kExitDone;
    }

    // The converted copy keeps the document's own company, architect and owner data; the file
    // information says which program wrote it and when.
    companyInfo.StampFileInformation(ProgramVersion(), PathText(dest),
                                     std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    TBuildingFile written;
    written.FileName = dest;
    written.Building = building.get();
    written.AllMaterialDB = &set;
    written.CompanyInfo = &companyInfo;
    written.IsChangeProperty = false;
    written.Save(BuildingFileFormOf(source));
    std::cout << "書き出しました: " << PathText(dest) << '\n';
    return kExitDone;
}

} // namespace kalvora::cli
