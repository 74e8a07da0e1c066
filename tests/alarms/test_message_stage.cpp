#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "alarms/AlarmsFixture.h"
#include "alarms/DisplayPass.h"
#include "alarms/MessageStage.h"
#include "screen/Reports.h"

namespace {

using alarms_test::AlarmsFixture;
using screen::CycleEntry;
using P = plant::PlantState&;

struct StageFixture : AlarmsFixture {
    // Runs one stage; an end of the run comes back as CycleEntry::EndRun.
    std::optional<CycleEntry> Stage() {
        try {
            return alarms::RunMessageStage(sim);
        } catch (const screen::CycleJump& jump) {
            return jump.to;
        }
    }
    std::string MessageRow() const { return io.screen.Text(23, 1, 56); }
};

TEST_F(StageFixture, ReturnAfterViewGoesBackToTheActionAndDoesNothingElse) {
    sim.cycle.returnAfterView = 1;
    sim.cycle.cyclePhase = 3;
    p.coreTemp = 1600;
    EXPECT_EQ(Stage(), std::nullopt);
    EXPECT_EQ(sim.cycle.returnAfterView, 0);
    EXPECT_EQ(sim.cycle.cyclePhase, 3);
    EXPECT_EQ(p.meltdownCode, 0);
    EXPECT_EQ(io.screen.Text(23, 1, 80), std::string(80, ' '));
}

TEST_F(StageFixture, AfterARebuildTheKeysAreArmedAndNoMessageIsChosen) {
    sim.cycle.fullRedraw = 1;
    sim.cycle.keysArmed = 0;
    sim.keysEnabled = false;
    p.scram = 1;
    EXPECT_EQ(Stage(), CycleEntry::BeginHour);
    EXPECT_EQ(sim.cycle.keysArmed, 1);
    EXPECT_TRUE(sim.keysEnabled);
    EXPECT_EQ(sim.cycle.cyclePhase, 9);
    EXPECT_TRUE(sim.display.shownMessage.empty());
    EXPECT_EQ(io.screen.Text(23, 1, 50), std::string(50, ' '));
}

TEST_F(StageFixture, ANormalStageShowsTheMessageAndReArmsTheKeys) {
    p.scram = 1;
    sim.keysEnabled = false;
    EXPECT_EQ(Stage(), CycleEntry::CheckIdle);
    EXPECT_EQ(io.screen.Text(23, 10, 36), ">>>>>>>>>> REACTOR SCRAM! <<<<<<<<<<");
    EXPECT_EQ(io.screen.AttrAt(23, 10), platform::MakeAttr(14, 0));
    EXPECT_TRUE(sim.keysEnabled);
    EXPECT_EQ(sim.cycle.cyclePhase, 9);
}

TEST_F(StageFixture, TheSameMessageIsNotRedrawn) {
    p.scram = 1;
    Stage();
    // The message still stands on the line (only a colour was changed under it): nothing
    // is printed again.
    io.screen.Put(23, 10, '>', 0x70);
    Stage();
    EXPECT_EQ(io.screen.AttrAt(23, 10), 0x70);
    p.scram = 0;
    p.pprvOpen = 1;
    Stage();
    EXPECT_EQ(sim.display.shownMessage, "Pressure Release Valve(s) Open");
}

TEST_F(StageFixture, TheSchematicIsRefreshedEveryStage) {
    p.rodPosition = 100;
    Stage();
    // Fully withdrawn rods fill both rod rows of the schematic.
    EXPECT_EQ(io.screen.Text(7, 55, 7), " \xB3\xB3\xB3\xB3\xB3 ");
    EXPECT_EQ(io.screen.Text(8, 55, 7), " \xB3\xB3\xB3\xB3\xB3 ");
}

struct DelayCase {
    int16_t delay;
    double ticks;
};

class StageDelay : public StageFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(StageDelay, WaitsTheDelayInClockTicks) {
    p.soundOn = 0;
    p.delay = GetParam().delay;
    io.PushKey(platform::FunctionKey(2), 0.1);
    Stage();
    EXPECT_NEAR(io.Now(), GetParam().ticks / platform::kTicksPerSecond, 1e-9);
    // A key does not shorten the wait and stays for the cycle to read.
    EXPECT_EQ(io.PendingKeys(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Delays, StageDelay,
                         ::testing::Values(DelayCase{0, 0}, DelayCase{1, 18}, DelayCase{4, 72}, DelayCase{5, 91}));

TEST_F(StageFixture, EvacuationBeepsEachStageAndEndsTheRunAtTwelveHours) {
    p.evacuating = 1;
    for (int hour = 1; hour <= 11; ++hour) {
        ASSERT_EQ(Stage(), CycleEntry::CheckIdle) << "hour " << hour;
        EXPECT_EQ(io.bells, 3 * hour);
    }
    EXPECT_EQ(MessageRow().substr(10, 33), ">>> Plant Evacuation Underway <<<");
    EXPECT_EQ(Stage(), CycleEntry::EndRun);
    EXPECT_EQ(p.evacuationHours, 12);
}

TEST_F(StageFixture, EvacuationIsSilentWithTheSoundOff) {
    p.evacuating = 1;
    p.soundOn = 0;
    Stage();
    EXPECT_EQ(io.bells, 0);
    EXPECT_EQ(p.evacuationHours, 1);
}

struct DoseCase {
    const char* name;
    float exposure;
    int16_t accidentCode;
    bool endsRun;
};

class LethalDose : public StageFixture, public ::testing::WithParamInterface<DoseCase> {};

TEST_P(LethalDose, EndsTheRunOnlyWithoutAnAccidentOnRecord) {
    const DoseCase& c = GetParam();
    p.radiationExposure = c.exposure;
    p.accidentCode = c.accidentCode;
    p.scram = 1;
    EXPECT_EQ(Stage(), c.endsRun ? CycleEntry::EndRun : CycleEntry::CheckIdle);
    // The message of the stage is shown first.
    EXPECT_EQ(sim.display.shownMessage, ">>>>>>>>>> REACTOR SCRAM! <<<<<<<<<<");
}

INSTANTIATE_TEST_SUITE_P(Doses, LethalDose,
                         ::testing::Values(DoseCase{"Below", 599.9f, 0, false}, DoseCase{"At600", 600, 0, true},
                                           DoseCase{"Above", 800, 0, true},
                                           DoseCase{"At600AfterAccident", 600, 1, false},
                                           DoseCase{"Above600AfterAccident2", 900, 2, false}),
                         alarms_test::ByName());

TEST_F(StageFixture, ReachingTheRunLengthStartsTheFinalShutdownOnce) {
    p.day = 1000;
    p.rodPosition = 60;
    p.pcpRate = 100;
    p.scpRate = 20;
    p.prcpOn = 1;
    p.srcpOn = 1;
    EXPECT_EQ(Stage(), CycleEntry::CheckIdle);
    EXPECT_EQ(p.reactorOff, 1);
    EXPECT_EQ(p.rodPosition, 0);
    EXPECT_EQ(p.pcpRate, 79);
    EXPECT_EQ(p.scpRate, 89);
    EXPECT_EQ(p.prcpOn, 0);
    EXPECT_EQ(p.srcpOn, 0);
    EXPECT_EQ(Sirens(), 1);
    // The keys stay suspended until the next stage arms them again.
    EXPECT_FALSE(sim.keysEnabled);

    Stage();
    EXPECT_EQ(Sirens(), 1);
    EXPECT_TRUE(sim.keysEnabled);
    EXPECT_EQ(sim.display.shownMessage, "Initiating Auto-Shutdown Procedures");
}

TEST_F(StageFixture, TheFinalShutdownIsSilentWithTheSoundOff) {
    p.day = 1200;
    p.soundOn = 0;
    Stage();
    EXPECT_EQ(p.reactorOff, 1);
    EXPECT_TRUE(io.tones.empty());
}

TEST_F(StageFixture, BeforeTheRunLengthNothingShutsDown) {
    p.day = 999;
    Stage();
    EXPECT_EQ(p.reactorOff, 0);
    EXPECT_EQ(p.rodPosition, 40);
}

struct MeltdownCase {
    const char* name;
    int16_t soundOn;
    int16_t accidentCode;
    int16_t meltdownCode;
    int sirens;
};

class Meltdown : public StageFixture, public ::testing::WithParamInterface<MeltdownCase> {};

TEST_P(Meltdown, AboveFifteenHundredEndsTheRun) {
    const MeltdownCase& c = GetParam();
    p.coreTemp = 1500.1f;
    p.soundOn = c.soundOn;
    p.accidentCode = c.accidentCode;
    p.nrcEmergencies = 4;
    p.radiationExposure = 0;
    sim.keysEnabled = true;
    EXPECT_EQ(Stage(), CycleEntry::EndRun);
    EXPECT_EQ(p.meltdownCode, c.meltdownCode);
    EXPECT_EQ(p.nrcEmergencies, 5);
    EXPECT_EQ(Sirens(), c.sirens);
    EXPECT_EQ(io.screen.Text(23, 5, 45), ">>>>> EVACUATE! - Reactor Core Meltdown <<<<<");
    EXPECT_FALSE(sim.keysEnabled);
    if (c.soundOn == 0) {
        EXPECT_NEAR(io.Now(), 3.0, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Meltdown,
                         ::testing::Values(MeltdownCase{"SirenTenTimes", 1, 0, 1, 10},
                                           MeltdownCase{"SilentWaitsThreeSeconds", 0, 0, 1, 0},
                                           MeltdownCase{"AfterAnAccident", 1, 2, 2, 10}),
                         alarms_test::ByName());

TEST_F(StageFixture, AKeyEndsTheSilentMeltdownWaitEarly) {
    p.coreTemp = 1600;
    p.soundOn = 0;
    io.PushKey(platform::CharKey('x'), 1.0);
    EXPECT_EQ(Stage(), CycleEntry::EndRun);
    EXPECT_NEAR(io.Now(), 1.0, 1e-9);
}

TEST_F(StageFixture, ACoreAtFifteenHundredDoesNotMeltDown) {
    p.coreTemp = 1500;
    EXPECT_EQ(Stage(), CycleEntry::CheckIdle);
    EXPECT_EQ(p.meltdownCode, 0);
    EXPECT_EQ(Sirens(), 0);
}

// The alarms: which latch a plant condition sets, and which sound it plays.
struct AlarmCase {
    const char* name;
    std::function<void(plant::PlantState&)> set;
    int16_t plant::PlantState::*latch;
    int rising, falling;
};

class FirstAlarm : public StageFixture, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(FirstAlarm, SoundsOnceAndLatches) {
    const AlarmCase& c = GetParam();
    c.set(p);
    Stage();
    EXPECT_EQ(p.*c.latch, 1);
    EXPECT_EQ(RisingAlarms(), c.rising);
    EXPECT_EQ(FallingAlarms(), c.falling);
    Stage();
    EXPECT_EQ(RisingAlarms(), c.rising);
    EXPECT_EQ(FallingAlarms(), c.falling);
}

INSTANTIATE_TEST_SUITE_P(
    Alarms, FirstAlarm,
    ::testing::Values(
        AlarmCase{"ContainmentLeak", [](P p) { p.containmentLeak = 1; }, &plant::PlantState::leakAlarmDone, 1, 0},
        AlarmCase{"Damage", [](P p) { p.totalDamage = 21; }, &plant::PlantState::damageAlarmDone, 1, 0},
        AlarmCase{"PrimaryCoolant", [](P p) { p.pcsLevel = 159; }, &plant::PlantState::coolantAlarmDone, 1, 0},
        AlarmCase{"SecondaryCoolant", [](P p) { p.scsLevel = 150; }, &plant::PlantState::coolantAlarmDone, 1, 0},
        AlarmCase{"LowFuel", [](P p) { p.fuelLevel = 13.9f; }, &plant::PlantState::lowFuelAlarmDone, 1, 0},
        AlarmCase{"HeavyDamageAlsoRaisesTheDamageAlarm", [](P p) { p.totalDamage = 24; },
                  &plant::PlantState::heavyDamageAlarmDone, 1, 1},
        AlarmCase{"CriticalFuelAlsoRaisesTheLowFuelAlarm", [](P p) { p.fuelLevel = 11; },
                  &plant::PlantState::criticalFuelAlarmDone, 1, 1}),
    alarms_test::ByName());

TEST_F(StageFixture, ALatchedAlarmDoesNotHoldBackTheNextOne) {
    p.containmentLeak = 1;
    p.totalDamage = 21;
    Stage();
    EXPECT_EQ(RisingAlarms(), 1);
    EXPECT_EQ(p.leakAlarmDone, 1);
    EXPECT_EQ(p.damageAlarmDone, 0);
    Stage();
    EXPECT_EQ(RisingAlarms(), 2);
    EXPECT_EQ(p.damageAlarmDone, 1);
    Stage();
    EXPECT_EQ(RisingAlarms(), 2);
}

TEST_F(StageFixture, HeavyDamageBeforeCriticalFuel) {
    p.totalDamage = 30;
    p.fuelLevel = 11;
    Stage();
    EXPECT_EQ(FallingAlarms(), 1);
    EXPECT_EQ(p.heavyDamageAlarmDone, 1);
    EXPECT_EQ(p.criticalFuelAlarmDone, 0);
    Stage();
    EXPECT_EQ(FallingAlarms(), 2);
    EXPECT_EQ(p.criticalFuelAlarmDone, 1);
}

struct RearmCase {
    const char* name;
    std::function<void(plant::PlantState&)> raise;
    std::function<void(plant::PlantState&)> notYetCleared;
    std::function<void(plant::PlantState&)> cleared;
    int16_t plant::PlantState::*latch;
    bool falling;
};

class AlarmRearm : public StageFixture, public ::testing::WithParamInterface<RearmCase> {};

TEST_P(AlarmRearm, SoundsAgainOnlyAfterItsConditionCleared) {
    const RearmCase& c = GetParam();
    auto count = [&] { return c.falling ? FallingAlarms() : RisingAlarms(); };
    c.raise(p);
    Stage();
    ASSERT_EQ(count(), 1);
    c.notYetCleared(p);
    Stage();
    EXPECT_EQ(p.*c.latch, 1);
    c.raise(p);
    Stage();
    EXPECT_EQ(count(), 1);
    c.cleared(p);
    Stage();
    EXPECT_EQ(p.*c.latch, 0);
    c.raise(p);
    Stage();
    EXPECT_EQ(count(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Latches, AlarmRearm,
    ::testing::Values(
        RearmCase{"Damage", [](P p) { p.totalDamage = 21; }, [](P p) { p.totalDamage = 20; },
                  [](P p) { p.totalDamage = 19; }, &plant::PlantState::damageAlarmDone, false},
        RearmCase{"HeavyDamage", [](P p) { p.totalDamage = 24; p.damageAlarmDone = 1; },
                  [](P p) { p.totalDamage = 24; }, [](P p) { p.totalDamage = 23; },
                  &plant::PlantState::heavyDamageAlarmDone, true},
        RearmCase{"Coolant", [](P p) { p.pcsLevel = 150; }, [](P p) { p.pcsLevel = 190; p.scsLevel = 180; },
                  [](P p) { p.pcsLevel = 181; p.scsLevel = 181; }, &plant::PlantState::coolantAlarmDone, false}),
    alarms_test::ByName());

TEST_F(StageFixture, LeakAndFuelAlarmsStayLatchedForTheRun) {
    p.containmentLeak = 1;
    p.fuelLevel = 10;
    Stage();
    Stage();
    ASSERT_EQ(RisingAlarms(), 2);
    ASSERT_EQ(FallingAlarms(), 1);
    p.containmentLeak = 0;
    p.fuelLevel = 90;
    Stage();
    EXPECT_EQ(p.leakAlarmDone, 1);
    EXPECT_EQ(p.lowFuelAlarmDone, 1);
    EXPECT_EQ(p.criticalFuelAlarmDone, 1);
    p.containmentLeak = 1;
    p.fuelLevel = 10;
    Stage();
    EXPECT_EQ(RisingAlarms(), 2);
    EXPECT_EQ(FallingAlarms(), 1);
}

TEST_F(StageFixture, AMovingTemperatureClicksBeforeTheAlarm) {
    p.coreTemp = 310;
    p.containmentLeak = 1;
    Stage();
    ASSERT_GE(io.tones.size(), 2u);
    EXPECT_EQ(io.tones[0].hz, 1300);
    EXPECT_EQ(io.tones[1].hz, 144);
    EXPECT_NEAR(io.tones[1].at - io.tones[0].at, 1 / platform::kTicksPerSecond + 0.030, 0.005);
    // A quiet plant does not click.
    io.tones.clear();
    p.prevCoreTemp = p.coreTemp;
    Stage();
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(StageFixture, TheAlarmsSoundAfterTheDelay) {
    p.delay = 1;
    p.coreTemp = 310;
    p.containmentLeak = 1;
    Stage();
    ASSERT_FALSE(io.tones.empty());
    EXPECT_EQ(io.tones[0].hz, 1300);
    EXPECT_NEAR(io.tones[0].at, 18 / platform::kTicksPerSecond, 1e-9);
}

TEST_F(StageFixture, TheLatchesReArmWithTheSoundOff) {
    p.soundOn = 0;
    p.damageAlarmDone = p.coolantAlarmDone = p.heavyDamageAlarmDone = 1;
    p.leakAlarmDone = p.lowFuelAlarmDone = p.criticalFuelAlarmDone = 1;
    Stage();
    EXPECT_EQ(p.damageAlarmDone, 0);
    EXPECT_EQ(p.coolantAlarmDone, 0);
    EXPECT_EQ(p.heavyDamageAlarmDone, 0);
    EXPECT_EQ(p.leakAlarmDone, 1);
    EXPECT_EQ(p.lowFuelAlarmDone, 1);
    EXPECT_EQ(p.criticalFuelAlarmDone, 1);
}

TEST_F(StageFixture, WithTheSoundOffNoAlarmSoundsAndNothingLatches) {
    p.soundOn = 0;
    p.coreTemp = 310;
    p.containmentLeak = 1;
    p.totalDamage = 30;
    Stage();
    EXPECT_TRUE(io.tones.empty());
    EXPECT_EQ(p.leakAlarmDone, 0);
    EXPECT_EQ(p.heavyDamageAlarmDone, 0);
}

}  // namespace

namespace {

// The display pass's sections record where the cycle stands, so that a key action resumes
// at the start of the section it interrupted; drawing a view records nothing by itself.
TEST_F(StageFixture, TheDisplayPassSectionsRecordTheirPhase) {
    sim.cycle.cyclePhase = 1;
    alarms::DisplayPassStart(sim);
    EXPECT_EQ(sim.cycle.cyclePhase, 2);
    const struct {
        int16_t view;
        int16_t phase;
    } views[] = {{1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        sim.display.viewSelect = v.view;
        sim.cycle.cyclePhase = 1;
        alarms::DrawSelectedView(sim);
        EXPECT_EQ(sim.cycle.cyclePhase, v.phase);
        sim.cycle.cyclePhase = 1;
        screen::DrawSelectedReport(sim);
        EXPECT_EQ(sim.cycle.cyclePhase, 1);
    }
}

}  // namespace
