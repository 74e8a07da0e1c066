/*
 * Grades made-up session records and compares outcome, score and hour with values worked out by
 * hand. The helpers build a record hour by hour from one fixed start and a criterion of the wanted
 * kind; GradeCriterion judges the pair, and ExpectResult compares the result. Expected hours are
 * written as offsets from the start and turned into a day and hour only when compared. The last
 * tests go beyond single criteria: GradeSession weighs several into one total and a pass, and
 * AddHour is checked for an hour recorded twice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grading/Grade.h"

namespace {

using grading::Criterion;
using grading::CriterionKind;
using grading::Moment;
using grading::Outcome;
using grading::Parameter;

// Late enough in the count of days that an offset mistaken for a day or an hour does not match by
// chance.
constexpr Moment kStart{31, 2};

// Goes through a running count of hours so that offsets cross midnight rightly: the start is 31 x
// 24 + 2 = 746, and 22 hours later is 768, which is day 32 hour 0.
Moment After(int hours) { return {(kStart.Hours() + hours) / 24, (kStart.Hours() + hours) % 24}; }

// A session of consecutive hours from kStart, one value of `p` in each.
grading::SessionRecord Hours(Parameter p, const std::vector<double>& values) {
    grading::SessionRecord record;
    for (size_t i = 0; i < values.size(); ++i) {
        grading::HourRecord h;
        h.at = After(static_cast<int>(i));
        h.values[static_cast<size_t>(p)] = values[i];
        // Added through AddHour, as the moments rise by one hour each and none repeats; every
        // value except that of p keeps its default.
        grading::AddHour(record, h);
    }
    return record;
}

// A bound of nullopt leaves that side open. The allowance is the number of hours that may lie
// outside the band before the criterion is missed.
Criterion Limit(std::optional<double> min, std::optional<double> max, int allowed) {
    Criterion c;
    c.kind = CriterionKind::Limit;
    c.parameter = Parameter::PcsLevel;
    c.min = min;
    c.max = max;
    c.allowedHours = allowed;
    return c;
}

// For conditions known to be right: std::get throws if the text does not parse, which fails the
// test at once.
grading::Condition Parsed(const char* text) { return std::get<grading::Condition>(grading::ParseCondition(text)); }

struct Expected {
    Outcome outcome;
    double score;
    // Empty where the result must carry no hour, which is a different thing from 0, the first hour
    // of the session.
    std::optional<int> hour;  // hours after kStart
};

void ExpectResult(const grading::CriterionResult& r, const Expected& e, const std::string& name) {
    EXPECT_EQ(r.outcome, e.outcome) << name;
    EXPECT_DOUBLE_EQ(r.score, e.score) << name;
    // Must come before the dereference below, since reading an empty optional is undefined. An
    // assert in a helper leaves only the helper, so the caller's loop goes on with its next case.
    ASSERT_EQ(r.at.has_value(), e.hour.has_value()) << name;
    if (e.hour) {
        EXPECT_EQ(*r.at, After(*e.hour)) << name;
    }
}

TEST(Grade, LimitScoresTheShareOfHoursInsideItsBand) {
    struct Case {
        const char* name;
        Criterion criterion;
        std::vector<double> levels;
        Expected expected;
    };
    // The bounds belong to the band. A met limit scores the share of hours inside, so two of four
    // outside with two allowed gives 0.5; a missed one scores 0 whatever the share. The hour
    // reported is the one that used up the allowance: with levels 30, 30, 50, 30 and two allowed,
    // the third hour outside is at offset 3, not the first one at 0.
    const Case cases[] = {
        {"inside throughout", Limit(40, 100, 0), {50, 60, 70, 80}, {Outcome::Met, 1.0, {}}},
        {"on the floor", Limit(40, std::nullopt, 0), {40, 40, 40, 40}, {Outcome::Met, 1.0, {}}},
        {"on the ceiling", Limit(std::nullopt, 80, 0), {80, 80, 80, 80}, {Outcome::Met, 1.0, {}}},
        {"just below the floor", Limit(40, 100, 0), {50, 39.99, 50, 50}, {Outcome::NotMet, 0.0, 1}},
        {"just above the ceiling", Limit(std::nullopt, 80, 0), {80, 80, 80.01, 80}, {Outcome::NotMet, 0.0, 2}},
        {"outside within the allowance", Limit(40, 100, 2), {30, 50, 30, 50}, {Outcome::Met, 0.5, {}}},
        {"missed by one hour", Limit(40, 100, 2), {30, 30, 50, 30}, {Outcome::NotMet, 0.0, 3}},
        {"missed", Limit(40, 100, 0), {10, 10, 10, 10}, {Outcome::NotMet, 0.0, 0}},
    };
    for (const Case& c : cases) {
        ExpectResult(grading::GradeCriterion(c.criterion, Hours(Parameter::PcsLevel, c.levels)), c.expected, c.name);
    }
}

// A null pointer leaves that part of the criterion unset, so each case gives a cue either by event
// or by condition and an action either by command or by condition.
Criterion Task(const char* cueEvent, const char* cueCondition, const char* command, const char* action, int within) {
    Criterion c;
    c.kind = CriterionKind::Task;
    c.withinHours = within;
    if (cueEvent != nullptr) {
        c.cueEvent = cueEvent;
        // The scheduled time, one hour after the start. It serves as the cue when the record holds
        // no event of that name.
        c.cueAt = After(1);
    }
    if (cueCondition != nullptr) c.cueCondition = Parsed(cueCondition);
    if (command != nullptr) c.actionCommand = command;
    if (action != nullptr) c.actionCondition = Parsed(action);
    return c;
}

// The words hold the command with its argument, if any, as in "TARGET 80". Operator is the default
// source because a command from another source must not count as the trainee's action.
grading::SessionEvent Command(int hour, const char* words, grading::Source source = grading::Source::Operator) {
    return {After(hour), source, "command", words};
}

TEST(Grade, TaskIsMetWhenItsActionComesWithinItsHoursOfTheCue) {
    struct Case {
        const char* name;
        Criterion criterion;
        std::vector<double> rods;
        std::vector<grading::SessionEvent> events;
        Expected expected;
    };
    // The leak is scheduled an hour after the start; rods must be in within two hours of it.
    const Criterion rodsIn = Task("leak", nullptr, nullptr, "rods_pct >= 90", 2);
    const Criterion scram = Task("leak", nullptr, "SCRAM", nullptr, 2);
    const Criterion target = Task(nullptr, "core_temp >= 0 and rods_pct >= 50", "TARGET", nullptr, 0);
    // With the cue at offset 1 and two hours allowed, the action counts at offsets 1, 2 and 3, and
    // the last is still in time. For the target task the cue is the hour when rods reach 60,
    // offset 1, and zero hours allowed leaves only that same hour. A session of one hour ends
    // before the cue is due, so the task counts as met without an hour. Commands match as whole
    // words: "TARGET" accepts "TARGET 80", but "SCRAM" does not accept "SCRAMBLE".
    const Case cases[] = {
        {"rods in at the cue", rodsIn, {0, 95, 0, 0, 0}, {}, {Outcome::Met, 1.0, 1}},
        {"rods in on the last hour", rodsIn, {0, 0, 0, 90, 0}, {}, {Outcome::Met, 1.0, 3}},
        {"rods in one hour late", rodsIn, {0, 0, 0, 89, 90}, {}, {Outcome::NotMet, 0.0, {}}},
        {"rods in before the cue only", rodsIn, {95, 0, 0, 0, 0}, {}, {Outcome::NotMet, 0.0, {}}},
        {"never", rodsIn, {0, 0, 0, 0, 0}, {}, {Outcome::NotMet, 0.0, {}}},
        {"the cue never came", rodsIn, {0}, {}, {Outcome::Met, 1.0, {}}},
        {"SCRAM in time", scram, {0, 0, 0, 0}, {Command(3, "SCRAM")}, {Outcome::Met, 1.0, 3}},
        {"SCRAM one hour late", scram, {0, 0, 0, 0, 0}, {Command(4, "SCRAM")}, {Outcome::NotMet, 0.0, {}}},
        {"SCRAM by the controller",
         scram,
         {0, 0, 0},
         {Command(2, "SCRAM", grading::Source::Controller)},
         {Outcome::NotMet, 0.0, {}}},
        {"another command", scram, {0, 0, 0}, {Command(2, "SCRAMBLE")}, {Outcome::NotMet, 0.0, {}}},
        {"a command with its argument", target, {0, 60, 0}, {Command(1, "TARGET 80")}, {Outcome::Met, 1.0, 1}},
        {"the cue as a condition, action late",
         target,
         {0, 60, 0},
         {Command(2, "TARGET 80")},
         {Outcome::NotMet, 0.0, {}}},
    };
    for (const Case& c : cases) {
        grading::SessionRecord record = Hours(Parameter::RodsPct, c.rods);
        // Replaces the whole list, so the case's events are the only ones the grader sees.
        record.events = c.events;
        ExpectResult(grading::GradeCriterion(c.criterion, record), c.expected, c.name);
    }
}

TEST(Grade, TaskCueIsWhereTheSessionRecordsItsEvent) {
    // An event scheduled during an outage acts at the first hour after it: the record says when.
    Criterion c = Task("leak", nullptr, nullptr, "rods_pct >= 90", 0);
    grading::SessionRecord record = Hours(Parameter::RodsPct, {0, 0, 0, 95});
    // Without a recorded event the scheduled hour, offset 1, is the cue. Rods are at 0 there and
    // no further hour is allowed.
    EXPECT_EQ(grading::GradeCriterion(c, record).outcome, Outcome::NotMet);
    // The event's detail, "leak", ties it to the criterion. The cue moves to offset 3, where rods
    // are at 95, so the same criterion is now met.
    record.events.push_back({After(3), grading::Source::Scenario, "loss-of-coolant", "leak"});
    EXPECT_EQ(grading::GradeCriterion(c, record).outcome, Outcome::Met);
}

TEST(Grade, NeverFailsTheExerciseAtTheFirstHourItHappens) {
    struct Case {
        const char* name;
        std::optional<const char*> condition;
        std::optional<grading::Ending> ending;
        std::vector<double> temps;
        std::vector<grading::Happening> happenings;
        Expected expected;
    };
    // A criterion of this kind watches either a condition over the hours or one way of ending. The
    // condition is strict, so 1000 is still below the limit and 1000.01 is past it; the later 1200
    // does not move the reported hour. An evacuation does not count against a criterion that
    // forbids a meltdown.
    const Case cases[] = {
        {"kept below", "core_temp > 1000", {}, {900, 1000, 950}, {}, {Outcome::Met, 1.0, {}}},
        {"just past", "core_temp > 1000", {}, {900, 1000.01, 1200}, {}, {Outcome::FailedExercise, 0.0, 1}},
        {"no meltdown",
         {},
         grading::Ending::Meltdown,
         {1, 1},
         {{After(1), grading::Ending::Evacuation}},
         {Outcome::Met, 1.0, {}}},
        {"meltdown",
         {},
         grading::Ending::Meltdown,
         {1, 1, 1},
         {{After(2), grading::Ending::Meltdown}},
         {Outcome::FailedExercise, 0.0, 2}},
    };
    for (const Case& c : cases) {
        Criterion criterion;
        criterion.kind = CriterionKind::Never;
        // Left unset where the case has none; only the ending then decides.
        if (c.condition) criterion.condition = Parsed(*c.condition);
        criterion.ending = c.ending;
        grading::SessionRecord record = Hours(Parameter::CoreTemp, c.temps);
        record.happenings = c.happenings;
        ExpectResult(grading::GradeCriterion(criterion, record), c.expected, c.name);
    }
}

// The hour reported is the start of the first run that is long enough and begins in time, not the
// hour at which the hold is complete.
TEST(Grade, ReachHoldsTheDemandWithinItsTolerance) {
    struct Case {
        const char* name;
        std::vector<double> outputs;  // against a demand of 80
        Expected expected;
    };
    // Within 5 % of 80 (76..84) by 2 hours after the start, held for 3 hours.
    const Case cases[] = {
        {"at once", {80, 80, 80, 0}, {Outcome::Met, 1.0, 0}},
        {"on the edges", {0, 76, 84, 76}, {Outcome::Met, 1.0, 1}},
        {"reached on the last hour", {0, 0, 77, 83, 80}, {Outcome::Met, 1.0, 2}},
        {"reached one hour late", {0, 0, 0, 80, 80, 80}, {Outcome::NotMet, 0.0, {}}},
        {"held one hour short", {80, 80, 0, 80, 80, 0}, {Outcome::NotMet, 0.0, {}}},
        {"just outside", {75.9, 84.1, 75.9, 84.1}, {Outcome::NotMet, 0.0, {}}},
    };
    for (const Case& c : cases) {
        Criterion criterion;
        criterion.kind = CriterionKind::Reach;
        criterion.tolerance = 5;
        criterion.withinHours = 2;
        criterion.holdHours = 3;
        grading::SessionRecord record = Hours(Parameter::OutputPct, c.outputs);
        // Hours fills a single parameter, so the demand has to be set afterwards in every hour.
        for (grading::HourRecord& h : record.hours) h.values[static_cast<size_t>(Parameter::DemandPct)] = 80;
        ExpectResult(grading::GradeCriterion(criterion, record), c.expected, c.name);
    }
}

TEST(Grade, ReachIsHeldOnlyOverHoursInARow) {
    Criterion criterion;
    criterion.kind = CriterionKind::Reach;
    // Zero hours means the demand must be met in the session's first hour.
    criterion.withinHours = 0;
    criterion.holdHours = 2;
    grading::SessionRecord record;
    // Two records that are neighbours in the list but days apart on the clock. Output equals
    // demand in both, so counting entries instead of hours would wrongly find a hold of two.
    for (const Moment m : {Moment{5, 10}, Moment{9, 0}}) {  // an outage between them
        grading::HourRecord h;
        h.at = m;
        h.values[static_cast<size_t>(Parameter::OutputPct)] = 50;
        h.values[static_cast<size_t>(Parameter::DemandPct)] = 50;
        record.hours.push_back(h);
    }
    EXPECT_EQ(grading::GradeCriterion(criterion, record).outcome, Outcome::NotMet);
}

TEST(Grade, TotalIsTheWeightedMeanAndANeverFailureFailsTheExercise) {
    grading::Criteria criteria;
    criteria.passMark = 75;
    // The levels are 30, 30, 50, 50, so two hours lie outside and four are allowed; the limit is
    // met with a score below 1, which is what gives the mean something to weigh.
    criteria.criteria.push_back(Limit(40, 100, 4));  // half the hours inside: 0.5
    criteria.criteria.back().weight = 2;
    criteria.criteria.push_back(Limit(0, 100, 0));  // met: 1
    criteria.criteria.back().weight = 3;
    const grading::SessionRecord record = Hours(Parameter::PcsLevel, {30, 30, 50, 50});

    grading::Grade grade = grading::GradeSession(criteria, record);
    EXPECT_DOUBLE_EQ(grade.total, 80.0);  // (2 x 0.5 + 3 x 1) / 5
    EXPECT_EQ(grading::TotalText(grade.total), "80.0");
    EXPECT_TRUE(grade.passed);

    // Set exactly on the total to show that the mark itself passes, and a tenth above it fails.
    criteria.passMark = 80.0;
    EXPECT_TRUE(grading::GradeSession(criteria, record).passed);  // on the mark
    criteria.passMark = 80.1;
    EXPECT_FALSE(grading::GradeSession(criteria, record).passed);

    // With a mark of 0 any total is enough, so only the broken criterion can fail the exercise.
    criteria.passMark = 0;
    Criterion never;
    never.kind = CriterionKind::Never;
    never.condition = Parsed("pcs_level < 31");
    // So light that it hardly moves the total: 4 / 5.001 is about 79.98 percent. A weighted mean
    // alone would let this failure pass unnoticed.
    never.weight = 0.001;
    criteria.criteria.push_back(never);
    grade = grading::GradeSession(criteria, record);
    EXPECT_GT(grade.total, 79.9);
    EXPECT_EQ(grade.results.back().outcome, Outcome::FailedExercise);
    EXPECT_FALSE(grade.passed);
}

TEST(Grade, PassesTheHourKeptAsItEnded) {
    grading::SessionRecord record;
    grading::HourRecord h;
    h.at = {3, 4};
    h.values[static_cast<size_t>(Parameter::CoreTemp)] = 2000;
    // The same moment is added twice. The second record replaces the first instead of adding an
    // hour, so the passing 2000 is gone and 500 is kept.
    grading::AddHour(record, h);
    h.values[static_cast<size_t>(Parameter::CoreTemp)] = 500;
    grading::AddHour(record, h);
    h.at = {3, 5};
    grading::AddHour(record, h);
    // Asserted before the element is read: day 3 hour 4 once and day 3 hour 5 once.
    ASSERT_EQ(record.hours.size(), 2u);
    EXPECT_EQ(record.hours[0].values[static_cast<size_t>(Parameter::CoreTemp)], 500);
}

}  // namespace
