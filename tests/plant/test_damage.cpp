// Failures, damage and repair: the accident, leaks, pump wear per condition class, the
// hourly damage accrual, and the crews.

#include <gtest/gtest.h>

#include "PlantFixture.h"
#include "plant/Damage.h"

namespace {

using plant::PlantState;

// Every test gets a fresh generator with a fixed seed, an event recorder and a plant at the start
// of a run, so results repeat and no state passes between tests. The tests set fields of the plant
// by hand, call one step such as UpdateLeaks, AccrueDamage, AssignCrews or RepairByCrews, and read
// the changed fields back. Where a table of cases is run, the plant is usually copied first, so
// that damage from one row does not reach the next.
struct Damage : ::testing::Test {
    common::Random rng{11};
    planttest::RecordingEvents events;
    // The initializer draws on rng, and members are initialized in the order of declaration, so
    // rng has to stay above this line.
    PlantState p = planttest::StartOfRun(rng);
};

TEST_F(Damage, TheAccidentStrikesOnceOnItsDayWithCode1Or2) {
    p.accidentDay = 40;
    p.day = 39;
    plant::CheckAccident(p, rng);
    EXPECT_EQ(p.accidentCode, plant::AccidentCode::None);

    p.day = 40;
    // A copy taken before the call runs through the same numbers, which lets the test work out the
    // code from outside. A draw of 0.3 gives 1 + INT(0.6) = 1, a draw of 0.7 gives 1 + INT(1.4) =
    // 2.
    common::Random predicted = rng;
    const auto code = static_cast<plant::AccidentCode>(1 + static_cast<int>(2 * predicted.Next()));
    predicted.Next();  // the accident's second draw
    plant::CheckAccident(p, rng);
    EXPECT_EQ(p.accidentCode, code);
    // Equal next numbers mean both generators have advanced by the same count. One draw more or
    // fewer in CheckAccident would shift the random sequence for everything that runs after it.
    EXPECT_EQ(rng.Next(), predicted.Next());  // the accident took both draws
    EXPECT_EQ(p.nrcEmergencies, 1);
    EXPECT_EQ(p.pcsDamage, 0.0f);

    plant::CheckAccident(p, rng);  // the same day again: no second accident
    EXPECT_EQ(p.nrcEmergencies, 1);
}

TEST_F(Damage, AccidentCodesAreOneOrTwoWithAboutEqualOdds) {
    int ones = 0;
    for (int i = 0; i < 2000; ++i) {
        // The accident strikes once per plant, so each round needs an untouched copy. The
        // generator is shared, so the draws go on from round to round.
        PlantState q = p;
        q.accidentDay = q.day;
        plant::CheckAccident(q, rng);
        ASSERT_TRUE(q.accidentCode == plant::AccidentCode::CodeOne || q.accidentCode == plant::AccidentCode::CodeTwo);
        ones += q.accidentCode == plant::AccidentCode::CodeOne;
    }
    // With even odds the standard deviation over 2000 rounds is about 22, so 120 leaves more than
    // five of them on either side.
    EXPECT_NEAR(ones, 1000, 120);
}

TEST_F(Damage, LeakRatesFollowTheLoopDamage) {
    // Pipe damage counts from 7, exchanger or condenser damage from 10; 6.9 and 9.9 together leak
    // nothing. One source alone leaks a fifth of its damage, 7 / 5 = 1.4. Two sources together
    // leak 0.3 of their sum: (7 + 10) x 0.3 = 5.1 and (8 + 12) x 0.3 = 6.
    struct Case {
        float pcsDamage, exchangerDamage, scsDamage, condenserDamage;
        float pcsLeak, scsLeak;
    } cases[] = {
        {7, 0, 0, 0, 1.4f, 0}, {6.9f, 9.9f, 0, 0, 0, 0}, {0, 10, 0, 0, 2, 0}, {7, 10, 0, 0, 5.1f, 0},
        {0, 0, 7, 0, 0, 1.4f}, {0, 0, 0, 10, 0, 2},      {0, 0, 8, 12, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pcsDamage << " " << c.exchangerDamage << " " << c.scsDamage << " "
                                        << c.condenserDamage);
        PlantState q = p;
        q.pcsDamage = c.pcsDamage;
        q.exchangerDamage = c.exchangerDamage;
        q.scsDamage = c.scsDamage;
        q.condenserDamage = c.condenserDamage;
        plant::UpdateLeaks(q);
        EXPECT_NEAR(q.pcsLeak, c.pcsLeak, 1e-5);
        EXPECT_NEAR(q.scsLeak, c.scsLeak, 1e-5);
        // The level falls by a twentieth of the leak per call: a leak of 5.1 takes the full 200
        // down to 199.745.
        EXPECT_NEAR(q.pcsLevel, 200 - 0.05 * c.pcsLeak, 1e-4);
        EXPECT_NEAR(q.scsLevel, 200 - 0.05 * c.scsLeak, 1e-4);
        EXPECT_EQ(q.containmentLeak, c.pcsLeak > 0);  // a secondary leak is outside
    }
}

TEST_F(Damage, TheContainmentLeakComesWithTheReleaseValveAndStays) {
    p.pprvOpen = true;
    plant::UpdateLeaks(p);
    EXPECT_TRUE(p.containmentLeak);
    p.pprvOpen = false;
    // The valve is shut now and the loops are undamaged, so only the flag kept from the first call
    // can hold the leak true.
    plant::UpdateLeaks(p);
    EXPECT_TRUE(p.containmentLeak);
}

TEST_F(Damage, TheLossOfCoolantBranchActsOnlyForAccidentCode3) {
    p.accidentCode = plant::AccidentCode::CodeTwo;
    plant::UpdateLeaks(p);
    EXPECT_EQ(p.pcsLeak, 0.0f);
    p.accidentCode = plant::AccidentCode::LossOfCoolant;
    plant::UpdateLeaks(p);
    // Damage of 0.28 is far below the 7 at which a damaged loop starts to leak, so the leak of 10
    // comes from the accident branch itself. The level then follows the usual rule, 200 - 0.05 x
    // 10.
    EXPECT_FLOAT_EQ(p.pcsDamage, 0.28f);
    EXPECT_FLOAT_EQ(p.pcsLeak, 10.0f);
    EXPECT_FLOAT_EQ(p.pcsLevel, 199.5f);
}

struct WearCase {
    int16_t quality;
    int16_t rate;
    float draw;
    int pairs;  // how many of the class's two pairs wear the component
};

TEST_F(Damage, PumpWearDependsOnTheConditionClassRateAndDraw) {
    // A pair needs both a minimum rate and a high enough draw. The first pair starts at rate 79,
    // 73 or 65 for classes 1, 2 and 3, the second 11 points higher at 90, 84 or 76. The second
    // accepts lower draws: at class 1 and rate 90, a draw of 0.996 wears once and 0.9996 twice.
    const WearCase cases[] = {
        {1, 78, 0.9999f, 0}, {1, 79, 0.99953f, 1}, {1, 79, 0.99951f, 0}, {1, 89, 0.996f, 0}, {1, 90, 0.996f, 1},
        {1, 90, 0.9996f, 2}, {2, 72, 0.9999f, 0},  {2, 73, 0.99951f, 1}, {2, 83, 0.996f, 0}, {2, 84, 0.996f, 1},
        {2, 84, 0.9999f, 2}, {3, 64, 0.9999f, 0},  {3, 65, 0.99941f, 1}, {3, 75, 0.996f, 0}, {3, 76, 0.996f, 1},
        {3, 76, 0.9995f, 2}, {1, 100, 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.quality << " rate " << c.rate << " draw " << c.draw);
        int16_t quality = c.quality;
        float damage = 1;
        int16_t rate = c.rate;
        plant::PumpWear(quality, damage, rate, c.draw, rng, events);
        // A pair that wears adds 1 / draw, so two pairs at 0.9996 take the damage from 1 to about
        // 3.0008. That stays below 5, where the rate would begin to drop, so the rate must come
        // back unchanged.
        EXPECT_FLOAT_EQ(damage, static_cast<float>(1 + c.pairs / static_cast<double>(c.draw)));
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(quality, c.quality);
    }
}

TEST_F(Damage, AWornPumpLosesRoundedDamageOverFivePointsOfRate) {
    struct Case {
        // Damage below 5 costs nothing, even 4.9, which would round to 5. From there it is rounded
        // to a whole number, halves to even, and divided by 5 without the fraction: 9.5 becomes 10
        // and costs 2, 14.5 becomes 14 and also costs 2, 15.5 becomes 16 and costs 3.
        float damage;
        int16_t rateAfter;
    } cases[] = {{4.9f, 50}, {5, 49}, {7.5f, 49}, {9.5f, 48}, {14.5f, 48}, {15.5f, 47}, {25, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        int16_t quality = 1;
        float damage = c.damage;
        int16_t rate = 50;
        // A draw of 0.5 neither wears the pump nor reseeds the generator, so the change of rate
        // comes from the existing damage alone.
        plant::PumpWear(quality, damage, rate, 0.5f, rng, events);
        EXPECT_EQ(rate, c.rateAfter);
    }
    // Even a stopped pump loses its point.
    int16_t quality = 1;
    float damage = 6;
    int16_t rate = 0;
    plant::PumpWear(quality, damage, rate, 0.5f, rng, events);
    EXPECT_EQ(rate, -1);
}

TEST_F(Damage, PumpWearReseedsOnExtremeDrawsAndRedrawsABadClass) {
    events.timeOfDay = 5000.0f;
    common::Random reseeded;
    reseeded.SeedFromTime(5000.0f);
    // Both limits are inclusive: a draw of exactly 0.95 or 0.05 already reseeds from the
    // recorder's time of day.
    for (float draw : {0.95f, 0.05f}) {
        int16_t quality = 2;
        float damage = 0;
        int16_t rate = 0;
        plant::PumpWear(quality, damage, rate, draw, rng, events);
        // Comparing against a copy keeps the reseeded generator at its first number for the second
        // pass of the loop.
        common::Random expected = reseeded;
        EXPECT_EQ(rng.Next(), expected.Next()) << draw;
    }
    common::Random before = rng;
    int16_t quality = 2;
    float damage = -3;
    int16_t rate = 0;
    plant::PumpWear(quality, damage, rate, 0.5f, rng, events);
    EXPECT_EQ(rng.Next(), before.Next());  // a middle draw leaves the generator alone
    EXPECT_EQ(damage, 0.0f);               // and a negative damage is put back to 0

    // 0 and 4 lie just outside the classes 1 to 3. The replacement is drawn at random, so only its
    // range can be checked.
    for (int16_t bad : {int16_t{0}, int16_t{4}}) {
        quality = bad;
        plant::PumpWear(quality, damage, rate, 0.5f, rng, events);
        EXPECT_GE(quality, 1);
        EXPECT_LE(quality, 3);
    }
}

TEST_F(Damage, TheCoreGainsAndLosesDamageWithLevelAndTemperature) {
    // At a level of 80 the core gains a point at 400 but not at 320. At 1065 it gains one even
    // with a full loop, at 1064 it does not. A full loop at 330 takes a point off, stopping at 0,
    // while 336 leaves the damage alone.
    struct Case {
        float core, pcsLevel, damageBefore, damageAfter;
    } cases[] = {
        {319, 50, 2, 2},   {320, 80, 2, 2},  {400, 80, 2, 3},     {1065, 200, 2, 3},
        {1064, 200, 2, 2}, {330, 200, 2, 1}, {330, 200, 0.5f, 0}, {336, 200, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.core << " " << c.pcsLevel << " " << c.damageBefore);
        PlantState q = p;
        q.coreTemp = c.core;
        q.pcsLevel = c.pcsLevel;
        q.coreDamage = c.damageBefore;
        plant::AccrueDamage(q, rng, events);
        EXPECT_FLOAT_EQ(q.coreDamage, c.damageAfter);
    }
}

TEST_F(Damage, LeaksAndLoopDamageLimitThePumps) {
    // With the level at 90 and a leak of 2, the pump loses 100 - 90 = 10 points, 79 to 69. At
    // level 60 it would lose 40 of its 30 points and is held at 0. Primary damage of 30 sets the
    // rate rather than capping it, so a pump at 50 goes up to 69.
    struct Case {
        const char* name;
        float pcsLevel, pcsLeak, pcsDamage, scsDamage;
        int16_t pcp, scp;
        int16_t pcpAfter, scpAfter;
    } cases[] = {
        {"a leaking loop below 100 cuts the pump by the missing level", 90, 2, 0, 0, 79, 89, 69, 89},
        {"a small leak stops the pump", 90, 0.5f, 0, 0, 79, 89, 0, 89},
        {"a loop at 100 or more keeps the pump", 150, 2, 0, 0, 79, 89, 79, 89},
        {"a pump cut below 0 stops", 60, 2, 0, 0, 30, 89, 0, 89},
        {"primary damage 20 caps the pump at 79", 200, 0, 20, 0, 100, 89, 79, 89},
        {"primary damage 20 leaves a pump at 40", 200, 0, 20, 0, 40, 89, 40, 89},
        {"primary damage 30 sets a pump above 10 to 69", 200, 0, 30, 0, 50, 89, 69, 89},
        {"secondary damage 20 caps the pump at 85", 200, 0, 0, 20, 79, 89, 79, 85},
        {"secondary damage 14 does nothing", 200, 0, 0, 14, 79, 100, 79, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;  // cold: no pump wear
        q.pcsLevel = c.pcsLevel;
        // The leak is set by hand because AccrueDamage uses the stored value. UpdateLeaks would
        // work out 0 for the rows that have no damage.
        q.pcsLeak = c.pcsLeak;
        q.pcsDamage = c.pcsDamage;
        q.scsDamage = c.scsDamage;
        q.pcpRate = c.pcp;
        q.scpRate = c.scp;
        plant::AccrueDamage(q, rng, events);
        EXPECT_EQ(q.pcpRate, c.pcpAfter);
        EXPECT_EQ(q.scpRate, c.scpAfter);
    }
}

TEST_F(Damage, TurbineDamageGrowsWithOverpowerAndCutsTheShownOutput) {
    PlantState q = p;
    q.exchangerTemp = 300;
    q.outputPct = 110;
    plant::AccrueDamage(q, rng, events);
    // 10 points over full add 0.005; a random flaw below 0.002 may come on top.
    EXPECT_GE(q.turbineDamage, 0.005f);
    EXPECT_LT(q.turbineDamage, 0.007f);

    PlantState r = p;
    r.turbineDamage = 10;
    r.mwOutput = 2000;
    plant::AccrueDamage(r, rng, events);
    EXPECT_FLOAT_EQ(r.mwOutput, 1994.5f);
    // The same damage that takes 5.5 MW off 2000 leaves 1000 untouched, so the cut depends on the
    // output as well as on the damage.
    r.mwOutput = 1000;
    plant::AccrueDamage(r, rng, events);
    EXPECT_EQ(r.mwOutput, 1000.0f);
}

TEST_F(Damage, TotalsCopiesAndDaysToRepair) {
    p.coreDamage = 10.7f;
    p.rcpDamage = 0.6f;
    p.acpDamage = 0.5f;
    p.alertLevel = plant::AlertLevel::Warning;
    plant::AccrueDamage(p, rng, events);
    // The two reserve pumps count as one component, and they are added before the fraction is
    // dropped. Taken singly, 0.6 and 0.5 would both count as 0 in the total.
    EXPECT_FLOAT_EQ(p.rcsDamage, 1.1f);
    EXPECT_FLOAT_EQ(p.componentDamage[plant::kCore], 10.7f);
    EXPECT_FLOAT_EQ(p.componentDamage[plant::kReservePumps], 1.1f);
    EXPECT_EQ(p.totalDamage, 11);  // INT(10.7) + INT(1.1): fractions of components are lost
    EXPECT_FLOAT_EQ(p.repairFactor, 11 / 5.0f + 4);
    EXPECT_EQ(p.daysToRepair, 68 * 3);  // INT(11 x 6.2) x (alert level + 1)

    PlantState q = planttest::StartOfRun(rng);
    q.coreDamage = 10;
    q.alertLevel = plant::AlertLevel::Warning;
    plant::AccrueDamage(q, rng, events);
    // Worked through with whole numbers: the factor is 10 / 5 + 4 = 6, INT(10 x 6) = 60, and the
    // warning level multiplies by 3 to give 180.
    EXPECT_EQ(q.totalDamage, 10);
    EXPECT_FLOAT_EQ(q.repairFactor, 6);
    EXPECT_EQ(q.daysToRepair, 180);
}

TEST_F(Damage, HugeDamageIsHeldAtThe16BitRange) {
    p.coreDamage = 1e6f;
    p.alertLevel = plant::AlertLevel::Alarm;
    plant::AccrueDamage(p, rng, events);
    // Both results are 16-bit fields, so they are held at the largest value instead of wrapping
    // round to a negative one.
    EXPECT_EQ(p.totalDamage, 32767);
    EXPECT_EQ(p.daysToRepair, 32767);
}

TEST_F(Damage, ReservePumpsWearOnlyWhileTheyAreNeeded) {
    // With full loops, reserve pumps off, no auxiliary pump and a full reserve, no draw
    // can wear them.
    for (int i = 0; i < 20000; ++i) plant::AccrueDamage(p, rng, events);
    EXPECT_EQ(p.rcpDamage, 0.0f);
    EXPECT_EQ(p.acpDamage, 0.0f);
    // Needed all the time, about 1.5 hours in a thousand wear each of them.
    p.prcpOn = true;
    p.acpRate = 10;
    for (int i = 0; i < 20000; ++i) {
        // The demand is set again before every hour, so the pumps stay needed whatever the
        // previous call did to these two fields.
        p.prcpOn = true;
        p.acpRate = 10;
        plant::AccrueDamage(p, rng, events);
    }
    EXPECT_GT(p.rcpDamage, 0.0f);
    EXPECT_GT(p.acpDamage, 0.0f);
    // 20000 hours at 0.0015 give about 30 wears. The bound leaves room for three times as many at
    // 0.0015 apiece, 0.135 in all.
    EXPECT_LT(p.rcpDamage, 30 * 3 * 0.0015f);
}

TEST_F(Damage, AutomaticCrewsGoToTheComponentsThatNeedThem) {
    struct Case {
        const char* name;
        // Components are numbered from 1 to 7, so slot 0 of these arrays is a placeholder that the
        // loops skip.
        float damage[8];
        float fuel;
        int16_t totalDamage;
        float previousCrew[8];
        float crews[8];
        float pool;
    } cases[] = {
        {"nothing to do", {0, 1, 2, 3, 4, 4.9f, 0, 0}, 50, 5, {}, {}, 100},
        {"one component above 6", {0, 7, 5, 0, 0, 0, 0, 0}, 50, 12, {}, {0, 100}, 0},
        {"three share the force", {0, 7, 6.5f, 0, 8, 0, 0, 0}, 50, 21, {}, {0, 33, 33, 0, 33}, 1},
        {"5 is enough when the fuel is low", {0, 5, 0, 0, 0, 0, 0, 6.1f}, 11, 11, {}, {0, 50, 0, 0, 0, 0, 0, 50}, 0},
        {"5 is enough with a total of 20", {0, 5, 0, 0, 0, 0, 0, 0}, 50, 20, {}, {0, 100}, 0},
        {"5 is enough for a component with a crew", {0, 5, 5, 0, 0, 0, 0, 0}, 50, 10, {0, 0, 10}, {0, 0, 100}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;
        for (int k = 1; k <= 7; ++k) {
            q.componentDamage[k] = c.damage[k];
            q.crewAssigned[k] = c.previousCrew[k];
        }
        q.fuelLevel = c.fuel;
        // The total is an input of its own here, not the sum of the row: one row pairs a single
        // damage of 5 with a total of 20 to reach the lower threshold.
        q.totalDamage = c.totalDamage;
        // The whole force of 100 is shared out anew in equal whole parts, and the remainder stays
        // in the pool: three components get 33 each and leave 1. In the last row the old crew of
        // 10 becomes 100 rather than 110.
        plant::AssignCrews(q);
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(q.crewAssigned[k], c.crews[k]) << "k " << k;
        EXPECT_EQ(q.crewPool, c.pool);
        EXPECT_EQ(q.crewPoolShown, c.pool);
    }
}

TEST_F(Damage, ACrewWorksDamageDownAtACostAndIsReleasedBelowFive) {
    p.crewPool = 0;
    p.crewAssigned[plant::kCore] = 100;
    p.coreDamage = 5.15f;
    plant::RepairByCrews(p);
    EXPECT_FLOAT_EQ(p.coreDamage, 5.05f);  // a full crew takes 0.1 an hour
    // The cost is booked as a negative amount and uses the damage left after the hour's work: 100
    // x 5.05 x 485 / 50 = 4898.5.
    EXPECT_NEAR(p.damageControlCost, -100 * 5.05 * 485 / 50, 0.01);
    plant::RepairByCrews(p);
    EXPECT_NEAR(p.coreDamage, 4.95f, 1e-5);
    // The threshold is tested before the work. This hour began at 5.05, so the crew worked; only
    // the next call finds 4.95 and releases it, without further repair or cost.
    EXPECT_EQ(p.crewAssigned[plant::kCore], 100);  // still working in that hour
    const float cost = p.damageControlCost;
    plant::RepairByCrews(p);
    EXPECT_NEAR(p.coreDamage, 4.95f, 1e-5);
    EXPECT_EQ(p.crewAssigned[plant::kCore], 0);
    EXPECT_EQ(p.crewPool, 100);
    EXPECT_EQ(p.crewPoolShown, 100);
    EXPECT_EQ(p.damageControlCost, cost);
}

TEST_F(Damage, ReleasedCrewsNeverTakeThePoolAbove100) {
    p.crewPool = 80;
    // Returning 40 to a pool of 80 would make 120, so the sum has to be cut to the force of 100.
    p.crewAssigned[plant::kTurbine] = 40;  // more than the pool lacks
    p.turbineDamage = 1;
    plant::RepairByCrews(p);
    EXPECT_EQ(p.crewPool, 100);
    EXPECT_EQ(p.crewAssigned[plant::kTurbine], 0);
}

TEST_F(Damage, TheReservePumpCrewWorksWhileThePairNeedsIt) {
    // A crew of 40 takes 0.04 an hour off a pump, and only if that pump is above 2. The sum of the
    // pair is tested again for the second pump: with 5 and 0 the first falls to 4.96, the pair is
    // then below 5, and the crew is released in the same call.
    struct Case {
        const char* name;
        float rcp, acp;
        float rcpAfter, acpAfter;
        float crewAfter;
    } cases[] = {
        {"both above 2 with a pair of 5 or more", 3, 2.5f, 2.96f, 2.46f, 40},
        {"one at 2 or less stays idle", 4, 1.5f, 3.96f, 1.5f, 40},
        {"a pair below 5 releases the crew", 2, 2, 2, 2, 0},
        {"one at 5 works, then its partner releases the crew", 5, 0, 4.96f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;
        q.crewPool = 60;
        q.crewAssigned[plant::kReservePumps] = 40;
        q.rcpDamage = c.rcp;
        q.acpDamage = c.acp;
        plant::RepairByCrews(q);
        EXPECT_NEAR(q.rcpDamage, c.rcpAfter, 1e-5);
        EXPECT_NEAR(q.acpDamage, c.acpAfter, 1e-5);
        EXPECT_EQ(q.crewAssigned[plant::kReservePumps], c.crewAfter);
    }
}

}  // namespace
