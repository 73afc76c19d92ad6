#include "model/CalculationRun.h"

#include <atomic>

namespace kalvora {

namespace {
std::atomic<std::uint64_t> gLastRun{0};
// Each thread takes its run numbers a block at a time, so that a run does not wait on the other
// threads' processors for its number; the blocks never overlap.
constexpr std::uint64_t kRunsPerBlock = 4096;
thread_local std::uint64_t tNextRun = 0;
thread_local std::uint64_t tBlockEnd = 0;
} // namespace

TCalculationRun::TCalculationRun()
{
    if (tNextRun == tBlockEnd) {
        tNextRun = gLastRun.fetch_add(kRunsPerBlock, std::memory_order_relaxed) + 1;
        tBlockEnd = tNextRun + kRunsPerBlock;
    }
    FCurrent = tNextRun++;
}

TCalculationRun::~TCalculationRun()
{
    FCurrent = 0;
}

} // namespace kalvora
