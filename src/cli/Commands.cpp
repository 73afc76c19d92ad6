#include "cli/Commands.h"

#include <algorithm>

namespace kalvora::cli {

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"eval", "eval [--length] FORMULA", RunEval},
        {"region", "region PREFECTURE CITY [--data DIR]", RunRegion},
        {"materials", "materials [--data DIR] [--kind KIND]", RunMaterials},
        {"calc", "calc FILE... [--json] [--data DIR] [--prefer-file-materials]", RunCalc},
        {"export", "export FILE.kvrb [-o FILE.xml]", RunExport},
        {"import", "import FILE.xml -o FILE.kvrb", RunImport},
        {"search", "search FILE [--kind KIND] [--material NAME] [--title TEXT] [--json]", RunSearch},
        {"replace", "replace --kind KIND --from NAME --to NAME [--thickness MM] (FILE -o OUT | --folder SRC --to-folder DST)",
         RunReplace},
#ifdef KALVORA_WITH_PRINT
        {"report", "report FILE... [-o OUT.pdf | --out-dir DIR] [--data DIR] [--prefer-file-materials]", RunReport},
#endif
    };
    return commands;
}

bool IsRepeatedOption(std::vector<std::string>& given, const std::string& option)
{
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
