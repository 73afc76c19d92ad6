#include "cli/Commands.h"

#include "base/TextFile.h"
#include "document/BuildingContainer.h"
#include "document/BuildingFile.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace kalvora::cli {

namespace {

struct TInOut {
    std::string input;
    std::optional<std::string> output;
};

// FILE [-o OUT]; nullopt (after a message) on anything else.
std::optional<TInOut> ParseInOut(const char* command, const std::vector<std::string>& args)
{
    TInOut parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "--output") {
            if (i + 1 >= args.size() || parsed.output) {
                std::cerr << "kalvora-cli " << command << ": -o には出力ファイルを一つ指定してください\n";
                return std::nullopt;
            }
            parsed.output = args[++i];
        } else if (parsed.input.empty() && !args[i].empty() && args[i][0] != '-') {
            parsed.input = args[i];
        } else {
            std::cerr << "kalvora-cli " << command << ": 不明な引数です: " << args[i] << '\n';
            return std::nullopt;
        }
    }
    if (parsed.input.empty()) {
        std::cerr << "kalvora-cli " << command << ": 建物ファイルを指定してください\n";
        return std::nullopt;
    }
    // Writing over the file being read would replace the user's document with the other form.
    if (parsed.output && IsSameFile(parsed.input, *parsed.output)) {
        std::cerr << "kalvora-cli " << command << ": 読み込むファイルと同じファイルには書き出せません: " << *parsed.output
                  << '\n';
        return std::nullopt;
    }
    return parsed;
}

} // namespace

// The document of a building file as plain XML (UTF-8), to a file or to the standard output.
int RunExport(const std::vector<std::string>& args)
{
    const auto parsed = ParseInOut("export", args);
    if (!parsed)
        return 2;
    const std::string text = ReadBuildingDocumentText(parsed->input);
    CheckBuildingDocument(text, parsed->input);
    if (parsed->output)
        WriteFileAtomically(*parsed->output, text);
    else
        std::cout << text;
    return 0;
}

// A building file from a plain XML document (or another building file); the document must load.
int RunImport(const std::vector<std::string>& args)
{
    const auto parsed = ParseInOut("import", args);
    if (!parsed)
        return 2;
    if (!parsed->output) {
        std::cerr << "kalvora-cli import: -o で建物ファイル (.kvrb) を指定してください\n";
        return 2;
    }
    const std::string text = ReadBuildingDocumentText(parsed->input);
    CheckBuildingDocument(text, parsed->input);
    WriteBuildingContainer(*parsed->output, text);
    return 0;
}

} // namespace kalvora::cli
