// The run settings at start-up and the reset of every operating period.

#include <gtest/gtest.h>

#include "PlantFixture.h"

namespace {

using plant::PlantState;

// The fuel life is drawn from the generator, so it is held to a range from 700 up to but not
// including 800. The other settings are fixed, and even the floats compare exactly because they
// are stored and not computed.
TEST(RunSettings, StartValues) {
    common::Random rng(9);
    PlantState p;
    plant::SetRunSettingsToStart(p, rng);
    EXPECT_EQ(p.crewPool, 100.0f);
    EXPECT_EQ(p.crewPoolShown, 100.0f);
    EXPECT_EQ(p.fuelLevel, 100.0f);
    EXPECT_EQ(p.day, 1);
    EXPECT_TRUE(p.soundOn);
    EXPECT_EQ(p.runLength, 1000);
    EXPECT_EQ(p.powerPrice, 21.49f);
    EXPECT_EQ(p.speed, 1);
    EXPECT_EQ(p.delay, 0);
    EXPECT_GE(p.fuelLife, 700.0f);
    EXPECT_LT(p.fuelLife, 800.0f);
}

// The members are initialised in the order they are declared, and StartOfRun takes the generator,
// so rng must stay above p.
struct InitialiseRun : ::testing::Test {
    common::Random rng{21};
    PlantState p = planttest::StartOfRun(rng);
};

// The copy first gets values that differ from what a reset leaves, so a field the reset forgets
// shows up. The second half is the opposite check: calendar, fuel, damage and money must come
// through with the odd values given here.
TEST_F(InitialiseRun, ResetsThePlantAndKeepsCalendarFuelDamageAndMoney) {
    PlantState q = p;
    q.day = 300;
    q.hour = 17;
    q.pcsLevel = 120;
    q.scsLevel = 90;
    q.rcsLevel = -20;
    q.coreTemp = 700;
    q.exchangerTemp = 400;
    q.condenserTemp = 150;
    q.towerTemp = 90;
    q.prevCoreTemp = 690;
    q.rodPosition = 40;
    q.pcpRate = 79;
    q.scpRate = 89;
    q.acpRate = 10;
    q.emergencyPowerOn = true;
    q.emergencyPowerHours = 3;
    q.turbineTrip = true;
    q.steamValve1Open = true;
    q.steamValve2Open = true;
    q.accidentCode = plant::AccidentCode::CodeTwo;
    q.autoShutdown = true;
    q.shieldOn = true;
    q.targetOutput = 50;
    q.daysSinceMaintenance = 77;
    q.leakAlarmDone = q.damageAlarmDone = q.coolantAlarmDone = true;
    q.lowFuelAlarmDone = q.heavyDamageAlarmDone = q.criticalFuelAlarmDone = true;
    q.prcpOn = true;
    q.fuelLevel = 30;
    q.coreDamage = 4;
    q.netProfit = 1234;
    q.reactorOff = true;
    q.autoControl = false;
    q.autoStartPending = false;
    // The last argument is the time the generator is reseeded from. Its value does not matter
    // here, since no drawn field is compared.
    plant::InitialiseRun(q, rng, 4000.0f);

    EXPECT_EQ(q.pcsLevel, 200.0f);
    EXPECT_EQ(q.scsLevel, 200.0f);
    EXPECT_EQ(q.rcsLevel, 300.0f);
    EXPECT_EQ(q.coreTemp, 65.0f);
    EXPECT_EQ(q.exchangerTemp, 62.0f);
    EXPECT_EQ(q.condenserTemp, 62.0f);
    // The four settings went in as 40, 79, 89 and 10, so one that was left standing would make the
    // sum differ from 0.
    EXPECT_EQ(q.rodPosition + q.pcpRate + q.scpRate + q.acpRate, 0);
    EXPECT_FALSE(q.emergencyPowerOn);
    EXPECT_EQ(q.emergencyPowerHours, 72);
    EXPECT_FALSE(q.turbineTrip || q.steamValve1Open || q.steamValve2Open);
    EXPECT_EQ(q.accidentCode, plant::AccidentCode::None);
    EXPECT_FALSE(q.autoShutdown || q.shieldOn);
    EXPECT_EQ(q.targetOutput, 100.0f);
    EXPECT_EQ(q.daysSinceMaintenance, 0);
    EXPECT_FALSE(q.leakAlarmDone || q.damageAlarmDone || q.coolantAlarmDone || q.lowFuelAlarmDone ||
                 q.heavyDamageAlarmDone || q.criticalFuelAlarmDone);
    // Not touched: the tower and the previous-hour temperatures, the calendar, fuel,
    // damage, money, the reserve pumps and the modes.
    EXPECT_EQ(q.towerTemp, 90.0f);
    EXPECT_EQ(q.prevCoreTemp, 690.0f);
    EXPECT_EQ(q.day, 300);
    EXPECT_EQ(q.hour, 17);
    EXPECT_EQ(q.fuelLevel, 30.0f);
    EXPECT_EQ(q.coreDamage, 4.0f);
    EXPECT_EQ(q.netProfit, 1234);
    EXPECT_TRUE(q.prcpOn);
    EXPECT_TRUE(q.reactorOff);
    EXPECT_FALSE(q.autoStartPending);  // only automatic control asks for the start-up
}

// With automatic control on, the reset turns both flags round: the start-up is pending again and
// no longer counts as done. Without automatic control the pending flag stays false, as the test
// above checks.
TEST_F(InitialiseRun, UnderAutomaticControlTheStartUpIsToRunAgain) {
    p.autoControl = true;
    p.autoStarted = true;
    p.autoStartPending = false;
    plant::InitialiseRun(p, rng, 10.0f);
    EXPECT_TRUE(p.autoStartPending);
    EXPECT_FALSE(p.autoStarted);
}

// The two generators begin in different states, yet the same time gives the same days and
// qualities. The last line compares their next draws, which shows that the reset reseeds the
// caller's generator itself and leaves both at the same point.
TEST_F(InitialiseRun, TheDrawsComeFromTheGeneratorReseededFromTheTime) {
    PlantState a = p;
    PlantState b = p;
    common::Random other(999);
    plant::InitialiseRun(a, rng, 1234.5f);
    plant::InitialiseRun(b, other, 1234.5f);
    EXPECT_EQ(a.nextDemandChangeDay, b.nextDemandChangeDay);
    EXPECT_EQ(a.accidentDay, b.accidentDay);
    EXPECT_EQ(a.primaryQuality, b.primaryQuality);
    EXPECT_EQ(a.secondaryQuality, b.secondaryQuality);
    EXPECT_EQ(rng.Next(), other.Next());
}

// Hard limits are asserted on every reset, while the odds are judged from the counts after the
// loop.
TEST_F(InitialiseRun, DrawsLieInTheirRangesWithTheirOdds) {
    const int resets = 4000;
    int good = 0, poor = 0, accidentInRun = 0;
    p.day = 100;
    for (int i = 0; i < resets; ++i) {
        PlantState q = p;
        // The time moves on by 0.37 for each reset. With a fixed time the reseeding would repeat
        // one set of draws 4000 times and the shares would mean nothing.
        plant::InitialiseRun(q, rng, 1000.0f + 0.37f * static_cast<float>(i));
        ASSERT_GE(q.nextDemandChangeDay, 15);
        ASSERT_LE(q.nextDemandChangeDay, 24);
        // The accident falls at least 30 days after the current day and less than 4200 days after
        // that: from day 100 this is day 130 up to 4329.
        ASSERT_GE(q.accidentDay, 100 + 30);
        ASSERT_LT(q.accidentDay, 100 + 30 + 1000 + 3200);
        ASSERT_GE(q.primaryQuality, 1);
        ASSERT_LE(q.primaryQuality, 3);
        good += q.primaryQuality == 1;
        poor += q.primaryQuality == 3;
        accidentInRun += q.accidentDay <= q.runLength;
    }
    // The expected shares are 0.539 for quality 1 and 0.029 for quality 3, which leaves 0.431 for
    // quality 2. At 4000 resets the tolerances are more than three standard deviations wide, so a
    // change in the number of draws should not upset them, but far fewer resets would.
    EXPECT_NEAR(good / static_cast<double>(resets), 0.58 * 0.93, 0.03);
    EXPECT_NEAR(poor / static_cast<double>(resets), 0.42 * 0.07, 0.01);
    // From day 100 of a 1000-day run: (1000 - 130) / 4200 of the draws fall inside it.
    EXPECT_NEAR(accidentInRun / static_cast<double>(resets), 870.0 / 4200, 0.03);
}

}  // namespace
