/*
 * Runs the message stage on the test platform and checks what it leaves behind: the message row,
 * the tones and bells, the clock, the alarm latches and the place where the hourly cycle goes on.
 * Stage() turns both ways out of RunMessageStage, a returned value and a thrown CycleJump, into
 * one value to compare. Within a stage the delay comes before the sounds, and the click of a
 * moving temperature before the alarm. The latches live in PlantState and carry over from stage to
 * stage, so many tests call Stage() several times on the same plant. The last test covers the
 * phases recorded by the display pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "alarms/AlarmsFixture.h"
#include "alarms/DisplayPass.h"
#include "alarms/MessageStage.h"
#include "screen/Reports.h"

namespace {

constexpr auto kNoAccident = plant::AccidentCode::None;

using alarms_test::AlarmsFixture;
using screen::CycleEntry;
using P = plant::PlantState&;

// Gives the tests one call per stage with three kinds of outcome: no value (back to the
// interrupted action), the entry at which the cycle goes on, or the entry a jump asked for.
struct StageFixture : AlarmsFixture {
    // Runs one stage; an end of the run comes back as CycleEntry::EndRun.
    std::optional<CycleEntry> Stage() {
        try {
            return alarms::RunMessageStage(sim);
        } catch (const screen::CycleJump& jump) {
            // The target is passed on unchanged, so a jump to anywhere but EndRun shows up as a
            // mismatch instead of counting as the end of the run.
            return jump.to;
        }
    }
    // Screen columns count from 1 and string positions from 0, so position 10 of this text is
    // column 11.
    std::string MessageRow() const { return io.screen.Text(23, 1, 56); }
};

TEST_F(StageFixture, ReturnAfterViewGoesBackToTheActionAndDoesNothingElse) {
    sim.cycle.returnAfterView = true;
    sim.cycle.cyclePhase = screen::CycleSection::GaugeView;
    // In a normal stage this core would end the run; that nothing is recorded or shown proves the
    // stage left before choosing a message.
    p.coreTemp = 1600;
    EXPECT_EQ(Stage(), std::nullopt);
    EXPECT_FALSE(sim.cycle.returnAfterView);
    EXPECT_EQ(sim.cycle.cyclePhase, screen::CycleSection::GaugeView);
    EXPECT_EQ(p.meltdownCode, plant::MeltdownCode::None);
    EXPECT_EQ(io.screen.Text(23, 1, 80), std::string(80, ' '));
}

// The first stage after a full redraw goes on at BeginHour, not at CheckIdle. The start-up leaves
// fullRedraw set, so a new run takes this path first.
TEST_F(StageFixture, AfterARebuildTheKeysAreArmedAndNoMessageIsChosen) {
    sim.cycle.fullRedraw = true;
    sim.cycle.keysArmed = false;
    sim.keysEnabled = false;
    // Gives the stage a message it could show, so that the empty row below is a real result and
    // not just a quiet plant.
    p.scram = true;
    EXPECT_EQ(Stage(), CycleEntry::BeginHour);
    EXPECT_TRUE(sim.cycle.keysArmed);
    EXPECT_TRUE(sim.keysEnabled);
    EXPECT_EQ(sim.cycle.cyclePhase, screen::CycleSection::MessageStage);
    EXPECT_TRUE(sim.display.shownMessage.empty());
    EXPECT_EQ(io.screen.Text(23, 1, 50), std::string(50, ' '));
}

TEST_F(StageFixture, ANormalStageShowsTheMessageAndReArmsTheKeys) {
    p.scram = true;
    sim.keysEnabled = false;
    EXPECT_EQ(Stage(), CycleEntry::CheckIdle);
    // The start columns checked in these tests fit (56 - length) / 2, rounded down: this text of
    // 36 characters starts at column 10, and the meltdown text of 45 at column 5.
    EXPECT_EQ(io.screen.Text(23, 10, 36), ">>>>>>>>>> REACTOR SCRAM! <<<<<<<<<<");
    EXPECT_EQ(io.screen.AttrAt(23, 10), platform::MakeAttr(14, 0));
    EXPECT_TRUE(sim.keysEnabled);
    EXPECT_EQ(sim.cycle.cyclePhase, screen::CycleSection::MessageStage);
}

// A redraw would put back the message's own colour, so the foreign attribute 0x70 surviving the
// second stage shows that nothing was printed. The third stage has a different text, and that one
// is taken over.
TEST_F(StageFixture, TheSameMessageIsNotRedrawn) {
    p.scram = true;
    Stage();
    // The message still stands on the line (only a colour was changed under it): nothing
    // is printed again.
    io.screen.Put(23, 10, '>', 0x70);
    Stage();
    EXPECT_EQ(io.screen.AttrAt(23, 10), 0x70);
    p.scram = false;
    p.pprvOpen = true;
    Stage();
    EXPECT_EQ(sim.display.shownMessage, "Pressure Release Valve(s) Open");
}

// Only the stage runs here, with no display pass before it, so the rods can appear only if the
// stage draws the schematic itself.
TEST_F(StageFixture, TheSchematicIsRefreshedEveryStage) {
    p.rodPosition = 100;
    Stage();
    // Fully withdrawn rods fill both rod rows of the schematic.
    EXPECT_EQ(io.screen.Text(7, 55, 7), " \xB3\xB3\xB3\xB3\xB3 ");
    EXPECT_EQ(io.screen.Text(8, 55, 7), " \xB3\xB3\xB3\xB3\xB3 ");
}

struct DelayCase {
    int16_t delay;
    // Whole clock ticks. The cases fit about 18.2 ticks per unit of delay with the fraction cut
    // off: 4 units give 72.8 and wait 72 ticks, 5 units give 91.
    double ticks;
};

class StageDelay : public StageFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(StageDelay, WaitsTheDelayInClockTicks) {
    // Sounds take clock time as well, so they are switched off to leave the delay as the only
    // thing that moves the clock.
    p.soundOn = false;
    p.delay = GetParam().delay;
    io.PushKey(platform::FunctionKey(2), 0.1);
    Stage();
    EXPECT_NEAR(io.Now(), GetParam().ticks / platform::kTicksPerSecond, 1e-9);
    // A key does not shorten the wait and stays for the cycle to read.
    EXPECT_EQ(io.PendingKeys(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Delays, StageDelay,
                         ::testing::Values(DelayCase{0, 0}, DelayCase{1, 18}, DelayCase{4, 72}, DelayCase{5, 91}));

// Each stage counts one hour through ChooseStatusMessage. Eleven stages go on normally and the
// twelfth ends the run.
TEST_F(StageFixture, EvacuationBeepsEachStageAndEndsTheRunAtTwelveHours) {
    p.evacuating = true;
    for (int hour = 1; hour <= 11; ++hour) {
        ASSERT_EQ(Stage(), CycleEntry::CheckIdle) << "hour " << hour;
        // The bell count runs on over the whole test at three per stage, so it stands at 33 after
        // hour 11.
        EXPECT_EQ(io.bells, 3 * hour);
    }
    EXPECT_EQ(MessageRow().substr(10, 33), ">>> Plant Evacuation Underway <<<");
    EXPECT_EQ(Stage(), CycleEntry::EndRun);
    EXPECT_EQ(p.evacuationHours, 12);
}

// Switching the sound off drops the bells but not the hour, so a silent evacuation still moves
// towards its end.
TEST_F(StageFixture, EvacuationIsSilentWithTheSoundOff) {
    p.evacuating = true;
    p.soundOn = false;
    Stage();
    EXPECT_EQ(io.bells, 0);
    EXPECT_EQ(p.evacuationHours, 1);
}

// One radiation dose with the accident on record. The limit of 600 is inclusive: 599.9 goes on,
// 600 ends the run.
struct DoseCase {
    const char* name;
    float exposure;
    plant::AccidentCode accidentCode;
    bool endsRun;
};

class LethalDose : public StageFixture, public ::testing::WithParamInterface<DoseCase> {};

// A dose at or above the limit ends the run only while accidentCode is None; with an accident on
// record even 900 lets the cycle go on.
TEST_P(LethalDose, EndsTheRunOnlyWithoutAnAccidentOnRecord) {
    const DoseCase& c = GetParam();
    p.radiationExposure = c.exposure;
    p.accidentCode = c.accidentCode;
    // Gives the stage a known message, so the test can see that it was shown even when the run
    // ends in the same stage.
    p.scram = true;
    EXPECT_EQ(Stage(), c.endsRun ? CycleEntry::EndRun : CycleEntry::CheckIdle);
    // The message of the stage is shown first.
    EXPECT_EQ(sim.display.shownMessage, ">>>>>>>>>> REACTOR SCRAM! <<<<<<<<<<");
}

INSTANTIATE_TEST_SUITE_P(
    Doses, LethalDose,
    ::testing::Values(DoseCase{"Below", 599.9f, kNoAccident, false}, DoseCase{"At600", 600, kNoAccident, true},
                      DoseCase{"Above", 800, kNoAccident, true},
                      DoseCase{"At600AfterAccident", 600, plant::AccidentCode::CodeOne, false},
                      DoseCase{"Above600AfterAccident2", 900, plant::AccidentCode::CodeTwo, false}),
    alarms_test::ByName());

// The shutdown is triggered by the day but happens once, because reactorOff is then set. It does
// not end the run: the stage still returns CheckIdle.
TEST_F(StageFixture, ReachingTheRunLengthStartsTheFinalShutdownOnce) {
    p.day = 1000;
    p.rodPosition = 60;
    // One rate starts above its shutdown value and the other below (100 becomes 79, 20 becomes
    // 89), which shows that both are set outright and not merely capped.
    p.pcpRate = 100;
    p.scpRate = 20;
    p.prcpOn = true;
    p.srcpOn = true;
    EXPECT_EQ(Stage(), CycleEntry::CheckIdle);
    EXPECT_TRUE(p.reactorOff);
    EXPECT_EQ(p.rodPosition, 0);
    EXPECT_EQ(p.pcpRate, 79);
    EXPECT_EQ(p.scpRate, 89);
    EXPECT_FALSE(p.prcpOn);
    EXPECT_FALSE(p.srcpOn);
    EXPECT_EQ(Sirens(), 1);
    // The keys stay suspended until the next stage arms them again.
    EXPECT_FALSE(sim.keysEnabled);

    // The day is still 1000, but with reactorOff set the siren stays at one. The shutdown message
    // comes from this second stage.
    Stage();
    EXPECT_EQ(Sirens(), 1);
    EXPECT_TRUE(sim.keysEnabled);
    EXPECT_EQ(sim.display.shownMessage, "Initiating Auto-Shutdown Procedures");
}

TEST_F(StageFixture, TheFinalShutdownIsSilentWithTheSoundOff) {
    // Well past 1000, to show that the test is for reaching the run length and not for the exact
    // day.
    p.day = 1200;
    p.soundOn = false;
    Stage();
    EXPECT_TRUE(p.reactorOff);
    EXPECT_TRUE(io.tones.empty());
}

TEST_F(StageFixture, BeforeTheRunLengthNothingShutsDown) {
    p.day = 999;
    Stage();
    EXPECT_FALSE(p.reactorOff);
    EXPECT_EQ(p.rodPosition, 40);
}

// What a meltdown records and how it sounds. An accident already on record changes the code to
// MeltdownAfterAccident; the sound setting decides only between ten sirens and a silent wait.
struct MeltdownCase {
    const char* name;
    bool soundOn;
    plant::AccidentCode accidentCode;
    plant::MeltdownCode meltdownCode;
    int sirens;
};

class Meltdown : public StageFixture, public ::testing::WithParamInterface<MeltdownCase> {};

TEST_P(Meltdown, AboveFifteenHundredEndsTheRun) {
    const MeltdownCase& c = GetParam();
    p.coreTemp = 1500.1f;
    p.soundOn = c.soundOn;
    p.accidentCode = c.accidentCode;
    p.nrcEmergencies = 4;
    // Rules out the lethal dose, the other ending that gives EndRun, so the end must come from the
    // core.
    p.radiationExposure = 0;
    // Set beforehand so that the check below shows the stage suspending the keys.
    sim.keysEnabled = true;
    EXPECT_EQ(Stage(), CycleEntry::EndRun);
    EXPECT_EQ(p.meltdownCode, c.meltdownCode);
    EXPECT_EQ(p.nrcEmergencies, 5);
    EXPECT_EQ(Sirens(), c.sirens);
    EXPECT_EQ(io.screen.Text(23, 5, 45), ">>>>> EVACUATE! - Reactor Core Meltdown <<<<<");
    EXPECT_FALSE(sim.keysEnabled);
    if (!c.soundOn) {
        // With the sound off, three seconds of waiting take the place of the sirens, so the
        // message can still be read.
        EXPECT_NEAR(io.Now(), 3.0, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Meltdown,
    ::testing::Values(MeltdownCase{"SirenTenTimes", true, kNoAccident, plant::MeltdownCode::Meltdown, 10},
                      MeltdownCase{"SilentWaitsThreeSeconds", false, kNoAccident, plant::MeltdownCode::Meltdown, 0},
                      MeltdownCase{"AfterAnAccident", true, plant::AccidentCode::CodeTwo,
                                   plant::MeltdownCode::MeltdownAfterAccident, 10}),
    alarms_test::ByName());

// Unlike the delay of a normal stage, this wait is cut short by a key: pressed at 1.0 s, it ends
// the wait there and not at 3.0 s.
TEST_F(StageFixture, AKeyEndsTheSilentMeltdownWaitEarly) {
    p.coreTemp = 1600;
    p.soundOn = false;
    io.PushKey(platform::CharKey('x'), 1.0);
    EXPECT_EQ(Stage(), CycleEntry::EndRun);
    EXPECT_NEAR(io.Now(), 1.0, 1e-9);
}

// The limit is strict: exactly 1500 goes on, while 1500.1 in the tests above ends the run.
TEST_F(StageFixture, ACoreAtFifteenHundredDoesNotMeltDown) {
    p.coreTemp = 1500;
    EXPECT_EQ(Stage(), CycleEntry::CheckIdle);
    EXPECT_EQ(p.meltdownCode, plant::MeltdownCode::None);
    EXPECT_EQ(Sirens(), 0);
}

// The alarms: which latch a plant condition sets, and which sound it plays.
struct AlarmCase {
    const char* name;
    std::function<void(plant::PlantState&)> set;
    // A pointer to the member, so that one test body can check whichever latch the row names.
    bool plant::PlantState::*latch;
    // Alarms expected, not tones: the fixture divides the tones at each pitch by ten, so ten tones
    // of 144 Hz count as one rising alarm.
    int rising, falling;
};

class FirstAlarm : public StageFixture, public ::testing::WithParamInterface<AlarmCase> {};

// The second stage runs with the condition still holding, and the totals must not grow: the latch
// alone keeps the alarm quiet.
TEST_P(FirstAlarm, SoundsOnceAndLatches) {
    const AlarmCase& c = GetParam();
    c.set(p);
    Stage();
    EXPECT_TRUE(p.*c.latch);
    EXPECT_EQ(RisingAlarms(), c.rising);
    EXPECT_EQ(FallingAlarms(), c.falling);
    Stage();
    EXPECT_EQ(RisingAlarms(), c.rising);
    EXPECT_EQ(FallingAlarms(), c.falling);
}

// Damage of 24 and fuel of 11 each meet the condition of a rising and of a falling alarm, so those
// rows expect one of each in a single stage. Both coolant rows share one latch.
INSTANTIATE_TEST_SUITE_P(
    Alarms, FirstAlarm,
    ::testing::Values(
        AlarmCase{"ContainmentLeak", [](P p) { p.containmentLeak = true; }, &plant::PlantState::leakAlarmDone, 1, 0},
        AlarmCase{"Damage", [](P p) { p.totalDamage = 21; }, &plant::PlantState::damageAlarmDone, 1, 0},
        AlarmCase{"PrimaryCoolant", [](P p) { p.pcsLevel = 159; }, &plant::PlantState::coolantAlarmDone, 1, 0},
        AlarmCase{"SecondaryCoolant", [](P p) { p.scsLevel = 150; }, &plant::PlantState::coolantAlarmDone, 1, 0},
        AlarmCase{"LowFuel", [](P p) { p.fuelLevel = 13.9f; }, &plant::PlantState::lowFuelAlarmDone, 1, 0},
        AlarmCase{"HeavyDamageAlsoRaisesTheDamageAlarm", [](P p) { p.totalDamage = 24; },
                  &plant::PlantState::heavyDamageAlarmDone, 1, 1},
        AlarmCase{"CriticalFuelAlsoRaisesTheLowFuelAlarm", [](P p) { p.fuelLevel = 11; },
                  &plant::PlantState::criticalFuelAlarmDone, 1, 1}),
    alarms_test::ByName());

// At most one rising alarm sounds in a stage here: the leak goes first and leaves the damage
// unlatched, so the damage gets its turn in the second stage and the third is silent.
TEST_F(StageFixture, ALatchedAlarmDoesNotHoldBackTheNextOne) {
    p.containmentLeak = true;
    p.totalDamage = 21;
    Stage();
    EXPECT_EQ(RisingAlarms(), 1);
    EXPECT_TRUE(p.leakAlarmDone);
    EXPECT_FALSE(p.damageAlarmDone);
    Stage();
    EXPECT_EQ(RisingAlarms(), 2);
    EXPECT_TRUE(p.damageAlarmDone);
    Stage();
    EXPECT_EQ(RisingAlarms(), 2);
}

// The falling alarms take turns in the same way, heavy damage first. Fuel of 11 stays unlatched
// for a stage and is not lost.
TEST_F(StageFixture, HeavyDamageBeforeCriticalFuel) {
    p.totalDamage = 30;
    p.fuelLevel = 11;
    Stage();
    EXPECT_EQ(FallingAlarms(), 1);
    EXPECT_TRUE(p.heavyDamageAlarmDone);
    EXPECT_FALSE(p.criticalFuelAlarmDone);
    Stage();
    EXPECT_EQ(FallingAlarms(), 2);
    EXPECT_TRUE(p.criticalFuelAlarmDone);
}

// The three plant states that take one latch through its whole course: the value that sounds the
// alarm, one that must not release the latch, and one that must.
struct RearmCase {
    const char* name;
    std::function<void(plant::PlantState&)> raise;
    std::function<void(plant::PlantState&)> notYetCleared;
    std::function<void(plant::PlantState&)> cleared;
    bool plant::PlantState::*latch;
    // Tells which of the two sounds to count; a row may set off the other one without disturbing
    // its result.
    bool falling;
};

class AlarmRearm : public StageFixture, public ::testing::WithParamInterface<RearmCase> {};

// Traced for Damage: 21 sounds, 20 keeps the latch, so the next 21 is silent; 19 releases it, and
// 21 then sounds a second time. The gap keeps a value that wavers around the limit from sounding
// again and again.
TEST_P(AlarmRearm, SoundsAgainOnlyAfterItsConditionCleared) {
    const RearmCase& c = GetParam();
    // Reads totals since the start of the test, hence 1 after the first alarm and 2 at the end.
    auto count = [&] { return c.falling ? FallingAlarms() : RisingAlarms(); };
    c.raise(p);
    Stage();
    ASSERT_EQ(count(), 1);
    c.notYetCleared(p);
    Stage();
    EXPECT_TRUE(p.*c.latch);
    c.raise(p);
    Stage();
    EXPECT_EQ(count(), 1);
    c.cleared(p);
    Stage();
    EXPECT_FALSE(p.*c.latch);
    c.raise(p);
    Stage();
    EXPECT_EQ(count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Latches, AlarmRearm,
                         ::testing::Values(RearmCase{"Damage", [](P p) { p.totalDamage = 21; },
                                                     [](P p) { p.totalDamage = 20; }, [](P p) { p.totalDamage = 19; },
                                                     &plant::PlantState::damageAlarmDone, false},
                                           RearmCase{"HeavyDamage",
                                                     [](P p) {
                                                         p.totalDamage = 24;
                                                         // Latches the lower damage alarm beforehand, so that
                                                         // the heavy damage alarm is the one that sounds.
                                                         p.damageAlarmDone = true;
                                                     },
                                                     [](P p) { p.totalDamage = 24; }, [](P p) { p.totalDamage = 23; },
                                                     &plant::PlantState::heavyDamageAlarmDone, true},
                                           RearmCase{"Coolant", [](P p) { p.pcsLevel = 150; },
                                                     [](P p) {
                                                         // The primary loop has recovered, but the secondary
                                                         // at 180 has not: the shared latch is released only
                                                         // when both loops are above 180, as in the next
                                                         // state with 181 in each.
                                                         p.pcsLevel = 190;
                                                         p.scsLevel = 180;
                                                     },
                                                     [](P p) {
                                                         p.pcsLevel = 181;
                                                         p.scsLevel = 181;
                                                     },
                                                     &plant::PlantState::coolantAlarmDone, false}),
                         alarms_test::ByName());

// These three latches have no release. Two stages are needed at first, because the leak and the
// low fuel are both rising alarms and sound in turn; after that the conditions go away and come
// back without a sound.
TEST_F(StageFixture, LeakAndFuelAlarmsStayLatchedForTheRun) {
    p.containmentLeak = true;
    p.fuelLevel = 10;
    Stage();
    Stage();
    ASSERT_EQ(RisingAlarms(), 2);
    ASSERT_EQ(FallingAlarms(), 1);
    p.containmentLeak = false;
    p.fuelLevel = 90;
    Stage();
    EXPECT_TRUE(p.leakAlarmDone);
    EXPECT_TRUE(p.lowFuelAlarmDone);
    EXPECT_TRUE(p.criticalFuelAlarmDone);
    p.containmentLeak = true;
    p.fuelLevel = 10;
    Stage();
    EXPECT_EQ(RisingAlarms(), 2);
    EXPECT_EQ(FallingAlarms(), 1);
}

TEST_F(StageFixture, AMovingTemperatureClicksBeforeTheAlarm) {
    // The fixture's previous core temperature is 300, so 310 counts as moving.
    p.coreTemp = 310;
    p.containmentLeak = true;
    Stage();
    ASSERT_GE(io.tones.size(), 2u);
    EXPECT_EQ(io.tones[0].hz, 1300);
    EXPECT_EQ(io.tones[1].hz, 144);
    // The alarm starts one clock tick plus 30 ms after the click, about 0.055 + 0.030 = 0.085 s.
    EXPECT_NEAR(io.tones[1].at - io.tones[0].at, 1 / platform::kTicksPerSecond + 0.030, 0.005);
    // A quiet plant does not click.
    io.tones.clear();
    // Making both temperatures equal is what quiets the plant; the leak is latched by now and adds
    // no sound either.
    p.prevCoreTemp = p.coreTemp;
    Stage();
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(StageFixture, TheAlarmsSoundAfterTheDelay) {
    p.delay = 1;
    p.coreTemp = 310;
    p.containmentLeak = true;
    Stage();
    ASSERT_FALSE(io.tones.empty());
    EXPECT_EQ(io.tones[0].hz, 1300);
    // A delay of 1 is 18 ticks, just under a second, and even the click waits for it.
    EXPECT_NEAR(io.tones[0].at, 18 / platform::kTicksPerSecond, 1e-9);
}

// Releasing a latch does not depend on the sound. The quiet plant frees the damage, coolant and
// heavy damage latches, while the three that last for the run stay set.
TEST_F(StageFixture, TheLatchesReArmWithTheSoundOff) {
    p.soundOn = false;
    p.damageAlarmDone = p.coolantAlarmDone = p.heavyDamageAlarmDone = true;
    p.leakAlarmDone = p.lowFuelAlarmDone = p.criticalFuelAlarmDone = true;
    Stage();
    EXPECT_FALSE(p.damageAlarmDone);
    EXPECT_FALSE(p.coolantAlarmDone);
    EXPECT_FALSE(p.heavyDamageAlarmDone);
    EXPECT_TRUE(p.leakAlarmDone);
    EXPECT_TRUE(p.lowFuelAlarmDone);
    EXPECT_TRUE(p.criticalFuelAlarmDone);
}

// An alarm that could not be heard is not marked as done, so its condition can still sound it in a
// later stage with the sound on.
TEST_F(StageFixture, WithTheSoundOffNoAlarmSoundsAndNothingLatches) {
    p.soundOn = false;
    p.coreTemp = 310;
    p.containmentLeak = true;
    p.totalDamage = 30;
    Stage();
    EXPECT_TRUE(io.tones.empty());
    EXPECT_FALSE(p.leakAlarmDone);
    EXPECT_FALSE(p.heavyDamageAlarmDone);
}

}  // namespace

namespace {

// The display pass's sections record where the cycle stands, so that a key action resumes
// at the start of the section it interrupted; drawing a view records nothing by itself.
TEST_F(StageFixture, TheDisplayPassSectionsRecordTheirPhase) {
    sim.cycle.cyclePhase = screen::CycleSection::PlantHour;
    alarms::DisplayPassStart(sim);
    EXPECT_EQ(sim.cycle.cyclePhase, screen::CycleSection::Annunciator);
    // View n records section n + 2: view 1 gives 3 and view 5 gives 7. Section numbers are
    // compared, so reordering the views or the sections shows up here.
    const struct {
        int16_t view;
        int16_t phase;
    } views[] = {{1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        sim.display.viewSelect = static_cast<screen::View>(v.view);
        sim.cycle.cyclePhase = screen::CycleSection::PlantHour;
        alarms::DrawSelectedView(sim);
        EXPECT_EQ(screen::SectionNumber(sim.cycle.cyclePhase), v.phase);
        // Set back so that a phase recorded by the report drawing itself would be noticed; without
        // this the value left by DrawSelectedView would still stand.
        sim.cycle.cyclePhase = screen::CycleSection::PlantHour;
        screen::DrawSelectedReport(sim);
        EXPECT_EQ(sim.cycle.cyclePhase, screen::CycleSection::PlantHour);
    }
}

}  // namespace
