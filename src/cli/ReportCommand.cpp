#ifdef KALVORA_WITH_PRINT

#include "cli/Commands.h"

#include "base/Errors.h"
#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "document/BuildingFile.h"
#include "model/Building.h"
#include "report/CalculationReport.h"
#include "print/ReportPainter.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

namespace kalvora::cli {

namespace {

namespace fs = std::filesystem;

const char* const kReportUsage =
    "使い方: kalvora-cli report FILE... [-o OUT.pdf | --out-dir DIR] [--data DIR] [--prefer-file-materials]\n";

struct TReportOptions {
    std::vector<fs::path> Files;
    std::optional<fs::path> Output;
    std::optional<fs::path> OutDir;
    std::string DataDir;
    bool IsMaterialReplace = false;
};

std::optional<TReportOptions> ParseReportOptions(const std::vector<std::string>& args, std::string& error)
{
    TReportOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = arg + " には" + what + "を指定してください";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "-o") {
            const auto v = value("出力ファイル");
            if (!v)
                return std::nullopt;
            options.Output = *v;
        } else if (arg == "--out-dir") {
            const auto v = value("フォルダ");
            if (!v)
                return std::nullopt;
            options.OutDir = *v;
        } else if (arg == "--data") {
            const auto v = value("フォルダ");
            if (!v)
                return std::nullopt;
            options.DataDir = *v;
        } else if (arg == "--prefer-file-materials") {
            options.IsMaterialReplace = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "不明なオプションです: " + arg;
            return std::nullopt;
        } else {
            options.Files.emplace_back(arg);
        }
    }
    if (options.Files.empty())
        error = "建物ファイルを指定してください";
    else if (options.Output && options.Files.size() > 1)
        error = "-o は建物ファイルが一つのときに使えます (複数のときは --out-dir)";
    else if (options.Output && options.OutDir)
        error = "-o と --out-dir は同時に指定できません";
    if (!error.empty())
        return std::nullopt;
    return options;
}

fs::path OutputFile(const TReportOptions& options, const fs::path& file)
{
    if (options.Output)
        return *options.Output;
    fs::path name = file.filename();
    name.replace_extension(".pdf");
    return (options.OutDir ? *options.OutDir : file.parent_path()) / name;
}

// The PDF is painted with Qt's fonts and PDF writer; no screen is needed.
std::unique_ptr<QGuiApplication> StartPainting()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "kalvora-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int RunReport(const std::vector<std::string>& args)
{
    std::string usageError;
    const std::optional<TReportOptions> options = ParseReportOptions(args, usageError);
    if (!options) {
        std::cerr << "kalvora-cli report: " << usageError << '\n' << kReportUsage;
        return 2;
    }
    const fs::path materialDir = DataFolderHolding(options->DataDir, "Wall.txt");
    const auto application = StartPainting();
    TCityDatabase cityDatabase;
    cityDatabase.SetPath(CityListFolder(materialDir));

    int status = 0;
    for (const fs::path& file : options->Files) {
        TMaterialLists lists;
        TAllMaterialDatabase set;
        lists.Attach(set);
        set.SetMaterialDir(materialDir);
        try {
            set.Load();
        } catch (const std::exception& e) {
            std::cerr << "kalvora-cli report: 材料データを読み込めません (" << materialDir.string() << "): " << e.what()
                      << '\n';
            return 2;
        }
        TBuilding building;
        TBuildingFile document;
        try {
            document.FileName = file;
            document.Building = &building;
            document.AllMaterialDB = &set;
            document.IsMaterialReplace = options->IsMaterialReplace;
            document.Load();
        } catch (const std::exception& e) {
            std::cerr << file.string() << ": " << e.what() << '\n';
            status = std::max(status, 2);
            continue;
        }
        if (!options->IsMaterialReplace)
            WriteDifferingMaterialNotes(std::cerr, file, document.DifferingMaterials, "計算しました");
        TCalculationReport report;
        try {
            const TStandardCalcResult result = RunStandardCalculation(building, set, cityDatabase);
            report = MakeCalculationReport(
                building, set, MakeBuildingCalcText(building, result), CurrentReportStamp(), true,
                DifferingMaterialsNote(DifferingMaterialNames(document.DifferingMaterials), options->IsMaterialReplace));
        } catch (const EFileError& e) {
            std::cerr << file.string() << ": " << e.what() << '\n';
            status = std::max(status, 2);
            continue;
        } catch (const std::exception& e) {
            std::cerr << file.string() << ": " << e.what() << '\n';
            status = std::max(status, 1);
            continue;
        }
        const fs::path output = OutputFile(*options, file);
        QString error;
        if (!print::WriteReportPdf(report, QString::fromStdString(output.string()), &error)) {
            std::cerr << output.string() << ": PDFファイルを保存できませんでした: " << error.toStdString() << '\n';
            status = std::max(status, 2);
            continue;
        }
        std::cout << output.string() << '\n';
    }
    return status;
}

} // namespace kalvora::cli

#endif
