/*
 * Micro-benchmarks of three number helpers: Normalize15, area rounding through PartRoundOff, and
 * FloatToText. Each is fed a value that grows by 0.001 every iteration.
 */
#include "base/NumberText.h"
#include "model/PartRoundOffUtils.h"

#include <benchmark/benchmark.h>

using namespace kalvora;

// N runs on every rounding path, so its speed bounds the whole calculation.
static void BM_Normalize15(benchmark::State& state)
{
    Extended v = 0.123456789012345678L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Normalize15(v));
        // Stepping the input each iteration keeps the compiler from folding the call on one
        // constant argument.
        v += 0.001L;
    }
}
BENCHMARK(BM_Normalize15);

static void BM_PartRoundOffArea(benchmark::State& state)
{
    Extended v = 12.345L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PartRoundOff(TBuildingDataType::dtArea, v));
        v += 0.001L;
    }
}
BENCHMARK(BM_PartRoundOffArea);

static void BM_FloatToText(benchmark::State& state)
{
    Extended v = 0.38L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToText(v));
        v += 0.001L;
    }
}
BENCHMARK(BM_FloatToText);
