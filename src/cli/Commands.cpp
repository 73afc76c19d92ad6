#include "cli/Commands.h"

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
#ifdef KALVORA_WITH_QT
        {"report", "report FILE... [-o OUT.pdf | --out-dir DIR] [--data DIR] [--prefer-file-materials]", RunReport},
#endif
    };
    return commands;
}

} // namespace kalvora::cli
