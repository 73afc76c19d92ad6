#pragma once

#include "model/PartKind.h"

#include <array>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {
class TAllMaterialDatabase;
struct TDifferingMaterial;
}

namespace kalvora::cli {

// An option of a command: its name, the placeholder of its value (empty for a flag) and what it
// does.
struct TCommandOption {
    std::string name;
    std::string value;
    std::string help;
};

// One sub-command of kalvora-cli: its name, its synopsis (what follows "kalvora-cli"), a line that
// says what it does, its options, and the function that runs it with the remaining arguments and
// returns the exit status (0 done, 1 a building failed, 2 usage or file errors). The usage texts,
// the general help, the manual page and the shell completion all follow this table.
struct Command {
    std::string name;
    std::string synopsis;
    std::string summary;
    std::vector<TCommandOption> options;
    std::function<int(const std::vector<std::string>&)> run;
};

// Every command; each lives in its own source file and registers here.
const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

// "使い方: kalvora-cli SYNOPSIS" and a line end: what a command prints after a usage error.
std::string UsageLine(const std::string& name);
// The whole help of a command: the usage line, what it does and every option.
std::string CommandHelp(const Command& command);
// True when the arguments ask for the command's help: "--help" or "-h" where an option may stand
// (not as the value of an option that takes one).
bool IsHelpRequest(const Command& command, const std::vector<std::string>& args);

int RunEval(const std::vector<std::string>& args);
int RunCalc(const std::vector<std::string>& args);
int RunRegion(const std::vector<std::string>& args);
int RunMaterials(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunImport(const std::vector<std::string>& args);
// Built only with the report writers (Qt GUI paints the PDF).
int RunReport(const std::vector<std::string>& args);
int RunSearch(const std::vector<std::string>& args);
int RunReplace(const std::vector<std::string>& args);
int RunConvertFoundations(const std::vector<std::string>& args);

// The material lists by the word --kind takes (or the kind's Japanese name), in the order the
// program loads them.
struct TKindOption {
    const char* option;
    TPartKindType kind;
};
extern const std::array<TKindOption, 8> KindOptions;
std::optional<TPartKindType> KindOfOption(const std::string& text);
// "wall, ceiling, ..." for messages.
std::string KindOptionList();

// Records that `option` was given; true when it was given before. A repeated option is refused
// with RepeatedOptionMessage: it would otherwise override the first without a word.
bool IsRepeatedOption(std::vector<std::string>& given, const std::string& option);
std::string RepeatedOptionMessage(const std::string& option);

// The folder a command reads `fileName` from: the --data folder when given, else the user's data
// folder when it holds the file, else the initial set installed with the program (read only, so a
// command works before the program first ran).
std::filesystem::path DataFolderHolding(const std::string& dataOption, const std::string& fileName);
// The folder of the city list: beside the materials, else the list installed with the program.
std::filesystem::path CityListFolder(const std::filesystem::path& materialDir);
// Loads the material set of DataFolderHolding(dataOption, "Wall.txt") into `set` (its lists
// attached); a failure names the folder.
void LoadMaterialSet(const std::string& dataOption, TAllMaterialDatabase& set);

// A building file whose entries differ from the lists' entries of the same names was handled with
// the lists' definitions: one note per entry, "<file> の設計仕様「<name>」はファイルの内容と異なります。
// 一覧の内容で<done>(--prefer-file-materials でファイルの内容を使います)", `done` saying what the command
// did with them ("計算しました").
void WriteDifferingMaterialNotes(std::ostream& out, const std::filesystem::path& file,
                                 const std::vector<TDifferingMaterial>& differing, std::string_view done);
// The JSON array of those entries, [{"kind": "外壁", "name": "…", "used": "list"}, …] ("file" when the
// document's definitions were used), closed at `indent`.
void AppendDifferingMaterialsJson(std::string& out, const std::vector<TDifferingMaterial>& differing, bool isFileUsed,
                                  std::string_view indent);

} // namespace kalvora::cli
