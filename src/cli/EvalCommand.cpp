#include "cli/Commands.h"

#include <iostream>

namespace kalvora::cli {

int RunEval(const std::vector<std::string>& args)
{
    std::cerr << "kalvora-cli eval: not available yet\n";
    return 2;
}

} // namespace kalvora::cli
