// The autosave of one midnight: the run as a snapshot with its session, encoded, checked by
// reading it back and written through a temporary file renamed over AUTOSAVE.snap (every
// plant field is stored whatever the day; 30 scheduled events still to come). A displayed
// hour lasts 0.1 s; the save must be a small part of it.

#include <benchmark/benchmark.h>

#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/Autosave.h"
#include "simulator/Instructor.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

namespace {

void BM_AutosaveAtMidnight(benchmark::State& state) {
    testing_files::ScratchDirectory dir;
    platform::TestPlatform io;
    screen::Simulator sim(io);
    simulator::StartSimulator(sim);
    for (int16_t day = 32; day < 62; ++day) sim.pendingEvents.push_back({day, 2, plant::EventKind::TurbineTrip, 0, ""});
    const simulator::SessionInfo session = simulator::DescribeSession("h.jnl", "h.csv", {"--seed", "7", "--log=h.csv"});
    simulator::AutosaveState kept{session, {}};
    kept.startDay = 0;
    for (auto _ : state) {
        simulator::AutosaveAtMidnight(sim, kept, simulator::TakeSnapshot(sim, {}));
    }
    if (kept.failureShown) state.SkipWithError("the autosave could not be written");
}
BENCHMARK(BM_AutosaveAtMidnight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
