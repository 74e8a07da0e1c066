// Whole runs without a screen: one 2000-day unattended run (the time of one headless run),
// and a range of seeds on every core (items per second are simulated hours per second over
// all cores).

#include <benchmark/benchmark.h>

#include <thread>

#include "plant/UnattendedRun.h"
#include "simulator/Headless.h"

namespace {

void BM_Headless2000DayRun(benchmark::State& state) {
    int64_t passes = 0;
    for (auto _ : state) {
        plant::UnattendedRun run = plant::StartUnattendedRun(1, 2000, {});
        benchmark::DoNotOptimize(plant::RunUnattended(run));
        passes += run.passes;
    }
    state.SetItemsProcessed(passes);
}
BENCHMARK(BM_Headless2000DayRun)->Unit(benchmark::kMillisecond);

void BM_SeedRangeOnEveryCore(benchmark::State& state) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const simulator::SeedRange range{1, static_cast<uint64_t>(cores) * 4};
    int64_t hours = 0;
    for (auto _ : state) {
        for (const simulator::HeadlessSummary& s : simulator::RunSeedRange(range, 2000, false)) hours += s.days * 24;
    }
    state.SetItemsProcessed(hours);
    state.counters["cores"] = cores;
}
BENCHMARK(BM_SeedRangeOnEveryCore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
