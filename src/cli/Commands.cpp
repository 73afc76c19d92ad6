/*
 * Holds the table of kalvora-cli sub-commands and the helpers that turn it into usage lines and
 * help pages and check arguments against it. Commands builds the table once, and every lookup,
 * usage line and help page reads that same static vector. The report command is in the table only
 * when KALVORA_WITH_PRINT is defined. A command's own parser can call IsHelpRequest and
 * IsRepeatedOption to spot help flags and repeated options before it acts.
 */
#include "cli/Commands.h"

#include <algorithm>

namespace kalvora::cli {

namespace {

// Options shared by several commands, so each command's help shows the same wording for them.
const TCommandOption kDataOption{"--data", "DIR",
                                 "材料データのフォルダ (既定: データフォルダ、まだなければ初期データ)"};
const TCommandOption kPreferFileMaterials{
    "--prefer-file-materials", "",
    "建物ファイルが持つ設計仕様を一覧の同じ名前のものより優先します (既定では一覧のものを使い、異なるものを標準エラーに表示します)"};
const TCommandOption kQuiet{"--quiet", "", "進み具合と書き出したファイルの表示をしません (結果とエラーは表示します)"};

} // namespace

const std::vector<Command>& Commands()
{
    // Built on the first call and kept for the program's life, so the pointers FindCommand returns
    // stay valid. region lists its own --data text rather than kDataOption because it reads the
    // city list from that folder.
    static const std::vector<Command> commands = {
        {"eval", "eval [--length] FORMULA", "面積式 (--length では長さ式) を部位と同じように評価して値を表示します",
         {{"--length", "", "長さの式として評価します (小数第2位未満を切り捨て。面積は小数第2位に四捨五入)"}},
         RunEval},
        {"region", "region 都道府県 市町村 [--data DIR]", "市町村の地域区分 (1〜8) を表示します",
         {{"--data", "DIR", "市町村リストのあるフォルダ (既定: データフォルダ、まだなければ初期データ)"}}, RunRegion},
        {"materials", "materials [--data DIR] [--kind KIND]", "材料・設計仕様・窓などの一覧を表示します",
         {kDataOption,
          {"--kind", "KIND", "一つの種類だけを表示します (wall ceiling roof floor unfloor door window glass)"}},
         RunMaterials},
        {"calc", "calc FILE... [--json] [--quiet] [--data DIR] [--prefer-file-materials]",
         "建物ファイルの省エネルギー基準計算 (UA・ηAC・ηAH と判定・等級) を行います",
         {{"--json", "", "結果を JSON で出力します (形式は kalvora-calc.schema.json)"}, kQuiet, kDataOption,
          kPreferFileMaterials},
         RunCalc},
        {"export", "export FILE.kvrb [-o FILE.xml]",
         "建物ファイルを XML (UTF-8) で書き出します (-o がなければ標準出力へ)",
         {{"-o", "FILE.xml", "書き出すファイル"}}, RunExport},
        {"import", "import FILE.xml -o FILE.kvrb", "XML の建物データから建物ファイルを作ります",
         {{"-o", "FILE.kvrb", "作る建物ファイル"}}, RunImport},
        {"search", "search FILE [--kind KIND] [--material NAME] [--title TEXT] [--json] [--data DIR] [--prefer-file-materials]",
         "建物ファイルの部位を種類・設計仕様・材料・タイトルで検索します",
         {{"--kind", "KIND", "部位の種類 (wall ceiling roof floor unfloor door window)"},
          {"--material", "NAME", "設計仕様・材料の名前"},
          {"--title", "TEXT", "タイトルに含まれる文字"},
          {"--json", "", "結果を JSON で出力します"},
          kDataOption,
          kPreferFileMaterials},
         RunSearch},
        {"replace",
         "replace --kind KIND --from NAME --to NAME [--thickness MM] [--data DIR] [--json] [--quiet]\n"
         "        [--prefer-file-materials]\n"
         "        (FILE -o OUT | --folder SRC --to-folder DST)",
         "設計仕様・材料を置換した建物ファイルを書き出します (元のファイルは書き換えません)",
         {{"--kind", "KIND", "部位の種類 (wall ceiling roof floor unfloor door window glass)"},
          {"--from", "NAME", "置換される設計仕様・材料"},
          {"--to", "NAME", "置換する設計仕様・材料 (その種類の一覧にあるもの)"},
          {"--thickness", "MM", "置換した材料の厚さ (単一の材料への置換のとき)"},
          {"-o", "OUT", "置換した建物ファイルの書き出し先"},
          {"--folder", "SRC", "置換する建物ファイルのフォルダ"},
          {"--to-folder", "DST", "置換したファイルを書き出すフォルダ (SRC とその中以外)"},
          {"--json", "", "フォルダの置換の結果を JSON で出力します"},
          kQuiet,
          kDataOption,
          kPreferFileMaterials},
         RunReplace},
        {"convert-foundations", "convert-foundations FILE -o OUT [--data DIR] [--prefer-file-materials]",
         "基礎・土間床(旧評価方法)を土間外周と基礎壁に変換した建物ファイルを書き出します (元のファイルは書き換えません)",
         {{"-o", "OUT", "変換した建物ファイルの書き出し先 (FILE とは別のファイル)"}, kDataOption, kPreferFileMaterials},
         RunConvertFoundations},
#ifdef KALVORA_WITH_PRINT
        {"report", "report FILE... [--xlsx] [-o OUT | --out-dir DIR] [--quiet] [--data DIR] [--prefer-file-materials]",
         "計算して計算書 (判定書・計算書・内訳) を PDF に、--xlsx では Excel ブックに書き出します",
         {{"--xlsx", "", "PDF の代わりに Excel ブック (.xlsx) を書き出します"},
          {"-o", "OUT", "書き出すファイル (建物ファイルが一つのとき)"},
          {"--out-dir", "DIR", "書き出すフォルダ (既定: 建物ファイルと同じフォルダ、名前は拡張子を替えたもの)"},
          kQuiet,
          kDataOption,
          kPreferFileMaterials},
         RunReport},
#endif
    };
    return commands;
}

const Command* FindCommand(const std::string& name)
{
    // A linear search that returns the first entry with that exact name, or nullptr for an unknown
    // name.
    for (const Command& command : Commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

std::string UsageLine(const std::string& name)
{
    const Command* command = FindCommand(name);
    // An unknown name yields an empty string, so a caller prints no usage line for it.
    return command ? "使い方: kalvora-cli " + command->synopsis + "\n" : std::string();
}

std::string CommandHelp(const Command& command)
{
    std::string text = UsageLine(command.name) + "\n" + command.summary + "\n";
    if (command.options.empty())
        return text;
    auto line = [&](const std::string& head, const std::string& help) {
        // Heads are padded so that help text starts at column 28. For "--data DIR" (10 characters)
        // plus the two-space indent, 16 spaces follow. A head of 26 or more characters instead
        // puts its help on the next line, indented 28 spaces.
        constexpr std::size_t kHelpColumn = 28;
        text += "  " + head;
        text += head.size() + 2 < kHelpColumn ? std::string(kHelpColumn - head.size() - 2, ' ')
                                              : "\n" + std::string(kHelpColumn, ' ');
        text += help + "\n";
    };
    text += "\nオプション:\n";
    // A flag shows only its name; an option with a value shows it after one space, as "--kind
    // KIND".
    for (const TCommandOption& option : command.options)
        line(option.name + (option.value.empty() ? "" : " " + option.value), option.help);
    // Help is not in any option table, so it is appended here and every command's page ends with
    // it.
    line("--help, -h", "この使い方を表示します");
    return text;
}

bool IsHelpRequest(const Command& command, const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h")
            return true;
        const auto option = std::find_if(command.options.begin(), command.options.end(),
                                         [&](const TCommandOption& o) { return o.name == args[i]; });
        // Skips the value of an option that takes one. With "search FILE --title -h", the "-h" is
        // the title text, not a help request.
        if (option != command.options.end() && !option->value.empty())
            ++i;
    }
    return false;
}

bool IsRepeatedOption(std::vector<std::string>& given, const std::string& option)
{
    // `given` holds the option names already seen. The first occurrence is recorded and returns
    // false; any later one returns true.
    if (std::find(given.begin(), given.end(), option) != given.end())
        return true;
    given.push_back(option);
    return false;
}

std::string RepeatedOptionMessage(const std::string& option)
{
    return option + " は一度だけ指定してください";
}

} // namespace kalvora::cli
