// A headless replay of a recorded 2000-day demonstration: the control room's own code run
// from the journal with no screen and no waits. Compare its simulated hours per second
// with headless_bench's unattended run of the same length.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "journal/Journal.h"
#include "journal/JournalPlatform.h"
#include "simulator/Launch.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

namespace {

// F7 RUN UNTIL 2000 and DEMO on the first screen of seed 1, recorded on the test platform.
std::string RecordDemonstration() {
    platform::TestPlatform io{true, 30000.0f};
    io.PushKey(platform::FunctionKey(7), 0.05);
    for (char c : std::string("RUN UNTIL 2000\r")) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), 0.06);
    io.PushKey(platform::FunctionKey(7), 6.0);
    for (char c : std::string("DEMO\r")) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), 6.01);
    std::string journal;
    simulator::JournalHeader header;
    header.seed = 1;
    simulator::RecordingPlatform recording(
        io,
        [&journal](const std::string& text) {
            journal += text;
            return std::string();
        },
        header);
    screen::Simulator sim(recording);
    simulator::Options options;
    options.seed = 1;
    simulator::ApplyOptions(sim, options);
    try {
        simulator::RunSimulator(sim, nullptr, {});
    } catch (const platform::ProgramEnded&) {}
    return journal;
}

void BM_HeadlessReplay2000DayRun(benchmark::State& state) {
    testing_files::ScratchDirectory dir;
    simulator::Journal journal;
    if (!simulator::ParseJournal(RecordDemonstration(), journal).empty()) {
        state.SkipWithError("the recorded journal does not load");
        return;
    }
    int64_t hours = 0;
    for (auto _ : state) {
        // The program moves the journal it has read into the platform; the copy is not timed.
        state.PauseTiming();
        simulator::Journal copy = journal;
        state.ResumeTiming();
        simulator::ReplayingPlatform io(nullptr, std::move(copy));
        screen::Simulator sim(io);
        simulator::Options options;
        options.seed = 1;
        simulator::ApplyOptions(sim, options);
        sim.display.unseen = true;  // as HeadlessReplayMain runs it
        try {
            simulator::RunSimulator(sim, nullptr, {});
        } catch (const simulator::ReplayFinished&) {}
        hours += static_cast<int64_t>(sim.plant.day) * 24;
    }
    state.SetItemsProcessed(hours);
    state.counters["journal_lines"] = static_cast<double>(journal.events.size());
}
BENCHMARK(BM_HeadlessReplay2000DayRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
