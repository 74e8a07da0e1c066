// The plant computation of one hour, for a plant at full power under automatic control
// with automatic damage control and demand changes on: items per second are simulated
// hours per second.

#include <benchmark/benchmark.h>

#include "PlantFixture.h"
#include "plant/PlantHour.h"

namespace {

// Answers the plant's requests without doing anything; the clock moves one tick a reading.
struct QuietEvents : plant::PlantEvents {
    float now = 36000.0f;
    void Siren() override {}
    void SuspendKeys() override {}
    void ArmKeys() override {}
    void RunPretest() override {}
    void StartOutage() override {}
    void EndRun() override {}
    void StatusLineChanged() override {}
    float TimeOfDay() override { return now += 1.0f / 18.2f; }
};

void BM_PlantHourAtFullPower(benchmark::State& state) {
    common::Random rng(20240601);
    QuietEvents events;
    const plant::PlantState fullPower = planttest::PlantAtFullPower(rng, events);
    plant::PlantState p = fullPower;
    p.demandChanges = 1;
    p.autoDamageControl = 1;
    int hours = 0;
    for (auto _ : state) {
        // Back to the full-power plant now and then, before the fuel runs down far.
        if (++hours == 1000) {
            hours = 0;
            p = fullPower;
            p.demandChanges = 1;
            p.autoDamageControl = 1;
        }
        p.keysArmed = 1;
        benchmark::DoNotOptimize(plant::SimulatePlantHour(p, rng, events));
        planttest::AuxPumpReport(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlantHourAtFullPower);

}  // namespace

BENCHMARK_MAIN();
