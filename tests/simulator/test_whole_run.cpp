// Whole runs of the simulator on the test platform, its virtual clock passing every wait at
// once: a demonstration typed at the command prompt on the cold start, with a last day set,
// through the pretest and the automatic outages to the end of the run, the run file, the
// evaluation's verdict and, on R, the next run. Every field stays in range at every hour.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/HighScores.h"
#include "common/RunFile.h"
#include "evaluator/Evaluation.h"
#include "evaluator/Verdict.h"
#include "plant/PlantFixture.h"
#include "platform/Files.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/Cycle.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

namespace {

using screen::CycleEntry;

// Keeps the screen as it stood at the last wait for a key (the evaluation's exit prompt,
// before R clears it).
struct LastWaitPlatform : platform::TestPlatform {
    platform::TextScreen lastWait;
    std::optional<platform::Key> WaitKey(double seconds) override {
        lastWait = screen;
        return TestPlatform::WaitKey(seconds);
    }
};

// Counts the pretests of a run: the times the message line comes to show the pre-heating.
struct PretestCountingPlatform : platform::TestPlatform {
    using TestPlatform::TestPlatform;
    int preheats = 0;
    bool shown = false;
    void WaitTicks(double ticks) override {
        const bool now = screen.Text(23, 1, 54).find("PRE-HEATING REACTOR CORE") != std::string::npos;
        if (now && !shown) ++preheats;
        shown = now;
        TestPlatform::WaitTicks(ticks);
    }
};

struct RunResult {
    common::RunRecord record;
    int hours = 0;
    int outageStarts = 0;  // display passes entered from an hour's computation
    int pretests = 0;      // hours in which the pretest's pre-heating began
    std::string firstFault;
    bool handedOver = false;
};

// Characters typed at `at` virtual seconds.
void Type(platform::TestPlatform& io, const std::string& text, double at) {
    for (char c : text) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), at);
}

// One simulator run from its start-up, the clock starting at `timeOfDay` (which seeds the
// generator): on the first screen the operator presses F7 and types RUN UNTIL with
// `lastDay` and, once its answer has stood its five seconds, DEMO.
RunResult RunDemonstration(float timeOfDay, int lastDay) {
    PretestCountingPlatform io{true, timeOfDay};
    screen::Simulator sim{io};
    simulator::StartSimulator(sim);
    io.PushKey(platform::FunctionKey(7), 0.3);
    Type(io, "RUN UNTIL " + std::to_string(lastDay) + "\r", 0.4);
    Type(io, "DEMO\r", 7.0);

    RunResult r;
    CycleEntry previous = CycleEntry::DisplayPass;
    try {
        simulator::RunCycle(sim, CycleEntry::DisplayPass, [&](CycleEntry next) {
            if (next == CycleEntry::SimulateHour) {
                ++r.hours;
                const auto faults = planttest::RangeFaults(sim.plant);
                if (!faults.empty() && r.firstFault.empty()) {
                    r.firstFault = "day " + std::to_string(sim.plant.day) + ": " + faults.front();
                }
            }
            if (previous == CycleEntry::SimulateHour && next == CycleEntry::DisplayPass && sim.cycle.fullRedraw) {
                ++r.outageStarts;
            }
            previous = next;
            return r.hours < 24 * 2 * lastDay;  // a run that never ends fails below
        });
    } catch (const platform::ProgramEnded& e) {
        r.handedOver = e.kind == platform::ProgramEnded::Kind::Replaced && e.program == "TALVERN.002";
    }
    common::ReadRunFile(r.record);
    r.pretests = io.preheats;
    return r;
}

TEST(WholeRun, ADemonstrationRunsThroughItsOutagesToTheEvaluationAndANewRun) {
    int finalShutdowns = 0;
    for (float timeOfDay : {1000.0f, 20000.0f, 43210.5f, 70000.0f}) {
        testing_files::ScratchDirectory dir;
        const int lastDay = 900;  // not the default 1000: RUN UNTIL set it
        const RunResult r = RunDemonstration(timeOfDay, lastDay);
        const common::RunRecord& run = r.record;
        SCOPED_TRACE("start " + std::to_string(timeOfDay) + ": " + std::to_string(r.hours) + " hours, day " +
                     std::to_string(run.day));
        EXPECT_EQ(r.firstFault, "");
        ASSERT_TRUE(r.handedOver);
        ASSERT_TRUE(platform::FileExists(common::kRunFile));
        EXPECT_EQ(run.runLength, lastDay);
        EXPECT_EQ(run.meltdownCode, 0);
        EXPECT_GE(run.maintenanceCount + run.refuelCount, 1);
        EXPECT_EQ(run.maintenanceCount + run.refuelCount, r.outageStarts);
        EXPECT_GE(r.pretests, 1);
        EXPECT_GT(run.totalPower, 0);
        if (run.day >= lastDay) ++finalShutdowns;

        // The evaluation judges the run file, keeps the records and starts the simulator
        // again on R.
        LastWaitPlatform evaluation;
        double at = 1;
        for (int i = 0; i < 3; ++i) evaluation.PushKey(platform::CharKey(' '), at++);  // record screens
        evaluation.PushKey(platform::CharKey('r'), at++);
        std::string replacement;
        try {
            evaluator::RunEvaluation(evaluation);
        } catch (const platform::ProgramEnded& e) {
            replacement = e.program;
        }
        EXPECT_EQ(replacement, "TALVERN.001");
        EXPECT_FALSE(platform::FileExists(common::kRunFile));
        const evaluator::Verdict verdict = evaluator::ChooseVerdict(run);
        EXPECT_EQ(evaluation.lastWait.Text(2, verdict.titleColumn, static_cast<int>(verdict.title.size())),
                  verdict.title);
        EXPECT_EQ(evaluation.lastWait.Text(10, 14, 20), "              Days S");
        common::HighScores best;
        common::ReadHighScores(best);
        EXPECT_EQ(best.bestOutput, run.totalPower);

        // The fresh run starts from day 1 with the records it was given.
        platform::TestPlatform next{true, timeOfDay + 600};
        screen::Simulator fresh{next};
        simulator::StartSimulator(fresh);
        EXPECT_EQ(fresh.plant.day, 1);
        EXPECT_EQ(fresh.plant.bestOutput, run.totalPower);
        EXPECT_EQ(fresh.plant.maintenanceCount, 0);
    }
    EXPECT_GE(finalShutdowns, 2);
}

}  // namespace
