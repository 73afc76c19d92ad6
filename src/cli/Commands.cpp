#include "cli/Commands.h"

namespace kalvora::cli {

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"eval", "eval [--length] FORMULA", RunEval},
    };
    return commands;
}

} // namespace kalvora::cli
