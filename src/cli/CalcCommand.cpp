#include "cli/BatchProgress.h"
#include "cli/BuildingFilePrefetch.h"
#include "cli/Commands.h"
#include "cli/Json.h"

#include "base/CalculationDate.h"
#include "base/DisplayNumber.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "calc/RetiredMethods.h"
#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CityDatabase.h"
#include "document/BuildingFile.h"
#include "document/MaterialImport.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/UnfloorPart.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace kalvora::cli {

namespace {

namespace fs = std::filesystem;

constexpr int kExitDone = 0;
constexpr int kExitBuildingFailed = 1;
constexpr int kExitUsage = 2;

struct TCalcOptions {
    std::vector<fs::path> Files;
    bool IsJson = false;
    bool IsQuiet = false;
    std::optional<fs::path> DataDir;
    bool IsMaterialReplace = false;
};

// ---- JSON ----------------------------------------------------------------------------------------
// Written straight onto the end of one text: a batch of thousands of files spends no time on a
// text per member.
//
// The shape is documented in dist/schema/kalvora-calc.schema.json, against which the tests check
// every example: a member added here is added there too. The version changes only when a member
// goes away or changes its meaning.
constexpr std::string_view kJsonSchemaVersion = "1";

void AppendJsonNumberArray(std::string& out, const std::vector<Extended>& values)
{
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        AppendJsonNumber(out, values[i]);
    }
    out += ']';
}

// The parts of a building in tree order, each with the title of the groups it lies in as
// TBasePart::GroupTitle gives it (the titles of the groups from the top down, the empty ones left
// out, joined by blanks), made once per group rather than once per part. Kept between buildings
// for the room its lists have.
class TPartRows {
public:
    struct TRow {
        const TPart* part;
        std::size_t group; // into FGroupTitles
    };

    void Collect(const TBuilding& building)
    {
        FRows.clear();
        FGroupCount = 0;
        Collect(building, AddGroupTitle(std::nullopt, std::string_view()));
    }
    const std::vector<TRow>& Rows() const { return FRows; }
    std::string_view GroupTitle(const TRow& row) const { return FGroupTitles[row.group]; }

private:
    // The title of the groups `outer` (none at the top) and the group `title` within them.
    std::size_t AddGroupTitle(std::optional<std::size_t> outer, std::string_view title)
    {
        if (FGroupCount == FGroupTitles.size())
            FGroupTitles.emplace_back(); // before `outer` is taken: the titles may move
        std::string& joined = FGroupTitles[FGroupCount];
        if (outer)
            joined.assign(FGroupTitles[*outer]);
        else
            joined.clear();
        if (!title.empty()) {
            if (!joined.empty())
                joined += ' ';
            joined += title;
        }
        return FGroupCount++;
    }

    void Collect(const TBasePart& node, std::size_t group)
    {
        for (const auto& child : node.PartList) {
            std::size_t childGroup = group;
            if (dynamic_cast<const TPartGroup*>(child.get()) != nullptr && !child->Title.empty())
                childGroup = AddGroupTitle(group, child->Title);
            if (auto* part = PartCast<TPart>(child.get()))
                FRows.push_back({part, childGroup});
            Collect(*child, childGroup);
        }
    }

    std::vector<TRow> FRows;
    std::vector<std::string> FGroupTitles; // the first FGroupCount hold this building's
    std::size_t FGroupCount = 0;
};

void AppendPartJson(std::string& out, const TPart& part, std::string_view groupTitle)
{
    TJsonObjectWriter json(out, "    ");
    json.Text("kind", GetPartKindName(part.PartKind))
        .Text("title", part.Title)
        .Text("group", groupTitle)
        .Number("area", part.Area())
        .Number("U", part.HeatTransferCoefficient)
        .Number("H", part.TemperatureDifferenceCoefficient)
        .Number("heatLoss", part.HeatLoss)
        .Number("eta", part.InsolationHeatCoefficient)
        .Number("etaSummer", part.InsolationHeatCoefficientSummer)
        .Number("etaWinter", part.InsolationHeatCoefficientWinter)
        .Number("fSummer", part.FSummer)
        .Number("fWinter", part.FWinter)
        .Number("nuSummer", part.DirectionCoefficientSummer)
        .Number("nuWinter", part.DirectionCoefficientWinter)
        .Number("mSummer", part.InsolationHeatQuantitySummer)
        .Number("mWinter", part.InsolationHeatQuantityWinter);
    if (auto* unfloor = PartCast<TUnfloorPart>(&part)) {
        json.Number("psi", unfloor->HeatTransferCoefficient)
            .Number("openAirLength", unfloor->OpenAirLength())
            .Number("openAirHeatLoss", unfloor->OpenAirHeatLoss)
            .Number("yukauraLength", unfloor->YukauraLength())
            .Number("yukauraHeatLoss", unfloor->YukauraHeatLoss);
    } else if (auto* outer = PartCast<TUnfloorOuterPart>(&part)) {
        AppendJsonNumberArray(json.Member("wallPsi"), outer->WallHeatTransferCoefficient);
        AppendJsonNumberArray(json.Member("wallH"), outer->WallTemperatureDifferenceCoefficient);
        AppendJsonNumberArray(json.Member("wallHeatLoss"), outer->WallHeatLoss);
    } else if (auto* wall = PartCast<TUnfloorWallPart>(&part)) {
        json.Number("length", wall->Length);
    }
    json.Close();
}

// What a result must say besides its numbers: methods the building uses that the rules no longer
// accept on the day of the calculation.
std::vector<std::string> ResultNotices(const TBuilding& building, std::chrono::year_month_day day)
{
    std::vector<std::string> notices;
    if (std::string notice = OldUnfloorMethodNotice(building, day); !notice.empty())
        notices.push_back(std::move(notice));
    return notices;
}

// The entries of the file that differ from the lists, and which of the two the building used.
struct TDiffering {
    const std::vector<TDifferingMaterial>& materials;
    bool isFileUsed;
};

void AppendResultJson(std::string& out, const fs::path& file, const TBuilding& building,
                      const TStandardCalcResult& result, const TBuildingCalcText& text,
                      const std::vector<std::string>& notices, const TDiffering& differing, TPartRows& parts)
{
    TJsonObjectWriter json(out, "  ");
    json.Raw("schemaVersion", kJsonSchemaVersion).Text("file", file.native());
    AppendDifferingMaterialsJson(json.Member("differingMaterials"), differing.materials, differing.isFileUsed, "  ");
    json.Text("region", std::to_string(building.StandardArea))
        .Number("ua", result.AverageHeatTransferCoefficient)
        .Number("etaAC", result.AverageInsolationHeatCoefficientSummer)
        .Number("etaAH", result.AverageInsolationHeatCoefficientWinter)
        .Number("area", result.Area)
        .Number("heatLoss", result.HeatLoss)
        .Number("insolationSummer", result.InsolationHeatSummer)
        .Number("insolationWinter", result.InsolationHeatWinter);
    TJsonObjectWriter texts(json.Member("texts"), "    ");
    static const std::vector<TJsonKey> textKeys = [] {
        std::vector<TJsonKey> keys;
        for (const auto& field : TBuildingCalcText::TextFields())
            keys.push_back(TJsonKey::Checked(field.Name));
        return keys;
    }();
    for (std::size_t i = 0; i < textKeys.size(); ++i)
        texts.Text(textKeys[i], text.*TBuildingCalcText::TextFields()[i].Member);
    texts.Close();
    std::string& noticeList = json.Member("notices");
    noticeList += '[';
    for (size_t i = 0; i < notices.size(); ++i) {
        noticeList += i ? ", " : "";
        AppendJsonString(noticeList, notices[i]);
    }
    noticeList += ']';
    parts.Collect(building);
    const std::vector<TPartRows::TRow>& rows = parts.Rows();
    std::string& list = json.Member("parts");
    list += '[';
    for (size_t i = 0; i < rows.size(); ++i) {
        list += i ? ",\n    " : "\n    ";
        AppendPartJson(list, *rows[i].part, parts.GroupTitle(rows[i]));
    }
    list += rows.empty() ? "]" : "\n  ]";
    json.Close();
}

void AppendErrorJson(std::string& out, const fs::path& file, const std::string& message, const TBasePart* part,
                     const TDiffering* differing)
{
    TJsonObjectWriter json(out, "  ");
    json.Raw("schemaVersion", kJsonSchemaVersion).Text("file", file.native());
    if (differing)
        AppendDifferingMaterialsJson(json.Member("differingMaterials"), differing->materials, differing->isFileUsed,
                                     "  ");
    json.Text("error", message);
    if (part != nullptr)
        AppendJsonString(json.Member("part"), part->Title);
    else
        json.Raw("part", "null");
    json.Close();
}

// Whether the results can be written out as they are made: a message on standard error cannot
// land inside them when the two go to different places, or when either is thrown away (/dev/null).
bool IsOutputApartFromMessages()
{
    struct stat out {};
    struct stat err {};
    if (::fstat(STDOUT_FILENO, &out) != 0 || ::fstat(STDERR_FILENO, &err) != 0)
        return false;
    const auto isDiscarded = [](const struct stat& s) {
        struct stat null {};
        return S_ISCHR(s.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
               s.st_rdev == null.st_rdev;
    };
    return out.st_dev != err.st_dev || out.st_ino != err.st_ino || isDiscarded(out);
}

// The JSON array of a batch. Where a message on standard error could land inside it (both go to
// one place) it is kept until the end; a batch of thousands of files makes tens of megabytes, so the
// text grows in blocks of its own rather than as one text that is copied whole to a fresh, larger
// one (and every page of it touched anew) each time it outgrows its memory. Where nothing can come
// between, the members are written out as they are made, through one block that is used again:
// the memory stays the same however long the batch.
class TJsonArrayText {
public:
    // `out`: where Finish writes the array, and with `isStreamed` every member as it is complete.
    TJsonArrayText(std::ostream& out, bool isStreamed) : FOut(out), FIsStreamed(isStreamed)
    {
        FBlocks.back().reserve(isStreamed ? 2 * kStreamedSize : kBlockSize);
    }

    // Starts the next member of the array and returns the text to write it onto.
    std::string& NextObject()
    {
        std::string& block = RoomyBlock();
        block += FHasObject ? ",\n  " : "\n  ";
        FHasObject = true;
        return block;
    }

    // The text written so far, and taking the text back to such a mark (a member written half-way).
    struct TMark {
        std::size_t size;
        bool hasObject;
    };
    TMark Mark() { return {RoomyBlock().size(), FHasObject}; }
    void TakeBackTo(const TMark& mark)
    {
        // Mark made room for a whole member: the member started in the block it marked.
        FBlocks.back().resize(mark.size);
        FHasObject = mark.hasObject;
    }

    void Finish()
    {
        FBlocks.back() += FHasObject ? "\n]\n" : "]\n";
        for (const std::string& block : FBlocks)
            Write(block);
    }

private:
    static constexpr std::size_t kBlockSize = std::size_t(1) << 20;
    // Streamed members leave the block once it holds this much: it stays within the processor's cache.
    static constexpr std::size_t kStreamedSize = std::size_t(1) << 15;

    void Write(const std::string& text) { FOut.write(text.data(), static_cast<std::streamsize>(text.size())); }

    // The last block, or a fresh one when the last has too little room left for another member (a
    // member is a few kilobytes; one that outgrows its block is still written whole). Streamed, the
    // members written so far (all complete) go out and the block is used again.
    std::string& RoomyBlock()
    {
        std::string& last = FBlocks.back();
        if (FIsStreamed) {
            if (last.size() >= kStreamedSize) {
                Write(last);
                last.clear();
            }
        } else if (last.capacity() - last.size() < kBlockSize / 8) {
            FBlocks.emplace_back().reserve(kBlockSize);
        }
        return FBlocks.back();
    }

    std::ostream& FOut;
    const bool FIsStreamed;
    std::vector<std::string> FBlocks{std::string("[")};
    bool FHasObject = false;
};

// ---- text ----------------------------------------------------------------------------------------

template <class... Texts>
void Append(std::string& out, const Texts&... texts)
{
    (out.append(std::string_view(texts)), ...);
}

void AppendJudged(std::string& out, const std::string& value, const std::string& standard, const std::string& judge,
                  const std::string& grade)
{
    Append(out, value, "  (基準値 ", standard, "  判定 ", judge, "  等級 ", grade, ")");
}

void AppendResultText(std::string& out, const fs::path& file, const TBuildingCalcText& t,
                      const std::vector<std::string>& notices)
{
    Append(out, "== ", file.native(), "\n", "地域区分            ", t.Region, "  ", t.City, "\n",
           "外皮平均熱貫流率 UA ");
    AppendJudged(out, t.AverageHeatTransferCoefficient, t.StandardAverageHeatTransferCoefficient,
                 t.AverageHeatTransferCoefficientJudge, t.AverageHeatTransferCoefficientGrade);
    Append(out, "\n", "冷房期 ηAC          ");
    AppendJudged(out, t.AverageInsolationHeatCoefficientSummer, t.StandardAverageInsolationHeatCoefficientSummer,
                 t.AverageInsolationHeatCoefficientSummerJudge, t.AverageInsolationHeatCoefficientSummerGrade);
    Append(out, "\n", "暖房期 ηAH          ", t.AverageInsolationHeatCoefficientWinter, "\n",
           "総熱損失量          ", t.HeatLoss, " W/K\n", "日射熱取得量        冷房期 ", t.SummerInsolationHeat,
           "  暖房期 ", t.WinterInsolationHeat, "\n", "外皮面積            ", t.OuterArea, " ㎡\n",
           "部位\t面積\t熱損失量\t日射熱(冷房期)\t日射熱(暖房期)\n");
    auto row = [&](const char* name, const std::string& area, const std::string& loss, const std::string& summer,
                   const std::string& winter) {
        // A kind the texts leave untouched (old-method foundations beside new-method ones) reads " - ".
        auto shown = [](const std::string& text) { return text.empty() ? std::string_view(" - ") : std::string_view(text); };
        Append(out, name, "\t", shown(area), "\t", shown(loss), "\t", shown(summer), "\t", shown(winter), "\n");
    };
    row("外壁", t.WallArea, t.WallHeatLoss, t.WallSummerInsolationHeat, t.WallWinterInsolationHeat);
    row("窓", t.WindowArea, t.WindowHeatLoss, t.WindowSummerInsolationHeat, t.WindowWinterInsolationHeat);
    row("ドア", t.DoorArea, t.DoorHeatLoss, t.DoorSummerInsolationHeat, t.DoorWinterInsolationHeat);
    row("天井", t.CeilingArea, t.CeilingHeatLoss, t.CeilingSummerInsolationHeat, t.CeilingWinterInsolationHeat);
    row("屋根", t.RoofArea, t.RoofHeatLoss, t.RoofSummerInsolationHeat, t.RoofWinterInsolationHeat);
    row("床", t.FloorArea, t.FloorHeatLoss, " - ", " - ");
    row("基礎・土間床", t.UnfloorArea, t.UnfloorHeatLoss, " - ", " - ");
    row("土間外周", t.UnfloorOuterArea, t.UnfloorOuterHeatLoss, " - ", " - ");
    row("基礎壁", t.UnfloorWallArea, t.UnfloorWallHeatLoss, t.UnfloorWallSummerInsolationHeat,
        t.UnfloorWallWinterInsolationHeat);
    Append(out, "主たる居室 ", t.RoomFloorArea, " ㎡  その他居室 ", t.ElseRoomFloorArea, " ㎡  合計 ",
           t.RoomFloorTotalArea, " ㎡\n");
    for (const std::string& notice : notices)
        Append(out, "注意: ", notice, "\n");
}

// ---- options and data ----------------------------------------------------------------------------

std::optional<TCalcOptions> ParseOptions(const std::vector<std::string>& args, std::string& error)
{
    TCalcOptions options;
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "--json" || arg == "--quiet" || arg == "--prefer-file-materials" || arg == "--data") &&
            IsRepeatedOption(given, arg)) {
            error = RepeatedOptionMessage(arg);
            return std::nullopt;
        }
        if (arg == "--json") {
            options.IsJson = true;
        } else if (arg == "--quiet") {
            options.IsQuiet = true;
        } else if (arg == "--prefer-file-materials") {
            options.IsMaterialReplace = true;
        } else if (arg == "--data") {
            if (i + 1 >= args.size()) {
                error = "--data にはフォルダを指定してください";
                return std::nullopt;
            }
            options.DataDir = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "不明なオプションです: " + arg;
            return std::nullopt;
        } else {
            options.Files.emplace_back(arg);
        }
    }
    if (options.Files.empty()) {
        error = "建物ファイルを指定してください";
        return std::nullopt;
    }
    return options;
}

// The material set: the given folder, else the user's data folder when it holds a set, else the
// set installed with the program.
fs::path MaterialFolder(const TCalcOptions& options)
{
    return DataFolderHolding(options.DataDir ? options.DataDir->string() : std::string(), "Wall.txt");
}

} // namespace

int RunCalc(const std::vector<std::string>& args)
{
    std::string usageError;
    const std::optional<TCalcOptions> options = ParseOptions(args, usageError);
    if (!options) {
        std::cerr << "kalvora-cli calc: " << usageError << '\n' << UsageLine("calc");
        return kExitUsage;
    }

    const fs::path materialDir = MaterialFolder(*options);
    TMaterialLists baseLists;
    TAllMaterialDatabase baseSet;
    baseLists.Attach(baseSet);
    baseSet.SetMaterialDir(materialDir);
    TCityDatabase cityDatabase;
    try {
        OpenMaterialSetForReading(baseSet);
    } catch (const std::exception& e) {
        std::cerr << "kalvora-cli calc: 材料データを読み込めません (" << materialDir.string() << "): " << e.what() << '\n';
        return kExitUsage;
    }
    // The city list lives beside the materials; a folder without one uses the installed list.
    cityDatabase.SetPath(CityListFolder(materialDir));

    int status = kExitDone;
    // With --json the objects of every file, as one array.
    TJsonArrayText json(std::cout, IsOutputApartFromMessages());
    TBatchProgress progress(options->Files.size(), options->IsQuiet);
    // One failure report per file: the message on standard error (prefixed with the file unless the
    // message names it already, as the document reader's messages do) and, with --json, its object.
    auto reportFailure = [&](const fs::path& file, int failStatus, const std::string& message, const TBasePart* part,
                             const TDiffering* differing = nullptr) {
        status = std::max(status, failStatus);
        progress.Clear();
        if (message.find(file.native()) == std::string::npos)
            std::cerr << file.native() << ": ";
        std::cerr << message << '\n';
        if (options->IsJson)
            AppendErrorJson(json.NextObject(), file, message, part, differing);
    };
    // The rules a result is judged by are those of the day of the calculation.
    const std::chrono::year_month_day day = CalculationDate();
    // Every building starts from the same material set: documents merge their materials into a
    // copy that is brought back to the base set before the next one.
    TMaterialSetCopy materials(baseSet);
    TAllMaterialDatabase& set = materials.Set();
    // One file's text result, written whole once it is complete; kept between files for its capacity.
    std::string report;
    TPartRows parts;
    // The next files are read while this one is computed.
    TBuildingFilePrefetch prefetch(options->Files);
    std::size_t done = 0;
    for (const fs::path& file : options->Files) {
        progress.Done(done++);
        materials.Restore();
        TPrefetchedBuilding read;
        try {
            read = prefetch.TakeNext();
            read.load->AllMaterialDB = &set;
            read.load->IsMaterialReplace = options->IsMaterialReplace;
            read.load->LoadMaterials(*read.document);
        } catch (const std::exception& e) {
            reportFailure(file, kExitUsage, e.what(), nullptr);
            prefetch.GiveBack(std::move(read));
            continue;
        }
        TBuilding& building = *read.building;
        // A building that computes with the lists' definition of an entry it carries otherwise says so.
        const TDiffering differing{read.load->DifferingMaterials, options->IsMaterialReplace};
        if (!differing.isFileUsed && !differing.materials.empty()) {
            progress.Clear();
            WriteDifferingMaterialNotes(std::cerr, file, differing.materials, "計算しました");
        }
        try {
            const TStandardCalcResult result = RunStandardCalculation(building, set, cityDatabase);
            const TBuildingCalcText text = MakeBuildingCalcText(building, result);
            const std::vector<std::string> notices = ResultNotices(building, day);
            if (options->IsJson) {
                // Written in place; a failure half-way takes the half-written object back.
                const TJsonArrayText::TMark mark = json.Mark();
                try {
                    AppendResultJson(json.NextObject(), file, building, result, text, notices, differing, parts);
                } catch (...) {
                    json.TakeBackTo(mark);
                    throw;
                }
            } else {
                report.clear();
                AppendResultText(report, file, text, notices);
                report += '\n';
                progress.Clear();
                std::cout.write(report.data(), static_cast<std::streamsize>(report.size()));
            }
        } catch (const EPartError& e) {
            reportFailure(file, kExitBuildingFailed, e.what(), e.Part, &differing);
        } catch (const EFileError& e) {
            // The city list or another data file could not be read: nothing wrong with the building.
            reportFailure(file, kExitUsage, e.what(), nullptr, &differing);
        } catch (const std::exception& e) {
            reportFailure(file, kExitBuildingFailed, e.what(), nullptr, &differing);
        }
        prefetch.GiveBack(std::move(read));
    }
    progress.Done(done);
    progress.Finish();
    if (options->IsJson)
        json.Finish();
    return status;
}

} // namespace kalvora::cli
