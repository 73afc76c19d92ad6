#include "calc/UnfloorLineHeatTransfer.h"

#include "model/PartRoundOffUtils.h"

#include <cmath>

namespace kalvora {

// ---- the formulas ---------------------------------------------------------------------------

Extended DefaultUnfloorLineHeatTransfer(Extended teibanHeight)
{
    const Extended h = teibanHeight;
    if (h >= 1)
        return 1.58L;
    if (h >= 0)
        return 0.99L;
    const Extended depth = std::fabs(h);
    if (depth <= 0.05L)
        return 0.98L;
    if (depth <= 0.5L)
        return 1.47L;
    if (depth <= 1)
        return 1.7L;
    if (depth <= 2)
        return 1.95L;
    if (depth <= 5)
        return 2.43L;
    return 3.24L;
}

int UnfloorHeatResistanceClass(Extended resistance)
{
    const Extended r = resistance;
    if (r < 1 || r > 10)
        return 0;
    if (r >= 5)
        return 5;
    return static_cast<int>(r); // 1 ≤ r < 5
}

std::optional<int> UnfloorTableColumn(Extended slabWidth, Extended slabResistance)
{
    const Extended w = slabWidth;
    const Extended r = slabResistance;
    if (w < 0.3L) {
        if (r < 1)
            return 0;
        return std::nullopt;
    }
    if (r < 1 || r > 10)
        return std::nullopt;
    const int band = w < 0.45L ? 0 : w < 0.9L ? 5 : 10;
    return band + UnfloorHeatResistanceClass(r);
}

bool IsUnfloorDeepFormula(const TUnfloorFormulaValues& v)
{
    return v.W1 > 1 || v.H2 < -1;
}

namespace {

// base^exponent for a positive exponent; 0 for a zero base, nothing for a negative one.
std::optional<Extended> Power(Extended base, Extended exponent)
{
    if (base == 0)
        return Extended(0);
    if (base < 0 || !std::isfinite(base))
        return std::nullopt;
    return std::pow(base, exponent);
}

} // namespace

std::optional<Extended> UnfloorFormulaLineHeatTransfer(const TUnfloorFormulaValues& v)
{
    Extended psi = 0;
    if (IsUnfloorDeepFormula(v)) {
        const Extended s = v.R1 + v.R4;
        if (s >= 3) {
            const auto p = Power(s, 0.08L);
            if (!p)
                return std::nullopt;
            psi = 1.80L - 1.47L * *p;
        } else {
            const auto p = Power(s, 0.15L);
            if (!p)
                return std::nullopt;
            psi = 1.80L - 1.36L * *p;
        }
    } else {
        const auto wallTerm = Power((v.H1 + v.W1) * v.R1 + (v.H1 - v.H2) * v.R4, 0.15L);
        const auto slabTerm = Power((v.R2 + 0.5L * v.R3) * v.W, 0.5L);
        if (!wallTerm || !slabTerm)
            return std::nullopt;
        psi = 1.80L - 1.36L * *wallTerm - *slabTerm * (6.14L - v.R1) * 0.01L;
    }
    if (!std::isfinite(psi))
        return std::nullopt;
    psi = PartRoundOff(TBuildingDataType::dtHeatTransferCoefficient, psi);
    if (psi < 0.05L)
        psi = 0.05L;
    return psi;
}

} // namespace kalvora
