// Formula evaluator on arbitrary bytes: every input must give a finite value and an error code of
// 0, 1 or 2 — never a crash, a hang, an exception or a value left over from an invalid formula.
#include "model/Expression.h"
#include "model/PartRoundOffUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(kalvora::TExpression& expression, std::string_view formula)
{
    const kalvora::Extended value = expression.Calc(formula);
    if (!std::isfinite(value) || expression.Errors < 0 || expression.Errors > 2)
        std::abort();
    if (expression.IsError() && value != 0)
        std::abort();
    const kalvora::Extended area = kalvora::PartRoundOff(kalvora::TBuildingDataType::dtArea, value);
    const kalvora::Extended length = kalvora::PartRoundDown(kalvora::TBuildingDataType::dtLength, value);
    if (!std::isfinite(area) || !std::isfinite(length))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static kalvora::TExpression expression; // reused, as a part reuses its evaluator
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(expression, text);
    Check(expression, kalvora::PrepareAreaFormula(text));
    return 0;
}
