// The automatic controller, the shutdown completion and the cold-core outage, the
// shutdown triggers, and the protective actions of automatic damage control.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlantFixture.h"
#include "plant/Controller.h"

namespace {

using plant::HourEnd;
using plant::PlantState;

// A hot plant under automatic control with the keys armed, a little below its demand:
// nothing in it asks for a shutdown.
PlantState HotPlant(common::Random& rng) {
    PlantState q = planttest::StartOfRun(rng);
    q.autoControl = true;
    // With the start-up marked as done and not pending, the controller goes straight to its
    // control work instead of asking for a pretest first.
    q.autoStarted = true;
    q.autoStartPending = false;
    q.coreTemp = 600;
    // The same temperature as the hour before makes a steady core; tests that need a rising or
    // falling one change this pair.
    q.prevCoreTemp = 600;
    q.exchangerTemp = 350;
    q.condenserTemp = 150;
    q.fuelLevel = 90;
    q.outputPct = 95;
    q.targetOutput = 100;
    q.rampUp = true;
    q.rodPosition = 50;
    // 79 and 89 are the rates the controller itself picks for a demand of 100, so the pumps stay
    // put unless a test changes the demand.
    q.pcpRate = 79;
    q.scpRate = 89;
    return q;
}

struct Controller : ::testing::Test {
    // Must stay declared before p, whose initialiser draws on it; members are initialised in the
    // order of declaration.
    common::Random rng{7};
    planttest::RecordingEvents events;
    PlantState p = HotPlant(rng);
};

// A demand of 60 settles at 57 and 67. From 79 and 89 the first hour gets only to 77 and 87, from
// 58 and 68 the last single point is taken, and from 0 both rates jump to the goal at once.
TEST_F(Controller, PumpRatesFollowTheDemandFallingAtMostTwoPointsAnHour) {
    struct Case {
        float target;
        int16_t pcpBefore, scpBefore;
        int16_t pcpAfter, scpAfter;
    } cases[] = {
        {100, 0, 0, 79, 89},  {100, 100, 100, 79, 89},  // full demand: set at once
        {60, 79, 89, 77, 87}, {60, 58, 68, 57, 67},
        {60, 57, 67, 57, 67}, {60, 0, 0, 57, 67},  // rising is not limited
        {40, 79, 89, 77, 87}, {99, 50, 50, 79, 89},
        {85, 79, 89, 79, 92},  // 89 > 85: |89 - INT(-3)| raises the secondary pump
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "demand " << c.target << " from " << c.pcpBefore);
        PlantState q = p;
        q.scram = true;  // keeps the rods out of this test
        q.targetOutput = c.target;
        q.pcpRate = c.pcpBefore;
        q.scpRate = c.scpBefore;
        plant::RunController(q, events, true);
        // The saved rate is the one from before this hour's change: 79 in the row where the pump
        // drops to 77.
        EXPECT_EQ(q.savedPcpRate, c.pcpBefore);
        EXPECT_EQ(q.pcpRate, c.pcpAfter);
        EXPECT_EQ(q.scpRate, c.scpAfter);
    }
}

TEST_F(Controller, ALoweredDemandBringsThePumpsDownHourByHour) {
    p.scram = true;
    p.targetOutput = 60;
    std::vector<int> pcp;
    // The way from 79 to 57 is 22 points, or 11 hours at two points each; the two extra hours show
    // that the rate then holds.
    for (int hour = 0; hour < 13; ++hour) {
        plant::RunController(p, events, true);
        pcp.push_back(p.pcpRate);
    }
    EXPECT_EQ(pcp, (std::vector<int>{77, 75, 73, 71, 69, 67, 65, 63, 61, 59, 57, 57, 57}));
    EXPECT_EQ(p.scpRate, 67);
}

TEST_F(Controller, ScramKeepsTheRodsAndTheShutdownTriggersWaiting) {
    p.scram = true;
    // Fuel at 5 would start an automatic shutdown without the scram. The pumps are still
    // controlled, and stay at 79 because the demand is 100.
    p.fuelLevel = 5;
    p.rodPosition = 40;
    plant::RunController(p, events, true);
    EXPECT_EQ(p.rodPosition, 40);
    EXPECT_FALSE(p.autoShutdown);
    EXPECT_EQ(p.pcpRate, 79);
}

// One hour of rod control: the inputs, then the expected rods and mode. The difference between
// core and prev is the hour's temperature change, and rampUp is 1 in the stepping mode, 0 while
// the rods are still chosen from temperature and fuel.
struct RodCase {
    const char* name;
    float out, target, core, prev, fuel;
    int16_t rampUp, rods;
    int16_t rodsAfter, rampUpAfter;
};

// One controller hour of the hot plant with the case's output, demand, temperatures, fuel
// and rods; no case starts the auxiliary pump.
void RunRodCase(const RodCase& c) {
    SCOPED_TRACE(c.name);
    // A new generator with the same seed for each case gives them all the same starting plant,
    // whatever ran before.
    common::Random rng(1);
    planttest::RecordingEvents events;
    PlantState q = HotPlant(rng);
    q.outputPct = c.out;
    q.targetOutput = c.target;
    q.coreTemp = c.core;
    q.prevCoreTemp = c.prev;
    q.fuelLevel = c.fuel;
    q.rampUp = c.rampUp;
    q.rodPosition = c.rods;
    plant::RunController(q, events, true);
    EXPECT_EQ(q.rodPosition, c.rodsAfter);
    EXPECT_EQ(q.rampUp, c.rampUpAfter);
    // An overshoot would start this pump and take a further rod step in, so a rate of 0 confirms
    // that the rod change came from the rule under test alone.
    EXPECT_EQ(q.acpRate, 0);
}

TEST_F(Controller, ColdStartChoosesTheRodsFromTheCoreTemperatureAndTheFuelUsed) {
    // The fuel used is 100 less the fuel level, so a level of 70 means 30 used: 30 x 1.5 = 45 with
    // the core at 300, 30 x 0.9 = 27 at 600. Fresh fuel gets fixed settings instead, 35 or 25. The
    // last row enters the stepping mode at 20 rather than 17 because its fuel is at 70.
    const RodCase cases[] = {
        {"cold core, fresh fuel", 0, 100, 300, 290, 100, 0, 0, 35, 0},
        {"core at 550", 0, 100, 550, 540, 100, 0, 0, 25, 0},
        {"a fall of the output resets the stepping mode", 0, 100, 300, 290, 100, 1, 50, 35, 0},
        {"core above 650 starts stepping at 17", 80, 100, 651, 640, 100, 0, 0, 17, 1},
        {"output near the demand starts stepping at 17", 92, 100, 600, 590, 100, 0, 0, 17, 1},
        {"a used core below 550 gets 1.5 x the fuel used", 0, 100, 300, 290, 70, 0, 0, 45, 0},
        {"half to even: 25 x 1.5 = 37.5 gives 38", 0, 100, 300, 290, 75, 0, 0, 38, 0},
        {"a used core above 550 gets 0.9 x the fuel used", 0, 100, 600, 590, 70, 0, 0, 27, 0},
        {"half to even: 25 x 0.9 = 22.5 gives 22", 0, 100, 600, 590, 75, 0, 0, 22, 0},
        {"stepping from a used core", 95, 100, 600, 590, 70, 0, 0, 20, 1},
    };
    for (const auto& c : cases) RunRodCase(c);
}

TEST_F(Controller, TheTowerPumpStartsWithTheColdStartOnceTheCondenserIsAbove96) {
    struct Case {
        float core, condenser;
        // The last row has a condenser far above 96 and still no pump, since its core is at 600:
        // both temperatures have to fit.
        int16_t towerAfter;
    } cases[] = {{300, 97, 1}, {300, 96, 0}, {600, 150, 0}};
    for (const auto& c : cases) {
        PlantState q = p;
        // No output and no stepping mode put the controller in its cold-start choice, where the
        // tower pump is decided.
        q.outputPct = 0;
        q.rampUp = false;
        q.coreTemp = c.core;
        q.condenserTemp = c.condenser;
        q.towerPumpOn = false;
        plant::RunController(q, events, true);
        EXPECT_EQ(q.towerPumpOn, c.towerAfter) << c.core << " " << c.condenser;
    }
}

TEST_F(Controller, SteppingModeMovesTheRodsOneStepAnHour) {
    // The direction of the core temperature selects the rule. A rise of 3 degrees, 597 to 600,
    // takes a step in even below the demand, while a rise of 2 is left alone. The limit of 696
    // holds back a rising core, but a falling one below its demand still gets a step out at 697.
    // In the last row the step in leads from 0 to -1, which is brought back to 0.
    const RodCase cases[] = {
        {"rising core at the demand: in", 100, 100, 600, 590, 90, 1, 50, 49, 1},
        {"rising core above 696: in", 90, 100, 697, 690, 90, 1, 50, 49, 1},
        {"core rising by more than 2: in", 90, 100, 600, 597, 90, 1, 50, 49, 1},
        {"core rising by 2 below the demand: kept", 90, 100, 600, 598, 90, 1, 50, 50, 1},
        {"falling core below the demand: out", 90, 100, 600, 610, 90, 1, 50, 51, 1},
        {"falling core at the demand and 696: kept", 100, 100, 696, 700, 90, 1, 50, 50, 1},
        {"falling core below the demand at 697: out", 90, 100, 697, 700, 90, 1, 50, 51, 1},
        {"falling core with the rods fully out: kept", 90, 100, 600, 610, 90, 1, 100, 100, 1},
        {"steady core below the demand: out", 90, 100, 600, 600, 90, 1, 50, 51, 1},
        {"steady core at a full demand below 696: out", 100, 100, 600, 600, 90, 1, 50, 51, 1},
        {"steady core at a lowered demand: kept", 60, 60, 600, 600, 90, 1, 50, 50, 1},
        {"steady core above 697: in", 100, 100, 698, 698, 90, 1, 50, 49, 1},
        {"a step below 0 is repaired", 100, 100, 600, 590, 90, 1, 0, 0, 1},
    };
    for (const auto& c : cases) RunRodCase(c);
}

// The overshoot step comes on top of the normal one. With a rising core at 101 against 100 both go
// in, 50 to 48. With a falling core the size of the overshoot matters: 30 points above the demand
// start the pump and take a step in, 10 points do neither.
TEST_F(Controller, OvershootStartsTheAuxiliaryPumpAndTakesOneMoreStepOfRodsIn) {
    struct Case {
        const char* name;
        float out, target, core, prev;
        int16_t rodsAfter;
        bool pump;
    } cases[] = {
        // Steady core above the demand: -1 then +1 (full demand below 696), then -1.
        {"above the demand with a steady core", 101, 100, 600, 600, 49, true},
        {"above the demand with a rising core", 101, 100, 600, 590, 48, true},
        {"far above a low demand with a falling core", 80, 50, 600, 610, 49, true},
        {"above a low demand with a falling core", 60, 50, 600, 610, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;
        q.outputPct = c.out;
        q.targetOutput = c.target;
        q.coreTemp = c.core;
        q.prevCoreTemp = c.prev;
        q.rodPosition = 50;
        plant::RunController(q, events, true);
        EXPECT_EQ(q.rodPosition, c.rodsAfter);
        EXPECT_EQ(q.acpRate, c.pump ? 10 : 0);
        EXPECT_EQ(q.auxPumpAuto, c.pump ? 1 : 0);
        EXPECT_EQ(q.auxPumpAutoStarted, c.pump ? 1 : 0);
    }
}

TEST_F(Controller, EveryShutdownTriggerStartsAnAutomaticShutdown) {
    // Each setUp alters only what its row names on a plant that otherwise asks for no shutdown, so
    // the outcome belongs to that trigger. The rows sit in pairs around the limits: fuel at 10
    // counts and 10.5 does not, a leak must exceed 5, and damage of 25 counts only while the fuel
    // is not below 25.
    struct Case {
        const char* name;
        void (*setUp)(PlantState&);
        bool shutdown;
    } cases[] = {
        {"fuel at 10", [](PlantState& q) { q.fuelLevel = 10; }, true},
        {"fuel at 10.5", [](PlantState& q) { q.fuelLevel = 10.5f; }, false},
        {"damage 25 with fuel 25",
         [](PlantState& q) {
             q.totalDamage = 25;
             q.fuelLevel = 25;
         },
         true},
        {"damage 25 with fuel 24",
         [](PlantState& q) {
             q.totalDamage = 25;
             q.fuelLevel = 24;
         },
         false},
        {"damage 24", [](PlantState& q) { q.totalDamage = 24; }, false},
        {"turbine trip", [](PlantState& q) { q.turbineTrip = true; }, true},
        {"primary level below 105", [](PlantState& q) { q.pcsLevel = 104.9f; }, true},
        {"primary level at 105", [](PlantState& q) { q.pcsLevel = 105; }, false},
        {"primary leak above 5", [](PlantState& q) { q.pcsLeak = 5.1f; }, true},
        {"primary leak at 5", [](PlantState& q) { q.pcsLeak = 5; }, false},
        {"secondary leak above 5", [](PlantState& q) { q.scsLeak = 5.1f; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;
        c.setUp(q);
        // Both reserve pumps start switched on, so that the shutdown can be seen to stop them.
        q.prcpOn = true;
        q.srcpOn = true;
        planttest::RecordingEvents ev;
        plant::RunController(q, ev, true);
        EXPECT_EQ(q.autoShutdown, c.shutdown ? 1 : 0);
        if (c.shutdown) {
            EXPECT_EQ(q.rodPosition, 0);
            // Only the rods go in; the primary and secondary pumps keep their rates through the
            // shutdown.
            EXPECT_EQ(q.pcpRate, 79);
            EXPECT_EQ(q.scpRate, 89);
            EXPECT_FALSE(q.prcpOn);
            EXPECT_FALSE(q.srcpOn);
            // The order matters here: the keys are suspended before the siren sounds.
            EXPECT_EQ(ev.calls, (std::vector<std::string>{"SuspendKeys", "Siren"}));
        } else {
            EXPECT_TRUE(ev.calls.empty());
        }
    }
}

TEST_F(Controller, ShutdownActionsAreSilentWithTheSoundOff) {
    // The sound setting drops the siren alone; the keys are suspended either way.
    p.soundOn = false;
    plant::ShutdownActions(p, events);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"SuspendKeys"}));
}

TEST_F(Controller, ACoolingPlantUnderShutdownOnlyWaits) {
    p.autoShutdown = true;
    p.coreTemp = 300;
    p.exchangerTemp = 66;
    p.pcpRate = 79;
    // A demand of 60 would take the pump from 79 to 77 in this hour if the normal control still
    // ran.
    p.targetOutput = 60;
    EXPECT_EQ(plant::RunController(p, events, true), HourEnd::Continue);
    EXPECT_EQ(p.pcpRate, 79);  // the controller did not adjust to the demand
    EXPECT_EQ(p.rodPosition, 50);
    EXPECT_TRUE(events.calls.empty());
}

TEST_F(Controller, AColdPlantUnderReactorOffEndsTheRunAndAsksForNoOutage) {
    p.reactorOff = true;
    p.coreTemp = 65;
    p.exchangerTemp = 65;
    // The recorded EndRun simply returns, so the result is what tells the caller that the hour
    // must not go on. The same cold plant under autoShutdown would start an outage instead.
    EXPECT_EQ(plant::RunController(p, events, true), HourEnd::RunEnded);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"SuspendKeys", "EndRun"}));
}

TEST_F(Controller, AColdPlantAfterAnAutomaticShutdownGetsTheOutageItNeeds) {
    struct Case {
        int16_t totalDamage;
        float fuel;
        plant::ShutdownWork work;
    } cases[] = {{0, 50, plant::ShutdownWork::None},
                 {3, 50, plant::ShutdownWork::Repairs},
                 {0, 20, plant::ShutdownWork::Refuelling},
                 {3, 15, plant::ShutdownWork::RepairsAndRefuelling},
                 {0, 20.5f, plant::ShutdownWork::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.totalDamage << " " << c.fuel);
        PlantState q = p;
        q.autoShutdown = true;
        q.coreTemp = 65;
        q.exchangerTemp = 64;
        q.totalDamage = c.totalDamage;
        q.fuelLevel = c.fuel;
        planttest::RecordingEvents ev;
        EXPECT_EQ(plant::RunController(q, ev, true), HourEnd::OutageStarted);
        EXPECT_EQ(q.shutdownWork, c.work);
        EXPECT_EQ(ev.calls, (std::vector<std::string>{"SuspendKeys", "StartOutage"}));
    }
}

TEST_F(Controller, AColdCoreWithTheRodsOutForcesAnOutageEvenUnderManualControl) {
    struct Case {
        float core;
        int16_t rods, days;
        bool outage;
    } cases[] = {{65, 10, 5, true}, {65, 10, 4, false}, {66, 10, 9, false}, {65, 0, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.core << " " << c.rods << " " << c.days);
        PlantState q = planttest::StartOfRun(rng);
        q.coreTemp = c.core;
        q.rodPosition = c.rods;
        q.daysSinceMaintenance = c.days;
        q.prcpOn = true;
        planttest::RecordingEvents ev;
        // The keys count as suspended here, which does not hold back this check although it stops
        // the automatic control.
        const HourEnd end = plant::RunController(q, ev, false);
        EXPECT_EQ(end, c.outage ? HourEnd::OutageStarted : HourEnd::Continue);
        if (c.outage) {
            EXPECT_EQ(q.rodPosition, 0);
            EXPECT_FALSE(q.prcpOn);
            EXPECT_TRUE(q.autoShutdown);
            // The forced outage asks for both kinds of work, and the calls below show that it
            // sounds no siren.
            EXPECT_EQ(q.shutdownWork, plant::ShutdownWork::RepairsAndRefuelling);
            EXPECT_EQ(ev.calls, (std::vector<std::string>{"SuspendKeys", "StartOutage"}));
        } else {
            EXPECT_TRUE(ev.calls.empty());
        }
    }
}

TEST_F(Controller, TheAutomaticStartUpRunsThePretestOncePerPeriod) {
    PlantState q = planttest::StartOfRun(rng);
    q.autoControl = true;
    plant::InitialiseRun(q, rng, 200.0f);
    plant::RunController(q, events, true);
    // The second hour finds the start-up done and adds no calls. The recorded order shows the keys
    // suspended for the length of the pretest and armed again after it.
    plant::RunController(q, events, true);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"SuspendKeys", "RunPretest", "ArmKeys"}));
    EXPECT_TRUE(q.autoStarted);
    EXPECT_FALSE(q.autoStartPending);
}

TEST_F(Controller, NothingIsControlledWhileTheKeysAreSuspended) {
    // The demand would lower the pump and the fuel of 5 would start a shutdown, so both kinds of
    // action are shown to wait for the keys.
    p.targetOutput = 60;
    p.pcpRate = 79;
    p.fuelLevel = 5;
    plant::RunController(p, events, false);
    EXPECT_EQ(p.pcpRate, 79);
    EXPECT_EQ(p.rodPosition, 50);
    EXPECT_FALSE(p.autoShutdown);
}

TEST_F(Controller, RodLimitsAndTheStartUpOfAHotPlant) {
    PlantState q = planttest::StartOfRun(rng);
    q.rodPosition = 120;
    // Above 65 the core does not count as cold, so no outage interferes. The rod limit applies
    // although the keys are suspended.
    q.coreTemp = 70;
    plant::RunController(q, events, false);
    EXPECT_EQ(q.rodPosition, 100);
    EXPECT_FALSE(q.autoStarted);
    q.rodPosition = 0;
    plant::RunController(q, events, false);
    EXPECT_TRUE(q.autoStarted);  // a hot plant with the rods in needs no start-up
}

TEST_F(Controller, TheScoreIsRecomputedFirst) {
    p.scorePoints = 470;
    p.runLength = 1000;
    // A stale value that must be replaced, not added to: 470 points at a run length of 1000 give a
    // score of 470.
    p.score = 12345;
    plant::RunController(p, events, true);
    EXPECT_EQ(p.score, 470.0f);
}

TEST_F(Controller, ProtectiveActionsCoolAHotCoreAndRefillTheLoops) {
    struct Case {
        const char* name;
        void (*setUp)(PlantState&);
        void (*check)(const PlantState&);
    } cases[] = {
        {"hot core with reserve coolant: the auxiliary pump, raised by the rise",
         [](PlantState& q) {
             q.rcsLevel = 21;
             q.coreTemp = 701;
             q.prevCoreTemp = 690;
         },
         [](const PlantState& q) {
             // The pump starts at 10 and, as the core rose by 701 - 690 = 11 degrees, gains those
             // 11. A rise of exactly 10 adds nothing, as the next case shows.
             EXPECT_EQ(q.acpRate, 21);
             EXPECT_EQ(q.rodPosition, 49);
             EXPECT_TRUE(q.auxPumpAuto);
         }},
        {"hot core rising by 10: the pump at 10",
         [](PlantState& q) {
             q.rcsLevel = 21;
             q.coreTemp = 701;
             q.prevCoreTemp = 691;
         },
         [](const PlantState& q) { EXPECT_EQ(q.acpRate, 10); }},
        {"no reserve coolant: no pump",
         [](PlantState& q) {
             // The auxiliary pump needs more than 20 of reserve coolant; at 20 even a rise from
             // 600 to 701 does not start it.
             q.rcsLevel = 20;
             q.coreTemp = 701;
         },
         [](const PlantState& q) { EXPECT_EQ(q.acpRate, 0); }},
        {"750 degrees opens the primary release valve",
         [](PlantState& q) {
             q.coreTemp = 750;
             // With no rise in the hour, the valve can only be answering to the temperature
             // itself.
             q.prevCoreTemp = 750;
         },
         [](const PlantState& q) { EXPECT_TRUE(q.pprvOpen); }},
        {"749 degrees does not",
         [](PlantState& q) {
             q.coreTemp = 749;
             q.prevCoreTemp = 749;
         },
         [](const PlantState& q) { EXPECT_FALSE(q.pprvOpen); }},
        {"low loops start the reserve pumps",
         [](PlantState& q) {
             // The reserve pumps need more than 50 in reserve, and each loop is judged by its own
             // level: 179 starts its pump, 180 does not.
             q.rcsLevel = 51;
             q.pcsLevel = 179;
             q.scsLevel = 180;
         },
         [](const PlantState& q) {
             EXPECT_TRUE(q.prcpOn);
             EXPECT_FALSE(q.srcpOn);
         }},
        {"not without reserve coolant",
         [](PlantState& q) {
             q.rcsLevel = 50;
             q.pcsLevel = 100;
             q.scsLevel = 100;
         },
         [](const PlantState& q) {
             EXPECT_FALSE(q.prcpOn);
             EXPECT_FALSE(q.srcpOn);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;
        c.setUp(q);
        // Called directly and not through RunController, so no demand or rod stepping mixes into
        // the results.
        plant::RunProtectiveActions(q, events);
        c.check(q);
    }
    // The recorder is shared by all the cases, so this covers each of them: none switched the
    // shield.
    EXPECT_EQ(events.Count("StatusLineChanged"), 0);
}

TEST_F(Controller, TheShieldGoesOnAtAlertLevel3AndOffBelowThreeTenths) {
    p.alertLevel = plant::AlertLevel::Alarm;
    p.radiationLevel = 400;
    plant::RunProtectiveActions(p, events);
    EXPECT_TRUE(p.shieldOn);
    plant::RunProtectiveActions(p, events);  // already on: no second redraw
    // The alert level switches the shield on but does not switch it off; only radiation below 0.3
    // does, so at exactly 0.3 it stays on.
    p.alertLevel = plant::AlertLevel::Normal;
    p.radiationLevel = 0.3f;
    plant::RunProtectiveActions(p, events);
    EXPECT_TRUE(p.shieldOn);
    p.radiationLevel = 0.29f;
    plant::RunProtectiveActions(p, events);
    EXPECT_FALSE(p.shieldOn);
    // One redraw for switching on and one for switching off, out of four calls.
    EXPECT_EQ(events.Count("StatusLineChanged"), 2);
}

}  // namespace
