// The console's actions on the trainee's side, each sent through a real socket to a control
// room resumed from the hot plant on the test platform: an event now and at a day and hour,
// the refusals, a snapshot with its name, a backtrack, EXIT and QUIT, each logged as the
// instructor's; the status and the trends the console is sent; a console's action that
// comes while the trainee's FREEZE waits and the type-ahead is flushed; and a session driven
// from the console recorded and replayed headless to the same log and run file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "InstructorFixture.h"
#include "common/RunFile.h"
#include "journal/Journal.h"
#include "journal/JournalPlatform.h"
#include "platform/ConsoleSocket.h"
#include "platform/Files.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "session/Protocol.h"
#include "simulator/ConsoleSession.h"
#include "simulator/EndRun.h"
#include "simulator/RunJournal.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/ConsoleRun.h"
#include "support/ScratchDirectory.h"

namespace {

using session::Action;
using session::ActionKind;

using console_run::RunningClockPlatform;
using console_run::Served;

// The console's end of the socket: what it sends, and every message it was sent.
struct Peer {
    int fd = -1;
    session::FrameReader reader;
    std::vector<session::Message> got;
    void Send(const Action& action) {
        const std::string frame = session::EncodeFrame(action);
        ASSERT_EQ(platform::SendSome(fd, frame.data(), frame.size()), static_cast<long>(frame.size()));
    }
    void Take() {
        char buffer[65536];
        for (long n; (n = platform::ReadSome(fd, buffer, sizeof buffer)) > 0;) reader.Feed(buffer, static_cast<size_t>(n));
        while (auto message = reader.Next()) got.push_back(std::move(*message));
        EXPECT_EQ(reader.fault(), session::FrameReader::Fault::None);
    }
};

// The messages of one type the console was sent, in order.
template <class T>
std::vector<T> All(const std::vector<session::Message>& got) {
    std::vector<T> out;
    for (const session::Message& m : got)
        if (const T* t = std::get_if<T>(&m)) out.push_back(*t);
    return out;
}

// One of the console's actions, sent once the plant's clock has moved `afterHours` times and
// the message line shows `shown` (when given).
struct Step {
    int afterHours = 0;
    std::function<Action(const screen::Simulator&)> action;
    std::string shown{};
};
Step At(int hours, Action action, std::string shown = {}) {
    return Step{hours, [action](const screen::Simulator&) { return action; }, std::move(shown)};
}
Action Event(const std::string& kind, double value = 0, std::optional<int> day = {}, std::optional<int> hour = {},
             const std::string& text = {}) {
    return Action{.kind = ActionKind::Event, .text = text, .event = kind, .value = value, .day = day, .hour = hour};
}
const Action kQuit{.kind = ActionKind::Quit};

struct Outcome {
    std::string log, journal, ending;
    std::vector<uint8_t> runFile;
    std::set<std::string> messageLines;  // every text row 23 showed at a wait
    std::vector<session::Message> received;
};

simulator::Exercise HotPlant() { return instructortest::Resumed(std::string(TALVERN_SCENARIOS_DIR) + "/hot-full-power.snap"); }

std::vector<uint8_t> TakeRunFile() {
    std::vector<uint8_t> bytes;
    platform::ReadFileBytes(common::kRunFile, bytes, false, 4096);
    platform::DeleteFile(common::kRunFile);
    return bytes;
}

// The hot plant resumed with a console attached that takes the steps in turn; the trainee's
// keys are `script`'s.
Outcome Drive(const std::vector<Step>& steps, const std::function<void(platform::TestPlatform&)>& script = {},
              bool exam = false) {
    testing_files::ScratchDirectory dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    simulator::ConsoleSession session;
    EXPECT_EQ(session.Offer(dir.Path().string() + "/s.sock"), "");
    Peer peer;
    std::string why;
    peer.fd = platform::ConnectConsole(dir.Path().string() + "/s.sock", why);
    EXPECT_GE(peer.fd, 0) << why;
    const std::string hello = session::EncodeFrame(session::Hello{});
    EXPECT_EQ(platform::SendSome(peer.fd, hello.data(), hello.size()), static_cast<long>(hello.size()));

    Outcome out;
    RunningClockPlatform io{true, 30000.0f};
    if (script) script(io);
    simulator::JournalHeader header;
    header.seed = 7;
    const simulator::Exercise exercise = HotPlant();
    simulator::RecordingPlatform recording(
        io,
        [&out](const std::string& text) {
            out.journal += text;
            return std::string();
        },
        header);
    screen::Simulator sim(recording);
    recording.where = [&sim] {
        return simulator::JournalPoint{sim.plant.day, sim.plant.hour, screen::SectionNumber(sim.cycle.cyclePhase)};
    };
    simulator::Options options;
    options.seed = 7;
    options.exam = exam;
    simulator::ApplyOptions(sim, options);
    simulator::AttachConsoleSession(session, sim, "tester", "Hot plant", 1);

    Served served(session);
    int hoursRun = 0;
    size_t next = 0;
    std::optional<std::pair<int, int>> clock;
    served.onServe = [&](const platform::TextScreen& grid) {
        peer.Take();
        out.messageLines.insert(grid.Text(23));
        if (clock && *clock != std::pair<int, int>{sim.plant.day, sim.plant.hour}) ++hoursRun;
        clock = {sim.plant.day, sim.plant.hour};
        if (next < steps.size() && hoursRun >= steps[next].afterHours &&
            grid.Text(23).find(steps[next].shown) != std::string::npos) {
            peer.Send(steps[next].action(sim));
            ++next;
        }
    };
    io.SetWaitWatcher(&served);
    simulator::RunLog log;
    log.Open([&out](const std::string& text) {
        out.log += text;
        return std::string();
    });
    try {
        simulator::RunSimulator(sim, &log, {}, exercise);
        out.ending = "returned";
    } catch (const platform::ProgramEnded& e) {
        out.ending = e.kind == platform::ProgramEnded::Kind::Exited ? "exit " + std::to_string(e.status) : e.program;
    } catch (const std::exception& e) {
        out.ending = e.what();
    }
    io.SetWaitWatcher(nullptr);
    EXPECT_EQ(next, steps.size()) << "steps not sent";
    peer.Take();
    out.received = peer.got;
    out.runFile = TakeRunFile();
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().extension() == ".snap") out.messageLines.insert("file " + entry.path().filename().string());
    platform::CloseDescriptor(peer.fd);
    return out;
}

// The log's lines after the header.
std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> lines;
    size_t at = log.find('\n') + 1;
    for (size_t end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) lines.push_back(log.substr(at, end - at));
    return lines;
}
// The day and hour of a log line ("pass,day,hour,...").
std::pair<int, int> ClockOf(const std::string& line) {
    const size_t a = line.find(',') + 1, b = line.find(',', a) + 1;
    return {std::stoi(line.substr(a)), std::stoi(line.substr(b))};
}
// The first line holding `text`, or "".
std::string LineWith(const std::string& log, const std::string& text) {
    for (const std::string& line : Lines(log))
        if (line.find(text) != std::string::npos) return line;
    return "";
}
int HoursOf(std::pair<int, int> clock) { return (clock.first - 1) * 24 + clock.second; }

TEST(ConsoleActions, AnEventInsertedNowActsAtTheNextHourAsTheScenariosDo) {
    const Outcome out = Drive({At(2, Event("loss-of-coolant")), At(5, kQuit)});
    EXPECT_EQ(out.ending, "TALVERN.002");
    const std::string inserted = LineWith(out.log, "instructor: CONSOLE EVENT loss-of-coolant");
    const std::string acted = LineWith(out.log, "scenario: loss-of-coolant");
    ASSERT_NE(inserted, "");
    ASSERT_NE(acted, "");
    // Taken at the step boundary of the hour shown, it acts in the pass that follows it.
    EXPECT_LE(HoursOf(ClockOf(acted)) - HoursOf(ClockOf(inserted)), 1);
    EXPECT_NE(acted.find("WARNING! - Serious Coolant Leak Detected!"), std::string::npos) << acted;
    bool shown = false;
    for (const std::string& line : out.messageLines) shown = shown || line.find("Serious Coolant Leak Detected!") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST(ConsoleActions, AnEventAtADayAndHourActsThen) {
    std::pair<int, int> when;
    const Outcome out = Drive({Step{1,
                                    [&when](const screen::Simulator& sim) {
                                        const int at = HoursOf({sim.plant.day, sim.plant.hour}) + 4;
                                        when = {at / 24 + 1, at % 24};
                                        return Event("demand", 60, when.first, when.second);
                                    }},
                               At(8, kQuit)});
    const std::string words = "instructor: CONSOLE EVENT demand 60 AT DAY " + std::to_string(when.first) + " HOUR " +
                              std::to_string(when.second);
    EXPECT_NE(LineWith(out.log, words), "") << out.log;
    const std::string acted = LineWith(out.log, "scenario: demand 60");
    ASSERT_NE(acted, "");
    EXPECT_EQ(ClockOf(acted), when);
}

TEST(ConsoleActions, RefusedEventsAreLoggedAndChangeNothingElse) {
    std::vector<Step> steps;
    steps.push_back(Step{1, [](const screen::Simulator& sim) {
                             const int past = HoursOf({sim.plant.day, sim.plant.hour}) - 1;
                             return Event("turbine-trip", 0, past / 24 + 1, past % 24);
                         }});
    const struct {
        Action action;
        const char* why;
    } refused[] = {
        {Event("demand", 200), "value is not a whole percent 20..104"},
        {Event("demand", 55.5), "value is not a whole percent 20..104"},
        {Event("meteor-strike"), "no such event kind"},
        {Event("turbine-trip", 3), "value given to an event that takes none"},
        {Event("message", 0, 900, 3), "value is an empty text"},
    };
    for (const auto& r : refused) steps.push_back(At(1, r.action));
    // Sixteen events fill an hour; the seventeenth is refused.
    for (int i = 0; i < 17; ++i) steps.push_back(At(1, Event("message", 0, 900, 5, "Drill " + std::to_string(i))));
    steps.push_back(At(6, kQuit));
    const Outcome out = Drive(steps);
    EXPECT_NE(LineWith(out.log, "instructor: CONSOLE EVENT REFUSED turbine-trip AT"), "");
    EXPECT_NE(LineWith(out.log, ": time past"), "");
    for (const auto& r : refused) EXPECT_NE(LineWith(out.log, r.why), "") << r.why;
    EXPECT_NE(LineWith(out.log, "instructor: CONSOLE EVENT REFUSED message AT 900 5 TEXT Drill 16: hour full"), "");
    EXPECT_NE(LineWith(out.log, "instructor: CONSOLE EVENT message Drill 15 AT DAY 900 HOUR 5"), "");
    EXPECT_EQ(LineWith(out.log, "scenario:"), "") << out.log;
    for (const std::string& line : out.messageLines) EXPECT_EQ(line.find("efuse"), std::string::npos) << line;
    // What the console was told of them: the events to come, no more.
    const auto statuses = All<session::Status>(out.received);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().pending.size(), 16u);
}

TEST(ConsoleActions, SnapshotBacktrackExitAndQuitActAsTheirCommands) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::string ending;
        std::vector<std::string> logged, shown;
    } cases[] = {
        {"a snapshot with its name",
         {At(2, Action{.kind = ActionKind::Snapshot, .text = "DRILL1"}), At(5, kQuit)},
         "TALVERN.002",
         {"instructor: CONSOLE SNAPSHOT DRILL1.snap"},
         {"Snapshot Saved: DRILL1.snap", "file DRILL1.snap"}},
        {"a snapshot under the command's own name",
         {At(2, Action{.kind = ActionKind::Snapshot}), At(5, kQuit)},
         "TALVERN.002",
         {"instructor: CONSOLE SNAPSHOT DAY31H"},
         {"file DAY31H", "Snapshot Saved: DAY31H"}},
        {"a snapshot's name refused",
         {At(2, Action{.kind = ActionKind::Snapshot, .text = "../x"}), At(4, kQuit)},
         "TALVERN.002",
         {"instructor: CONSOLE SNAPSHOT REFUSED ../x: Snapshot Refused: No Path Or Dot In The Name"},
         {}},
        {"a backtrack past a midnight",
         {At(20, Action{.kind = ActionKind::Backtrack, .days = 1}), At(23, kQuit)},
         "TALVERN.002",
         {"instructor: CONSOLE BACKTRACK 1; instructor: BACKTRACK to day 31 hour 0"},
         {"Backtracked To Day 31 Hour 0"}},
        {"a backtrack with no point so far back",
         {At(2, Action{.kind = ActionKind::Backtrack, .days = 30}), At(4, kQuit)},
         "TALVERN.002",
         {"instructor: CONSOLE BACKTRACK REFUSED 30: Backtrack Refused: No Point 30 Days Back"},
         {}},
        {"EXIT", {At(2, Action{.kind = ActionKind::Exit})}, "exit 0", {}, {}},
        {"QUIT", {At(2, kQuit)}, "TALVERN.002", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = Drive(c.steps);
        EXPECT_EQ(out.ending, c.ending);
        for (const std::string& words : c.logged) EXPECT_NE(LineWith(out.log, words), "") << words << "\n" << out.log;
        for (const std::string& text : c.shown) {
            bool seen = false;
            for (const std::string& line : out.messageLines) seen = seen || line.find(text) != std::string::npos;
            EXPECT_TRUE(seen) << text;
        }
        EXPECT_EQ(out.runFile.empty(), c.ending != "TALVERN.002");
    }
}

TEST(ConsoleActions, TheStatusTellsTheSessionAsItStands) {
    const Outcome out = Drive({At(1, Event("demand", 70, 900, 1)), At(1, Event("turbine-trip", 0, 800, 2)),
                               At(1, Event("turbine-trip")),
                               At(2, Action{.kind = ActionKind::Freeze}), At(2, Action{.kind = ActionKind::Run}, " FROZEN "),
                               At(4, kQuit)});
    const auto statuses = All<session::Status>(out.received);
    ASSERT_FALSE(statuses.empty());
    const session::Status& last = statuses.back();
    EXPECT_EQ(last.trainee, "tester");
    EXPECT_EQ(last.exercise, "Hot plant");
    EXPECT_GE(last.day, 2);
    EXPECT_GT(last.demand, 0);
    // The tripped turbine's tile at least, while the annunciator was on the screen.
    int lit = 0;
    for (const session::Status& s : statuses) lit = std::max(lit, s.litAlarms);
    EXPECT_GT(lit, 0);
    EXPECT_LE(lit, 30);
    EXPECT_FALSE(last.exam);
    // The events to come in time order, as a scenario names them.
    ASSERT_EQ(last.pending.size(), 2u);
    EXPECT_EQ(last.pending[0], (session::PendingEvent{800, 2, "turbine-trip", 0, ""}));
    EXPECT_EQ(last.pending[1], (session::PendingEvent{900, 1, "demand", 70, ""}));
    bool frozen = false;
    for (const session::Status& s : statuses) frozen = frozen || s.frozen;
    EXPECT_TRUE(frozen);
    EXPECT_FALSE(last.frozen);
    // The log's entries so far by source: the console's three events and its freeze.
    int instructor = 0;
    for (const session::SourceCount& s : last.eventsBySource)
        if (s.source == "instructor") instructor = s.count;
    EXPECT_GE(instructor, 4);
}

TEST(ConsoleActions, TheStatusTellsAnExamAndTheConsolesCommandsStillAct) {
    const Outcome out = Drive({At(1, Action{.kind = ActionKind::Snapshot, .text = "EXAM1"}), At(3, kQuit)}, {}, true);
    const auto statuses = All<session::Status>(out.received);
    ASSERT_FALSE(statuses.empty());
    EXPECT_TRUE(statuses.back().exam);
    EXPECT_NE(LineWith(out.log, "instructor: CONSOLE SNAPSHOT EXAM1.snap"), "");
    EXPECT_TRUE(out.messageLines.contains("file EXAM1.snap"));
}

TEST(ConsoleActions, TrendsComeWholeThenByTheHourAndWholeAgainAfterABacktrack) {
    const Outcome out = Drive({At(20, Action{.kind = ActionKind::Backtrack, .days = 1}), At(24, kQuit)});
    const auto trends = All<session::Trend>(out.received);
    ASSERT_GE(trends.size(), 3u);
    EXPECT_TRUE(trends.front().whole);
    // The console's trend, put together as it is sent.
    std::vector<session::TrendSample> held;
    int wholes = 0;
    for (const session::Trend& t : trends) {
        if (t.whole) {
            ++wholes;
            // Whole again: the clock went back, and the trend with it.
            if (wholes == 2) {
                ASSERT_FALSE(held.empty());
                ASSERT_FALSE(t.samples.empty());
                EXPECT_LT(HoursOf({t.samples.back().day, t.samples.back().hour}),
                          HoursOf({held.back().day, held.back().hour}));
            }
            held.clear();
        }
        for (const session::TrendSample& s : t.samples) {
            // One sample an hour the clock moved, in time order.
            if (!held.empty()) {
                EXPECT_GT(HoursOf({s.day, s.hour}), HoursOf({held.back().day, held.back().hour}));
            }
            held.push_back(s);
        }
        EXPECT_LE(held.size(), session::kTrendHours);
    }
    EXPECT_EQ(wholes, 2);
    // The samples are the log's figures of their hours.
    ASSERT_FALSE(held.empty());
    const session::TrendSample& s = held.back();
    const std::string line = LineWith(out.log, "," + std::to_string(s.day) + "," + std::to_string(s.hour) + ",");
    EXPECT_NE(line, "");
    EXPECT_GT(s.coreTemperature, 0);
    EXPECT_GT(s.primaryLevel, 0);
}

TEST(ConsoleActions, AnActionThatComesWhileTheTraineesFreezeWaitsIsStillTaken) {
    // The trainee freezes the plant; the console's message ends the freeze, survives the
    // type-ahead flushes of the command that follows and acts at the next step boundary.
    const Outcome out = Drive({At(0, Action{.kind = ActionKind::Message, .text = "Hands off the desk"}, " FROZEN "),
                               At(4, kQuit)},
                              [](platform::TestPlatform& io) {
                                  io.PushKey(platform::FunctionKey(7), 10.0);
                                  instructortest::TypeLine(io, "FREEZE\r", 10.1);
                              });
    EXPECT_NE(LineWith(out.log, "instructor: FREEZE"), "") << out.ending;
    EXPECT_NE(LineWith(out.log, "instructor: CONSOLE MESSAGE Hands off the desk"), "");
    bool shown = false;
    for (const std::string& line : out.messageLines) shown = shown || line.find("Hands off the desk") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST(ConsoleActions, ActionsSentWhileTheTraineeTypesActInTurnOnceHeHasDone) {
    // FREEZE, an event and RUN come while the trainee is at the command prompt: they wait for
    // his Esc, then the freeze takes the event and the RUN that followed it.
    const std::string prompt = "Enter Simulator Command";
    const Outcome out = Drive({At(0, Action{.kind = ActionKind::Freeze}, prompt), At(0, Event("demand", 90, 900, 1), prompt),
                               At(0, Action{.kind = ActionKind::Run}, prompt), At(3, kQuit)},
                              [](platform::TestPlatform& io) {
                                  io.PushKey(platform::FunctionKey(7), 10.0);
                                  io.PushKey(platform::CharKey(platform::kEsc), 40.0);
                              });
    EXPECT_EQ(out.ending, "TALVERN.002");
    const std::string line = LineWith(out.log, "instructor: CONSOLE FREEZE 0 s");
    EXPECT_NE(line, "");
    EXPECT_NE(line.find("instructor: CONSOLE EVENT demand 90 AT DAY 900 HOUR 1"), std::string::npos) << line;
}

TEST(ConsoleActions, ASessionDrivenFromTheConsoleReplaysHeadlessToTheSameLogAndRunFile) {
    const Outcome out = Drive({At(1, Event("turbine-trip")), At(2, Action{.kind = ActionKind::Message, .text = "Trip"}),
                               At(3, Action{.kind = ActionKind::Snapshot, .text = "DRILL1"}),
                               At(4, Action{.kind = ActionKind::Freeze}), At(4, Action{.kind = ActionKind::Run}, " FROZEN "),
                               At(20, Action{.kind = ActionKind::Backtrack, .days = 1}),
                               At(21, Event("demand", 50)), At(24, kQuit)});
    ASSERT_EQ(out.ending, "TALVERN.002");
    ASSERT_EQ(out.runFile.size(), static_cast<size_t>(common::kRunFileSize));
    for (const char* words : {"CONSOLE EVENT turbine-trip", "CONSOLE MESSAGE Trip", "CONSOLE SNAPSHOT DRILL1.snap",
                              "CONSOLE FREEZE", "CONSOLE BACKTRACK 1", "CONSOLE EVENT demand 50"})
        EXPECT_NE(LineWith(out.log, words), "") << words;

    testing_files::ScratchDirectory dir;
    const console_run::Replayed replayed = console_run::ReplayHeadless(out.journal, HotPlant());
    EXPECT_EQ(replayed.how, "evaluation");
    EXPECT_EQ(replayed.runFile, out.runFile);
    EXPECT_EQ(replayed.log, out.log);
    // A replay writes no snapshot.
    EXPECT_FALSE(platform::FileExists("DRILL1.snap"));
}

}  // namespace
