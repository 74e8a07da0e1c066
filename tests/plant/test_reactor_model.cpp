// The reactor and coolant model of one hour: the cold plant at rest, reserve pumps and
// release valves, the scram, fuel damage, the turbine threshold and trip, radiation with
// the shield, and the exposure.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "PlantFixture.h"
#include "plant/ReactorModel.h"

namespace {

using plant::PlantState;

// Hour takes the plant as an argument, so a test can run altered copies while p stays as the
// common starting point. All copies share the generator and the recorder, so event counts add up
// within a test.
struct ReactorModel : ::testing::Test {
    common::Random rng{42};
    planttest::RecordingEvents events;
    PlantState p = planttest::StartOfRun(rng);

    bool armed = true;
    void Hour(PlantState& q) { plant::SimulatePlant(q, rng, events, armed); }
};

// Two days at rest must not let any temperature drift, which is why the comparisons are exact. The
// empty call list also shows that the model reports nothing while the plant is idle.
TEST_F(ReactorModel, ColdPlantAtRestStaysColdAndBurnsNothing) {
    for (int hour = 0; hour < 48; ++hour) Hour(p);
    EXPECT_EQ(p.heatGeneration, 0.0f);
    EXPECT_EQ(p.coreTemp, 65.0f);
    EXPECT_EQ(p.exchangerTemp, 62.0f);
    EXPECT_EQ(p.condenserTemp, 62.0f);
    EXPECT_EQ(p.towerTemp, 62.0f);
    EXPECT_EQ(p.fuelLevel, 100.0f);
    EXPECT_EQ(p.fuelBurned, 0.0f);
    EXPECT_EQ(p.outputPct, 0.0f);
    EXPECT_EQ(p.totalPower, 0);
    EXPECT_EQ(p.pcsLevelPct, 100);
    EXPECT_EQ(p.rcsLevelPct, 100);
    EXPECT_FLOAT_EQ(p.radiationLevel, 0.011f);
    EXPECT_EQ(p.alertLevel, plant::AlertLevel::Normal);
    // The hour's 0.011 mRad adds 0.000011 rads, kept to five decimals: 0.00001 an hour.
    EXPECT_NEAR(p.radiationExposure, 0.00048, 1e-9);
    EXPECT_TRUE(events.calls.empty());
}

// Armed, these ten hours would have added 0.0001 rads. Unarmed, the sum stays at exactly 0,
// although the radiation level is there all the same.
TEST_F(ReactorModel, ExposureAccruesOnlyWhileTheKeysAreArmed) {
    armed = false;
    for (int hour = 0; hour < 10; ++hour) Hour(p);
    EXPECT_EQ(p.radiationExposure, 0.0f);
}

// The gauge percentages are INT(level * 100 / capacity + 0.4) of the level after its
// clamp (and after the reserve make-up of 0.0572): rounding from .6 up, never from .5.
TEST_F(ReactorModel, LevelPercentagesRoundUpFromSixTenths) {
    // Two cases traced: 121.4 is 60.7 % of 200, and 60.7 + 0.4 gives 61, while 120.3 is 60.15 %
    // and stays at 60. For the reserve, 298.7 + 0.0572 is 99.586 % of 300, and with 0.4 added it
    // still falls short of 100.
    const struct {
        float pcs, scs, rcs;
        int16_t pcsPct, scsPct, rcsPct;
    } cases[] = {
        {200, 200, 300, 100, 100, 100},
        {250, -3, 400, 100, 0, 100},        // loop levels clamped to 0..200, reserve to 300
        {199.2f, 199, 298.7f, 99, 99, 99},  // 99.6 (as stored, just below) + 0.4; 99.5 + 0.4
        {1.2f, 0.5f, 0, 1, 0, 0},
        {120.3f, 121.4f, 150, 60, 61, 50},
        {100, 100, -4, 50, 50, 0},  // a reserve below 0 shows 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pcs << " " << c.scs << " " << c.rcs);
        PlantState q = p;
        q.pcsLevel = c.pcs;
        q.scsLevel = c.scs;
        q.rcsLevel = c.rcs;
        Hour(q);
        EXPECT_EQ(q.pcsLevelPct, c.pcsPct);
        EXPECT_EQ(q.scsLevelPct, c.scsPct);
        EXPECT_EQ(q.rcsLevelPct, c.rcsPct);
    }
}

// One case of the table below: setUp alters a copy of the cold plant, the hour runs once, and
// check reads the result.
struct ValveCase {
    const char* name;
    std::function<void(PlantState&)> setUp;
    std::function<void(const PlantState&)> check;
};

// The expected reserve levels include the hour's make-up of 0.0572, which comes after the pumps
// have drawn. The first case reads 300 - 2 + 0.0572 = 298.0572: the primary reserve pump takes 2
// from the reserve for 1 in the loop.
TEST_F(ReactorModel, ReservePumpsAndReleaseValvesMoveCoolantAndStopThemselves) {
    const ValveCase cases[] = {
        {"primary reserve pump fills the loop and stops at full",
         [](PlantState& q) {
             q.prcpOn = true;
             q.pcsLevel = 199;
         },
         [](const PlantState& q) {
             EXPECT_EQ(q.pcsLevel, 200.0f);
             EXPECT_FALSE(q.prcpOn);
             EXPECT_FLOAT_EQ(q.rcsLevel, 298.0572f);
         }},
        {"primary reserve pump stops when the reserve is at 1",
         [](PlantState& q) {
             q.prcpOn = true;
             q.pcsLevel = 150;
             // The pump still delivers this hour: 2.5 - 2 leaves 0.5, which is under 1 and stops
             // it. The make-up then brings the reserve to 0.5572.
             q.rcsLevel = 2.5f;
         },
         [](const PlantState& q) {
             EXPECT_EQ(q.pcsLevel, 151.0f);
             EXPECT_FALSE(q.prcpOn);
             EXPECT_FLOAT_EQ(q.rcsLevel, 0.5572f);
         }},
        {"secondary reserve pump takes 3 from the reserve for 1",
         [](PlantState& q) {
             q.srcpOn = true;
             q.scsLevel = 150;
         },
         [](const PlantState& q) {
             EXPECT_EQ(q.scsLevel, 151.0f);
             EXPECT_TRUE(q.srcpOn);
             EXPECT_FLOAT_EQ(q.rcsLevel, 297.0572f);
         }},
        {"primary release valve closes at 499 degrees",
         [](PlantState& q) {
             q.pprvOpen = true;
             // This case and the next bracket the limit. An hour with the valve open brings the
             // core from 502 down to 499 or below, but not from 504. It also costs the loop 1.35,
             // from 200 to 198.65.
             q.coreTemp = 502;
         },
         [](const PlantState& q) {
             EXPECT_FALSE(q.pprvOpen);
             EXPECT_FLOAT_EQ(q.pcsLevel, 198.65f);
         }},
        {"primary release valve stays open above 499 degrees",
         [](PlantState& q) {
             q.pprvOpen = true;
             q.coreTemp = 504;
         },
         [](const PlantState& q) { EXPECT_TRUE(q.pprvOpen); }},
        {"secondary release valve raises the exchanger and closes at 350",
         [](PlantState& q) {
             q.sprvOpen = true;
             // The open valve adds 1.7 degrees: 345 becomes 346.7, still under 350, so it closes,
             // while 349 in the next case becomes 350.7 and keeps it open. The loop loses 1.1 in
             // the hour.
             q.exchangerTemp = 345;
         },
         [](const PlantState& q) {
             EXPECT_FALSE(q.sprvOpen);
             EXPECT_FLOAT_EQ(q.prevExchangerTemp, 346.7f);
             EXPECT_FLOAT_EQ(q.scsLevel, 198.9f);
         }},
        {"secondary release valve stays open above 350",
         [](PlantState& q) {
             q.sprvOpen = true;
             q.exchangerTemp = 349;
         },
         [](const PlantState& q) { EXPECT_TRUE(q.sprvOpen); }},
        {"an empty primary loop stops its pump",
         [](PlantState& q) {
             q.pcsLevel = -3;
             q.pcpRate = 50;
         },
         [](const PlantState& q) {
             EXPECT_EQ(q.pcsLevel, 0.0f);
             EXPECT_EQ(q.pcpRate, 0);
             EXPECT_EQ(q.pcsLevelPct, 0);
         }},
        {"an overfull secondary loop is held at 200", [](PlantState& q) { q.scsLevel = 250; },
         [](const PlantState& q) { EXPECT_EQ(q.scsLevel, 200.0f); }},
        {"the auxiliary pump takes the reserve below 0, whose gauge shows 0",
         [](PlantState& q) {
             // Unlike the two loops, the reserve is not held at 0: a rate of 100 draws about 52.9
             // and leaves it near -47.9. Only its gauge stops at 0.
             q.rcsLevel = 5;
             q.acpRate = 100;
         },
         [](const PlantState& q) {
             EXPECT_NEAR(q.rcsLevel, 5 - 100 / 1.89 + 0.0572, 1e-4);
             EXPECT_EQ(q.rcsLevelPct, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;
        c.setUp(q);
        Hour(q);
        c.check(q);
    }
}

TEST_F(ReactorModel, ScramDrivesTheRodsInWithoutBurningFuelAndEndsWithTheSiren) {
    p.rodPosition = 12;
    p.scram = true;
    p.heatGeneration = 50;
    // The scram drives the rods in by 5 an hour and holds the last step at 0, so 12 goes to 7, 2
    // and 0. Arriving at 0 is what ends the scram and sounds the siren, once.
    const int expectedRods[] = {7, 2, 0};
    for (int rods : expectedRods) {
        Hour(p);
        EXPECT_EQ(p.rodPosition, rods);
        EXPECT_EQ(p.fuelBurned, 0.0f);
        if (rods > 0) {
            EXPECT_GT(p.heatGeneration, 0.0f);  // heat, yet nothing burns
        }
    }
    EXPECT_FALSE(p.scram);
    EXPECT_EQ(events.Count("Siren"), 1);
}

// The first half ends a scram in one step from 3 with the sound off. The second begins with the
// rods already at 0, so no step brings them there: the flag stays set and fuel burns in that hour.
TEST_F(ReactorModel, ScramWithSoundOffIsSilentAndAScramAtRodsZeroStaysInForce) {
    PlantState silent = p;
    silent.soundOn = false;
    silent.rodPosition = 3;
    silent.scram = true;
    Hour(silent);
    EXPECT_EQ(silent.rodPosition, 0);
    EXPECT_FALSE(silent.scram);
    EXPECT_EQ(events.Count("Siren"), 0);

    PlantState atZero = p;
    atZero.scram = true;
    atZero.heatGeneration = 50;
    Hour(atZero);
    EXPECT_TRUE(atZero.scram);
    EXPECT_GT(atZero.fuelBurned, 0.0f);
}

// The level follows from the fuel burned as 100 - 1.05 x burned, so 89 gives 6.55. At 7 or less
// the core takes (8 - level) / 10 in the hour: 0.145 at 6.55 and 0.775 at 0.25. At 7.6 the same
// formula would give 0.04, but the limit keeps the damage at 0.
TEST_F(ReactorModel, FuelAtSevenOrLessDamagesTheCore) {
    struct Case {
        float fuelBurned;
        float fuelLevel;
        float coreDamage;
    } cases[] = {{88, 7.6f, 0}, {89, 6.55f, 0.145f}, {95, 0.25f, 0.775f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fuelBurned);
        PlantState q = p;
        q.fuelBurned = c.fuelBurned;
        Hour(q);
        EXPECT_NEAR(q.fuelLevel, c.fuelLevel, 1e-5);
        EXPECT_NEAR(q.coreDamage, c.coreDamage, 1e-5);
    }
}

TEST_F(ReactorModel, TheTurbineRunsOnlyWithTheExchangerAbove221Degrees) {
    // The exchanger moves by about half a degree per degree of core; a scan of the core
    // temperature passes every exchanger temperature around the threshold.
    std::set<int> seen;
    for (int core = 200; core <= 420; ++core) {
        PlantState q = p;
        q.coreTemp = static_cast<float>(core);
        q.pcpRate = 99;
        q.scpRate = 89;
        Hour(q);
        seen.insert(static_cast<int>(q.exchangerTemp));
        // Heat must be flowing at every step of the scan, or a turbine at 0 could come from a lack
        // of heat instead of the threshold.
        ASSERT_GT(q.scsHeatTransfer, 0.0f);
        if (q.exchangerTemp <= 221) {
            EXPECT_EQ(q.turbineOutput, 0.0f) << "exchanger " << q.exchangerTemp;
        } else {
            EXPECT_GT(q.turbineOutput, 0.0f) << "exchanger " << q.exchangerTemp;
        }
    }
    // The temperatures are kept as whole degrees. Finding both 221 and 222 shows that the scan
    // really passed close by the limit and did not jump over it.
    EXPECT_TRUE(seen.count(221) && seen.count(222));
}

TEST_F(ReactorModel, ASecondaryLevelBelow100TripsTheTurbineUntilTheNextReset) {
    PlantState q = planttest::PlantAtFullPower(rng, events);
    ASSERT_EQ(q.outputPct, 100.0f);
    // One below the limit of 100, and for a single hour: the level goes back to 200 afterwards to
    // show that the trip stays in force by itself.
    q.scsLevel = 99;
    Hour(q);
    EXPECT_TRUE(q.turbineTrip);
    EXPECT_TRUE(q.steamValve1Open);
    EXPECT_TRUE(q.steamValve2Open);
    EXPECT_EQ(q.mwOutput, 0.0f);
    q.scsLevel = 200;
    for (int hour = 0; hour < 5; ++hour) {
        q.steamValve1Open = false;  // the trip opens the valves again every hour
        Hour(q);
        // The turbine still turns under the trip, but none of it becomes power, so output must be
        // judged by mwOutput and not by turbineOutput.
        EXPECT_GT(q.turbineOutput, 0.0f);
        EXPECT_EQ(q.mwOutput, 0.0f);
        EXPECT_EQ(q.outputPct, 0.0f);
        EXPECT_TRUE(q.steamValve1Open);
    }
    // A refilled loop does not clear the trip; the reset for a new operating period does, and it
    // closes both valves as well.
    plant::InitialiseRun(q, rng, 100.0f);
    EXPECT_FALSE(q.turbineTrip);
    EXPECT_FALSE(q.steamValve1Open);
    EXPECT_FALSE(q.steamValve2Open);
}

TEST_F(ReactorModel, OneOpenBypassValveHalvesTheOutput) {
    PlantState q = planttest::PlantAtFullPower(rng, events);
    q.steamValve1Open = true;
    Hour(q);
    EXPECT_FALSE(q.turbineTrip);
    EXPECT_GT(q.turbineOutput, 0.0f);
    EXPECT_FLOAT_EQ(q.mwOutput, q.turbineOutput / 2);
    // The percentage is of 3000 and rounds like the level gauges: 1500 gives 50.4 and so 50.
    EXPECT_EQ(q.outputPct, std::floor(q.mwOutput * 100.0 / 3000 + 0.4));
}

TEST_F(ReactorModel, RadiationGrowsWithCoreDamageAndTheShieldTakesItToFourTenths) {
    // A cold plant makes no output radiation, so the level is the damage term alone:
    // 3.7 ^ damage / 1000 with the core at 5 % damage or more.
    struct Case {
        float coreDamage;
        bool shieldOn;
        bool containmentLeak;
        // The level is the damage term, times 0.4 under the shield, plus 0.01, cut to three
        // decimals. At damage 10 the term is 480.858, giving 480.868 open and 192.353 shielded.
        // Because the 0.01 is added after the shield, an undamaged shielded plant still reads
        // 0.01.
        float level;
        // The alert follows the level after the shield, so the shield lowers damage 10 from 3 to
        // 2. A containment leak gives 2 by itself, even at a level of 0.011.
        int16_t alert;
    } cases[] = {
        {0, 0, 0, 0.011f, 0},   {5, 0, 0, 0.703f, 0},    {8, 0, 0, 35.134f, 1},
        {9, 0, 0, 129.971f, 2}, {10, 0, 0, 480.868f, 3}, {10, 1, 0, 192.353f, 2},
        {9, 1, 0, 51.994f, 1},  {0, 1, 0, 0.01f, 0},     {0, 0, 1, 0.011f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "core damage " << c.coreDamage << " shield " << c.shieldOn << " leak "
                                        << c.containmentLeak);
        PlantState q = p;
        q.coreDamage = c.coreDamage;
        q.shieldOn = c.shieldOn;
        q.containmentLeak = c.containmentLeak;
        Hour(q);
        EXPECT_FLOAT_EQ(q.radiationLevel, c.level);
        EXPECT_EQ(q.alertLevel, static_cast<plant::AlertLevel>(c.alert));
    }
}

// 3.7 to the power of a million is far beyond a float. The level must stop at the largest finite
// value, since an infinity could turn into NaN in later sums and spread through the plant. The
// exposure starts at that limit, so the first hour's addition already tests its hold.
TEST_F(ReactorModel, HugeDamageHoldsTheRadiationAtTheLargestFloat) {
    PlantState q = p;
    q.coreDamage = 1e6f;
    q.pcsDamage = 1e6f;
    q.totalDamage = 32767;
    q.radiationExposure = FLT_MAX;
    for (int hour = 0; hour < 3; ++hour) Hour(q);
    EXPECT_EQ(q.radiationBase, FLT_MAX);
    EXPECT_EQ(q.radiationLevel, FLT_MAX);
    EXPECT_EQ(q.radiationExposure, FLT_MAX);
    EXPECT_EQ(q.detectorBio, 32767);  // held at the 16-bit range
    EXPECT_EQ(q.detectorCore, 32767);
    EXPECT_EQ(q.alertLevel, plant::AlertLevel::Alarm);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(planttest::RangeFaults(q).empty()) << planttest::RangeFaults(q).front();
}

TEST_F(ReactorModel, AHeatTransferOfMinusOneDoesNotDivideByZero) {
    // Exchanger held at 62 below a condenser at 63 with the secondary pump at 6 and the loop
    // at 100: the heat transfer is 7 x 100 x -1 x 50 / 35000 = -1 exactly.
    p.scpRate = 6;
    p.scsLevel = 100;
    p.condenserTemp = 63;
    Hour(p);
    // Asserted first, because the test says something only if the transfer hits -1 exactly. A
    // division by zero would then leave an infinity or NaN, which the two comparisons with 62
    // would catch.
    ASSERT_EQ(p.scsHeatTransfer, -1.0f);
    EXPECT_EQ(p.condenserTemp, 62.0f);
    EXPECT_EQ(p.towerTemp, 62.0f);
}

TEST_F(ReactorModel, DetectorsReadTheDamageAndTheExchangerOnlyWithThePrimaryPumpRunning) {
    PlantState q = p;
    q.pcsDamage = 10;
    q.exchangerDamage = 6;
    q.scsDamage = 5;
    // A rate of 10 still counts as not running for the exchanger detector, and the 11 in the
    // second half is the first rate that does. The detector of the primary loop reads at either
    // rate.
    q.pcpRate = 10;
    Hour(q);
    EXPECT_EQ(q.detectorExchanger, 0);
    // detectorPcs = INT(3r + 0 + 100 / 25 + 11), so 15..17.
    EXPECT_GE(q.detectorPcs, 15);
    EXPECT_LE(q.detectorPcs, 17);
    PlantState r = p;
    r.pcsDamage = 10;
    r.exchangerDamage = 6;
    r.pcpRate = 11;
    Hour(r);
    // The lower bound takes the smallest draw and the smallest loop reading: 0 + 6 + 0.2 x 15 = 9.
    EXPECT_GE(r.detectorExchanger, 6 + 3);  // INT(2r + 6 + 0.2 detectorPcs)
}

}  // namespace
