// The hourly ledger, days at target, profit days, the score conditions and the NRC counts.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "PlantFixture.h"
#include "plant/Economy.h"

namespace {

using plant::PlantState;

struct Economy : ::testing::Test {
    common::Random rng{3};
    PlantState p = planttest::StartOfRun(rng);
};

TEST_F(Economy, AFullPlantEarnsItsPowerAndPaysItsCosts) {
    p.mwOutput = 3000;
    p.outputPct = 100;
    p.fuelLevel = 99;
    p.radiationLevel = 0.011f;
    plant::UpdateEconomy(p);
    // The price is the 32-bit real nearest 21.49, a little below it: 3000 x price is just
    // below 64470.
    EXPECT_EQ(p.hourlyValue, 64469.0f);
    EXPECT_EQ(p.powerValue, 64469.0f);
    const double x = 0.011f;
    EXPECT_FLOAT_EQ(p.leaseCost, static_cast<float>(-(std::pow(1.4, x) + 27985)));
    EXPECT_EQ(p.overheadCost, -(100 * 199 + 1000.0f));
    EXPECT_FLOAT_EQ(p.laborCost, static_cast<float>(-(x + 14000)));
    EXPECT_DOUBLE_EQ(p.powerCost, static_cast<double>(p.leaseCost) + p.overheadCost + p.laborCost);
    EXPECT_EQ(p.netProfit, static_cast<int32_t>(std::nearbyint(p.powerValue + p.powerCost)));
    EXPECT_EQ(p.netProfit, 64469 - 62886);  // 27986.01 + 20900 + 14000.01 dollars of costs
    EXPECT_EQ(p.hourlyProfit, p.netProfit);
    EXPECT_NEAR(p.profitDays, 1 / 24.0, 1e-7);
}

TEST_F(Economy, FollowingALoweredDemandEarnsABonus) {
    struct Case {
        float target, outputPct, mw;
        float value;
    } cases[] = {
        {60, 60, 1800, 56081},  // INT(1800 x price + 40 x (40 + 395)), price below 21.49
        {60, 62, 1860, 56651},  // 40 x (40 - 18 + 395) = 16680 on top of 39971.4
        {100, 100, 3000, 64469},
        {100, 0, 0, 0},
        {40, 0, 0, 60 * (60 - 360 + 395)},  // idle at a low demand still earns the term
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.outputPct);
        PlantState q = p;
        q.targetOutput = c.target;
        q.outputPct = c.outputPct;
        q.mwOutput = c.mw;
        plant::UpdateEconomy(q);
        EXPECT_EQ(q.hourlyValue, c.value);
    }
}

TEST_F(Economy, NoCostsWhileTheFuelIsUntouchedOrAScramIsOn) {
    struct Case {
        float fuel;
        bool scram;
        bool costs;
    } cases[] = {{100, 0, false}, {99.9f, 1, false}, {99.9f, 0, true}};
    for (const auto& c : cases) {
        PlantState q = p;
        q.fuelLevel = c.fuel;
        q.scram = c.scram;
        q.mwOutput = 100;
        plant::UpdateEconomy(q);
        EXPECT_GT(q.powerValue, 0.0f);
        EXPECT_EQ(q.leaseCost < 0, c.costs) << c.fuel << " " << c.scram;
        EXPECT_EQ(q.laborCost < 0, c.costs);
        EXPECT_EQ(q.overheadCost < 0, c.costs);
    }
}

TEST_F(Economy, TheCostTotalsIncludeRepairsAndDamageControl) {
    p.fuelLevel = 50;
    p.repairCost = -1000;
    p.damageControlCost = -500;
    plant::UpdateEconomy(p);
    EXPECT_DOUBLE_EQ(p.powerCost, static_cast<double>(p.laborCost) + p.leaseCost + p.overheadCost - 1500);
}

TEST_F(Economy, DaysAtTargetCountWholeDaysOfAnUnbrokenStretch) {
    p.outputPct = 100;
    struct Step {
        int hours;
        int16_t best;
    } steps[] = {{23, 0}, {1, 1}, {23, 1}, {1, 1}, {1, 2}};
    // 48 additions of the float 1/24 stay just below 2: the second day counts an hour late.
    for (const auto& s : steps) {
        for (int h = 0; h < s.hours; ++h) plant::UpdateEconomy(p);
        EXPECT_EQ(p.bestDaysAtTarget, s.best);
    }
    const float total = p.daysAtTarget;
    p.outputPct = 99;
    plant::UpdateEconomy(p);
    EXPECT_EQ(p.currentDaysAtTarget, 0.0f);
    EXPECT_EQ(p.daysAtTarget, total);
    EXPECT_EQ(p.bestDaysAtTarget, 2);
}

TEST_F(Economy, ElapsedDaysAndAverageOutput) {
    p.day = 3;
    p.hour = 12;
    p.outputSum = 100;
    p.outputPct = 50;
    plant::UpdateEconomy(p);
    EXPECT_EQ(p.elapsedDays, 2.5f);
    EXPECT_EQ(p.outputSum, 150.0f);
    EXPECT_EQ(p.averageOutput, 60.0f);

    PlantState first = planttest::StartOfRun(rng);
    first.outputPct = 20;
    plant::UpdateEconomy(first);
    EXPECT_EQ(first.elapsedDays, 0.0f);
    EXPECT_EQ(first.averageOutput, 0.0f);  // no division at the first hour
}

TEST_F(Economy, ProfitDaysAndTheirText) {
    p.netProfit = 0;
    p.powerValue = 1e6f;
    p.profitDays = 12.99f;
    plant::UpdateEconomy(p);
    EXPECT_EQ(p.profitDaysInt, 13);
    EXPECT_EQ(p.prevNetProfit, 0);
    EXPECT_EQ(p.hourlyProfit, 1000000);

    PlantState loss = planttest::StartOfRun(rng);
    loss.fuelLevel = 50;
    loss.profitDays = 5.5f;
    plant::UpdateEconomy(loss);
    EXPECT_LT(loss.netProfit, 0);
    EXPECT_EQ(loss.profitDays, 5.5f);
}

TEST_F(Economy, ARadiationLevelBeyondTheFloatRangeHoldsTheCostsFinite) {
    p.fuelLevel = 50;
    p.radiationLevel = 1000;  // 1.4 ^ 1000 is far beyond the float range
    for (int hour = 0; hour < 3; ++hour) plant::UpdateEconomy(p);
    EXPECT_EQ(p.leaseCost, -FLT_MAX);
    EXPECT_TRUE(std::isfinite(p.powerCost));
    EXPECT_EQ(p.netProfit, INT32_MIN);
    // The held totals no longer move; the hour still loses more than 32 bits hold.
    EXPECT_EQ(p.hourlyProfit, INT32_MIN);
    p.radiationLevel = FLT_MAX;
    plant::UpdateEconomy(p);
    EXPECT_EQ(p.laborCost, -FLT_MAX);
    EXPECT_TRUE(planttest::RangeFaults(p).empty());
}

// With the net profit held at a 32-bit limit the hour's result is its income less its
// running costs, so its sign follows the money; below the limits it is the difference of
// the totals, as always.
TEST_F(Economy, HourlyProfitAtTheLimitsOfTheNetProfit) {
    const struct {
        int32_t netBefore;
        float powerValue;
        double powerCost;
        bool scram;
        int32_t hourly;
    } cases[] = {
        // Held high, an earning hour: 64469 of income, 42986 of costs at 0 output.
        {INT32_MAX, 3e9f, -5e8, 0, 64469 - 42986},
        // Held high, a scram hour books no costs: the income alone.
        {INT32_MAX, 3e9f, -5e8, 1, 64469},
        // Held low and the plant earns: a profit, not a loss.
        {INT32_MIN, 0.0f, -3e9, 1, 64469},
        // Below the limits: the difference of the totals.
        {1000, 0.0f, 0.0, 1, 64469 - 1000},
    };
    for (const auto& c : cases) {
        PlantState q = planttest::StartOfRun(rng);
        q.mwOutput = 3000;
        q.outputPct = 0;
        q.targetOutput = 100;
        q.fuelLevel = 50;
        q.scram = c.scram;
        q.netProfit = c.netBefore;
        q.powerValue = c.powerValue;
        q.powerCost = c.powerCost;
        plant::UpdateEconomy(q);
        EXPECT_EQ(q.hourlyProfit, c.hourly) << c.netBefore << " " << c.scram;
    }
}

TEST_F(Economy, BookHourlyCostsChargesRegardlessOfScramAndFuel) {
    p.scram = true;
    p.fuelLevel = 100;
    plant::BookHourlyCosts(p);
    EXPECT_LT(p.leaseCost, -27985.0f);
    EXPECT_EQ(p.overheadCost, -1000.0f);
}

// A plant that meets the precondition of the score and none of its conditions; each case
// changes it so that the listed conditions hold.
PlantState NothingToScore(PlantState p) {
    p.outputPct = 50;
    p.targetOutput = 60;
    p.demandChanges = false;
    p.pcsLevel = 185;
    p.scsLevel = 200;
    p.netProfit = 0;
    p.profitDays = 699;
    p.totalDamage = 10;
    p.mwOutput = 1500;
    p.runLength = 999;
    p.day = 499;
    p.radiationLevel = 20;
    p.shieldOn = false;
    return p;
}

TEST_F(Economy, EachScoreConditionAdds047) {
    struct Case {
        const char* name;
        void (*change)(PlantState&);
        int conditions;
    } cases[] = {
        {"none", [](PlantState&) {}, 0},
        {"following a lowered demand (also at target)",
         [](PlantState& q) {
             q.outputPct = 60;
             q.demandChanges = true;
         },
         2},
        {"at a lowered target without demand changes", [](PlantState& q) { q.outputPct = 60; }, 1},
        {"both loops above 185", [](PlantState& q) { q.pcsLevel = 186; }, 1},
        {"a profit", [](PlantState& q) { q.netProfit = 1; }, 1},
        {"more than 699 profit days", [](PlantState& q) { q.profitDays = 699.5f; }, 1},
        {"damage below 10", [](PlantState& q) { q.totalDamage = 9; }, 1},
        {"full output at 30 MW per percent of demand",
         [](PlantState& q) {
             q.outputPct = 100;
             q.mwOutput = 1800;
         },
         1},
        {"full output below that",
         [](PlantState& q) {
             q.outputPct = 100;
             q.mwOutput = 1799;
         },
         0},
        {"a 1000-day run", [](PlantState& q) { q.runLength = 1000; }, 1},
        {"a 1500-day run", [](PlantState& q) { q.runLength = 1500; }, 2},
        {"a 2000-day run", [](PlantState& q) { q.runLength = 2000; }, 3},
        {"day 500", [](PlantState& q) { q.day = 500; }, 1},
        {"everything",
         [](PlantState& q) {
             q.targetOutput = 99;
             q.outputPct = 99;
             q.demandChanges = true;
             q.pcsLevel = 186;
             q.netProfit = 1;
             q.profitDays = 700;
             q.totalDamage = 0;
             q.runLength = 2000;
             q.day = 500;
         },
         10},  // full output and a lowered demand exclude each other
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = NothingToScore(p);
        c.change(q);
        plant::UpdateScore(q);
        EXPECT_NEAR(q.scorePoints, 0.47 * c.conditions, 1e-5);
    }
}

TEST_F(Economy, NothingScoresOutsideThePrecondition) {
    struct Case {
        const char* name;
        void (*change)(PlantState&);
    } cases[] = {
        {"no output", [](PlantState& q) { q.outputPct = 0; }},
        {"output above 100",
         [](PlantState& q) {
             q.outputPct = 101;
             q.targetOutput = 101;
         }},
        {"damage above 25", [](PlantState& q) { q.totalDamage = 26; }},
        {"radiation above 20", [](PlantState& q) { q.radiationLevel = 20.01f; }},
        {"the shield on", [](PlantState& q) { q.shieldOn = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = NothingToScore(p);
        q.netProfit = 1;
        q.day = 600;
        q.runLength = 2000;
        c.change(q);
        plant::UpdateScore(q);
        EXPECT_EQ(q.scorePoints, 0.0f);
    }
}

TEST_F(Economy, TheScoreIsThePointsPerThousandDaysOfTheRun) {
    p.scorePoints = 5170;
    p.runLength = 2000;
    plant::ComputeScore(p);
    EXPECT_EQ(p.score, 2585.0f);
    p.runLength = 1000;
    p.scorePoints = 0.9999f;
    plant::ComputeScore(p);
    EXPECT_EQ(p.score, 0.0f);
    p.runLength = 0;  // never in a run: no division by zero
    plant::ComputeScore(p);
    EXPECT_EQ(p.score, 0.0f);
}

TEST_F(Economy, NrcEventsAreCountedForAHotCoreOnly) {
    struct Case {
        const char* name;
        void (*change)(PlantState&);
        int16_t events;
    } cases[] = {
        {"normal operation", [](PlantState&) {}, 0},
        {"output above 100", [](PlantState& q) { q.outputPct = 101; }, 1},
        {"primary level below 185", [](PlantState& q) { q.pcsLevel = 184.9f; }, 1},
        {"core above 700", [](PlantState& q) { q.coreTemp = 701; }, 1},
        {"primary release valve open", [](PlantState& q) { q.pprvOpen = true; }, 1},
        {"all of them count once",
         [](PlantState& q) {
             q.pprvOpen = true;
             q.coreTemp = 800;
         },
         1},
        {"a core below 100 counts nothing",
         [](PlantState& q) {
             q.coreTemp = 99;
             q.pprvOpen = true;
             q.pcsLevel = 10;
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;
        q.coreTemp = 600;
        q.outputPct = 100;
        c.change(q);
        plant::CountNrcEvent(q);
        EXPECT_EQ(q.nrcEvents, c.events);
    }
}

TEST_F(Economy, NrcCountsAreHeldAtThe16BitRange) {
    p.coreTemp = 800;
    p.nrcEvents = 32766;
    p.nrcEmergencies = 32767;
    plant::CountNrcEvent(p);
    plant::CountNrcEvent(p);
    plant::CountNrcEmergency(p);
    EXPECT_EQ(p.nrcEvents, 32767);
    EXPECT_EQ(p.nrcEmergencies, 32767);
}

}  // namespace
