// Runs without a screen: the same seed gives the same run file and log every time, a range
// of seeds gives what single runs give, the control room's own demonstration of a seed ends
// in the same run file, and the options that start them are checked before anything runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "OptionCases.h"
#include "common/RunFile.h"
#include "evaluator/Evaluation.h"
#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"
#include "plant/RunRecord.h"
#include "platform/Files.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/Cycle.h"
#include "simulator/Headless.h"
#include "simulator/Launch.h"
#include "simulator/Options.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

namespace {

struct Headless {
    simulator::HeadlessSummary summary;
    std::vector<uint8_t> runFile;
    std::string log;
};

Headless RunInMemory(uint64_t seed, int16_t days, bool failures) {
    Headless h;
    simulator::RunLog log;
    log.Open([&h](const std::string& text) {
        h.log += text;
        return std::string();
    });
    plant::PlantState p;
    h.summary = simulator::RunHeadlessSeed(seed, days, failures, &log, nullptr, &p);
    h.runFile = common::EncodeRunRecord(plant::MakeRunRecord(p, 0));
    return h;
}

TEST(Headless, TheSameSeedAndDaysGiveTheSameBytesEveryTime) {
    for (bool failures : {false, true}) {
        SCOPED_TRACE(failures);
        const Headless a = RunInMemory(14, 300, failures);
        const Headless b = RunInMemory(14, 300, failures);
        EXPECT_EQ(a.runFile, b.runFile);
        EXPECT_EQ(a.log, b.log);
        EXPECT_GT(a.log.size(), 1000u);
        EXPECT_NE(a.runFile, RunInMemory(15, 300, failures).runFile);
    }
}

// Seeds found with --seeds: each reaches one of the endings an unattended run can have
// (nobody at the desk orders an evacuation), or is stopped a year after its last day.
TEST(Headless, RunsEndByEachOfTheirEndings) {
    const struct {
        uint64_t seed;
        int16_t days;
        bool failures;
        plant::RunOutcome outcome;
        int16_t meltdownCode;
    } cases[] = {
        {1, 1000, false, plant::RunOutcome::FinalShutdown, 0},
        {6, 2000, false, plant::RunOutcome::LethalDose, 0},
        {490, 2000, true, plant::RunOutcome::Meltdown, 2},
        // A primary pump failure keeps the shutdown's core from cooling: the run is stopped.
        {1222, 2000, true, plant::RunOutcome::PassLimit, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const Headless h = RunInMemory(c.seed, c.days, c.failures);
        EXPECT_EQ(h.summary.outcome, c.outcome);
        EXPECT_EQ(h.summary.meltdownCode, c.meltdownCode);
        const common::RunRecord r = common::DecodeRunRecord(h.runFile);
        EXPECT_EQ(r.runLength, c.days);
        if (c.outcome == plant::RunOutcome::FinalShutdown) {
            EXPECT_GE(r.day, c.days);
        }
        if (c.outcome == plant::RunOutcome::PassLimit) {
            EXPECT_EQ(r.day, c.days + simulator::kDaysPastTheEnd);
        }
        if (c.outcome == plant::RunOutcome::Meltdown) {
            EXPECT_EQ(r.score, 0.0f);
        }
        // The last line of the log is the hour that ended the run.
        EXPECT_NE(h.log.rfind('\n', h.log.size() - 2), std::string::npos);
    }
}

// Every pass has its line, the one that starts an outage included (with the plant as the
// outage left it), so the log ends on the summary's last day: seed 1 crosses an outage in
// its first 300 days; seed 107 with failures ends in an outage that runs past the year
// after its last day.
TEST(Headless, EveryPassHasItsLineAcrossAnOutage) {
    for (const auto& [seed, days, failures] : {std::tuple{1, 300, false}, std::tuple{107, 1000, true}}) {
        SCOPED_TRACE(seed);
        const Headless h = RunInMemory(static_cast<uint64_t>(seed), static_cast<int16_t>(days), failures);
        ASSERT_GE(h.summary.outages, 1);
        std::vector<std::string> lines;
        for (size_t at = h.log.find('\n') + 1; at < h.log.size(); at = h.log.find('\n', at) + 1)
            lines.push_back(h.log.substr(at, h.log.find('\n', at) - at));
        int outageLines = 0;
        int previousDay = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t comma = lines[i].find(',');
            EXPECT_EQ(lines[i].substr(0, comma), std::to_string(i + 1));
            const int day = std::stoi(lines[i].substr(comma + 1));
            outageLines += day > previousDay + 1;
            previousDay = day;
        }
        EXPECT_GE(outageLines, h.summary.outages);  // a pretest after a start moves the clock a day too
        EXPECT_EQ(previousDay, h.summary.days);
    }
}

TEST(Headless, ARangeOfSeedsGivesWhatSingleRunsGive) {
    const simulator::SeedRange range{20, 27};
    const std::vector<simulator::HeadlessSummary> all = simulator::RunSeedRange(range, 400, true, 3);
    ASSERT_EQ(all.size(), 8u);
    for (uint64_t seed = range.first; seed <= range.last; ++seed) {
        const simulator::HeadlessSummary one = simulator::RunHeadlessSeed(seed, 400, true);
        EXPECT_EQ(simulator::SummaryCsvLine(all[seed - range.first]), simulator::SummaryCsvLine(one));
    }
}

// The control room's demonstration typed at once on the first screen of a seeded run, with
// the idle view cycling off, is the headless run of that seed: the same run file but for
// the wall-clock seconds.
TEST(Headless, TheControlRoomsDemonstrationEndsInTheSameRunFile) {
    const struct {
        uint64_t seed;
        bool failures;
    } runs[] = {{31, false}, {14, true}, {4, true}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.seed);
        testing_files::ScratchDirectory dir;
        const int16_t days = 120;
        platform::TestPlatform io{true, 30000.0f};
        screen::Simulator sim{io};
        sim.rng.FixSequence(run.seed);
        sim.training.failures = run.failures;
        simulator::StartSimulator(sim);
        // F7 in the first hour's pace, RUN UNTIL, and DEMO once the answer has stood.
        io.PushKey(platform::FunctionKey(7), 0.05);
        for (char ch : std::string("RUN UNTIL 120\r")) io.PushKey(platform::CharKey(static_cast<uint8_t>(ch)), 0.06);
        for (char ch : std::string("DEMO\r")) io.PushKey(platform::CharKey(static_cast<uint8_t>(ch)), 6.0);
        int hours = 0;
        try {
            simulator::RunCycle(sim, screen::CycleEntry::DisplayPass, [&](screen::CycleEntry next) {
                // Nobody watches a headless run: the views never cycle on the idle clock
                // (each cycling action would run the interrupted hour's message stage again).
                sim.display.autoView = false;
                if (next == screen::CycleEntry::SimulateHour) ++hours;
                return hours < 24 * 2 * days;  // a run that never ends fails below
            });
        } catch (const platform::ProgramEnded&) {}
        ASSERT_TRUE(sim.plant.autoControl);
        common::RunRecord room;
        ASSERT_EQ(common::ReadRunFile(room), platform::FileError::None);
        room.elapsedSeconds = 0;

        plant::PlantState p;
        simulator::RunHeadlessSeed(run.seed, days, run.failures, nullptr, nullptr, &p);
        EXPECT_EQ(common::EncodeRunRecord(room), common::EncodeRunRecord(plant::MakeRunRecord(p, 0)));
        EXPECT_GT(p.totalPower, 0);
    }
}

TEST(Headless, OptionsAreCheckedBeforeAnythingRuns) {
    using optiontest::Outcome;
    optiontest::ExpectOptions({
        {{"--headless"}, Outcome::Run, ""},
        {{"--headless", "--days", "32767", "--seed", "3", "--log", "x.csv", "--failures"}, Outcome::Run, ""},
        {{"--headless", "--seeds", "5-5"}, Outcome::Run, ""},
        {{"--days", "10"}, Outcome::Refused, "--days is for a run with --headless"},
        {{"--seeds", "1-2"}, Outcome::Refused, "--seeds is for a run with --headless"},
        {{"--headless", "--days", "0"}, Outcome::Refused, "--days needs a whole number from 1 to 32767"},
        {{"--headless", "--days", "32768"}, Outcome::Refused, "not '32768'"},
        {{"--headless", "--days", "-3"}, Outcome::Refused, "not '-3'"},
        {{"--headless", "--seeds", "9-2"}, Outcome::Refused, "--seeds needs a range A-B"},
        {{"--headless", "--seeds", "7"}, Outcome::Refused, "--seeds needs a range A-B"},
        {{"--headless", "--seeds", "0-1000000"}, Outcome::Refused, "at most 1000000 seeds"},
        {{"--headless", "--seeds", "1-3", "--seed", "1"}, Outcome::Refused, "takes neither --seed nor --log"},
        {{"--headless", "--seeds", "1-3", "--log", "a.csv"}, Outcome::Refused, "takes neither --seed nor --log"},
        {{"--headless", "--headless"}, Outcome::Refused, "--headless is given twice"},
        {{"--headless=1"}, Outcome::Refused, "--headless takes no value"},
    });
}

// The evaluation of a run file with the simulator's options, to its exit prompt: its
// report beside the log is written by then.
void Evaluate(const std::string& runFile, const std::vector<std::string>& options) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(platform::ReadFileBytes(runFile, bytes, false, 4096), platform::FileError::None);
    ASSERT_EQ(platform::WriteWholeFile(common::kRunFile, bytes), platform::FileError::None);
    platform::TestPlatform io;
    for (int i = 1; i <= 3; ++i) io.PushKey(platform::CharKey(' '), i);  // the record screens
    EXPECT_THROW(evaluator::RunEvaluation(io, options), platform::OutOfKeys);
    EXPECT_FALSE(platform::FileExists(common::kRunFile));
}

std::string Text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One run's figures are the same wherever they are read: the summary line, the --seeds CSV,
// the log's last line, the run file the evaluation judges and the evaluation's report (the
// last day, total power, net profit, meltdown, the seed, and the outages as the run file's
// maintenance and refuelling counts and the report's outages), with and without failures,
// seed 107 with failures among them (a plant that cannot come to its end).
TEST(Headless, TheSummaryTheCsvAndTheRunFileGiveTheSameFigures) {
    testing_files::ScratchDirectory dir;
    for (const uint64_t seed : {1u, 11u, 107u}) {
        for (const bool failures : {false, true}) {
            SCOPED_TRACE(std::to_string(seed) + (failures ? " with failures" : ""));
            simulator::Options o;
            o.headless = true;
            o.seed = seed;
            o.failures = failures;
            const std::string name = "run-" + std::to_string(seed) + (failures ? "-f" : "");
            o.runFile = name + ".cor";
            o.logFile = name + ".csv";
            testing::internal::CaptureStdout();
            ASSERT_EQ(simulator::HeadlessMain(o), 0);
            const std::string printed = testing::internal::GetCapturedStdout();
            const simulator::HeadlessSummary s =
                simulator::RunSeedRange({seed, seed}, simulator::kDefaultRunDays, failures, 1).front();
            EXPECT_EQ(printed, simulator::SummaryLine(s) + "\n");
            const std::string csv = simulator::SummaryCsvLine(s);
            EXPECT_TRUE(csv.starts_with(std::to_string(seed) + "," + std::to_string(s.days) + ",")) << csv;

            std::vector<uint8_t> bytes;
            ASSERT_EQ(platform::ReadFileBytes(o.runFile, bytes, false, 4096), platform::FileError::None);
            const common::RunRecord r = common::DecodeRunRecord(bytes);
            EXPECT_EQ(r.day, s.days);
            EXPECT_EQ(r.totalPower, s.totalPower);
            EXPECT_EQ(r.netProfit, s.netProfit);
            EXPECT_EQ(r.meltdownCode, s.meltdownCode);
            EXPECT_EQ(r.score, s.score);
            EXPECT_EQ(r.maintenanceCount + r.refuelCount, s.outages);
            EXPECT_NE(printed.find(": day " + std::to_string(r.day) + ","), std::string::npos) << printed;
            EXPECT_NE(printed.find(", outages " + std::to_string(s.outages) + ","), std::string::npos) << printed;
            EXPECT_NE(csv.find("," + std::to_string(s.outages) + ","), std::string::npos) << csv;

            evaluator::RunLog log;
            ASSERT_FALSE(evaluator::ReadRunLog(o.logFile, log));
            EXPECT_EQ(log.hours.back()[evaluator::LogColumn::Day], s.days);
            EXPECT_EQ(log.hours.back()[evaluator::LogColumn::NetProfit], s.netProfit);
            const std::vector<evaluator::RunEvent> events = evaluator::FindRunEvents(log);
            EXPECT_EQ(
                std::count_if(events.begin(), events.end(),
                              [](const evaluator::RunEvent& e) { return e.kind == evaluator::EventKind::Outage; }),
                s.outages);

            std::vector<std::string> handedOver{"--seed", std::to_string(seed), "--log", o.logFile};
            if (failures) handedOver.insert(handedOver.begin(), "--failures");
            Evaluate(o.runFile, handedOver);
            const std::string page = Text(name + ".html");
            EXPECT_NE(page.find("seed <b>" + std::to_string(seed) + "</b>"), std::string::npos);
            EXPECT_NE(page.find("<tr><td>Days Simulated</td><td>" + std::to_string(s.days) + " ("), std::string::npos);
            EXPECT_NE(page.find("<tr><td>Events</td><td>" + std::to_string(s.outages) +
                                (s.outages == 1 ? " outage, " : " outages, ")),
                      std::string::npos);
            EXPECT_NE(page.find(" (" + std::to_string(r.maintenanceCount) + ")</td></tr>"), std::string::npos);
        }
    }
}

TEST(Headless, TheProgramWritesTheRunFileAndTheLogAndNothingWhenTheLogCannotBeOpened) {
    testing_files::ScratchDirectory dir;
    simulator::Options o;
    o.headless = true;
    o.seed = 5;
    o.days = 60;
    o.logFile = "run.csv";
    o.runFile = common::kRunFile;
    EXPECT_EQ(simulator::HeadlessMain(o), 0);
    EXPECT_TRUE(platform::FileExists(common::kRunFile));
    EXPECT_TRUE(platform::FileExists("run.csv"));

    testing_files::ScratchDirectory other;
    o.logFile = "missing-folder/run.csv";
    EXPECT_EQ(simulator::HeadlessMain(o), 1);
    EXPECT_FALSE(platform::FileExists(common::kRunFile));
}

}  // namespace
