#pragma once
// Whole runs of the simulator on the test platform with their run log kept in memory, as
// the trainer's report reads them afterwards: a meltdown driven by the rods, a long
// demonstration through its outages, and a demonstration with the training failures and
// an accident called on the first day. Used by the report tests and by the program that writes
// these logs for the browser test.

#include <cstdint>
#include <functional>
#include <string>

#include "common/RunFile.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/Cycle.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

namespace run_logs {

struct LoggedRun {
    std::string log;  // the whole file as the simulator writes it
    common::RunRecord record;
    bool handedOver = false;  // the run ended in the hand-over to the evaluation
    int hours = 0;
};

inline void Type(platform::TestPlatform& io, const std::string& text, double at) {
    for (char c : text) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), at);
}

// A run from the simulator's start-up, in a scratch working directory, the clock starting
// at 10:00 and the generator's sequence fixed by `seed`. `setUp` schedules keys and sets
// options; the run goes until it hands over or `hourLimit` hours have been computed.
inline LoggedRun RunWithLog(uint64_t seed, bool failures, int hourLimit,
                            const std::function<void(platform::TestPlatform&)>& setUp) {
    testing_files::ScratchDirectory dir;
    platform::TestPlatform io{true, 36000.0f};
    screen::Simulator sim{io};
    sim.rng.FixSequence(seed);
    sim.training.failures = failures;
    simulator::StartSimulator(sim);

    LoggedRun run;
    simulator::RunLog log;
    log.Open([&run](const std::string& text) {
        run.log += text;
        return std::string();
    });
    setUp(io);
    try {
        simulator::RunCycle(
            sim, screen::CycleEntry::DisplayPass,
            [&](screen::CycleEntry next) {
                if (next == screen::CycleEntry::SimulateHour) ++run.hours;
                return run.hours < hourLimit;
            },
            &log);
    } catch (const platform::ProgramEnded& e) {
        run.handedOver = e.kind == platform::ProgramEnded::Kind::Replaced && e.program == "TALVERN.002";
    }
    common::ReadRunFile(run.record);
    return run;
}

// The rods pulled all the way out on the cold plant with no coolant pumped: the core melts
// within a day or two.
inline LoggedRun MeltdownRun() {
    return RunWithLog(3, false, 24 * 20, [](platform::TestPlatform& io) {
        io.PushKey(platform::FunctionKey(2), 0.3);
        Type(io, "100\r", 0.4);
    });
}

// The demonstration from the first screen to the last day `lastDay` (RUN UNTIL), through
// its refuelling and repair outages.
inline LoggedRun DemonstrationRun(uint64_t seed, int lastDay, bool failures = false, bool accident = false) {
    return RunWithLog(seed, failures, 24 * 3 * lastDay, [&](platform::TestPlatform& io) {
        io.PushKey(platform::FunctionKey(7), 0.3);
        Type(io, "RUN UNTIL " + std::to_string(lastDay) + "\r", 0.4);
        if (accident) {
            // The accident today, and command mode again for the demonstration.
            Type(io, "ACCIDENT\r", 7.0);
            io.PushKey(platform::FunctionKey(7), 8.0);
            Type(io, "DEMO\r", 8.1);
        } else {
            Type(io, "DEMO\r", 7.0);
        }
    });
}

// A demonstration with the training failures and an accident on its first day: the first
// seed from 1 whose accident is a failure the status message reports (a failed pump or
// pump power, or a coolant leak) rather than the harmless one.
inline LoggedRun FailureRun(int lastDay) {
    for (uint64_t seed = 1;; ++seed) {
        LoggedRun run = DemonstrationRun(seed, lastDay, true, true);
        const bool failed = run.log.find("Failure!") != std::string::npos ||
                            run.log.find("Coolant Leak Detected!") != std::string::npos;
        if (failed || seed == 20) return run;
    }
}

}  // namespace run_logs
