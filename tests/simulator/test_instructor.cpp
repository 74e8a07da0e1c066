// The instructor's station in the control room: a snapshot taken by the SNAPSHOT command at
// many points of a run and resumed goes on hour for hour as the run that went on; BACKTRACK
// returns to the midnight it kept and goes on as that point resumed; FREEZE holds every
// clock; the scheduled events act at their hour once.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CycleFixture.h"
#include "InstructorFixture.h"
#include "common/RunFile.h"
#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"
#include "evaluator/RunReport.h"
#include "operator/CommandMode.h"
#include "operator/InstructorCommands.h"
#include "platform/Files.h"
#include "screen/StatusLine.h"
#include "simulator/RunJournal.h"
#include "support/ScratchDirectory.h"

namespace {

using instructortest::ControlRoom;
using instructortest::Record;
using instructortest::WithoutPass;
using screen::CycleEntry;

simulator::Exercise DemoExercise(uint64_t seed, int16_t days, std::vector<plant::ScheduledEvent> events = {}) {
    simulator::Exercise e;
    simulator::Scenario s;
    s.title = "Round trip";
    s.seed = seed;
    s.failures = true;
    s.days = days;
    s.demo = true;
    s.events = std::move(events);
    e.info = {s.title, "round.toml"};
    e.scenario = s;
    return e;
}

// Where in the run the snapshot is taken: `typeFirst` (may be empty) is a command typed
// when `first` holds at the start of an hour; SNAPSHOT is typed when `when` holds.
struct Point {
    const char* name;
    simulator::Exercise exercise;
    std::function<bool(const plant::PlantState&, int hour)> first;
    std::string typeFirst;
    std::function<bool(const plant::PlantState&, int hour)> when;
    std::function<void(const plant::PlantState&)> check;  // the plant as it was saved
};

constexpr int kHoursCompared = 72;

TEST(SnapshotRoundTrip, AResumedSnapshotGoesOnHourForHourAsTheRunThatWentOn) {
    const plant::ScheduledEvent leak{20, 7, plant::EventKind::LossOfCoolant, 0, ""};
    const plant::ScheduledEvent note{20, 7, plant::EventKind::Message, 0, "Coolant lost"};
    const plant::ScheduledEvent demand{30, 3, plant::EventKind::Demand, 60, ""};
    // The day an outage ended (the clock jumped by more than a day), for the point after it.
    int16_t lastDay = 1;
    int outageOver = 0;
    auto afterOutage = [&](const plant::PlantState& p, int hour) {
        if (p.day > lastDay + 1) outageOver = hour;
        lastDay = p.day;
        return outageOver != 0 && hour == outageOver + 5;
    };
    const std::vector<Point> points = {
        {"cold",
         DemoExercise(31, 400),
         {},
         "",
         [](const auto& p, int hour) { return hour == 1 && p.coreTemp < 100; },
         [](const auto& p) { EXPECT_LT(p.coreTemp, 100); }},
        {"at power",
         DemoExercise(31, 400, {demand}),
         {},
         "",
         [](const auto& p, int) { return p.day == 10 && p.hour == 13; },
         [](const auto& p) { EXPECT_GT(p.outputPct, 50); }},
        {"under a failure",
         DemoExercise(31, 400, {leak, note, demand}),
         {},
         "",
         [](const auto& p, int) { return p.day == 20 && p.hour == 10; },
         [](const auto& p) { EXPECT_EQ(p.accidentCode, plant::AccidentCode::LossOfCoolant); }},
        {"after an outage",
         DemoExercise(31, 400, {leak}),
         {},
         "",
         afterOutage,
         [](const auto& p) { EXPECT_GT(p.day, 100); }},
        {"during an evacuation", DemoExercise(31, 400), [](const auto& p, int) { return p.day == 8 && p.hour == 2; },
         "EVACUATE", [](const auto& p, int) { return p.evacuating && p.hour == 6; },
         [](const auto& p) { EXPECT_TRUE(p.evacuating); }},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.name);
        testing_files::ScratchDirectory dir;
        lastDay = 1;
        outageOver = 0;

        ControlRoom a(point.exercise);
        bool typedFirst = point.typeFirst.empty(), typed = false, saved = false;
        int hours = 0, hoursTyped = 0;
        size_t linesAtSave = 0;
        std::string savedRecord;
        std::vector<std::string> went;
        a.Run([&](CycleEntry next) {
            if (!saved && typed && std::filesystem::exists("S.snap")) {
                saved = true;
                linesAtSave = a.lines.size();
                savedRecord = Record(a.sim);
                point.check(a.sim.plant);
            }
            if (next != CycleEntry::SimulateHour) return true;
            ++hours;
            if (saved) went.push_back(Record(a.sim));
            if (!typedFirst && point.first(a.sim.plant, hours)) {
                a.Command(point.typeFirst);
                a.io.PushKey(platform::CharKey('\r'), a.io.Now() + 3.0);  // the prompt left after the answer
                typedFirst = true;
            } else if (typedFirst && !typed && point.when(a.sim.plant, hours)) {
                a.Command("SNAPSHOT S");
                typed = true;
                hoursTyped = hours;
            }
            if (typed && !saved && hours > hoursTyped + 3) return false;
            return went.size() < kHoursCompared && hours < 24 * 400;
        });
        EXPECT_TRUE(saved) << "no snapshot saved (typed at hour " << hoursTyped << ", keys "
                           << (a.sim.keysEnabled ? "armed" : "suspended") << ")";
        if (!saved) continue;
        const std::vector<std::string> wentLines(a.lines.begin() + static_cast<long>(linesAtSave), a.lines.end());

        platform::DeleteFile(common::kRunFile);  // the first run's, judged as the evaluation would
        ControlRoom b(instructortest::Resumed("S.snap"));
        EXPECT_EQ(Record(b.sim), savedRecord);
        std::vector<std::string> resumed;
        b.Run([&](CycleEntry next) {
            if (next == CycleEntry::SimulateHour) resumed.push_back(Record(b.sim));
            // A run that ended goes on to its end here too.
            return resumed.size() < went.size() + (a.ended ? 5 : 0);
        });
        EXPECT_EQ(b.ended, a.ended);
        EXPECT_EQ(resumed.size(), went.size());
        size_t same = 0;
        while (same < went.size() && same < resumed.size() && resumed[same] == went[same]) ++same;
        EXPECT_EQ(same, went.size()) << "the runs part at hour " << same << " after the snapshot";
        if (same < went.size() && same < resumed.size()) {
            EXPECT_EQ(resumed[same], went[same]);
        }
        EXPECT_EQ(b.lines.size() - 1, wentLines.size());
        if (b.lines.size() - 1 != wentLines.size()) continue;
        // The run that took the snapshot names it on its next line; nothing else differs.
        const auto withoutSnapshot = [](std::string line) {
            for (const std::string entry :
                 {"; instructor: SNAPSHOT S.snap", "instructor: SNAPSHOT S.snap; ", "instructor: SNAPSHOT S.snap"}) {
                if (const size_t at = line.find(entry); at != std::string::npos) return line.erase(at, entry.size());
            }
            return line;
        };
        for (size_t i = 0; i < wentLines.size(); ++i)
            EXPECT_EQ(WithoutPass(b.lines[i + 1]), withoutSnapshot(WithoutPass(wentLines[i])));
    }
}

}  // namespace

namespace {

// A plant at power under manual control with the clock running, every second hour shown.
void HotPlantForEvents(plant::PlantState& p) {
    HotPlant(p);
    p.speed = 2;
}

simulator::Exercise ColdExercise(uint64_t seed, std::vector<plant::ScheduledEvent> events = {}) {
    simulator::Exercise e = DemoExercise(seed, 400, std::move(events));
    e.scenario->demo.reset();
    e.scenario->failures = false;
    return e;
}

// The point of each midnight, as the cycle found the plant at the start of that day's first
// hour (the events of the hour not yet acted).
struct Midnights {
    std::vector<std::pair<int16_t, std::string>> points;
    void Note(const screen::Simulator& sim) {
        if (sim.plant.hour == 0 && (points.empty() || points.back().first != sim.plant.day)) {
            points.emplace_back(sim.plant.day, Record(sim));
        }
    }
    std::string Of(int16_t day) const {
        for (const auto& [d, record] : points) {
            if (d == day) return record;
        }
        return {};
    }
};

TEST(Backtrack, BackOneAndThreeDaysGivesTheStateRecordedThenAndGoesOnAsThatPointResumed) {
    testing_files::ScratchDirectory dir;
    ControlRoom a(DemoExercise(31, 400, {{11, 5, plant::EventKind::Demand, 70, ""}}));
    Midnights midnights;
    int step = 0;
    std::vector<std::string> went;
    std::string shownAfterBacktrack;
    a.Run([&](CycleEntry next) {
        if (step == 1 || step == 3) {
            // The command has run: the answer stands on the message line of the rebuilt screen.
            shownAfterBacktrack = a.sim.Grid().Text(23, 1, 54);
            ++step;
        }
        if (next != CycleEntry::SimulateHour) return true;
        const plant::PlantState& p = a.sim.plant;
        if (step == 4) went.push_back(Record(a.sim));
        if (step == 0 && p.day == 12 && p.hour == 5) {
            a.Command("BACKTRACK 1");
            step = 1;
        } else if (step == 2) {
            EXPECT_NE(shownAfterBacktrack.find("Backtracked To Day 12 Hour 0"), std::string::npos)
                << shownAfterBacktrack;
            EXPECT_EQ(Record(a.sim), midnights.Of(12));
            // The keys come back at the next hour's message stage, as after every rebuild.
            step = 5;
        } else if (step == 5) {
            a.Command("BACKTRACK 3");
            step = 3;
        } else if (step == 4 && went.size() == 1) {
            EXPECT_NE(shownAfterBacktrack.find("Backtracked To Day 10 Hour 0"), std::string::npos)
                << shownAfterBacktrack;
            EXPECT_EQ(went.front(), midnights.Of(10));
            // The demand event of day 11 is to come again.
            EXPECT_EQ(a.sim.pendingEvents.size(), 1u);
        }
        if (step == 0) midnights.Note(a.sim);
        return went.size() < 48 && p.day < 40;
    });
    ASSERT_EQ(step, 4);
    ASSERT_EQ(went.size(), 48u);
    // The points after the one gone back to are gone; BACKTRACK 1 would go to day 10 again.
    ASSERT_FALSE(a.station.Points().empty());
    EXPECT_EQ(a.station.Points().back().plant.day, 11);

    // Day 10's point written and resumed goes on as the backtracked run did.
    ASSERT_GE(a.station.Points().size(), 2u);
    const simulator::Snapshot& day10 = a.station.Points()[a.station.Points().size() - 2];
    ASSERT_EQ(day10.plant.day, 10);
    ASSERT_EQ(simulator::WriteSnapshot("D10.snap", day10), "");
    ControlRoom b(instructortest::Resumed("D10.snap"));
    std::vector<std::string> resumed;
    b.Run([&](CycleEntry next) {
        if (next == CycleEntry::SimulateHour) resumed.push_back(Record(b.sim));
        return resumed.size() < went.size();
    });
    ASSERT_EQ(resumed.size(), went.size());
    for (size_t h = 0; h < went.size(); ++h) ASSERT_EQ(resumed[h], went[h]) << "hour " << h;

    // The session's log marks both backtracks; the report reads it and shows the hours each
    // one abandoned under its mark, going on with the branch that followed.
    std::string text;
    for (const std::string& line : a.lines) text += line;
    evaluator::RunLog log;
    const auto refusal = evaluator::ParseRunLog(text, log);
    ASSERT_FALSE(refusal.has_value()) << refusal->line << ": " << refusal->reason;
    ASSERT_EQ(log.backtracks.size(), 2u);
    EXPECT_EQ(log.backtracks[0].day, 12);
    EXPECT_EQ(log.backtracks[1].day, 10);
    EXPECT_EQ(log.backtracks[1].hour, 0);
    for (size_t i = 1; i < log.hours.size(); ++i) ASSERT_GE(log.hours[i].Time(), log.hours[i - 1].Time());
    EXPECT_EQ(log.hours.back().Time(), (a.sim.plant.day - 1) * 24 + a.sim.plant.hour);
    const std::string html =
        evaluator::RunReportHtml(log, evaluator::FindRunEvents(log), {"run.csv", "", {}, {}}, nullptr);
    EXPECT_NE(html.find("backtracked to day 12 hour 0"), std::string::npos);
    EXPECT_NE(html.find("backtracked to day 10 hour 0"), std::string::npos);
    EXPECT_NE(html.find("<td>BACKTRACK to day 10 hour 0"), std::string::npos);
    // The scenario's demand of day 11 acted twice: once before the backtrack, once after.
    EXPECT_NE(html.find("<td>demand 70"), std::string::npos);
}

TEST(InstructorCommands, RefusalsStandOnTheMessageLineAndTheRunGoesOn) {
    testing_files::ScratchDirectory dir;
    std::filesystem::create_directory("TAKEN.snap");  // a folder where the file would go
    ControlRoom room(ColdExercise(3));
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"SNAPSHOT A/B", "Snapshot Refused: No Path Or Dot In The Name"},
        {"SNAPSHOT ../X", "Snapshot Refused: No Path Or Dot In The Name"},
        {"SNAPSHOT A.B", "Snapshot Refused: No Path Or Dot In The Name"},
        {"SNAPSHOT ABCDEFGHI", "Snapshot Refused: Name Is 1-8 Letters, Digits, - Or _"},
        {"SNAPSHOT A B", "Snapshot Refused: Name Is 1-8 Letters, Digits, - Or _"},
        {"SNAPSHOT A*", "Snapshot Refused: Name Is 1-8 Letters, Digits, - Or _"},
        {"SNAPSHOT TAKEN", "Snapshot Not Saved: "},
        {"BACKTRACK", "Backtrack Refused: Give 1 To 30 Days"},
        {"BACKTRACK 0", "Backtrack Refused: Give 1 To 30 Days"},
        {"BACKTRACK 31", "Backtrack Refused: Give 1 To 30 Days"},
        {"BACKTRACK X", "Backtrack Refused: Give 1 To 30 Days"},
        {"BACKTRACK 1", "Backtrack Refused: No Point 1 Day Back"},
        {"BACKTRACK 30", "Backtrack Refused: No Point 30 Days Back"},
    };
    const std::string before = Record(room.sim);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        room.sim.desk.commandText = c.line;
        EXPECT_EQ(op::ExecuteCommand(room.sim), op::Then::Prompt);
        EXPECT_TRUE(room.sim.display.messageText.starts_with(c.answer)) << room.sim.display.messageText;
        EXPECT_LE(room.sim.display.messageText.size(), 54u);
        EXPECT_EQ(Record(room.sim), before);
    }
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().extension() == ".snap") {
            EXPECT_EQ(entry.path().filename(), "TAKEN.snap");
        }
    }
    EXPECT_FALSE(std::filesystem::exists("../X.snap"));
}

TEST(InstructorCommands, SnapshotWithoutANameIsNamedByTheDayAndHourAndResumesThere) {
    testing_files::ScratchDirectory dir;
    ControlRoom room(ColdExercise(3));
    room.sim.plant.day = 12;
    room.sim.plant.hour = 7;
    room.sim.desk.commandText = "SNAPSHOT";
    try {
        op::ExecuteCommand(room.sim);
        ADD_FAILURE() << "a saved snapshot goes on at the display pass";
    } catch (const screen::CycleJump& jump) {
        EXPECT_EQ(jump.to, CycleEntry::DisplayPass);
    }
    EXPECT_NE(room.sim.Grid().Text(23, 1, 54).find("Snapshot Saved: DAY12H7.snap"), std::string::npos);
    ControlRoom resumed(instructortest::Resumed("DAY12H7.snap"));
    EXPECT_EQ(Record(resumed.sim), Record(room.sim));
    // The first screen stands with the snapshot's clock and gauges.
    resumed.Run([&](CycleEntry next) { return next != CycleEntry::SimulateHour; });
    EXPECT_EQ(resumed.sim.Grid().Text(6, 4, 4), "AUTO");
}

// A second SNAPSHOT of the same name says that it replaced the first; while a journal is
// played back the station answers as a first save and writes nothing.
TEST(InstructorCommands, SnapshotSaysWhenItReplacesAFileAndAReplayWritesNone) {
    testing_files::ScratchDirectory dir;
    ControlRoom room(ColdExercise(3));
    const auto snapshot = [&room](const std::string& line) {
        room.sim.desk.commandText = line;
        try {
            op::ExecuteCommand(room.sim);
            ADD_FAILURE() << "a saved snapshot goes on at the display pass";
        } catch (const screen::CycleJump&) {
        }
        return room.sim.Grid().Text(23, 1, 54);
    };
    EXPECT_NE(snapshot("SNAPSHOT S2").find("Snapshot Saved: S2.snap"), std::string::npos);
    room.sim.plant.hour = 5;
    EXPECT_NE(snapshot("SNAPSHOT S2").find("Snapshot Replaced: S2.snap"), std::string::npos);
    simulator::Snapshot s;
    ASSERT_EQ(simulator::ReadSnapshot("S2.snap", s), "");
    EXPECT_EQ(s.plant.hour, 5);

    simulator::InstructorStation replaying;
    replaying.replaying = [] { return true; };
    room.sim.instructor = &replaying;
    EXPECT_NE(snapshot("SNAPSHOT S3").find("Snapshot Saved: S3.snap"), std::string::npos);
    room.sim.plant.hour = 9;
    EXPECT_NE(snapshot("SNAPSHOT S2").find("Snapshot Saved: S2.snap"), std::string::npos);
    EXPECT_FALSE(platform::FileExists("S3.snap"));
    ASSERT_EQ(simulator::ReadSnapshot("S2.snap", s), "");
    EXPECT_EQ(s.plant.hour, 5);
}

TEST(InstructorCommands, FreezeHoldsThePlantTheElapsedClockAndThePaceUntilAKey) {
    testing_files::ScratchDirectory dir;
    ControlRoom room(ColdExercise(3));
    room.sim.plant.clockRunning = true;
    room.io.Advance(40);
    screen::UpdateElapsedClock(room.sim);
    const float elapsedBefore = room.sim.display.elapsedSeconds;
    const double paceBefore = room.sim.cycle.paceStart;
    const std::string before = Record(room.sim);
    room.io.PushKey(platform::CharKey(' '), room.io.Now() + 600.0);
    room.sim.desk.commandText = "FREEZE";
    EXPECT_EQ(op::ExecuteCommand(room.sim), op::Then::Resume);
    ASSERT_FALSE(room.io.waits.empty());
    EXPECT_LT(room.io.waits.back().seconds, 0);
    // Centred as the messages of the message line are.
    EXPECT_EQ(room.io.waits.back().messageLine.substr(0, 54), std::string(23, ' ') + " FROZEN " + std::string(23, ' '));
    EXPECT_GE(room.io.Now(), 640.0);
    EXPECT_EQ(room.io.PendingKeys(), 0u);  // the key that ended it is used up
    EXPECT_EQ(Record(room.sim), before);
    screen::UpdateElapsedClock(room.sim);
    EXPECT_NEAR(room.sim.display.elapsedSeconds, elapsedBefore, 0.05);
    EXPECT_NEAR(room.sim.cycle.paceStart, paceBefore + 600.0, 0.05);
    EXPECT_EQ(room.sim.Grid().Text(23, 1, 54), std::string(54, ' '));
}

// Every kind of event at its own hour of a hot plant under manual control: each acts at the
// start of the pass that ends on its hour (not before), once, and leaves the list, so the
// first screen that reads its hour shows what it did. The pass that brings the message is
// started again by a key action after the events acted; the message stands once, for 5
// seconds, at the hour it names.
TEST(ScheduledEvents, EachKindActsInThePassThatEndsOnItsHourOnceInTheControlRoom) {
    testing_files::ScratchDirectory dir;
    using K = plant::EventKind;
    struct Kind {
        plant::ScheduledEvent event;
        std::function<bool(const plant::PlantState&)> acted;
    };
    const std::vector<Kind> kinds = {
        {{1, 3, K::Message, 0, "Pump 1 is about to fail"}, [](const auto&) { return true; }},
        {{1, 4, K::Demand, 60, ""}, [](const auto& p) { return p.targetOutput == 60; }},
        {{1, 5, K::TurbineTrip, 0, ""}, [](const auto& p) { return p.turbineTrip && p.steamValve1Open; }},
        {{1, 6, K::Accident, 0, ""},
         [](const auto& p) {
             return p.accidentCode == plant::AccidentCode::CodeOne || p.accidentCode == plant::AccidentCode::CodeTwo;
         }},
        {{1, 7, K::PumpPowerLoss, 0, ""},
         [](const auto& p) { return p.failureKind == plant::FailureKind::PumpPowerLoss; }},
        {{1, 8, K::PrimaryPumpFailure, 0, ""},
         [](const auto& p) {
             return p.failureKind == plant::FailureKind::OnePump && p.failedPump == plant::FailedPump::Primary;
         }},
        {{1, 9, K::SecondaryPumpFailure, 0, ""},
         [](const auto& p) {
             return p.failureKind == plant::FailureKind::OnePump && p.failedPump == plant::FailedPump::Secondary;
         }},
        {{1, 10, K::LossOfCoolant, 0, ""},
         [](const auto& p) { return p.accidentCode == plant::AccidentCode::LossOfCoolant; }},
    };
    std::vector<plant::ScheduledEvent> events;
    for (const Kind& k : kinds) events.push_back(k.event);
    ControlRoom room(ColdExercise(8, events));
    plant::PlantState& p = room.sim.plant;
    HotPlantForEvents(p);
    std::map<int, int> startsOfHour;
    bool keysTyped = false;
    room.Run([&](CycleEntry next) {
        if (next != CycleEntry::SimulateHour) return true;
        const int starts = ++startsOfHour[p.hour];
        for (const Kind& k : kinds) {
            const bool pending = std::find(room.sim.pendingEvents.begin(), room.sim.pendingEvents.end(), k.event) !=
                                 room.sim.pendingEvents.end();
            // Before the start of the pass that ends on its hour the event waits; after it, it
            // has acted and is gone, and the hour shown has its effect.
            const int passEnds = p.hour + 1;
            if (passEnds != k.event.hour || starts == 1) {
                EXPECT_EQ(pending, passEnds <= k.event.hour) << plant::EventKindName(k.event.kind) << " at " << p.hour;
            }
            if (p.hour == k.event.hour && startsOfHour[p.hour] == 1) {
                EXPECT_TRUE(k.acted(p)) << plant::EventKindName(k.event.kind);
            }
        }
        if (p.hour == 2 && starts == 1 && !keysTyped) {
            // A key that starts an action in the pass that brings the message: the pass starts
            // again.
            room.io.PushKey(platform::FunctionKey(10));
            keysTyped = true;
        }
        return p.hour < 12 && p.day == 1;
    });
    EXPECT_EQ(startsOfHour[2], 2) << "the message's pass started again";
    EXPECT_TRUE(room.sim.pendingEvents.empty());
    int shown = 0;
    for (const auto& wait : room.io.waits) {
        if (wait.messageLine.find("Pump 1 is about to fail") == std::string::npos) continue;
        ++shown;
        EXPECT_EQ(wait.seconds, 5);
        EXPECT_EQ(wait.hourShown, "4");  // the next hour shown at speed 2
    }
    EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

// A key pressed while one of the station's notices stands ends the notice and still acts:
// F7 typed during the exercise's title or during "Snapshot Saved" opens the command prompt,
// and the line typed at it is carried out (with the key used up by the notice, no prompt
// would come and the line would reach the plant as single keys).
TEST(StationNotices, AKeyPressedDuringANoticeEndsItAndActs) {
    testing_files::ScratchDirectory dir;
    for (const char* notice : {"title", "Snapshot Saved"}) {
        SCOPED_TRACE(notice);
        ControlRoom room(ColdExercise(3));
        const bool title = std::string(notice) == "title";
        if (title) {
            // The title again, with F7 typed while it stands and a line once the prompt is up.
            room.io.PushKey(platform::FunctionKey(7));
            TypeLine(room.io, "SNAPSHOT AFTER_1\r", room.io.Now() + 10.0);
            simulator::StartExercise(room.sim, ColdExercise(3));
            EXPECT_TRUE(room.sim.desk.heldKey.has_value());
        }
        int hours = 0;
        room.Run([&](CycleEntry next) {
            if (next != CycleEntry::SimulateHour) return true;
            if (++hours == 3 && !title) {
                room.Command("SNAPSHOT ONE");
                // F7 arrives while "Snapshot Saved: ONE.snap" stands, the line once the
                // prompt is up.
                room.io.PushKey(platform::FunctionKey(7), room.io.Now() + 1.0);
                TypeLine(room.io, "SNAPSHOT AFTER_1\r", room.io.Now() + 10.0);
            }
            return !std::filesystem::exists("AFTER_1.snap") && hours < 40;
        });
        EXPECT_TRUE(std::filesystem::exists("AFTER_1.snap"));
        if (!title) {
            EXPECT_TRUE(std::filesystem::exists("ONE.snap"));
        }
        std::filesystem::remove("AFTER_1.snap");
        std::filesystem::remove("ONE.snap");
    }
}

// The notice of a replay's end holds its key for the desk as well.
TEST(StationNotices, TheReplaysEndHoldsItsKey) {
    ControlRoom room(ColdExercise(3));
    room.sim.desk.heldKey.reset();
    room.io.PushKey(platform::FunctionKey(10));
    simulator::ShowNotice(room.sim, "Replay Ended: You Have The Plant", 2);
    ASSERT_TRUE(room.sim.desk.heldKey.has_value());
    EXPECT_EQ(*room.sim.desk.heldKey, platform::FunctionKey(10));
    EXPECT_EQ(room.io.PendingKeys(), 0u);
}

}  // namespace

// An hour full of messages: each stands five seconds; a key ends the one shown and every
// one of that hour still waiting, and the key is used up.
TEST(ScheduledEvents, AKeyEndsEveryMessageOfTheHourStillWaiting) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "a key at the first message" : "no key");
        platform::TestPlatform io;
        screen::Simulator sim(io);
        sim.plant.day = 3;
        sim.plant.hour = 10;
        for (int i = 1; i <= plant::kMostEventsPerHour; ++i)
            sim.pendingEvents.push_back({3, 10, plant::EventKind::Message, 0, "Message " + std::to_string(i)});
        if (key) io.PushKey(platform::CharKey(' '));
        const double start = io.Now();
        simulator::StartOfHour(sim);
        simulator::ShowEventMessages(sim);
        EXPECT_TRUE(sim.pendingEvents.empty());
        EXPECT_EQ(io.PendingKeys(), 0u);
        EXPECT_NEAR(io.Now() - start, key ? 0.0 : 5.0 * plant::kMostEventsPerHour, 0.5);
        const std::string row = sim.Grid().Text(23, 1, 54);
        EXPECT_NE(row.find(key ? "Message 1" : "Message 16"), std::string::npos) << row;
    }
}
