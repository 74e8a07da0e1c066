// The instructor's station in the control room: a snapshot taken by the SNAPSHOT command at
// many points of a run and resumed goes on hour for hour as the run that went on; BACKTRACK
// returns to the midnight it kept and goes on as that point resumed; FREEZE holds every
// clock; the scheduled events act at their hour once.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "InstructorFixture.h"
#include "common/ScratchDirectory.h"
#include "operator/InstructorCommands.h"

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
        {"cold", DemoExercise(31, 400), {}, "", [](const auto& p, int hour) { return hour == 1 && p.coreTemp < 100; },
         [](const auto& p) { EXPECT_LT(p.coreTemp, 100); }},
        {"at power", DemoExercise(31, 400, {demand}), {}, "",
         [](const auto& p, int) { return p.day == 10 && p.hour == 13; },
         [](const auto& p) { EXPECT_GT(p.outputPct, 50); }},
        {"under a failure", DemoExercise(31, 400, {leak, note, demand}), {}, "",
         [](const auto& p, int) { return p.day == 20 && p.hour == 10; },
         [](const auto& p) { EXPECT_EQ(p.accidentCode, 3); }},
        {"after an outage", DemoExercise(31, 400, {leak}), {}, "", afterOutage,
         [](const auto& p) { EXPECT_GT(p.day, 100); }},
        {"during an evacuation", DemoExercise(31, 400), [](const auto& p, int) { return p.day == 8 && p.hour == 2; },
         "EVACUATE", [](const auto& p, int) { return p.evacuating != 0 && p.hour == 6; },
         [](const auto& p) { EXPECT_EQ(p.evacuating, 1); }},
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
        for (size_t i = 0; i < wentLines.size(); ++i) EXPECT_EQ(WithoutPass(b.lines[i + 1]), WithoutPass(wentLines[i]));
    }
}

}  // namespace
