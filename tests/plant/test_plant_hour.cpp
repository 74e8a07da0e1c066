// The plant computation of one hour as the cycle calls it: the refresh counter, the clock,
// the demand changes, the steps that run or are skipped, and leaving the hour for an
// outage, the end of the run or an operator key.

#include <gtest/gtest.h>

#include <vector>

#include "PlantFixture.h"
#include "plant/PlantHour.h"

namespace {

using plant::HourEnd;
using plant::PlantState;

// The hour's input with the keys armed by the message stage, and without.
const plant::HourInput kArmed{true, {}};
// The empty second member leaves the training options at their defaults, so these hours differ
// from the armed ones in the first flag alone.
const plant::HourInput kUnarmed{false, {}};

// The generator has to be declared before the plant, whose initialiser draws on it. Tests that
// need a fresh count of step boundaries make a second recorder of their own instead of using this
// one.
struct PlantHour : ::testing::Test {
    common::Random rng{5};
    planttest::RecordingEvents events;
    PlantState p = planttest::StartOfRun(rng);
};

// Thirty hours are more than a day, so a clock that ran would stand at hour 6 of day 2. The
// untouched fuel at 100 is what holds it, and lease and power cost stay at 0 with it.
TEST_F(PlantHour, AColdPlantAtRestKeepsItsClockAndCostsStill) {
    for (int hour = 0; hour < 30; ++hour) {
        EXPECT_EQ(plant::SimulatePlantHour(p, rng, events, kArmed), HourEnd::Continue);
    }
    EXPECT_EQ(p.hour, 0);
    EXPECT_EQ(p.day, 1);
    EXPECT_FALSE(p.clockRunning);
    EXPECT_EQ(p.fuelLevel, 100.0f);
    EXPECT_EQ(p.leaseCost, 0.0f);
    EXPECT_EQ(p.powerCost, 0.0);
    EXPECT_EQ(p.coreTemp, 65.0f);
}

// The counter goes from 1 to the speed and then starts at 1 again, so with speed 3 it does not
// pass through 0 after the first hour.
TEST_F(PlantHour, TheRefreshCounterRunsUpToSpeed) {
    p.speed = 3;
    std::vector<int> counts;
    for (int hour = 0; hour < 7; ++hour) {
        plant::SimulatePlantHour(p, rng, events, kUnarmed);
        counts.push_back(p.refreshCounter);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

// The rollover at 24 is separate from the hour's step. Hour 23 steps to 24 and becomes hour 0 of
// day 11, and the days since maintenance go from 3 to 4. In the last case the scram stops the
// step, but an hour already at 24 still rolls over while the clock counts as standing.
TEST_F(PlantHour, TheClockStandsStillDuringAScramAndWithUntouchedFuel) {
    struct Case {
        bool scram;
        float fuel;
        int16_t hour;
        int16_t hourAfter, dayAfter, daysSinceAfter, runningAfter;
    } cases[] = {
        {0, 99, 5, 6, 10, 3, 1},  {1, 99, 5, 5, 10, 3, 0},  {0, 100, 5, 5, 10, 3, 0},
        {0, 99, 23, 0, 11, 4, 1}, {1, 99, 24, 0, 11, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scram << " " << c.fuel << " " << c.hour);
        PlantState q = p;
        q.scram = c.scram;
        q.fuelLevel = c.fuel;
        q.hour = c.hour;
        q.day = 10;
        q.daysSinceMaintenance = 3;
        plant::AdvanceClock(q);
        EXPECT_EQ(q.hour, c.hourAfter);
        EXPECT_EQ(q.day, c.dayAfter);
        EXPECT_EQ(q.daysSinceMaintenance, c.daysSinceAfter);
        EXPECT_EQ(q.clockRunning, c.runningAfter);
    }
}

TEST_F(PlantHour, DemandDropsToARandomLevelOnItsDayAndReturnsToFull) {
    p.demandChanges = true;
    p.hour = 0;
    p.fuelLevel = 60;
    p.daysSinceMaintenance = 20;
    p.nextDemandChangeDay = 20;
    // A copy of the generator foretells the draws without using them up. The three lines below
    // must draw in the order UpdateDemand does: level, next day, fuel mark. A draw of 0.6, for
    // example, gives floor(2.4) = 2 and so a target of 60.
    common::Random predicted = rng;
    const float target = 40 + 10 * std::floor(4.0 * predicted.Next());
    // The next change comes 10 to 24 days after this one, here on day 30 to 44.
    const int next = 20 + 10 + static_cast<int>(std::floor(15.0 * predicted.Next()));
    const float mark = 15 + std::floor(10.0 * predicted.Next());
    plant::UpdateDemand(p, rng);
    EXPECT_EQ(p.targetOutput, target);
    EXPECT_GE(p.targetOutput, 40.0f);
    EXPECT_LE(p.targetOutput, 70.0f);
    EXPECT_EQ(p.nextDemandChangeDay, next);
    EXPECT_EQ(p.fuelMark, mark);

    p.daysSinceMaintenance = static_cast<int16_t>(next);
    // The first call has moved the generator on, so the copy is taken again. On the way back to
    // full output the next day is the first draw, with no level drawn before it.
    predicted = rng;
    const int nextAgain = next + 10 + static_cast<int>(std::floor(15.0 * predicted.Next()));
    plant::UpdateDemand(p, rng);
    EXPECT_EQ(p.targetOutput, 100.0f);
    EXPECT_EQ(p.nextDemandChangeDay, nextAgain);
}

// The next change day is far off at 100, so the fuel alone can bring the demand back. At 20.5 it
// is still above the mark of 20 and the target stays at 50; at exactly 20 it returns to 100.
TEST_F(PlantHour, DemandReturnsToFullWhenTheFuelIsDownToTheMark) {
    p.demandChanges = true;
    p.targetOutput = 50;
    p.fuelMark = 20;
    p.nextDemandChangeDay = 100;
    p.daysSinceMaintenance = 10;
    p.fuelLevel = 20.5f;
    plant::UpdateDemand(p, rng);
    EXPECT_EQ(p.targetOutput, 50.0f);
    p.fuelLevel = 20;
    plant::UpdateDemand(p, rng);
    EXPECT_EQ(p.targetOutput, 100.0f);
}

// The base state would drop the demand, and each case spoils one condition of it. Fuel at 30 and a
// change day of 21 on day 20 sit right at their limits.
TEST_F(PlantHour, DemandStaysWhereItIsOutsideItsConditions) {
    struct Case {
        const char* name;
        void (*change)(PlantState&);
    } cases[] = {
        {"not at hour 0", [](PlantState& q) { q.hour = 1; }},
        {"demand changes off", [](PlantState& q) { q.demandChanges = false; }},
        {"fuel at 30", [](PlantState& q) { q.fuelLevel = 30; }},
        {"not yet the day", [](PlantState& q) { q.nextDemandChangeDay = 21; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;
        q.demandChanges = true;
        q.fuelLevel = 60;
        q.daysSinceMaintenance = 20;
        q.nextDemandChangeDay = 20;
        c.change(q);
        // The copy keeps the generator's state from before the call. If both then give the same
        // next value, UpdateDemand drew nothing, and later draws in a run are not shifted by a day
        // without a change.
        common::Random before = rng;
        plant::UpdateDemand(q, rng);
        EXPECT_EQ(q.targetOutput, 100.0f);
        EXPECT_EQ(rng.Next(), before.Next());  // no draw made
    }
}

// The same early end as an outage, but through EndRun and with another result. The fuel is burned
// down so that the clock would move if the hour went on, which gives the unchanged hour its
// meaning.
TEST_F(PlantHour, ACoolPlantUnderReactorOffEndsTheRunAndTheHourStopsThere) {
    p.reactorOff = true;
    p.fuelBurned = 40;  // fuel at 58: the clock runs
    p.hour = 7;
    EXPECT_EQ(plant::SimulatePlantHour(p, rng, events, kUnarmed), HourEnd::RunEnded);
    EXPECT_EQ(events.Count("EndRun"), 1);
    EXPECT_EQ(events.Count("StartOutage"), 0);
    EXPECT_EQ(p.hour, 7);  // the clock step did not run
}

TEST_F(PlantHour, AnOutageEndsTheHourBeforeTheDamageAndTheClock) {
    p.autoShutdown = true;
    p.fuelBurned = 40;  // fuel at 58: the clock runs
    p.hour = 7;
    // Core damage of 3 beside a total of 0 is a state the damage step would bring into line, so a
    // total still at 0 shows that the step was not reached.
    p.coreDamage = 3;
    p.totalDamage = 0;
    EXPECT_EQ(plant::SimulatePlantHour(p, rng, events, kUnarmed), HourEnd::OutageStarted);
    EXPECT_EQ(events.Count("StartOutage"), 1);
    EXPECT_EQ(p.shutdownWork, plant::ShutdownWork::None);  // last hour's totalDamage: nothing to repair yet
    EXPECT_EQ(p.totalDamage, 0);                           // AccrueDamage did not run
    EXPECT_EQ(p.hour, 7);
}

// The recorder throws at the chosen boundary to stand for an operator key. What was written before
// the throw stays: the refresh counter is 1, and nothing is rolled back.
TEST_F(PlantHour, AKeyAtAStepBoundaryLeavesTheRestOfTheHourUndone) {
    p.fuelBurned = 40;  // fuel at 58: the clock runs
    p.hour = 7;
    p.accidentDay = p.day;
    events.throwAtBoundary = 0;  // after the refresh counter, before the accident
    EXPECT_THROW(plant::SimulatePlantHour(p, rng, events, kUnarmed), planttest::RecordingEvents::StopHour);
    EXPECT_EQ(p.refreshCounter, 1);
    EXPECT_EQ(p.accidentCode, plant::AccidentCode::None);

    // The same plant then goes through a whole hour with a recorder that does not throw. Now the
    // accident strikes and the clock reaches 8, so it was the throw that held them back before.
    PlantState q = p;
    planttest::RecordingEvents counting;
    plant::SimulatePlantHour(q, rng, counting, kUnarmed);
    EXPECT_EQ(q.accidentCode != plant::AccidentCode::None, true);
    EXPECT_EQ(q.hour, 8);
    EXPECT_EQ(counting.boundaries, 9);  // no damage control, no crews at work
}

TEST_F(PlantHour, AutomaticDamageControlAssignsCrewsAndCrewsWorkWithoutIt) {
    p.fuelBurned = 40;  // fuel at 58: the clock runs
    p.coreDamage = 7;
    p.autoDamageControl = true;
    planttest::RecordingEvents counting;
    plant::SimulatePlantHour(p, rng, counting, kUnarmed);
    // The whole crew of 100 goes to the core, and 100 crews take off 0.1 in the hour, from 7 to
    // 6.9.
    EXPECT_EQ(p.crewAssigned[plant::kCore], 100);
    EXPECT_FLOAT_EQ(p.coreDamage, 6.9f);  // assigned and at work in the same hour
    // Two more boundaries than the plain hour's nine: one for the damage control and one for the
    // crews at work.
    EXPECT_EQ(counting.boundaries, 11);

    PlantState manual = planttest::StartOfRun(rng);
    manual.fuelBurned = 40;
    manual.pcsDamage = 6;
    manual.crewAssigned[plant::kPrimarySystem] = 30;
    // The pool is lowered by the 30 assigned by hand, so that pool and assignments still add up to
    // 100. Those 30 repair 0.03 in the hour, from 6 to 5.97.
    manual.crewPool = 70;
    plant::SimulatePlantHour(manual, rng, events, kUnarmed);
    EXPECT_EQ(manual.crewAssigned[plant::kPrimarySystem], 30);
    EXPECT_FLOAT_EQ(manual.pcsDamage, 5.97f);
}

}  // namespace
