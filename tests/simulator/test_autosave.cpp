// The session kept in AUTOSAVE.snap: written when the program is asked to end, with the
// session's details, at the midnights after the run's first day (a failure said once on the
// message line), and named on a new run's first screen without being touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/RunFile.h"
#include "common/Sha256.h"

#include "exercise/Snapshot.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/Autosave.h"
#include "simulator/Headless.h"
#include "simulator/Instructor.h"
#include "simulator/Launch.h"
#include "simulator/Options.h"
#include "simulator/RunLog.h"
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

namespace {

// The control room of a resumed session: F7 QUIT once the start's notices have stood.
double g_quitAt = 4.0;
std::unique_ptr<platform::Platform> QuittingPlatform() {
    auto io = std::make_unique<platform::TestPlatform>();
    io->PushKey(platform::FunctionKey(7), g_quitAt);
    for (char c : std::string("QUIT\r")) io->PushKey(platform::CharKey(static_cast<uint8_t>(c)), g_quitAt + 0.1);
    return io;
}

// A run of seed 5 asked to end 30 s in, kept in the autosave with `session`.
void KeepSession(const simulator::SessionInfo& session) {
    platform::TestPlatform io;
    io.askEndAt = 30.0;
    screen::Simulator sim(io);
    sim.rng.FixSequence(5);
    EXPECT_THROW(simulator::RunSimulator(sim, nullptr, "", {}, &session), ProgramEnded);
}

void ResumeAndQuit(const std::vector<std::string>& arguments) {
    try {
        simulator::SimulatorMain(arguments, &QuittingPlatform);
        ADD_FAILURE() << "QUIT hands over";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.program, "TALVERN.002");
    }
    platform::DeleteFile(common::kRunFile);
}

}  // namespace

// A session kept with its journal and log goes on recording and logging when it is resumed:
// into new files beside the old ones, unless the resume names its own. The journal starts
// from a copy of the autosave made for it (the autosave is replaced at the next midnight),
// and replays to the same log.
TEST(Autosave, AResumedSessionRecordsAndLogsOnIntoNewFiles) {
    testing_files::ScratchDirectory dir;
    KeepSession({"trainee1", "h.jnl", "h.csv", {"--seed", "5"}});
    // The session's own files, as its journal and log left them.
    std::ofstream("h.jnl") << "";
    std::ofstream("h.csv") << "";
    const std::string autosave = FileText(simulator::kAutosaveFile);
    ASSERT_FALSE(autosave.empty());

    ResumeAndQuit({"--resume", simulator::kAutosaveFile});
    EXPECT_EQ(FileText("h.jnl"), "");
    EXPECT_EQ(FileText("h.csv"), "");
    EXPECT_EQ(FileText("h-start.snap"), autosave);
    const std::string journal = FileText("h-2.jnl");
    EXPECT_NE(journal.find("\nstart snapshot " + common::Sha256Hex(autosave) + " h-start.snap\n"), std::string::npos)
        << journal;
    const std::string log = FileText("h-2.csv");
    EXPECT_TRUE(log.starts_with(simulator::RunLogHeader() + "\n")) << log;
    EXPECT_GT(std::count(log.begin(), log.end(), '\n'), 2);

    // The new journal replays from its copy to the same log, whatever the autosave holds now.
    std::ofstream(simulator::kAutosaveFile) << "replaced at a later midnight";
    simulator::Options replay;
    replay.headless = true;
    replay.replayFile = "h-2.jnl";
    replay.logFile = "replayed.csv";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = simulator::HeadlessReplayMain(replay);
    testing::internal::GetCapturedStdout();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << said;
    EXPECT_EQ(FileText("replayed.csv"), log);

    // A resume that names its own journal and log records and logs there, and only there.
    std::ofstream(simulator::kAutosaveFile) << autosave;
    ResumeAndQuit({"--resume", simulator::kAutosaveFile, "--record", "k.jnl", "--log", "k.csv"});
    EXPECT_TRUE(FileText("k.jnl").find("\nstart snapshot " + common::Sha256Hex(autosave) + " k-start.snap\n") !=
                std::string::npos);
    EXPECT_FALSE(FileText("k.csv").empty());
    EXPECT_FALSE(std::filesystem::exists("h-3.jnl"));
    EXPECT_FALSE(std::filesystem::exists("h-3.csv"));

    // A snapshot that keeps no session starts no journal and no log.
    simulator::Snapshot plain;
    ASSERT_EQ(simulator::ReadSnapshot(simulator::kAutosaveFile, plain), "");
    plain.session.reset();
    ASSERT_EQ(simulator::WriteSnapshot("plain.snap", plain), "");
    const auto before = std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator());
    ResumeAndQuit({"--resume", "plain.snap", "--no-autosave"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), before);
}

// A kept journal and log that can no longer be made (their folder is gone) are left out: the
// session goes on without them, and nothing is made where they were.
TEST(Autosave, AResumedSessionGoesOnWithoutAJournalOrLogItCannotMake) {
    testing_files::ScratchDirectory dir;
    KeepSession({"trainee1", "gone/h.jnl", "gone/h.csv", {"--seed", "5"}});
    g_quitAt = 8.0;  // after the notice that says the log is left out
    ResumeAndQuit({"--resume", simulator::kAutosaveFile});
    g_quitAt = 4.0;
    EXPECT_FALSE(std::filesystem::exists("gone"));
    // Asked for on the command line, the same journal refuses the start, as any journal does.
    testing::internal::CaptureStderr();
    const int status = simulator::SimulatorMain({"--resume", simulator::kAutosaveFile, "--record", "gone/k.jnl"},
                                                &QuittingPlatform);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("gone/k-start.snap"), std::string::npos) << said;
}
