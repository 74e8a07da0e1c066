#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CycleFixture.h"
#include "common/RunFile.h"
#include "platform/Files.h"
#include "screen/DeskState.h"

namespace {

using platform::FunctionKey;
using screen::CycleEntry;

TEST_F(CycleFixture, TheFirstPassArmsTheKeysAndBeginsTheHourWithoutAMessage) {
    Start();
    Run(CycleEntry::DisplayPass, [](CycleEntry next) { return next == CycleEntry::SimulateHour; });
    const std::vector<CycleEntry> expected = {CycleEntry::DisplayPass, CycleEntry::ViewPass, CycleEntry::MessageStage,
                                              CycleEntry::BeginHour, CycleEntry::CheckIdle};
    ASSERT_EQ(visits.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(visits[i].entry, expected[i]) << i;
    EXPECT_TRUE(sim.cycle.keysArmed);
    EXPECT_TRUE(sim.keysEnabled);
    EXPECT_FALSE(sim.cycle.fullRedraw);
    EXPECT_EQ(sim.display.shownMessage, "");
    EXPECT_EQ(sim.Grid().Text(25, 1, 8), "  <F1>=H");
    EXPECT_EQ(sim.plant.hour, 0);
}

TEST_F(CycleFixture, AColdPlantShowsEveryHourTenTimesASecondAndItsClockStandsStill) {
    Start();
    sim.plant.soundOn = false;
    RunHours(CycleEntry::DisplayPass, 20);
    EXPECT_EQ(sim.plant.hour, 0);
    EXPECT_EQ(sim.plant.day, 1);
    EXPECT_EQ(sim.plant.fuelLevel, 100.0f);
    EXPECT_EQ(Count(CycleEntry::DisplayPass), 21);  // the first pass and one after each hour
    // Each displayed hour lasted its tenth of a second, spent waiting on the keyboard.
    EXPECT_NEAR(io.Now(), 2.0, 0.02);
}

TEST_F(CycleFixture, SpeedThreeShowsEveryThirdHourOfAHotPlant) {
    Start();
    HotPlant(sim.plant);
    sim.plant.speed = 3;
    sim.plant.soundOn = false;
    ArmedAndRunning();
    std::vector<int16_t> counters;
    std::vector<bool> displayed;
    bool afterHour = false;
    Run(CycleEntry::SimulateHour, [&](CycleEntry next) {
        if (afterHour) {
            counters.push_back(sim.plant.refreshCounter);
            displayed.push_back(next == CycleEntry::DisplayPass);
        }
        afterHour = next == CycleEntry::SimulateHour;
        return counters.size() == 9;
    });
    ASSERT_GE(sim.plant.coreTemp, 100);
    EXPECT_EQ(counters, (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(displayed, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
    // Only the displayed hours are paced.
    EXPECT_NEAR(io.Now(), 0.2, 0.02);
}

TEST_F(CycleFixture, DuringAScramEveryHourIsShownAndTheClockStandsStill) {
    Start();
    HotPlant(sim.plant);
    sim.plant.speed = 3;
    sim.plant.scram = true;
    sim.plant.hour = 5;
    ArmedAndRunning();
    RunHours(CycleEntry::SimulateHour, 4);
    EXPECT_EQ(Count(CycleEntry::DisplayPass), 4);  // after each of the four hours
    EXPECT_EQ(sim.plant.hour, 5);
}

TEST_F(CycleFixture, AKeyDuringTheHoursComputationMakesTheWholeHourRunAgain) {
    Start();
    HotPlant(sim.plant);
    sim.plant.speed = 3;
    sim.plant.refreshCounter = 0;
    sim.plant.hour = 4;
    ArmedAndRunning();
    io.PushKey(FunctionKey(10));  // waiting when the hour starts: taken at its first step boundary
    Run(CycleEntry::SimulateHour, [&](CycleEntry) { return visits.size() == 2; });

    ASSERT_EQ(visits[1].entry, CycleEntry::SimulateHour);  // the action resumed at the hour's start
    EXPECT_EQ(sim.desk.menuPage, 1);
    EXPECT_FALSE(sim.cycle.keysArmed);
    // The interrupted start was done again: refreshCounter counted twice, the clock once.
    EXPECT_EQ(sim.plant.refreshCounter, 2);
    EXPECT_EQ(sim.plant.hour, 5);
}

TEST_F(CycleFixture, AKeyInTheWaitAfterADisplayedHourStartsItsActionAtOnce) {
    Start();
    sim.plant.soundOn = false;
    io.PushKey(FunctionKey(9), 0.05);
    Run(CycleEntry::DisplayPass, [&](CycleEntry) { return Count(CycleEntry::ViewPass) == 2; });
    // DisplayPass, ViewPass, MessageStage, BeginHour, CheckIdle, SimulateHour, then the new view.
    ASSERT_EQ(visits.size(), 7u);
    EXPECT_EQ(visits[6].entry, CycleEntry::ViewPass);
    // The action started at 0.05 s; its opening-window effect took eight boxes of 15 ms.
    EXPECT_NEAR(visits[6].at, 0.05 + 8 * 0.015, 1e-3);
    EXPECT_EQ(sim.display.viewSelect, screen::View::DamageAssessment);
    EXPECT_EQ(sim.plant.hour, 0);  // no hour was computed before the action
    EXPECT_EQ(sim.cycle.cyclePhase, screen::CycleSection::DamageView);
}

// A view key asks nothing, so what the operator types while its opening window runs (the
// keys suspended) is the next action, taken once the message stage has armed the keys.
TEST_F(CycleFixture, AKeyPressedDuringTheOpeningWindowOfAViewChangeActsNext) {
    Start();
    sim.plant.soundOn = false;
    io.PushKey(FunctionKey(9), 0.05);
    io.PushKey(FunctionKey(10), 0.1);   // during the opening window
    io.PushKey(FunctionKey(10), 0.35);  // after it, the keys armed again
    Run(CycleEntry::DisplayPass, [&](CycleEntry) { return io.Now() > 0.5; });
    EXPECT_EQ(sim.display.viewSelect, screen::View::DamageAssessment);
    EXPECT_EQ(sim.desk.menuPage, 0);  // both F10 started their action
    EXPECT_EQ(io.PendingKeys(), 0u);
}

// At DELAY 1 an hour is held for a second, and a key action starts only when that pause is
// over. What the operator typed after the action's key is its entry; what was typed before
// the key is not.
TEST_F(CycleFixture, KeysTypedAfterAFunctionKeyInTheDelayPauseReachItsPrompt) {
    struct Case {
        int functionKey;
        int16_t plant::PlantState::*setting;
    };
    for (const Case& c : {Case{2, &plant::PlantState::rodPosition}, Case{3, &plant::PlantState::pcpRate},
                          Case{4, &plant::PlantState::scpRate}, Case{5, &plant::PlantState::acpRate}}) {
        SCOPED_TRACE(c.functionKey);
        platform::TestPlatform keyboard(true, 36000.0f);
        screen::Simulator room(keyboard);
        simulator::StartSimulator(room);
        room.plant.soundOn = false;
        room.plant.delay = 1;
        // The first hour's message stage begins its one-second pause at once; everything is
        // typed at a human pace inside it.
        keyboard.PushKey(platform::CharKey('7'), 0.2);
        keyboard.PushKey(FunctionKey(c.functionKey), 0.3);
        keyboard.PushKey(platform::CharKey('3'), 0.5);
        keyboard.PushKey(platform::CharKey('0'), 0.7);
        keyboard.PushKey(platform::CharKey('\r'), 0.9);
        int passes = 0;
        simulator::RunCycle(room, CycleEntry::DisplayPass, [&](CycleEntry next) {
            passes += next == CycleEntry::MessageStage;
            return passes < 3;
        });
        EXPECT_EQ(room.plant.*c.setting, 30);
        EXPECT_EQ(keyboard.PendingKeys(), 0u);
    }
}

TEST_F(CycleFixture, KeysTypedBeforeTheFunctionKeyAreStillDiscarded) {
    Start();
    sim.plant.soundOn = false;
    sim.plant.delay = 1;
    // "4" Enter before F4 in the pause: neither reaches the prompt, which gets "3" Enter.
    io.PushKey(platform::CharKey('4'), 0.2);
    io.PushKey(platform::CharKey('\r'), 0.25);
    io.PushKey(FunctionKey(4), 0.3);
    io.PushKey(platform::CharKey('3'), 0.5);
    io.PushKey(platform::CharKey('\r'), 0.6);
    int passes = 0;
    Run(CycleEntry::DisplayPass, [&](CycleEntry next) {
        passes += next == CycleEntry::MessageStage;
        return passes == 3;
    });
    EXPECT_EQ(sim.plant.scpRate, 3);
}

struct IdleCase {
    int16_t day, autoView, shieldOn, viewFrom, viewTo;
    float lastKeyTime;  // the clock stands at 36000
    bool switched;
};

class IdleViews : public CycleFixture, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleViews, AfterFifteenIdleSecondsTheViewAdvances) {
    const IdleCase& c = GetParam();
    Start();
    ArmedAndRunning();
    sim.plant.day = c.day;
    sim.display.autoView = c.autoView;
    sim.plant.shieldOn = c.shieldOn;
    sim.display.viewSelect = static_cast<screen::View>(c.viewFrom);
    sim.display.lastKeyTime = c.lastKeyTime;
    Run(CycleEntry::CheckIdle, [&](CycleEntry) { return visits.size() == 2; });
    EXPECT_EQ(sim.display.viewSelect, static_cast<screen::View>(c.viewTo));
    EXPECT_EQ(visits[1].entry, c.switched ? CycleEntry::ViewPass : CycleEntry::SimulateHour);
    if (c.lastKeyTime < 36000 - 15) {
        EXPECT_FLOAT_EQ(sim.display.lastKeyTime, 36000);
    } else {
        EXPECT_FLOAT_EQ(sim.display.lastKeyTime, c.lastKeyTime);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IdleViews,
                         ::testing::Values(IdleCase{8, 1, 0, 1, 2, 35980, true}, IdleCase{8, 1, 0, 4, 5, 35980, true},
                                           IdleCase{8, 1, 0, 5, 1, 35980, true}, IdleCase{8, 1, 0, 1, 1, 35990, false},
                                           IdleCase{7, 1, 0, 1, 1, 35980, false}, IdleCase{8, 0, 0, 1, 1, 35980, false},
                                           IdleCase{8, 1, 1, 3, 3, 35980, false}));

TEST_F(CycleFixture, IdleViewCyclingGoesOnOverMidnight) {
    platform::TestPlatform late(true, 10.0f);
    screen::Simulator night(late);
    simulator::StartSimulator(night);
    night.cycle.keysArmed = true;
    night.keysEnabled = true;
    night.plant.day = 9;
    night.display.autoView = true;
    night.display.lastKeyTime = 86390;  // 20 seconds ago, before midnight
    int sections = 0;
    simulator::RunCycle(night, CycleEntry::CheckIdle, [&](CycleEntry) { return ++sections <= 1; });
    EXPECT_EQ(night.display.viewSelect, screen::View::DamageAssessment);
}

TEST_F(CycleFixture, TheOutageOfACooledShutdownStartsAFreshPeriodAtTheDisplayPass) {
    Start();
    plant::PlantState& p = sim.plant;
    ArmedAndRunning();
    p.autoShutdown = true;
    p.coreDamage = 10;
    p.totalDamage = 10;
    p.daysToRepair = 12;
    p.fuelLevel = 60;
    p.day = 40;
    sim.display.viewSelect = screen::View::PerformanceReport;
    io.PushKey(FunctionKey(9), 1);           // during the repair progress: starts nothing
    io.PushKey(platform::CharKey(' '), 20);  // the repair notice waits for a key under manual control
    Run(CycleEntry::SimulateHour, [&](CycleEntry) { return visits.size() == 2; });
    EXPECT_EQ(visits[1].entry, CycleEntry::DisplayPass);
    EXPECT_EQ(p.day, 52);
    EXPECT_EQ(p.maintenanceCount, 1);
    EXPECT_EQ(p.coreDamage, 0.0f);
    EXPECT_LT(p.repairCost, 0.0f);
    EXPECT_FALSE(p.autoShutdown);
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
    EXPECT_TRUE(sim.cycle.fullRedraw);
    EXPECT_EQ(sim.Grid().Text(9, 6, 7), "CORE TP");  // the rebuilt control room
    EXPECT_FALSE(sim.keysEnabled);

    // The first message stage of the new period arms the keys; the F9 of the outage is gone.
    RunHours(CycleEntry::DisplayPass, 3);
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
    EXPECT_EQ(io.PendingKeys(), 0u);
}

TEST_F(CycleFixture, AColdPlantUnderReactorOffEndsTheRun) {
    Start();
    ArmedAndRunning();
    sim.plant.reactorOff = true;
    sim.plant.day = 30;
    const common::RunRecord r = RunToHandOver(CycleEntry::SimulateHour);
    EXPECT_EQ(visits.size(), 2u);  // the first hour's controller ended the run
    EXPECT_EQ(r.day, 30);
    EXPECT_EQ(r.meltdownCode, 0);
}

TEST_F(CycleFixture, RodsOutAndPumpsOffMeltTheCoreAndEndTheRun) {
    Start();
    sim.plant.soundOn = false;
    KeyAndLine(2, 0.3, "100\r");
    const common::RunRecord r = RunToHandOver(CycleEntry::DisplayPass);
    EXPECT_EQ(sim.plant.rodPosition, 100);
    EXPECT_EQ(r.meltdownCode, 1);
    EXPECT_EQ(r.score, 0.0f);
    EXPECT_GT(r.coreTemp, 1500.0f);
    EXPECT_GE(r.nrcEmergencies, 1);
}

TEST_F(CycleFixture, ARunningControlRoomShowsEveryRegion) {
    Start();
    sim.plant.soundOn = false;
    KeyAndLine(2, 0.25, "30\r");
    KeyAndLine(3, 0.45, "79\r");
    KeyAndLine(4, 0.65, "89\r");
    RunHours(CycleEntry::DisplayPass, 40);

    const platform::TextScreen& s = sim.Grid();
    const plant::PlantState& p = sim.plant;
    EXPECT_EQ(p.rodPosition, 30);
    EXPECT_EQ(p.pcpRate, 79);
    EXPECT_EQ(p.scpRate, 89);
    EXPECT_GT(p.coreTemp, 65.0f);
    EXPECT_GT(p.hour, 0);
    // Annunciator tiles on rows 1 to 5 from column 5.
    for (int row = 1; row <= 5; ++row) EXPECT_NE(s.Text(row, 5, 72), std::string(72, ' ')) << row;
    EXPECT_EQ(s.Text(6, 4, 4), "AUTO");
    // The gauge panel with its values.
    EXPECT_EQ(s.Text(9, 6, 7), "CORE TP");
    EXPECT_NE(s.Text(8, 7, 5), std::string(" 65") + "\xF8" + " ");
    EXPECT_EQ(s.Text(12, 7, 5), " 30% ");
    EXPECT_EQ(s.Text(12, 16, 5), " 79% ");
    const std::string hour = std::to_string(p.hour);  // one or two digits, centred in five
    EXPECT_EQ(s.Text(16, 43, 5), "  " + hour + std::string(3 - hour.size(), ' '));
    // The schematic frame, the menu bar.
    EXPECT_EQ(s.At(6, 51).ch, 201);
    EXPECT_EQ(s.At(6, 80).ch, 187);
    EXPECT_EQ(s.Text(25), "  <F1>=Help    <F2>=Control Rods   <F3>=PCP   <F4>=SCP   <F5>=ECP   <F10>=More  ");
}

}  // namespace
