// The events the report finds in a log: set point changes (one action for changes hour
// after hour), outages (the clock jumping by a day or more, not a pretest's 27 hours, or
// the fuel back to 100 %), failures and status message changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunLogText.h"
#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"

namespace {

using evaluator::EventKind;
using report_testing::Hour;
using report_testing::Hours;

// `hour` and `until` are positions in the log counted from 0, not hours of the plant's clock; they
// are equal for an event that takes up one line.
struct Expected {
    size_t hour;
    size_t until;
    EventKind kind;
    std::string text;
    bool atStart = false;
    bool operator==(const Expected&) const = default;
};

// Lets a failed comparison print the events readably. googletest finds it by argument-dependent
// lookup, so it has to stay in the namespace of Expected.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << "{" << e.hour << ".." << e.until << " " << static_cast<int>(e.kind) << " '" << e.text << "'"
               << (e.atStart ? " at the start" : "") << "}";
}

std::vector<Expected> Events(const std::vector<Hour>& hours) {
    evaluator::RunLog log;
    const auto refusal = evaluator::ParseRunLog(report_testing::LogText(hours), log);
    // The reason is streamed only when the check fails, which is when `refusal` holds a value, so
    // the dereference never meets an empty one. ASSERT cannot be used here, as it needs a function
    // returning void.
    EXPECT_FALSE(refusal) << refusal->reason;
    std::vector<Expected> out;
    for (const evaluator::RunEvent& e : evaluator::FindRunEvents(log))
        out.push_back({e.hour, e.until, e.kind, e.text, e.atStart});
    return out;
}

const Expected kOffLine{0, 0, EventKind::Message, ">>> Reactor Off-Line <<<"};

// The plant at power on day `day` hour `hour`.
Hour AtPower(int day, int hour) {
    Hour h;
    h.day = day;
    h.hour = hour;
    h.rods = 40;
    h.pcp = 79;
    h.scp = 89;
    h.core = 650;
    h.fuel = 50;
    h.message = "";
    return h;
}

struct Case {
    const char* name;
    std::vector<Hour> hours;
    std::vector<Expected> events;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    {
        std::vector<Hour> h = Hours(6);
        for (size_t i = 3; i < h.size(); ++i) h[i].rods = 40;
        cases.push_back({"a set point changed once", h, {kOffLine, {3, 3, EventKind::Action, "Rods 0 \u2192 40 %"}}});
    }
    {
        std::vector<Hour> h = Hours(8);
        const double rods[] = {10, 10, 11, 12, 11, 13, 13, 13};
        for (size_t i = 0; i < h.size(); ++i) h[i].rods = rods[i];
        cases.push_back(
            {"changes hour after hour are one action",
             h,
             {kOffLine, {2, 5, EventKind::Action, "Rods 10 \u2192 13 % over 4 hours, until day 1 hour 5"}}});
    }
    {
        std::vector<Hour> h = Hours(6);
        const double rods[] = {10, 10, 12, 9, 10, 10};
        for (size_t i = 0; i < h.size(); ++i) h[i].rods = rods[i];
        cases.push_back(
            {"an action that went further than where it ended",
             h,
             {kOffLine,
              {2, 4, EventKind::Action, "Rods 10 \u2192 10 % (9 to 12 %) over 3 hours, until day 1 hour 4"}}});
    }
    {
        std::vector<Hour> h = Hours(4);
        for (Hour& x : h) x.pcp = 79;
        h[2].pcp = h[3].pcp = 60;
        h[2].demand = h[3].demand = 60;
        h[2].acp = h[3].acp = 5;
        cases.push_back(
            {"pumps and demand in one hour",
             h,
             {kOffLine, {2, 2, EventKind::Action, "PCP 79 \u2192 60 %, ACP 0 \u2192 5 %, Demand 100 \u2192 60 %"}}});
    }
    {
        // Day 5 hour 3 to day 9 hour 4 is 97 hours: four days and the logged hour itself. The set
        // points fall to 0 across the gap, yet no action is expected, because the outage accounts
        // for them.
        Hour back = AtPower(9, 4);
        back.rods = back.pcp = back.scp = 0;
        back.core = 65;
        cases.push_back(
            {"an outage restarts the plant without an action",
             {AtPower(5, 2), AtPower(5, 3), back},
             {{2, 2, EventKind::Outage, "Outage: down after day 5 hour 3, back on day 9 hour 4 (4 days)"}}});
    }
    {
        // The jump is 25 hours, one day and the logged hour, and is an outage, while the longer
        // jump of 28 hours in the next case is not. Length alone does not decide.
        Hour back = AtPower(2, 1);
        back.hour = 1;
        cases.push_back({"a one-day repair at a full core",
                         {AtPower(1, 0), back},
                         {{1, 1, EventKind::Outage, "Outage: down after day 1 hour 0, back on day 2 hour 1 (1 day)"}}});
    }
    {
        // Day 1 hour 22 and the pretest's 27 hours and the hour: day 3 hour 2.
        Hour cold = Hours(1)[0];
        cold.hour = 22;
        Hour ready = AtPower(3, 2);
        ready.message = "ALL SYSTEMS READY FOR OPERATION";
        // As the gap is no outage, the set points are compared across it: their rise from 0 is an
        // action, listed before the message of the same line.
        cases.push_back({"a pretest is no outage, though it crosses two days",
                         {cold, ready},
                         {{0, 0, EventKind::Message, ">>> Reactor Off-Line <<<"},
                          {1, 1, EventKind::Action, "Rods 0 \u2192 40 %, PCP 0 \u2192 79 %, SCP 0 \u2192 89 %"},
                          {1, 1, EventKind::Message, "ALL SYSTEMS READY FOR OPERATION"}}});
    }
    {
        Hour before = AtPower(100, 5);
        // 9.6 is expected as "9 %" in the text, so the fuel is cut to a whole number, not rounded.
        before.fuel = 9.6;
        Hour back = AtPower(100 + 31, 5 + 3 + 1);  // 30 days, the pretest's 27 hours, the hour
        back.fuel = 100;
        back.message = "ALL SYSTEMS READY FOR OPERATION";
        // The gap is 748 hours, more than 31 days, but the text says 30: the pretest's 27 hours
        // and the logged hour are not counted as outage.
        cases.push_back(
            {"a refuelling outage and its pretest",
             {before, back},
             {{1, 1, EventKind::Outage,
               "Outage: down after day 100 hour 5, back on day 131 hour 9 (30 days); refuelled from 9 % fuel"},
              {1, 1, EventKind::Message, "ALL SYSTEMS READY FOR OPERATION"}}});
    }
    {
        std::vector<Hour> h(5, Hours(1)[0]);
        cases.push_back({"the clock standing still", h, {kOffLine}});
    }
    {
        std::vector<Hour> h = Hours(6, AtPower(1, 0));
        h[1].message = "WARNING! - Primary Coolant Pump Failure!";
        h[2].message = "WARNING! - Primary Coolant Pump Failure!";
        h[3].message = "Emergency Power Activated, 72Hours Remain";
        h[4].message = "Emergency Power Activated, 71Hours Remain";
        h[5].message = "";
        cases.push_back({"a failure, a message whose numbers change, the message line blank",
                         h,
                         {{1, 1, EventKind::Failure, "WARNING! - Primary Coolant Pump Failure!"},
                          {3, 3, EventKind::Message, "Emergency Power Activated, 72Hours Remain"},
                          {5, 5, EventKind::Message, "(message line blank)"}}});
    }
    {
        // A leak under way in the snapshot the log's run resumed: there at the start, and
        // the pump that fails later is the one new failure.
        std::vector<Hour> h = Hours(4, AtPower(31, 1));
        for (Hour& hour : h) hour.message = "WARNING! - Serious Coolant Leak Detected!";
        h[2].message = "WARNING! - Primary Coolant Pump Failure!";
        cases.push_back({"a failure under way at the start",
                         h,
                         {{0, 0, EventKind::Failure, "WARNING! - Serious Coolant Leak Detected!", true},
                          {2, 2, EventKind::Failure, "WARNING! - Primary Coolant Pump Failure!"},
                          {3, 3, EventKind::Failure, "WARNING! - Serious Coolant Leak Detected!"}}});
    }
    {
        std::vector<Hour> h = Hours(2, AtPower(1, 0));
        // 0xF8 is the degree sign in the DOS code page but no valid UTF-8 by itself, so the text
        // has to be converted.
        h[1].message = "70%   591\xF8";
        cases.push_back({"the code page's degree sign", h, {{1, 1, EventKind::Message, "70%   591\u00B0"}}});
    }
    {
        std::vector<Hour> h = Hours(2, AtPower(1, 0));
        // Here the sign is already the two bytes C2 B0. Converting them one by one through the
        // code page would turn them into two other characters.
        h[1].message = "Core 591\u00B0";
        cases.push_back({"the log's own UTF-8", h, {{1, 1, EventKind::Message, "Core 591\u00B0"}}});
    }
    return cases;
}

TEST(RunEvents, EachKindOfEventIsFoundAtItsLine) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Events(c.hours), c.events);
    }
}

TEST(RunEvents, TheFailureMessagesAreThoseOfFailedEquipmentAndLeaks) {
    for (const char* m :
         {"WARNING! - Emergency Power Failure!", "WARNING! - Secondary Coolant Pump Failure!",
          "WARNING! - Primary and Secondary Coolant Pump Failure!",
          ">>>>> Catastrophic Loss-Of-Coolant Accident! <<<<<", "WARNING! - Serious Coolant Leak Detected!",
          "WARNING! - Radiation Leak In Containment Building!"}) {
        EXPECT_TRUE(evaluator::IsFailureMessage(m)) << m;
    }
    // A grave message is not enough: the meltdown and the switch to emergency power are no
    // failures of equipment, and neither is a blank line.
    for (const char* m : {"Reduce Power Output!", ">>>>> EVACUATE! - Reactor Core Meltdown <<<<<",
                          "Emergency Power Activated, 72Hours Remain", ""}) {
        EXPECT_FALSE(evaluator::IsFailureMessage(m)) << m;
    }
}

}  // namespace

namespace {

// In a log that names what acted, the set points the controller moved are no action of the
// trainee's; those on a line with an operator's entry are.
TEST(RunEvents, WhereTheLogNamesSourcesOnlyTheOperatorsChangesAreActions) {
    std::string text = report_testing::kHeader + ",events\n";
    const struct {
        int rods;
        const char* events;
    } lines[] = {{0, ""},
                 {5, "controller: rods 0 to 5"},
                 {9, "scenario: demand 80; operator: rods set to 9"},
                 {9, ""},
                 {12, "controller: rods 9 to 12"}};
    std::vector<Hour> hours = Hours(5);
    for (size_t i = 0; i < hours.size(); ++i) {
        hours[i].rods = lines[i].rods;
        // Blank messages keep message events out, so the action is the one event to expect.
        hours[i].message = "";
        text += report_testing::Line(hours[i]) + "," + lines[i].events + "\n";
    }
    evaluator::RunLog log;
    ASSERT_EQ(evaluator::ParseRunLog(text, log), std::nullopt);
    std::vector<Expected> found;
    for (const evaluator::RunEvent& e : evaluator::FindRunEvents(log))
        found.push_back({e.hour, e.until, e.kind, e.text});
    EXPECT_EQ(found, (std::vector<Expected>{{2, 2, EventKind::Action, "Rods 5 \u2192 9 %"}}));
}

}  // namespace
