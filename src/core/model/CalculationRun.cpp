#include "model/CalculationRun.h"

#include <atomic>

namespace kalvora {

namespace {
std::atomic<std::uint64_t> gLastRun{0};
}

TCalculationRun::TCalculationRun()
{
    FCurrent = gLastRun.fetch_add(1, std::memory_order_relaxed) + 1;
}

TCalculationRun::~TCalculationRun()
{
    FCurrent = 0;
}

} // namespace kalvora
