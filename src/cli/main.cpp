#include "cli/Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// What a command printed must reach its destination whole: a full disk or a closed pipe would
// otherwise leave a truncated result behind a successful exit status.
int CheckedOutput(int status)
{
    errno = 0;
    std::cout.flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good())
        return status;
    const int error = errno;
    std::cerr << "kalvora-cli: 標準出力に書き込めません" << (error ? std::string(" (") + std::strerror(error) + ")" : "")
              << '\n';
    return 2;
}

void PrintUsage(std::ostream& out)
{
    out << "使い方: kalvora-cli COMMAND [ARGS]\n"
           "\n"
           "  eval [--length] FORMULA   面積式 (--length では長さ式) を評価して値を表示します\n"
           "  region 都道府県 市町村 [--data DIR]\n"
           "                            市町村の地域区分 (1〜8) を表示します\n"
           "  materials [--data DIR] [--kind KIND]\n"
           "                            材料・設計仕様・窓などの一覧を表示します\n"
           "                            (KIND: wall ceiling roof floor unfloor door window glass)\n"
           "  calc FILE... [--json] [--data DIR] [--prefer-file-materials]\n"
           "                            建物ファイルの省エネルギー基準計算 (UA・ηAC・ηAH) を行います\n"
           "                            --prefer-file-materials: ファイルの設計仕様を優先して開きます\n"
           "  export FILE.kvrb [-o FILE.xml]\n"
           "                            建物ファイルを XML (UTF-8) で書き出します (-o がなければ標準出力)\n"
           "  import FILE.xml -o FILE.kvrb\n"
           "                            XML の建物データから建物ファイルを作ります\n"
           "  search FILE [--kind KIND] [--material NAME] [--title TEXT] [--json] [--data DIR]\n"
           "                            建物ファイルの部位を種類・設計仕様・材料・タイトルで検索します\n"
           "  replace --kind KIND --from NAME --to NAME [--thickness MM] [--data DIR] [--json]\n"
           "          (FILE -o OUT | --folder SRC --to-folder DST)\n"
           "                            設計仕様・材料を置換した建物ファイルを書き出します\n"
           "                            (元のファイルは書き換えません)\n"
           "  --version                 バージョンを表示します\n"
#ifdef KALVORA_WITH_PRINT
           "  report FILE... [-o OUT.pdf | --out-dir DIR] [--data DIR] [--prefer-file-materials]\n"
           "                            計算して計算書 (判定書・計算書・内訳) を PDF に書き出します\n"
           "                            (-o がなければ FILE と同じ名前の .pdf を --out-dir か FILE の隣に)\n"
#endif
           ;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(args.empty() ? std::cerr : std::cout);
        return CheckedOutput(args.empty() ? 2 : 0);
    }
    if (args[0] == "--version") {
        std::cout << "kalvora-cli " << KALVORA_VERSION << '\n';
        return 0;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    try {
        for (const auto& entry : kalvora::cli::Commands())
            if (entry.name == command)
                return CheckedOutput(entry.run(args));
    } catch (const std::exception& e) {
        std::cerr << "kalvora-cli: " << e.what() << '\n';
        return CheckedOutput(2);
    }
    std::cerr << "kalvora-cli: 不明なコマンドです: " << command << '\n';
    PrintUsage(std::cerr);
    return 2;
}
