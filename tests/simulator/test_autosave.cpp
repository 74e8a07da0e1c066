// The session kept in AUTOSAVE.snap: written when the program is asked to end, with the
// session's details, at the midnights after the run's first day (a failure said once on the
// message line), and named on a new run's first screen without being touched.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/Autosave.h"
#include "simulator/Instructor.h"
#include "simulator/Options.h"
#include "exercise/Snapshot.h"
#include "simulator/StartUp.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchDirectory.h"

namespace {

using platform::ProgramEnded;

std::string FileText(const char* name) {
    std::string text;
    if (FILE* f = std::fopen(name, "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

TEST(Autosave, AskedToEndTheRunIsKeptAsItStandsWithTheSession) {
    testing_files::ScratchDirectory dir;
    platform::TestPlatform io;
    io.askEndAt = 30.0;
    screen::Simulator sim(io);
    sim.rng.FixSequence(5);
    simulator::SessionInfo session{"trainee1", "h.jnl", "h.csv", {"--seed", "5", "--log=h.csv"}};
    try {
        simulator::RunSimulator(sim, nullptr, "", {}, &session);
        FAIL() << "the run did not end";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.status, 129);
    }
    EXPECT_EQ(io.endLine, "TALVERN.001: session kept; go on with: TALVERN.001 --resume AUTOSAVE.snap");
    simulator::Snapshot kept;
    ASSERT_EQ(simulator::ReadSnapshot(simulator::kAutosaveFile, kept), "");
    ASSERT_TRUE(kept.session);
    EXPECT_EQ(*kept.session, session);
    EXPECT_EQ(kept.plant.day, sim.plant.day);
    EXPECT_EQ(kept.plant.hour, sim.plant.hour);
    EXPECT_EQ(kept.plant.coreTemp, sim.plant.coreTemp);
    EXPECT_EQ(kept.random.state, sim.rng.State().state);
}

TEST(Autosave, ANewRunNamesTheSavedSessionAndKeepsItUntilItsOwnMidnight) {
    testing_files::ScratchDirectory dir;
    platform::TestPlatform io;
    screen::Simulator sim(io);
    simulator::StartSimulator(sim);
    sim.plant.day = 40;
    sim.plant.hour = 5;
    ASSERT_EQ(simulator::WriteAutosave(simulator::TakeSnapshot(sim, {}), {}), "");
    const std::string old = FileText(simulator::kAutosaveFile);

    // The first screen says so, for three seconds a line.
    platform::TestPlatform io2;
    io2.askEndAt = 3.5;
    screen::Simulator next(io2);
    simulator::SessionInfo session;
    EXPECT_THROW(simulator::RunSimulator(next, nullptr, "", {}, &session), ProgramEnded);
    EXPECT_NE(io2.screen.Text(23, 1, 80).find(simulator::kSavedSessionHow), std::string::npos)
        << io2.screen.Text(23, 1, 80);

    // Its midnights: the run's first day is not one, the next is.
    ASSERT_EQ(simulator::WriteAutosave(simulator::TakeSnapshot(sim, {}), {}), "");
    platform::TestPlatform io3;
    screen::Simulator run(io3);
    simulator::StartSimulator(run);
    simulator::InstructorStation station;
    simulator::AutosaveState state;
    station.onMidnight = [&state](screen::Simulator& s, const simulator::Snapshot& point) {
        simulator::AutosaveAtMidnight(s, state, point);
    };
    run.plant.day = 1;
    run.plant.hour = 0;
    station.HourStarts(run);
    EXPECT_EQ(FileText(simulator::kAutosaveFile), old);
    run.plant.day = 2;
    station.HourStarts(run);
    simulator::Snapshot kept;
    ASSERT_EQ(simulator::ReadSnapshot(simulator::kAutosaveFile, kept), "");
    EXPECT_EQ(kept.plant.day, 2);
    EXPECT_EQ(kept.plant.hour, 0);
}

TEST(Autosave, NoAutosaveIsAnOptionTheNextRunKeeps) {
    const simulator::ParsedOptions parsed = simulator::ParseOptions({"--no-autosave", "--seed", "3"});
    ASSERT_EQ(parsed.outcome, simulator::ParsedOptions::Outcome::Run);
    EXPECT_TRUE(parsed.options.noAutosave);
    const simulator::ParsedOptions again = simulator::ParseOptions(simulator::OptionArguments(parsed.options));
    EXPECT_TRUE(again.options.noAutosave);
    EXPECT_EQ(simulator::ParseOptions({"--no-autosave=1"}).outcome, simulator::ParsedOptions::Outcome::Refused);
}

TEST(Autosave, AFullDiskIsSaidOnceAndTheRunGoesOn) {
    testing_files::ScratchDirectory dir;
    platform::TestPlatform io;
    screen::Simulator sim(io);
    simulator::StartSimulator(sim);
    simulator::AutosaveState state;
    state.startDay = 1;
    {
        testing_files::FileSizeLimit full(40);
        sim.plant.day = 2;
        simulator::AutosaveAtMidnight(sim, state, simulator::TakeSnapshot(sim, {}));
        EXPECT_NE(io.screen.Text(23, 1, 80).find(simulator::kAutosaveFailed), std::string::npos);
        sim.display.messageText.clear();
        io.screen.Clear();
        sim.plant.day = 3;
        simulator::AutosaveAtMidnight(sim, state, simulator::TakeSnapshot(sim, {}));
        EXPECT_EQ(io.screen.Text(23, 1, 80).find(simulator::kAutosaveFailed), std::string::npos) << "said once";
    }
    std::error_code ignored;
    EXPECT_FALSE(std::filesystem::exists(simulator::kAutosaveFile, ignored));
}

}  // namespace
