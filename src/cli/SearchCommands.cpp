/*
 * Implements the "search" and "replace" commands of the command-line tool. Both commands read
 * their arguments once through ParseArgs into a TArgs, then query it with Value and Has, and route
 * every usage error through Usage, which exits with 2. Each command attaches a fresh
 * TAllMaterialDatabase to a TMaterialLists and loads it, from --data when given, before any
 * building file is read. Search loads one file into a TBuilding and prints the SearchParts rows as
 * tab-separated text or as JSON. Replace builds one TMaterialReplaceSettings and copies it into
 * either a single-file replacer or a folder replacer.
 */
#include "cli/BatchProgress.h"
#include "cli/Commands.h"
#include "cli/Json.h"

#include "base/NumberText.h"
#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "document/BuildingFile.h"
#include "model/Building.h"
#include "model/PhysicalRange.h"
#include "search/FolderMaterialReplace.h"
#include "search/MaterialReplace.h"
#include "search/PartSearch.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

namespace kalvora::cli {

namespace {

namespace fs = std::filesystem;

// Status for a finished command, including a replace that matched no part.
constexpr int kExitDone = 0;
// Status for bad arguments, also returned by a folder replace that skipped any file.
constexpr int kExitUsage = 2;

// Options of the form "--name VALUE" and free arguments; a repeated option or one without its value
// is a usage error.
struct TArgs {
    // One entry per value option given, keyed by the option text with its dashes; the parser
    // allows no second entry for the same option.
    std::map<std::string, std::string> Values;
    // Flag options in the order they were met; a repeated flag is simply recorded again.
    std::vector<std::string> Flags;
    // Arguments that are not options, including a lone "-".
    std::vector<std::string> Free;
};

// Walks the arguments once, left to right. For example, {"--kind", "wall", "a.bld"}, with --kind
// as a value option, gives Values["--kind"] = "wall" and Free = {"a.bld"}. On failure it sets
// error and returns false, leaving parsed partly filled.
bool ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
               const std::vector<std::string>& flagOptions, TArgs& parsed, std::string& error)
{
    auto in = [](const std::vector<std::string>& list, const std::string& arg) {
        return std::find(list.begin(), list.end(), arg) != list.end();
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (in(valueOptions, arg)) {
            // The value is always the next argument, whatever it holds, so "--title --json" takes
            // "--json" as the title.
            if (i + 1 >= args.size() || parsed.Values.count(arg)) {
                error = arg + " には値を一つ指定してください";
                return false;
            }
            // The pre-increment consumes the value, so it is not examined again as an argument.
            parsed.Values[arg] = args[++i];
        } else if (in(flagOptions, arg)) {
            parsed.Flags.push_back(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Only a text of two or more characters starting with '-' counts as an option here, so
            // "-" reaches Free.
            error = "不明なオプションです: " + arg;
            return false;
        } else {
            parsed.Free.push_back(arg);
        }
    }
    return true;
}

// An absent option reads as the empty string; Has is the way to tell absence from an empty value.
std::string Value(const TArgs& args, const std::string& option)
{
    const auto it = args.Values.find(option);
    return it == args.Values.end() ? std::string() : it->second;
}

// Looks in both the value options and the flags, so it answers for either sort of option.
bool Has(const TArgs& args, const std::string& option)
{
    return args.Values.count(option) || std::find(args.Flags.begin(), args.Flags.end(), option) != args.Flags.end();
}

// Writes "kalvora-cli COMMAND: error" on stderr, followed by the command's usage line.
int Usage(const char* command, const std::string& error)
{
    std::cerr << "kalvora-cli " << command << ": " << error << '\n' << UsageLine(command);
    return kExitUsage;
}

// Requires row.Part to be non-null, since the group title is read through it.
std::string RowJson(const TPartSearchRow& row)
{
    TJsonObject json("  ");
    json.Text("kind", row.Kind)
        .Text("title", row.Title)
        .Text("material", row.Material)
        .Text("thickness", row.Thickness)
        .Text("area", row.Area)
        .Text("direction", row.Direction)
        .Text("border", row.Border)
        .Text("group", row.Part->GroupTitle());
    return json.Str();
}

} // namespace

// The envelope parts of one building file, filtered by kind, material and title.
int RunSearch(const std::vector<std::string>& args)
{
    TArgs parsed;
    std::string error;
    if (!ParseArgs(args, {"--kind", "--material", "--title", "--data"}, {"--json", "--prefer-file-materials"}, parsed,
                   error))
        return Usage("search", error);
    // The single free argument is the building file.
    if (parsed.Free.size() != 1)
        return Usage("search", "建物ファイルを一つ指定してください");
    TPartSearchFilter filter;
    if (Has(parsed, "--kind")) {
        // An unknown kind text yields an empty optional.
        const auto kind = KindOfOption(Value(parsed, "--kind"));
        // Glass is no part of its own: a window's glass is searched through its window.
        if (!kind || *kind == TPartKindType::pkWindowGlass)
            return Usage("search", "不明な種類です: " + Value(parsed, "--kind") +
                                       " (wall, ceiling, roof, floor, unfloor, door, window)");
        filter.Kind = kind;
    }
    // Absent options leave these fields empty.
    filter.Material = Value(parsed, "--material");
    filter.Title = Value(parsed, "--title");

    TMaterialLists lists;
    TAllMaterialDatabase set;
    // The set is attached to the lists and then loaded; both must outlive the file, which keeps a
    // pointer to the set.
    lists.Attach(set);
    LoadMaterialSet(Value(parsed, "--data"), set);
    TBuilding building;
    TBuildingFile file;
    file.FileName = parsed.Free[0];
    file.Building = &building;
    file.AllMaterialDB = &set;
    // Only when --prefer-file-materials is absent are the DifferingMaterials that Load collects
    // reported on stderr.
    file.IsMaterialReplace = Has(parsed, "--prefer-file-materials");
    file.Load();
    if (!file.IsMaterialReplace)
        WriteDifferingMaterialNotes(std::cerr, file.FileName, file.DifferingMaterials, "検索しました");

    const std::vector<TPartSearchRow> rows = SearchParts(building, filter);
    if (Has(parsed, "--json")) {
        std::vector<std::string> objects;
        for (const TPartSearchRow& row : rows)
            objects.push_back(RowJson(row));
        // Prints a JSON array, possibly empty, of one object per row.
        std::cout << JsonArray(objects, "") << '\n';
        return kExitDone;
    }
    // Seven tab-separated columns in the header's order; the group title appears only in the JSON
    // form.
    std::cout << "部位\tタイトル\t設計仕様\t厚さ\t面積\t方位\t隣接空間\n";
    for (const TPartSearchRow& row : rows)
        std::cout << row.Kind << '\t' << row.Title << '\t' << row.Material << '\t' << row.Thickness << '\t' << row.Area
                  << '\t' << row.Direction << '\t' << row.Border << '\n';
    return kExitDone;
}

// Replaces a material in one building file (written to another file) or in every building file of a
// folder (written to another folder); the sources are never written.
int RunReplace(const std::vector<std::string>& args)
{
    TArgs parsed;
    std::string error;
    if (!ParseArgs(args, {"--kind", "--from", "--to", "--thickness", "-o", "--folder", "--to-folder", "--data"},
                   {"--json", "--quiet", "--prefer-file-materials"}, parsed, error))
        return Usage("replace", error);
    // Unlike search, --kind is required here, and the glass kind is accepted.
    const auto kind = KindOfOption(Value(parsed, "--kind"));
    if (!kind)
        return Usage("replace", "--kind に種類を指定してください (" + KindOptionList() + ")");
    if (Value(parsed, "--from").empty() || Value(parsed, "--to").empty())
        return Usage("replace", "--from と --to に設計仕様・材料の名前を指定してください");
    // Either folder option selects folder mode, which then demands both folder options, no free
    // argument and no -o.
    const bool isFolder = Has(parsed, "--folder") || Has(parsed, "--to-folder");
    if (isFolder && (!Has(parsed, "--folder") || !Has(parsed, "--to-folder") || !parsed.Free.empty() || Has(parsed, "-o")))
        return Usage("replace", "フォルダの置換には --folder と --to-folder だけを指定してください");
    // File mode needs exactly one source file and an -o destination.
    if (!isFolder && (parsed.Free.size() != 1 || !Has(parsed, "-o")))
        return Usage("replace", "建物ファイルを一つと -o で書き出すファイルを指定してください");

    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    LoadMaterialSet(Value(parsed, "--data"), set);
    TMaterialReplaceSettings settings;
    settings.PartKind = *kind;
    settings.SearchMaterial = Value(parsed, "--from");
    settings.ReplaceMaterial = Value(parsed, "--to");
    settings.AllMaterialDB = &set;
    settings.IsMaterialReplace = Has(parsed, "--prefer-file-materials");
    // The replacement must be an entry of the kind's list: a name the list does not know would leave
    // the parts pointing at nothing.
    const TMaterialDatabase* list = set.GetPartMaterialDB(*kind);
    // Also rejects a kind that has no material list at all.
    if (!list || !list->GetMaterial(settings.ReplaceMaterial))
        return Usage("replace", "置換する名前が" + GetPartKindName(*kind) + "の一覧にありません: " + settings.ReplaceMaterial);
    if (Has(parsed, "--thickness")) {
        // --thickness is allowed only when the text parses as a number, the number lies within the
        // thickness range and the replacement is a single material.
        if (!TryTextToFloat(Value(parsed, "--thickness"), settings.Thickness))
            return Usage("replace", "厚さが正しくありません: " + Value(parsed, "--thickness"));
        if (std::string range = QuantityRangeError("厚さ", settings.Thickness, TQuantityKind::qkThickness); !range.empty())
            return Usage("replace", range);
        if (!IsThicknessMaterial(list, settings.ReplaceMaterial))
            return Usage("replace", "--thickness は単一の材料への置換にだけ指定できます (設計仕様・窓・ドア・ガラスは厚さを持ちません)");
        settings.IsThickness = true;
    }

    if (!isFolder) {
        TFileMaterialReplace file;
        // Assigns through the base-class reference, so the replacer's settings subobject receives
        // every field of settings at once.
        static_cast<TMaterialReplaceSettings&>(file) = settings;
        file.SourceFileName = parsed.Free[0];
        file.DestFileName = Value(parsed, "-o");
        // Refuses a destination that IsSameFile reports as the source.
        if (IsSameFile(file.SourceFileName, file.DestFileName))
            return Usage("replace", "読み込むファイルと同じファイルには書き出せません: " + PathText(file.DestFileName));
        // A false result is reported as no matching part, together with the source path.
        const bool isReplaced = file.Replace();
        if (isReplaced && !settings.IsMaterialReplace)
            WriteDifferingMaterialNotes(std::cerr, file.SourceFileName, file.DifferingMaterials, "書き出しました");
        // --quiet silences stdout only; the notes above have already gone to stderr.
        if (Has(parsed, "--quiet"))
            return kExitDone;
        if (isReplaced)
            std::cout << file.ChangeCount << " 箇所を置換しました: " << PathText(file.DestFileName) << '\n';
        else
            std::cout << "一致する部位がありません (書き出していません): " << PathText(file.SourceFileName) << '\n';
        return kExitDone;
    }

    TFolderMaterialReplace folder;
    static_cast<TMaterialReplaceSettings&>(folder) = settings;
    folder.SourceFolder = Value(parsed, "--folder");
    folder.DestFolder = Value(parsed, "--to-folder");
    const bool isQuiet = Has(parsed, "--quiet");
    std::optional<TBatchProgress> progress;
    // The progress display is created on the first callback, once the file count is known, and the
    // callback always returns true.
    folder.OnProgress = [&](std::size_t index, std::size_t count, const fs::path&) {
        if (!progress)
            progress.emplace(count, isQuiet);
        progress->Done(index);
        return true;
    };
    TFolderReplaceSummary summary = folder.Replace();
    // When no callback ran, no progress display exists, and this step is skipped.
    if (progress) {
        // Marks every handled file as done (changed, unchanged and skipped) before Finish.
        progress->Done(summary.Changed.size() + summary.Unchanged.size() + summary.Skipped.size());
        progress->Finish();
    }
    if (!settings.IsMaterialReplace)
        for (const TDifferingFile& differing : summary.Differing)
            WriteDifferingMaterialNotes(std::cerr, differing.Path, differing.Materials, "書き出しました");
    // Skip reasons are written to stderr even with --quiet.
    for (const TSkippedFile& skipped : summary.Skipped)
        std::cerr << "読み飛ばしました: " << skipped.Reason << '\n';
    // The JSON output is printed even with --quiet; skipped entries carry both the file and the
    // reason.
    if (Has(parsed, "--json")) {
        auto names = [](const std::vector<fs::path>& files) {
            std::vector<std::string> members;
            for (const fs::path& file : files)
                members.push_back(JsonString(PathText(file)));
            return JsonArray(members, "  ");
        };
        std::vector<std::string> skipped;
        for (const TSkippedFile& file : summary.Skipped)
            skipped.push_back(TJsonObject("    ").Text("file", PathText(file.Path)).Text("reason", file.Reason).Str());
        std::cout << TJsonObject("")
                         .Raw("changed", names(summary.Changed))
                         .Raw("unchanged", names(summary.Unchanged))
                         .Raw("skipped", JsonArray(skipped, "  "))
                         .Str()
                  << '\n';
    } else if (!isQuiet) {
        // Lists only the names of changed files, without their folders, before the summary counts.
        for (const fs::path& file : summary.Changed)
            std::cout << "置換: " << PathText(file.filename()) << '\n';
        std::cout << "変換が終了しました: 置換 " << summary.Changed.size() << " 件、一致なし " << summary.Unchanged.size()
                  << " 件、読み飛ばし " << summary.Skipped.size() << " 件 → " << PathText(folder.DestFolder) << '\n';
    }
    // Any skipped file makes the run exit with 2, even though the other files were written.
    return summary.Skipped.empty() ? kExitDone : kExitUsage;
}

} // namespace kalvora::cli
