#include "cli/Commands.h"

#include "base/NumberText.h"
#include "model/Expression.h"
#include "model/PartRoundOffUtils.h"

#include <iostream>

namespace kalvora::cli {

// Evaluates a formula the way the model does: an area has its operator signs replaced, is mapped
// to half-width characters and rounded to two decimals; a length (--length) is taken as typed and
// truncated to two decimals.
int RunEval(const std::vector<std::string>& args)
{
    // The formula itself may begin with "-", so only an exact leading "--length" is an option.
    const bool isLength = args.size() == 2 && args[0] == "--length";
    if (!(args.size() == 1 && args[0] != "--length") && !isLength) {
        std::cerr << UsageLine("eval");
        return 2;
    }
    const std::string& formula = args.back();
    if (IsFormulaInputTooLong(formula, !isLength)) {
        std::cerr << "kalvora-cli eval: " << kFormulaTooLongMessage << '\n';
        return 1;
    }
    TExpression expression;
    const Extended value = isLength ? expression.Calc(formula) : expression.Calc(PrepareAreaFormula(formula));
    if (expression.IsError()) {
        std::cout << "error " << expression.Errors << '\n';
        return 1;
    }
    const Extended rounded = isLength ? PartRoundDown(TBuildingDataType::dtLength, value)
                                      : PartRoundOff(TBuildingDataType::dtArea, value);
    std::cout << FloatToText(rounded) << '\n';
    return 0;
}

} // namespace kalvora::cli
