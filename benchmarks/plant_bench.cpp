// The plant computation of one hour, for a plant at full power under automatic control
// with automatic damage control and demand changes on: items per second are simulated
// hours per second.

#include <benchmark/benchmark.h>

#include "PlantFixture.h"

namespace {

void BM_PlantHourAtFullPower(benchmark::State& state) {
    planttest::FullPowerRun run(20240601);
    for (auto _ : state) benchmark::DoNotOptimize(run.Hour());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlantHourAtFullPower);

}  // namespace

BENCHMARK_MAIN();
