/*
 * Writes a calculation report, PDF or Excel workbook, for each building file given. RunReport
 * parses and checks the options (ParseReportOptions, OutputClash), loads one base material set,
 * starts a headless Qt application for painting, and then loads, calculates and writes each
 * building in turn. Per-file failures are reported and skipped, and the worst status is returned.
 * OutputFile decides each report's path, both for the clash check and for the writing, so the two
 * always agree.
 */
#ifdef KALVORA_WITH_PRINT

#include "cli/BatchProgress.h"
#include "cli/Commands.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "document/BuildingFile.h"
#include "document/MaterialImport.h"
#include "model/Building.h"
#include "print/ReportPainter.h"
#include "print/WorkbookWriter.h"
#include "report/CalculationReport.h"
#include "report/CalculationWorkbook.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

namespace kalvora::cli {

namespace {

namespace fs = std::filesystem;

// Files are taken in command-line order; Output and OutDir exclude each other, and Output allows
// only one file.
struct TReportOptions {
    std::vector<fs::path> Files;
    std::optional<fs::path> Output;
    std::optional<fs::path> OutDir;
    std::string DataDir;
    bool IsMaterialReplace = false;
    bool IsWorkbook = false;
    bool IsQuiet = false;
};

// Returns nullopt with `error` set on the first problem; options may precede or follow files.
std::optional<TReportOptions> ParseReportOptions(const std::vector<std::string>& args, std::string& error)
{
    TReportOptions options;
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the next argument as the option's value by advancing the loop index; at the end
        // it sets `error` instead.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = arg + " には" + what + "を指定してください";
                return std::nullopt;
            }
            return args[++i];
        };
        // The repeat check covers every option, flags too, so "--quiet --quiet" is refused; a lone
        // "-" is not an option and is taken as a file name.
        if (arg.size() > 1 && arg[0] == '-' && IsRepeatedOption(given, arg)) {
            error = RepeatedOptionMessage(arg);
            return std::nullopt;
        }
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
        } else if (arg == "--xlsx") {
            options.IsWorkbook = true;
        } else if (arg == "--quiet") {
            options.IsQuiet = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "不明なオプションです: " + arg;
            return std::nullopt;
        } else {
            options.Files.emplace_back(arg);
        }
    }
    // Only the first failing condition is reported: no file, then -o with several files, then -o
    // with --out-dir.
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
    name.replace_extension(options.IsWorkbook ? ".xlsx" : ".pdf");
    return (options.OutDir ? *options.OutDir : file.parent_path()) / name;
}

// A report never lands on a building file of the batch, and no two buildings share one report
// (a.kvrb and plans/a.kvrb into one --out-dir): the second would silently replace the first.
std::string OutputClash(const TReportOptions& options)
{
    // weakly_canonical resolves links for the part of the path that exists; if it fails, the
    // absolute, lexically normalized path is compared instead.
    auto real = [](const fs::path& path) {
        std::error_code ec;
        const fs::path resolved = fs::weakly_canonical(path, ec);
        return ec ? fs::absolute(path, ec).lexically_normal() : resolved;
    };
    // Keyed by resolved report path; the value is the first building file that claimed it.
    std::map<fs::path, fs::path> reports;
    for (const fs::path& file : options.Files) {
        const fs::path output = real(OutputFile(options, file));
        for (const fs::path& input : options.Files) {
            std::error_code ec;
            // fs::equivalent catches the same file under another path or a link, and gives false
            // with `ec` set when the report does not exist yet, so the resolved-path comparison
            // covers that case; every output is checked against every input.
            if (fs::equivalent(input, output, ec) || real(input) == output)
                return "読み込む建物ファイルには書き出せません: " + PathText(input);
        }
        const auto [at, isNew] = reports.emplace(output, file);
        if (!isNew)
            return PathText(at->second) + " と " + PathText(file) + " の書き出し先が同じです: " + PathText(output);
    }
    return std::string();
}

// Painting needs a Qt GUI application. It runs on the offscreen platform whatever display the
// environment names (a command line program opens no window), and Qt's runtime folder, when the
// session has none, is a private one of this run: Qt would otherwise warn on every report that
// XDG_RUNTIME_DIR is not set.
class THeadlessPainting {
public:
    // A private runtime folder is made only when XDG_RUNTIME_DIR is unset or empty; mkdtemp fills
    // in the XXXXXX in place, and if it fails the variable stays unset.
    THeadlessPainting()
    {
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
            std::string folder = (fs::temp_directory_path() / "kalvora-cli-XXXXXX").string();
            if (::mkdtemp(folder.data())) {
                FRuntimeFolder = folder;
                setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
            }
        }
        FApplication = std::make_unique<QGuiApplication>(FArgc, FArgv);
    }
    // The application is destroyed before its runtime folder is removed; the folder and variable
    // are cleared only if this object made them.
    ~THeadlessPainting()
    {
        FApplication.reset();
        if (!FRuntimeFolder.empty()) {
            unsetenv("XDG_RUNTIME_DIR");
            std::error_code ignored;
            fs::remove_all(FRuntimeFolder, ignored);
        }
    }
    THeadlessPainting(const THeadlessPainting&) = delete;
    THeadlessPainting& operator=(const THeadlessPainting&) = delete;

private:
    // Writable arrays because QGuiApplication takes a non-const argv, and Qt needs argc and argv
    // to stay valid as long as the application lives; these members are declared before
    // FApplication, so they are built before it and destroyed after it.
    char FName[12] = "kalvora-cli";
    char FPlatformOption[10] = "-platform";
    char FPlatform[10] = "offscreen";
    char* FArgv[4] = {FName, FPlatformOption, FPlatform, nullptr};
    int FArgc = 3;
    fs::path FRuntimeFolder;
    std::unique_ptr<QGuiApplication> FApplication;
};

// Writes the report of one calculated building; false with the reason on failure. `materialNote` says
// which definitions were used when the file's differed from the lists'.
bool WriteReport(const TReportOptions& options, const TBuilding& building, TAllMaterialDatabase& set,
                 const TBuildingCalcText& text, const std::string& materialNote, const fs::path& output,
                 std::string& error)
{
    // Reports made into --out-dir are copies inside it: nothing there is written through a link.
    const TWriteTarget target = options.OutDir ? TWriteTarget::wtInFolder : TWriteTarget::wtNamed;
    // The workbook path reports through `error` directly; the PDF path gives a QString reason that
    // is converted after writing.
    if (options.IsWorkbook)
        return print::WriteCalculationWorkbook(
            MakeCalculationWorkbook(building, set, text, CurrentReportStamp(), materialNote), output, error, target);
    QString reason;
    const bool written =
        print::WriteReportPdf(MakeCalculationReport(building, set, text, CurrentReportStamp(), true, materialNote),
                              QString::fromStdString(output.string()), &reason, target);
    error = reason.toStdString();
    return written;
}

} // namespace

// Status 2 for usage and output errors, a missing folder or material set, unreadable files and
// failed writes; 1 for other calculation failures; 0 when every report is written.
int RunReport(const std::vector<std::string>& args)
{
    std::string usageError;
    std::optional<TReportOptions> options = ParseReportOptions(args, usageError);
    if (options)
        usageError = OutputClash(*options);
    if (!options || !usageError.empty()) {
        std::cerr << "kalvora-cli report: " << usageError << '\n' << UsageLine("report");
        return 2;
    }
    // The output folder is made before any work, so a folder that cannot be made stops the whole
    // run.
    if (options->OutDir) {
        std::error_code ec;
        fs::create_directories(*options->OutDir, ec);
        if (ec) {
            std::cerr << "kalvora-cli report: フォルダを作成できません: " << PathText(*options->OutDir) << " ("
                      << ec.message() << ")\n";
            return 2;
        }
    }
    // The material set is opened once for all buildings; a failure stops the run before the Qt
    // application is started.
    const fs::path materialDir = DataFolderHolding(options->DataDir, "Wall.txt");
    TMaterialLists baseLists;
    TAllMaterialDatabase baseSet;
    baseLists.Attach(baseSet);
    baseSet.SetMaterialDir(materialDir);
    try {
        OpenMaterialSetForReading(baseSet);
    } catch (const std::exception& e) {
        std::cerr << "kalvora-cli report: 材料データを読み込めません (" << PathText(materialDir) << "): " << e.what()
                  << '\n';
        return 2;
    }
    // Constructed after the material check and kept alive to the end of the function, since every
    // report is painted inside the loop.
    const THeadlessPainting painting;
    TCityDatabase cityDatabase;
    cityDatabase.SetPath(CityListFolder(materialDir));
    // Every building starts from the same material set, as in calc.
    TMaterialSetCopy materials(baseSet);
    TAllMaterialDatabase& set = materials.Set();

    TBatchProgress progress(options->Files.size(), options->IsQuiet);
    int status = 0;
    // Keeps the highest status seen, so one file failing with 2 is not hidden by a later failure
    // with 1.
    auto fail = [&](int failStatus, const std::string& message) {
        progress.Clear();
        std::cerr << message << '\n';
        status = std::max(status, failStatus);
    };
    std::size_t done = 0;
    for (const fs::path& file : options->Files) {
        // Progress is given the count finished before this file; Restore undoes whatever the
        // previous building's file changed in the shared set.
        progress.Done(done++);
        materials.Restore();
        TBuilding building;
        TBuildingFile document;
        try {
            document.FileName = file;
            document.Building = &building;
            document.AllMaterialDB = &set;
            document.IsMaterialReplace = options->IsMaterialReplace;
            document.Load();
        } catch (const std::exception& e) {
            fail(2, PathText(file) + ": " + e.what());
            continue;
        }
        // Notes on differing specifications are printed only when the lists' definitions were
        // used; with --prefer-file-materials the note goes into the report only.
        if (!options->IsMaterialReplace && !document.DifferingMaterials.empty()) {
            progress.Clear();
            WriteDifferingMaterialNotes(std::cerr, file, document.DifferingMaterials, "計算しました");
        }
        TBuildingCalcText text;
        try {
            text = MakeBuildingCalcText(building, RunStandardCalculation(building, set, cityDatabase));
        } catch (const EFileError& e) {
            fail(2, PathText(file) + ": " + e.what());
            continue;
        } catch (const std::exception& e) {
            fail(1, PathText(file) + ": " + e.what());
            continue;
        }
        const fs::path output = OutputFile(*options, file);
        std::string error;
        const std::string materialNote =
            DifferingMaterialsNote(DifferingMaterialNames(document.DifferingMaterials), options->IsMaterialReplace);
        if (!WriteReport(*options, building, set, text, materialNote, output, error)) {
            fail(2, PathText(output) + ": " + (options->IsWorkbook ? "Excelファイル" : "PDFファイル") +
                        "を保存できませんでした: " + error);
            continue;
        }
        if (!options->IsQuiet) {
            progress.Clear();
            std::cout << PathText(output) << '\n';
        }
    }
    // After the loop the full count is reported, then Finish.
    progress.Done(done);
    progress.Finish();
    return status;
}

} // namespace kalvora::cli

#endif
