// Exam mode and the console group: the options read, refused and carried; the trainee's
// SNAPSHOT, BACKTRACK and FREEZE refused at the command line while the console's freeze and
// the station's snapshot still act; exam mode from a scenario, kept out of snapshots and
// written in a journal for its replay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "InstructorFixture.h"
#include "journal/Journal.h"
#include "operator/CommandMode.h"
#include "operator/InstructorCommands.h"
#include "platform/ConsoleSocket.h"
#include "screen/ConsoleKeys.h"
#include "screen/CycleJump.h"
#include "simulator/Launch.h"
#include "simulator/Options.h"
#include "simulator/RunJournal.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

namespace {

using instructortest::ControlRoom;
using instructortest::Record;
using Outcome = simulator::ParsedOptions::Outcome;

const std::string kNotAvailable = "Instructor Command Not Available";

TEST(ExamOptions, ReadRefusedWithOneLineAndCarriedToTheNextRun) {
    const struct {
        std::vector<std::string> arguments;
        bool exam;
        std::string group;
        std::string refusal;  // a part of the line; "" when the options are taken
    } cases[] = {
        {{"--exam"}, true, "", ""},
        {{"--scenario", "drill.toml", "--exam"}, true, "", ""},
        {{"--console", "s.sock", "--console-group", "trainers"}, false, "trainers", ""},
        {{"--console=s.sock", "--console-group=trainers", "--exam"}, true, "trainers", ""},
        {{"--exam=yes"}, false, "", "--exam takes no value"},
        {{"--exam", "--exam"}, false, "", "--exam is given twice"},
        {{"--headless", "--exam"}, false, "", "--exam is for a trainee in the control room, not a run with --headless"},
        {{"--replay", "j.txt", "--exam"}, false, "", "--replay takes exam mode from its journal, not from --exam"},
        {{"--console-group", "trainers"}, false, "", "--console-group is for a run with --console"},
        {{"--console", "s.sock", "--console-group"}, false, "", "--console-group needs a name"},
        {{"--console", "s.sock", "--console-group="}, false, "", "--console-group needs a name of printable"},
        {{"--console", "s.sock", "--console-group", "a\x1b[2J"}, false, "", "'a\\x1b[2J'"},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& a : c.arguments) name += "[" + a + "]";
        SCOPED_TRACE(name);
        const simulator::ParsedOptions parsed = simulator::ParseOptions(c.arguments);
        if (!c.refusal.empty()) {
            ASSERT_EQ(parsed.outcome, Outcome::Refused);
            EXPECT_NE(parsed.refusal.find(c.refusal), std::string::npos) << parsed.refusal;
            EXPECT_EQ(parsed.refusal.find('\x1b'), std::string::npos);
            continue;
        }
        ASSERT_EQ(parsed.outcome, Outcome::Run) << parsed.refusal;
        EXPECT_EQ(parsed.options.exam, c.exam);
        EXPECT_EQ(parsed.options.consoleGroup, c.group);
        // RESTART and the evaluation's R start the next run with the same.
        const simulator::ParsedOptions again = simulator::ParseOptions(simulator::OptionArguments(parsed.options));
        ASSERT_EQ(again.outcome, Outcome::Run) << again.refusal;
        EXPECT_EQ(again.options.exam, c.exam);
        EXPECT_EQ(again.options.consoleGroup, c.group);
        EXPECT_EQ(again.options.consoleSocket, parsed.options.consoleSocket);
    }
}

std::unique_ptr<platform::Platform> NoPlatform() { throw std::runtime_error("the platform must not be created"); }

// A group that cannot be had ends the start before the terminal, with what the start made
// (the journal) removed and no socket left.
TEST(ExamOptions, AConsoleGroupThatCannotBeHadIsOneLineBeforeTheTerminal) {
    testing_files::ScratchDirectory dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    testing::internal::CaptureStderr();
    const int status = simulator::SimulatorMain(
        {"--record", "j.txt", "--console", "s.sock", "--console-group", "no-such-group-here"}, &NoPlatform);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, "TALVERN.001: Console group does not exist: no-such-group-here\n");
    EXPECT_FALSE(std::filesystem::exists("j.txt"));
    EXPECT_FALSE(std::filesystem::exists("s.sock"));
    platform::UseConsoleGroup("");
}

simulator::Exercise Drill(bool exam) {
    simulator::Exercise e;
    simulator::Scenario s;
    s.title = "Exam drill";
    s.seed = 11;
    s.failures = false;
    s.exam = exam;
    e.info = {s.title, "drill.toml"};
    e.scenario = s;
    return e;
}

bool AnySnapshotFile() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().extension() == ".snap") return true;
    }
    return false;
}

// The three commands typed by the trainee, with exam mode on and off: on, each answers on the
// message line as a refusal does and leaves the plant, the clocks, the log and the folder as
// they were; off, each does what it does.
TEST(ExamMode, TheTraineesSnapshotBacktrackAndFreezeAreRefused) {
    enum class Left { Prompt, Resume, Rebuilt };
    const struct {
        const char* line;
        bool exam;
        std::string answer;  // the start of the message line's text
        Left left;
        bool snapshotWritten;
        bool clockMoved;  // FREEZE waited for the key
    } cases[] = {
        {"SNAPSHOT E1", true, kNotAvailable, Left::Prompt, false, false},
        {"SNAPSHOT", true, kNotAvailable, Left::Prompt, false, false},
        {"BACKTRACK 1", true, kNotAvailable, Left::Prompt, false, false},
        {"BACKTRACK", true, kNotAvailable, Left::Prompt, false, false},
        {"FREEZE", true, kNotAvailable, Left::Prompt, false, false},
        {"SNAPSHOT E1", false, "Snapshot Saved: E1.snap", Left::Rebuilt, true, false},
        {"BACKTRACK 1", false, "Backtrack Refused: No Point 1 Day Back", Left::Prompt, false, false},
        {"FREEZE", false, "", Left::Resume, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.exam ? " in exam mode" : " out of it"));
        testing_files::ScratchDirectory dir;
        ControlRoom room(Drill(false));
        room.sim.exam = c.exam;
        room.io.PushKey(platform::CharKey(' '), room.io.Now() + 600.0);
        const double clock = room.io.Now();
        const std::string before = Record(room.sim);
        room.sim.desk.commandText = c.line;
        std::optional<Left> left;
        try {
            const op::Then then = op::ExecuteCommand(room.sim);
            if (then == op::Then::Prompt) left = Left::Prompt;
            if (then == op::Then::Resume) left = Left::Resume;
        } catch (const screen::CycleJump& jump) {
            if (jump.to == screen::CycleEntry::DisplayPass) left = Left::Rebuilt;
        }
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(*left, c.left);
        // A rebuilt screen has shown its answer already.
        const std::string answer = *left == Left::Rebuilt ? room.sim.Grid().Text(23) : room.sim.display.messageText;
        EXPECT_NE(answer.find(c.answer), std::string::npos) << answer;
        EXPECT_EQ(AnySnapshotFile(), c.snapshotWritten);
        EXPECT_EQ(room.io.Now() > clock + 599.0, c.clockMoved);
        if (c.exam) {
            EXPECT_EQ(room.sim.display.messageText, kNotAvailable);
            EXPECT_EQ(room.sim.display.logMessage, kNotAvailable);
            EXPECT_EQ(room.sim.display.messagePause, 3);
            EXPECT_EQ(Record(room.sim), before);
            EXPECT_TRUE(room.sim.display.logEvents.empty());
            EXPECT_EQ(room.io.PendingKeys(), 1u);  // nothing waited for a key
        }
    }
}

// Exam mode is the session's: from the option or the scenario, kept by neither a snapshot nor
// its resume; the console's FREEZE and the station's snapshot still act in it.
TEST(ExamMode, ComesFromTheOptionOrTheScenarioAndTheConsoleKeepsItsCommands) {
    testing_files::ScratchDirectory dir;
    for (const bool exam : {false, true}) {
        platform::TestPlatform io;
        screen::Simulator sim(io);
        simulator::Options o;
        o.exam = exam;
        simulator::ApplyOptions(sim, o);
        EXPECT_EQ(sim.exam, exam);
    }
    ControlRoom plain(Drill(false));
    EXPECT_FALSE(plain.sim.exam);
    ControlRoom room(Drill(true));
    ASSERT_TRUE(room.sim.exam);

    room.io.PushKey(platform::ExtendedKey(screen::kConsoleRunScan), room.io.Now() + 30.0);
    try {
        op::ConsoleKeyAction(room.sim, platform::ExtendedKey(screen::kConsoleFreezeScan));
        ADD_FAILURE() << "the console's freeze resumes the cycle";
    } catch (const screen::CycleJump&) {
    }
    ASSERT_FALSE(room.sim.display.logEvents.empty());
    EXPECT_EQ(room.sim.display.logEvents.back(), "instructor: CONSOLE FREEZE 30 s");

    bool replaced = false;
    ASSERT_EQ(room.station.SaveSnapshot(room.sim, "EXAM.snap", replaced), "");
    room.sim.exam = false;
    ASSERT_EQ(room.station.SaveSnapshot(room.sim, "FREE.snap", replaced), "");
    const auto bytes = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_FALSE(bytes("EXAM.snap").empty());
    EXPECT_EQ(bytes("EXAM.snap"), bytes("FREE.snap"));
    ControlRoom resumed(instructortest::Resumed("EXAM.snap"));
    EXPECT_FALSE(resumed.sim.exam);
}

TEST(ExamMode, TheJournalWritesItForTheReplay) {
    simulator::JournalHeader header;
    header.seed = 5;
    const std::string plain = simulator::JournalHeaderText(header);
    EXPECT_EQ(plain.find("exam"), std::string::npos);
    header.exam = true;
    const std::string text = simulator::JournalHeaderText(header);
    EXPECT_TRUE(text.ends_with("\nexam\n")) << text;
    simulator::Journal read;
    ASSERT_EQ(simulator::ParseJournal(text + "clock 1\n", read), "");
    EXPECT_TRUE(read.header.exam);
    ASSERT_EQ(simulator::ParseJournal(plain + "clock 1\n", read), "");
    EXPECT_FALSE(read.header.exam);
    for (const std::string& bad : {text + "exam\n", plain + "clock 1\nexam\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(simulator::ParseJournal(bad, read).find("exam comes once, before the events"), std::string::npos);
    }

    // The replay runs with the journal's mode.
    testing_files::ScratchDirectory dir;
    for (const bool exam : {false, true}) {
        SCOPED_TRACE(exam ? "an exam's journal" : "a journal of free play");
        std::ofstream(exam ? "exam.jnl" : "free.jnl") << (exam ? text : plain) << "clock 1\n";
        simulator::Options options;
        options.replayFile = exam ? "exam.jnl" : "free.jnl";
        simulator::Exercise exercise, replayed;
        simulator::RunJournal journal;
        std::string line;
        ASSERT_EQ(journal.Prepare(options, exercise, replayed, line), 0) << line;
        EXPECT_EQ(journal.RunOptions(options).exam, exam);
    }
}

}  // namespace
