// The journal of a run and its replay: runs recorded on the test platform, with keys landing
// at many different step boundaries and waits, replay to the same run file and log in the
// control room and without a screen; a journal cut at any line still loads and replays up
// to there; a key of the operator's takes the plant over; a damaged journal is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "OptionCases.h"
#include "common/RunFile.h"
#include "platform/Files.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "journal/Journal.h"
#include "journal/JournalPlatform.h"
#include "simulator/Launch.h"
#include "simulator/RunJournal.h"
#include "simulator/Headless.h"
#include "common/Sha256.h"
#include "evaluator/ExerciseGrade.h"
#include "evaluator/GradeCommand.h"
#include "evaluator/RunLogReader.h"
#include "grading/Criteria.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

namespace {

using platform::CharKey;
using platform::FunctionKey;

// A test platform whose clock also moves a little at every keyboard poll, as a real one does
// while the cycle computes: a key then lands at whichever step boundary comes first after it
// is due, not only in the waits.
constexpr double kLongestRun = 4 * 3600;

struct RunningClockPlatform : platform::TestPlatform {
    using TestPlatform::TestPlatform;
    double perPoll = 0.0007;
    std::optional<platform::Key> ReadKey() override {
        Advance(perPoll);
        // A run that does not end fails its test, instead of running for ever.
        if (Now() > kLongestRun) throw std::runtime_error("the run did not end");
        return TestPlatform::ReadKey();
    }
};

struct Script {
    const char* name;
    double perPoll;
    std::vector<std::pair<double, std::string>>
        typed;  // typed at a virtual time: "\x01" N is F N (":" F10), "\x02" S the extended key S
    int runUntil;
};

void Play(platform::TestPlatform& io, const Script& script) {
    for (const auto& [at, text] : script.typed) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\x01') {
                io.PushKey(FunctionKey(text[++i] - '0'), at);
            } else if (text[i] == '\x02') {
                io.PushKey(platform::ExtendedKey(static_cast<uint8_t>(text[++i])), at);
            } else {
                io.PushKey(CharKey(static_cast<uint8_t>(text[i])), at + 0.01 * static_cast<double>(i));
            }
        }
    }
}

struct Outcome {
    std::vector<uint8_t> runFile;
    std::string log;
    std::string journal;
    std::string ending;  // how the program ended
    plant::PlantState plant;
};

std::vector<uint8_t> RunFileBytes() {
    std::vector<uint8_t> bytes;
    platform::ReadFileBytes(common::kRunFile, bytes, false, 4096);
    platform::DeleteFile(common::kRunFile);
    return bytes;
}

// Runs the simulator as it starts from its program on `io` (the recording or replaying
// platform), with a log in memory, to the hand-over.
void RunProgram(platform::Platform& io, const simulator::Options& options, Outcome& out,
                const std::function<void(screen::Simulator&)>& attach, const simulator::Exercise& exercise = {}) {
    simulator::RunLog log;
    log.Open([&out](const std::string& text) {
        out.log += text;
        return std::string();
    });
    screen::Simulator sim(io);
    simulator::ApplyOptions(sim, options);
    attach(sim);
    try {
        simulator::RunSimulator(sim, &log, {}, exercise);
        out.ending = "returned";
    } catch (const platform::ProgramEnded& e) {
        out.ending = e.program.empty() ? "restart" : e.program;
    } catch (const simulator::ReplayFinished& f) {
        out.ending = f.how == "evaluation" ? "TALVERN.002" : f.how;
        // A replay without a screen leaves the run file to its program, which writes this.
        if (f.how == "evaluation") {
            out.plant = sim.plant;
            out.runFile = common::EncodeRunRecord(simulator::EndOfReplayRecord(sim));
            EXPECT_FALSE(platform::FileExists(common::kRunFile));
            return;
        }
    } catch (const simulator::ReplayStopped& s) {
        out.ending = "stopped: " + s.why;
    } catch (const platform::OutOfKeys&) {
        out.ending = "out of keys";
    } catch (const std::runtime_error& e) {
        out.ending = e.what();
    }
    out.plant = sim.plant;
    out.runFile = RunFileBytes();
}

simulator::Options SeededOptions(uint64_t seed, bool failures) {
    simulator::Options o;
    o.seed = seed;
    o.failures = failures;
    return o;
}

Outcome Record(const Script& script, const simulator::Options& options, float startTime = 30000.0f) {
    RunningClockPlatform io{true, startTime};
    io.perPoll = script.perPoll;
    Play(io, script);
    Outcome out;
    simulator::JournalHeader header;
    header.failures = options.failures;
    header.seed = options.seed;
    simulator::RecordingPlatform recording(
        io,
        [&out](const std::string& text) {
            out.journal += text;
            return std::string();
        },
        header);
    RunProgram(recording, options, out, [&](screen::Simulator& sim) {
        recording.where = [&sim] {
            return simulator::JournalPoint{sim.plant.day, sim.plant.hour, screen::SectionNumber(sim.cycle.cyclePhase)};
        };
    });
    return out;
}

simulator::Journal Parse(const std::string& text) {
    simulator::Journal journal;
    EXPECT_EQ(simulator::ParseJournal(text, journal), "");
    return journal;
}

simulator::Options JournalOptions(const simulator::Journal& j) {
    simulator::Options o;
    o.failures = j.header.failures;
    o.seed = j.header.seed;
    return o;
}

// A replay: headless without `room` (drawing only what is read back, as the program's
// --headless --replay does), else in the control room on that platform. At the take-over
// `onTakeOver` may type for the operator.
Outcome Replay(const std::string& text, platform::TestPlatform* room, double speed = 1.0, bool* tookOver = nullptr,
               const std::function<void()>& onTakeOver = {}) {
    simulator::Journal journal = Parse(text);
    simulator::ReplayingPlatform replaying(room, journal, speed);
    Outcome out;
    RunProgram(replaying, JournalOptions(journal), out, [&](screen::Simulator& sim) {
        sim.display.unseen = room == nullptr;
        replaying.where = [&sim] {
            return simulator::JournalPoint{sim.plant.day, sim.plant.hour, screen::SectionNumber(sim.cycle.cyclePhase)};
        };
        replaying.onTakeOver = [&sim, tookOver, onTakeOver](const std::string&) {
            if (tookOver) *tookOver = true;
            simulator::ShowNotice(sim, simulator::kTakeOverMessage);
            if (onTakeOver) onTakeOver();
        };
    });
    return out;
}

// F7 and a command typed at once.
void Command(platform::TestPlatform& io, const std::string& command) {
    io.PushKey(FunctionKey(7));
    io.PushText(command + "\r");
}

size_t CountLines(const std::string& text, const std::string& start) {
    size_t n = 0;
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, start.size(), start) == 0) ++n;
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return n;
}

// Set points, views, damage control, commands (a child program among them) and the
// demonstration, which runs through the outages to the end of the run. The second plays
// at speed 5; the third has keys at every few polls.
// clang-format off
const Script kScripts[] = {
    {"set points at speed 1, to a meltdown", 0.0007,
     {{0.3, "\x01" "2"}, {0.35, "35\r"}, {0.9, "\x01" "3"}, {0.95, "79\r"}, {1.4, "\x01" "4"}, {1.45, "89\r"},
      {2.0, "\x01" "9"}, {2.3, "\x02" "M"}, {2.7, "\x02" "H"}, {3.1, "\x01" "6"}, {3.5, "\x01" "8"}, {3.9, "\x1b"},
      {4.5, "\x01" "7"}, {4.55, "SHELL\r"}, {6.0, "\x01" "9"}},
     1000},
    {"the demonstration at speed 1", 0.004,
     {{0.3, "\x01" "9"}, {0.6, "\x02" "M"}, {0.9, "\x02" "H"}, {1.2, "\x01" "6"}, {1.5, "\x01" "8"}, {1.9, "\x1b"},
      {2.2, "\x01" "7"}, {2.25, "SHELL\r"}, {3.5, "\x01" "7"}, {3.55, "RUN UNTIL 400\r"}, {10.5, "\x01" "7"},
      {10.55, "DEMO\r"}, {20.0, "\x01" "9"}, {25.0, "\x01" "6"}, {31.3, "\x01" "8"}, {31.9, "\r"}, {44.4, "\x02" "P"}},
     400},
    {"speed 5", 0.003,
     {{0.2, "\x01" "7"}, {0.25, "SPEED 5\r"}, {6.0, "\x01" "9"}, {6.5, "\x01" "7"}, {6.55, "RUN UNTIL 150\r"},
      {13.5, "\x01" "7"}, {13.55, "DEMO\r"}, {20.0, "\x01" "9"}, {20.37, "\x02" "M"}, {21.11, "\x01" "6"},
      {23.3, "\x01" "9"}, {23.31, "\x01" "9"}, {27.9, "\x01" ":"}},
     150},
    {"dense keys", 0.0003,
     {{0.1, "\x01" "9"}, {0.13, "\x01" "9"}, {0.16, "\x01" "6"}, {0.2, "\x01" "9"}, {0.21, "\x02" "K"},
      {0.24, "\x01" "2"}, {0.25, "28\r"}, {1.6, "\x01" "7"}, {1.65, "RUN UNTIL 120\r"}, {8.0, "\x01" "7"},
      {8.05, "DEMO\r"}, {10.0, "\x01" "9"}, {10.01, "\x01" "9"}, {10.02, "\x01" "9"}, {10.03, "\x01" "6"}},
     120},
};
// clang-format on

TEST(Journal, RecordedRunsReplayToTheSameRunFileAndLog) {
    int outages = 0;
    int stepKeys = 0;  // scripts with keys taken at step boundaries
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.name);
        testing_files::ScratchDirectory dir;
        const Outcome recorded = Record(script, SeededOptions(7, script.perPoll > 0.001));
        ASSERT_EQ(recorded.ending, "TALVERN.002")
            << "day " << recorded.plant.day << ", auto " << recorded.plant.autoControl;
        ASSERT_EQ(recorded.runFile.size(), static_cast<size_t>(common::kRunFileSize));
        const common::RunRecord run = common::DecodeRunRecord(recorded.runFile);
        EXPECT_EQ(run.runLength, script.runUntil);
        if (&script == &kScripts[0]) {
            EXPECT_NE(run.meltdownCode, 0);
        }
        outages += run.maintenanceCount + run.refuelCount;
        // Keys at steps and at waits, the clock, the child program and the end are there.
        EXPECT_GT(CountLines(recorded.journal, "key "), 20u);
        EXPECT_GT(CountLines(recorded.journal, "clock "), 100u);
        stepKeys += recorded.journal.find(" step ") != std::string::npos;
        EXPECT_NE(recorded.journal.find(" wait "), std::string::npos);
        EXPECT_EQ(CountLines(recorded.journal, "end evaluation"), 1u);

        const Outcome headless = Replay(recorded.journal, nullptr);
        EXPECT_EQ(headless.ending, "TALVERN.002");
        EXPECT_EQ(headless.runFile, recorded.runFile);
        EXPECT_EQ(headless.log, recorded.log);

        for (double speed : {1.0, 5.0}) {
            RunningClockPlatform room{true, 50000.0f};
            room.perPoll = 0;
            bool tookOver = false;
            const Outcome replayed = Replay(recorded.journal, &room, speed, &tookOver);
            EXPECT_FALSE(tookOver);
            EXPECT_EQ(replayed.ending, "TALVERN.002");
            EXPECT_EQ(replayed.runFile, recorded.runFile);  // the elapsed seconds included
            EXPECT_EQ(replayed.log, recorded.log);
            // The child program was not started again.
            EXPECT_TRUE(room.children.empty());
        }
    }
    EXPECT_GE(outages, 1);
    EXPECT_GE(stepKeys, 3);
}

// The program's own way to a journal: the exercise and the journal prepared from `options`
// as the program's start does, the run on `io` to its end; the journal as written.
Outcome RunWithJournal(platform::Platform& io, const simulator::Options& options) {
    simulator::Exercise exercise, replayed;
    EXPECT_EQ(simulator::ReadExercise(options, exercise), "");
    simulator::RunJournal journal;
    std::string line;
    EXPECT_EQ(journal.Prepare(options, exercise, replayed, line), 0) << line;
    if (!options.replayFile.empty()) exercise = std::move(replayed);
    Outcome out;
    RunProgram(journal.Platform(io), journal.RunOptions(options), out,
               [&journal](screen::Simulator& sim) { journal.Attach(sim); }, exercise);
    std::vector<uint8_t> bytes;
    platform::ReadRegularFile(options.journalFile, simulator::kMostJournalBytes, bytes);
    out.journal.assign(bytes.begin(), bytes.end());
    return out;
}

std::string FileText(const std::string& name) {
    std::vector<uint8_t> bytes;
    platform::ReadRegularFile(name, 1 << 24, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// A journal from every start the program has (the cold start, a snapshot resumed, a scenario
// from a snapshot, and a replay taken over and recorded on) replays without a screen to the
// same run file and log, byte for byte, and its SNAPSHOT writes no file.
TEST(Journal, AJournalFromEveryStartReplaysToTheSameFiles) {
    testing_files::ScratchDirectory dir;
    ASSERT_EQ(simulator::HeadlessMain(simulator::ParseOptions({"--headless", "--seed", "7", "--days", "3",
                                                               "--save-snapshot", "start.snap"})
                                          .options),
              0);
    const std::string drill =
        "title = \"Drill\"\nstart = \"start.snap\"\ndemo = false\n"
        "[[event]]\nday = 4\nhour = 1\nkind = \"turbine-trip\"\n";
    platform::WriteWholeFile("drill.toml", std::vector<uint8_t>(drill.begin(), drill.end()));
    // Rods, a snapshot and QUIT, once the start's notice has stood.
    const Script keys{"keys", 0.002,
                      {{4.0, "\x01" "2"}, {4.05, "30\r"}, {5.5, "\x01" "7"}, {5.55, "SNAPSHOT S2\r"},
                       {9.5, "\x01" "7"}, {9.55, "QUIT\r"}},
                      0};
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } starts[] = {
        {"cold", {"--seed", "7", "--record", "cold.jnl"}},
        {"snapshot", {"--resume", "start.snap", "--record", "snap.jnl"}},
        {"scenario", {"--scenario", "drill.toml", "--record", "drill.jnl"}},
        {"taken-over replay", {"--replay", "cold.jnl", "--record", "taken.jnl"}},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        const simulator::ParsedOptions parsed = simulator::ParseOptions(start.arguments);
        ASSERT_EQ(parsed.outcome, simulator::ParsedOptions::Outcome::Run) << parsed.refusal;
        RunningClockPlatform io{true, 30000.0f};
        io.perPoll = keys.perPoll;
        if (parsed.options.replayFile.empty()) {
            Play(io, keys);
        } else {
            // A key of the operator's takes the replay over; then rods of his own and QUIT.
            io.PushKey(CharKey('x'), 5.0);
            io.PushKey(FunctionKey(2), 9.0);
            for (char c : std::string("45\r")) io.PushKey(CharKey(static_cast<uint8_t>(c)), 9.1);
            io.PushKey(FunctionKey(7), 10.0);
            for (char c : std::string("QUIT\r")) io.PushKey(CharKey(static_cast<uint8_t>(c)), 10.1);
        }
        const Outcome recorded = RunWithJournal(io, parsed.options);
        ASSERT_EQ(recorded.ending, "TALVERN.002");
        ASSERT_EQ(recorded.runFile.size(), static_cast<size_t>(common::kRunFileSize));
        if (parsed.options.replayFile.empty()) {
            ASSERT_TRUE(platform::FileExists("S2.snap")) << "the recorded SNAPSHOT wrote its file";
        } else {
            EXPECT_EQ(recorded.plant.rodPosition, 45);
        }
        platform::DeleteFile("S2.snap");
        const std::string& journalFile = parsed.options.journalFile;
        const std::string header = recorded.journal.substr(0, recorded.journal.find("\ndisplay"));
        if (start.name == std::string("snapshot")) {
            EXPECT_NE(header.find("\nstart snapshot " + common::Sha256Hex(FileText("start.snap")) + " start.snap"),
                      std::string::npos)
                << header;
        }
        if (start.name == std::string("scenario")) {
            EXPECT_NE(header.find("\nstart scenario " + common::Sha256Hex(drill + FileText("start.snap")) +
                                  " drill.toml"),
                      std::string::npos)
                << header;
        }

        simulator::Options replay;
        replay.headless = true;
        replay.replayFile = journalFile;
        replay.logFile = std::string(start.name) + ".csv";
        replay.runFile = std::string(start.name) + ".cor";
        testing::internal::CaptureStderr();
        const int status = simulator::HeadlessReplayMain(replay);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(status, 0) << said;
        const std::string runFile = FileText(replay.runFile);
        EXPECT_EQ(std::vector<uint8_t>(runFile.begin(), runFile.end()), recorded.runFile);
        EXPECT_EQ(FileText(replay.logFile), recorded.log);
        EXPECT_FALSE(platform::FileExists("S2.snap")) << "a replay writes no snapshot";
        EXPECT_FALSE(platform::FileExists(common::kRunFile));

        // The evaluation's run file takes a replayed run from the cold start only: an
        // exercise handed over there would be judged with its snapshot's whole history.
        const bool exercise = recorded.journal.find("\nstart snapshot ") != std::string::npos ||
                              recorded.journal.find("\nstart scenario ") != std::string::npos;
        replay.logFile.clear();
        replay.runFile = common::kRunFile;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int handedStatus = simulator::HeadlessReplayMain(replay);
        testing::internal::GetCapturedStdout();
        const std::string handedSaid = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handedStatus, exercise ? 2 : 0) << handedSaid;
        EXPECT_EQ(platform::FileExists(common::kRunFile), !exercise);
        if (exercise) {
            EXPECT_NE(handedSaid.find("is for a run from the cold start"), std::string::npos) << handedSaid;
        }
        platform::DeleteFile(common::kRunFile);
    }
}

// An exercise with criteria recorded in the control room has one grade: the evaluation's,
// from the log the session wrote, and the replay's without a screen, which
// TALVERN.002 --grade hands its journal to once it has checked it.
TEST(Journal, AGradedExerciseHasTheSameGradeInTheControlRoomAndReplayed) {
    testing_files::ScratchDirectory dir;
    ASSERT_EQ(simulator::HeadlessMain(simulator::ParseOptions({"--headless", "--seed", "7", "--days", "3",
                                                               "--save-snapshot", "start.snap"})
                                          .options),
              0);
    const std::string drill =
        "title = \"Drill\"\nstart = \"start.snap\"\ndemo = false\npass_mark = 50\n"
        "[[event]]\nid = \"trip\"\nday = 4\nhour = 1\nkind = \"turbine-trip\"\n"
        "[[criterion]]\nid = \"rods-down\"\ntitle = \"Rods to 30\"\nkind = \"task\"\n"
        "cue = \"rods_pct >= 0\"\naction = \"rods <= 30\"\nwithin_hours = 3\n"
        "[[criterion]]\nid = \"quit\"\ntitle = \"Quit in time\"\nkind = \"task\"\n"
        "cue = \"trip\"\naction = \"QUIT\"\nwithin_hours = 48\n"
        "[[criterion]]\nid = \"cool\"\ntitle = \"Core cool\"\nkind = \"limit\"\nparameter = \"core_temp\"\nmax = 400\n"
        "[[criterion]]\nid = \"no-meltdown\"\ntitle = \"No meltdown\"\nkind = \"never\"\nending = \"meltdown\"\n";
    platform::WriteWholeFile("drill.toml", std::vector<uint8_t>(drill.begin(), drill.end()));
    const Script keys{"keys", 0.002, {{4.0, "\x01" "2"}, {4.05, "30\r"}, {9.5, "\x01" "7"}, {9.55, "QUIT\r"}}, 0};
    const simulator::ParsedOptions parsed =
        simulator::ParseOptions({"--scenario", "drill.toml", "--record", "drill.jnl"});
    RunningClockPlatform io{true, 30000.0f};
    io.perPoll = keys.perPoll;
    Play(io, keys);
    const Outcome recorded = RunWithJournal(io, parsed.options);
    ASSERT_EQ(recorded.ending, "TALVERN.002");

    // The control room's grade: the evaluation's, from the log.
    grading::Criteria criteria;
    ASSERT_EQ(evaluator::ReadScenarioCriteria("drill.toml", criteria), "");
    evaluator::RunLog log;
    ASSERT_FALSE(evaluator::ParseRunLog(recorded.log, log));
    const std::string controlRoom = simulator::GradeReport(criteria, evaluator::GradeLog(criteria, log));
    EXPECT_NE(controlRoom.find("\n  rods-down: met, score 1.00, day "), std::string::npos) << controlRoom;

    // --grade checks the journal, then the replay without a screen prints the same grade.
    std::vector<std::string> replay;
    const evaluator::CommandOutcome prepared = evaluator::PrepareGradeCommand({"--grade", "drill.jnl"}, replay);
    ASSERT_EQ(prepared.status, 0) << prepared.err;
    EXPECT_EQ(replay, (std::vector<std::string>{"--headless", "--replay", "drill.jnl"}));
    const simulator::ParsedOptions replayed = simulator::ParseOptions(replay);
    ASSERT_EQ(replayed.outcome, simulator::ParsedOptions::Outcome::Run) << replayed.refusal;
    testing::internal::CaptureStdout();
    const int status = simulator::HeadlessReplayMain(replayed.options);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(out.starts_with("replay of drill.jnl: ")) << out;
    EXPECT_EQ(out.substr(out.find('\n') + 1), controlRoom);
    EXPECT_FALSE(platform::FileExists(common::kRunFile));

    // Against another scenario, or a journal of no scenario, it is refused in one line.
    std::string other = drill;
    other.replace(other.find("pass_mark = 50"), 14, "pass_mark = 60");
    platform::WriteWholeFile("other.toml", std::vector<uint8_t>(other.begin(), other.end()));
    ASSERT_EQ(evaluator::PrepareGradeCommand({"--grade", "drill.jnl", "drill.toml"}, replay).status, 0);
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    } refused[] = {
        {{"--grade", "drill.jnl", "other.toml"}, 2,
         "TALVERN.002: drill.jnl: recorded from the scenario 'drill.toml', not from 'other.toml'\n"},
        {{"--grade", "start.snap"}, 2, "TALVERN.002: start.snap: not a journal"},
        {{"--grade", "missing.jnl"}, 1, "TALVERN.002: missing.jnl: "},
        {{"--grade"}, 2, "TALVERN.002: usage: TALVERN.002 --grade JOURNAL [SCENARIO]\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments.back());
        const evaluator::CommandOutcome outcome = evaluator::PrepareGradeCommand(c.arguments, replay);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_TRUE(outcome.err.starts_with(c.says)) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
        EXPECT_EQ(outcome.out, "");
    }
}

// A replay's start file is the recorded one or none: missing, changed, a link or a device is
// one line naming the journal and the start file, status 2, and nothing is written.
TEST(Journal, AReplayRefusesAStartFileThatIsNotTheRecordedOne) {
    testing_files::ScratchDirectory dir;
    ASSERT_EQ(simulator::HeadlessMain(simulator::ParseOptions({"--headless", "--seed", "7", "--days", "2",
                                                               "--save-snapshot", "start.snap"})
                                          .options),
              0);
    const std::string snapshot = FileText("start.snap");
    simulator::JournalHeader h;
    h.start = {simulator::JournalStart::From::Snapshot, "start.snap", common::Sha256Hex(snapshot)};
    const std::string journal = simulator::JournalHeaderText(h) + "clock 1\n";
    platform::WriteWholeFile("s.jnl", std::vector<uint8_t>(journal.begin(), journal.end()));
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* reason;
    } cases[] = {
        {"missing", [] { platform::DeleteFile("start.snap"); }, "file not found"},
        {"changed",
         [&] {
             std::string changed = snapshot;
             changed.insert(changed.find('{') + 1, " ");
             platform::WriteWholeFile("start.snap", std::vector<uint8_t>(changed.begin(), changed.end()));
         },
         "its bytes have changed since (another SHA-256)"},
        {"link",
         [&] {
             platform::DeleteFile("start.snap");
             std::filesystem::create_symlink("/dev/zero", "start.snap");
         },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DeleteFile("start.snap");
        platform::WriteWholeFile("start.snap", std::vector<uint8_t>(snapshot.begin(), snapshot.end()));
        c.prepare();
        for (const bool headless : {true, false}) {
            std::vector<std::string> arguments = {"--replay", "s.jnl", "--log", "r.csv"};
            if (headless) arguments.push_back("--headless");
            testing::internal::CaptureStderr();
            const int status = simulator::SimulatorMain(
                arguments, +[]() -> std::unique_ptr<platform::Platform> {
                    ADD_FAILURE() << "the platform was created";
                    return std::make_unique<platform::TestPlatform>();
                });
            EXPECT_EQ(status, 2);
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      std::string("TALVERN.001: s.jnl: the run began from the snapshot 'start.snap': ") + c.reason +
                          "\n");
            EXPECT_FALSE(platform::FileExists("r.csv"));
            EXPECT_FALSE(platform::FileExists(common::kRunFile));
        }
    }
}

// Without a seed the generator is seeded from the first clock reading, which the journal
// holds; and the journal's run differs from one started a second later.
TEST(Journal, AClockSeededRunReplaysFromItsJournal) {
    testing_files::ScratchDirectory dir;
    const Script& script = kScripts[2];
    const Outcome recorded = Record(script, simulator::Options{}, 41234.5f);
    ASSERT_EQ(recorded.ending, "TALVERN.002");
    EXPECT_NE(recorded.journal.find("\nseed clock\n"), std::string::npos);
    const Outcome replayed = Replay(recorded.journal, nullptr);
    EXPECT_EQ(replayed.runFile, recorded.runFile);
    EXPECT_EQ(replayed.log, recorded.log);
    EXPECT_NE(Record(script, simulator::Options{}, 41235.5f).runFile, recorded.runFile);
}

// A journal cut after any line loads up to it; replayed without a screen it stops where
// it ends, and in the control room it hands the plant over there and the run goes on.
TEST(Journal, AJournalCutAtAnyLineReplaysUpToIt) {
    testing_files::ScratchDirectory dir;
    const Outcome recorded = Record(kScripts[2], SeededOptions(3, false));
    const std::string& text = recorded.journal;
    std::vector<size_t> lineEnds;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') lineEnds.push_back(i + 1);
    }
    // Every line loads (each of the first thousand, then every 37th); a cut header is
    // refused.
    for (size_t n = 0; n < lineEnds.size(); n += n < 1000 ? 1 : 37) {
        simulator::Journal j;
        const std::string error = simulator::ParseJournal(text.substr(0, lineEnds[n]), j);
        if (n < 5) {
            EXPECT_NE(error, "") << n;
            continue;
        }
        ASSERT_EQ(error, "") << n;
        EXPECT_EQ(j.events.size(), n - 5);
        // A line cut in the middle is a cut write: the journal loads up to the line before.
        if (n + 1 < lineEnds.size()) {
            simulator::Journal cut;
            ASSERT_EQ(simulator::ParseJournal(text.substr(0, lineEnds[n] + 3), cut), "");
            EXPECT_EQ(cut.events.size(), j.events.size());
        }
    }
    // Replays of cuts through the run: the keys before the cut acted as recorded.
    // (The last cut leaves out the run's last clock reading, of the elapsed time.)
    for (size_t keep : {lineEnds.size() / 50, lineEnds.size() / 3, lineEnds.size() - 3}) {
        SCOPED_TRACE(keep);
        const std::string cut = text.substr(0, lineEnds[keep]);
        const Outcome stopped = Replay(cut, nullptr);
        EXPECT_TRUE(stopped.ending.starts_with("stopped: the journal ends after line")) << stopped.ending;
        EXPECT_TRUE(recorded.log.starts_with(stopped.log));
        EXPECT_TRUE(stopped.runFile.empty());

        RunningClockPlatform room{true, 50000.0f};
        bool tookOver = false;
        // The operator, handed the plant where the journal ends, quits the run.
        const Outcome live = Replay(cut, &room, 1.0, &tookOver, [&room] { Command(room, "QUIT"); });
        EXPECT_TRUE(tookOver);
        EXPECT_EQ(live.ending, "TALVERN.002");
        EXPECT_EQ(live.log.substr(0, stopped.log.size()), stopped.log);
        EXPECT_EQ(live.runFile.size(), static_cast<size_t>(common::kRunFileSize));
    }
}

// A key of the operator's during a replay: the plant is his at that point, with the notice,
// and what he types from then on runs the plant.
// The journal's platforms draw into the grid of the platform they wrap, so the real one
// shows every cell at once (a take-over shows the screen the replay drew), and what the
// real one draws is what the run sees; a headless replay, wrapping nothing, has a grid of
// its own.
TEST(Journal, TheJournalsPlatformsDrawIntoTheGridTheyWrap) {
    platform::TestPlatform room;
    simulator::RecordingPlatform recording(room, {}, simulator::JournalHeader{});
    simulator::ReplayingPlatform replaying(&room, simulator::Journal{});
    const struct {
        const char* name;
        platform::Platform& wrapper;
    } cases[] = {{"recording", recording}, {"replaying", replaying}};
    for (const auto& c : cases) {
        room.screen.Clear();
        c.wrapper.screen.Locate(3, 5);
        c.wrapper.screen.Print("DRAWN");
        EXPECT_EQ(room.screen.Text(3, 5, 5), "DRAWN") << c.name;
        room.screen.Locate(4, 1);
        room.screen.Print("BELOW");
        EXPECT_EQ(c.wrapper.screen.Text(4, 1, 5), "BELOW") << c.name;
    }
    simulator::ReplayingPlatform headless(nullptr, simulator::Journal{});
    room.screen.Clear();
    headless.screen.Locate(3, 5);
    headless.screen.Print("ALONE");
    EXPECT_EQ(headless.screen.Text(3, 5, 5), "ALONE");
    EXPECT_EQ(room.screen.Text(3, 5, 5), "     ");
}

TEST(Journal, AKeyDuringAReplayHandsThePlantOver) {
    testing_files::ScratchDirectory dir;
    const Outcome recorded = Record(kScripts[0], SeededOptions(11, false));
    ASSERT_EQ(recorded.ending, "TALVERN.002");

    RunningClockPlatform room{true, 50000.0f};
    // The take-over key at 3.2 s of the replay, then a command of the operator's own: the
    // set point 60 for the rods, which the recording never had.
    room.PushKey(CharKey('x'), 3.2);
    // (after the notice's pause).
    room.PushKey(FunctionKey(2), 7.5);
    for (char c : std::string("60\r")) room.PushKey(CharKey(static_cast<uint8_t>(c)), 7.6);
    room.PushKey(FunctionKey(7), 8.0);
    for (char c : std::string("QUIT\r")) room.PushKey(CharKey(static_cast<uint8_t>(c)), 8.1);
    bool tookOver = false;
    simulator::Journal journal = Parse(recorded.journal);
    simulator::ReplayingPlatform replaying(&room, journal);
    Outcome out;
    std::string messageRow;
    RunProgram(replaying, JournalOptions(journal), out, [&](screen::Simulator& sim) {
        replaying.where = [&sim] {
            return simulator::JournalPoint{sim.plant.day, sim.plant.hour, screen::SectionNumber(sim.cycle.cyclePhase)};
        };
        replaying.onTakeOver = [&](const std::string& why) {
            tookOver = true;
            EXPECT_EQ(why, "the operator took over");
            const double before = room.Now();
            messageRow = sim.Grid().Text(23);
            simulator::ShowNotice(sim, simulator::kTakeOverMessage, simulator::kTakeOverSeconds);
            EXPECT_NEAR(room.Now() - before, simulator::kTakeOverSeconds, 0.01);
            // The notice has stood its pause; the row shows again what it showed.
            EXPECT_EQ(sim.Grid().Text(23), messageRow);
        };
    });
    EXPECT_TRUE(tookOver);
    EXPECT_EQ(out.ending, "TALVERN.002");  // QUIT ends the run and hands it over
    EXPECT_EQ(out.plant.rodPosition, 60);
    EXPECT_NE(out.runFile, recorded.runFile);
    // The replay's log is the recording's up to the take-over.
    const size_t common = out.log.find('\n', out.log.find('\n') + 1);
    EXPECT_EQ(out.log.substr(0, common), recorded.log.substr(0, common));
}

// The take-over notice stands on the message row for its pause and then gives the row back,
// so that a question open there when the plant was handed over (a set point half typed)
// shows again; a notice without a pause stays.
TEST(Journal, TheTakeOverNoticeGivesTheMessageRowBack) {
    struct WatchedPlatform : platform::TestPlatform {
        std::string rowDuringWait;
        std::optional<platform::Key> WaitKey(double seconds) override {
            rowDuringWait = screen.Text(23);
            return TestPlatform::WaitKey(seconds);
        }
    } io;
    screen::Simulator sim(io);
    sim.Grid().Locate(23, 6);
    sim.Grid().Print("Enter The New Primary Pump Rate: 7");
    const std::string question = sim.Grid().Text(23);
    simulator::ShowNotice(sim, simulator::kTakeOverMessage, simulator::kTakeOverSeconds);
    EXPECT_NE(io.rowDuringWait.find("Replay Ended: You Have The Plant"), std::string::npos) << io.rowDuringWait;
    EXPECT_EQ(sim.Grid().Text(23), question);
    EXPECT_EQ(sim.Grid().row, 23);
    EXPECT_EQ(sim.Grid().column, 40);

    simulator::ShowNotice(sim, "Journal Stopped: disk full");
    EXPECT_NE(sim.Grid().Text(23).find("Journal Stopped: disk full"), std::string::npos);
}

// A journal that a run leaves (another program's, or edited) is not followed further.
TEST(Journal, ARunThatLeavesItsJournalStops) {
    testing_files::ScratchDirectory dir;
    const Outcome recorded = Record(kScripts[2], SeededOptions(3, false));
    // The same journal with another seed: the first key finds the plant elsewhere, or the
    // run ends differently; either way it is not the recorded run.
    std::string other = recorded.journal;
    other.replace(other.find("\nseed 3\n"), 8, "\nseed 4\n");
    const Outcome replayed = Replay(other, nullptr);
    EXPECT_NE(replayed.runFile, recorded.runFile);
}

TEST(Journal, ADamagedJournalIsRefusedWithItsLine) {
    const std::string header = simulator::JournalHeaderText(simulator::JournalHeader{});
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "line 1: the journal ends before its start is complete"},
        {"hello\n", "line 1: not a journal of TALVERN.001"},
        {"TALVERN.001 journal 2\n", "line 1: a journal of format 2; this program reads format 1"},
        {"TALVERN.001 journal 1\nprogram 0.9\n", "line 2: made by version 0.9 of the program"},
        {header.substr(0, header.find("seed")), "line 4: the journal ends before its start is complete"},
        {header + "clock 86400\n", "line 7: a clock reading is a time of day"},
        {header + "clock -1\n", "line 7: a clock reading"},
        {header + "clock nan\n", "line 7: a clock reading"},
        {header +
             "clock 1\nkey 5 step day=1 hour=0 phase=9 code=0 scan=60 at=1\nkey 5 step day=1 hour=0 phase=9 code=0 scan=60 at=1\n",
         "line 9: a key's keyboard call comes after the last key's"},
        {header + "key 5 step day=1 hour=25 phase=9 code=0 scan=60 at=1\n", "line 7: a key is"},
        {header + "key 5 step day=1 hour=0 phase=9 code=256 scan=60 at=1\n", "line 7: a key is"},
        {header + "key 5  step day=1 hour=0 phase=9 code=0 scan=60 at=1\n", "line 7: a key is"},
        {header + "key 99999999999999999999 step day=1 hour=0 phase=9 code=0 scan=60 at=1\n", "line 7: a key is"},
        {header + "child 300 at=1\n", "line 7: a child is"},
        {header + "end evaluation at=1\nclock 1\n", "line 8: follows the end of the run"},
        {header + "end now at=1\n", "line 7: an end is"},
        {header + "clock 1\x1b[2J\n", "line 7: holds a character that is not printable ASCII"},
        {header + std::string(400, 'x') + "\n", "line 7: longer than any journal line"},
        {header + "keys 1\n", "line 7: no such event"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        simulator::Journal j;
        const std::string error = simulator::ParseJournal(c.text, j);
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
    simulator::Journal ok;
    EXPECT_EQ(simulator::ParseJournal(header + "clock 36000.5\nend exit 0 at=36001\n", ok), "");
    ASSERT_EQ(ok.events.size(), 2u);
    EXPECT_EQ(ok.events[1].end, "exit 0");
    EXPECT_EQ(ok.events[1].line, 8u);
}

// The program refuses a bad journal, a missing one and one from a start it cannot make with
// one line and its status, before anything is written.
TEST(Journal, TheProgramRefusesABadJournalBeforeWritingAnything) {
    testing_files::ScratchDirectory dir;
    const std::string header = simulator::JournalHeaderText(simulator::JournalHeader{});
    std::vector<uint8_t> bytes;
    auto put = [&](const std::string& name, const std::string& text) {
        platform::WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    put("bad.jnl", header + "clock 1\nclock x\n");
    put("snap.jnl", [&] {
        simulator::JournalHeader h;
        h.start = {simulator::JournalStart::From::Snapshot, "day40.json", std::string(64, 'a')};
        return simulator::JournalHeaderText(h);
    }());
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"--replay", "missing.jnl", "--log", "r.csv"}, 1},
        {{"--replay", "bad.jnl", "--log", "r.csv"}, 2},
        {{"--headless", "--replay", "bad.jnl", "--log", "r.csv"}, 2},
        {{"--headless", "--replay", "snap.jnl", "--log", "r.csv"}, 2},
        {{"--replay", "snap.jnl", "--log", "r.csv"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        bool created = false;
        const int status = simulator::SimulatorMain(
            c.arguments, +[]() -> std::unique_ptr<platform::Platform> {
                ADD_FAILURE() << "the platform was created";
                return std::make_unique<platform::TestPlatform>();
            });
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(created);
        EXPECT_FALSE(platform::FileExists("r.csv"));
        EXPECT_FALSE(platform::FileExists(common::kRunFile));
    }
}

TEST(Journal, TheOptionsOfARecordingAndAReplay) {
    using optiontest::Outcome;
    optiontest::ExpectOptions({
        {{"--record", "run.jnl", "--seed", "3", "--failures", "--log", "r.csv"}, Outcome::Run, ""},
        {{"--replay", "run.jnl", "--speed", "100", "--log", "r.csv"}, Outcome::Run, ""},
        {{"--headless", "--replay", "run.jnl"}, Outcome::Run, ""},
        {{"--replay", "run.jnl", "--seed", "3"}, Outcome::Refused, "takes the run's options from its journal"},
        {{"--replay", "run.jnl", "--record", "b.jnl"}, Outcome::Run, ""},
        {{"--headless", "--replay", "run.jnl", "--record", "b.jnl"}, Outcome::Refused, "--record is for a run in the control room"},
        {{"--headless", "--replay", "run.jnl", "--days", "3"}, Outcome::Refused, "without --days or --seeds"},
        {{"--headless", "--replay", "run.jnl", "--speed", "2"},
         Outcome::Refused,
         "--speed is for a replay in the control room"},
        {{"--speed", "2"}, Outcome::Refused, "--speed is for a run with --replay"},
        {{"--replay", "run.jnl", "--speed", "0"}, Outcome::Refused, "--speed needs a whole number from 1 to 100"},
        {{"--replay", "run.jnl", "--speed", "101"}, Outcome::Refused, "not '101'"},
        {{"--headless", "--record", "a.jnl"}, Outcome::Refused, "--record is for a run in the control room"},
        {{"--record"}, Outcome::Refused, "--record needs a file name"},
        {{"--replay="}, Outcome::Refused, "--replay needs a file name"},
        {{"--resume", "a.snap", "--record", "a.jnl"}, Outcome::Run, ""},
        {{"--scenario", "a.toml", "--record", "a.jnl", "--log", "r.csv"}, Outcome::Run, ""},
        {{"--scenario", "a.toml", "--replay", "a.jnl"}, Outcome::Refused, "not from --resume or --scenario"},
        {{"--replay", "a\x1b]0;x\x07"}, Outcome::Run, ""},
        {{"--speed", "\x1b[31m"}, Outcome::Refused, "not '\\x1b[31m'"},
    });
    for (const char* option : {"--record FILE", "--replay FILE", "--speed N", "--replay FILE] [--run-file FILE]"}) {
        EXPECT_NE(simulator::HelpText().find(option), std::string::npos) << option;
    }
    // A recording goes on into the next run (FILE-2); a replay does not.
    const simulator::ParsedOptions rec = simulator::ParseOptions({"--record", "-odd.jnl"});
    EXPECT_EQ(simulator::OptionArguments(rec.options), std::vector<std::string>{"--record=-odd.jnl"});
    const simulator::ParsedOptions rep = simulator::ParseOptions({"--replay", "a.jnl", "--speed", "3"});
    EXPECT_TRUE(simulator::OptionArguments(rep.options).empty());
}

}  // namespace
