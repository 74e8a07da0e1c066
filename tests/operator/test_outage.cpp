/*
 * Runs plant outages on a simulated clock and checks the bill, the calendar, the counters and the
 * texts shown. The test platform copies three screen rows at every tick or key wait, so the tests
 * can read back the banner, notices and progress after the outage has returned. Some tests call
 * RepairPhase or RefuelPhase alone, others run the whole outage, in which repairs come before
 * refuelling. Costs are kept as negative amounts: a bill makes them more negative.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/NumberText.h"
#include "operator/Outage.h"
#include "plant/Damage.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/CycleJump.h"
#include "screen/Simulator.h"

namespace {

// Keeps what rows 10, 12 and 14 showed at every wait, outer blanks cut: the outage's frames.
struct FramePlatform : platform::TestPlatform {
    // Frame adds one entry to all three lists, but tests clear them separately, so equal indexes
    // need not mean the same wait.
    std::vector<std::string> banners, notices, progress;
    void Frame() {
        banners.push_back(common::TrimRight(common::TrimLeft(screen.Text(10))));
        notices.push_back(common::TrimRight(common::TrimLeft(screen.Text(12))));
        progress.push_back(common::TrimRight(common::TrimLeft(screen.Text(14))));
    }
    // The rows are copied before the base class moves the clock, so a frame holds what was on the
    // screen while the wait lasted.
    void WaitTicks(double ticks) override {
        Frame();
        TestPlatform::WaitTicks(ticks);
    }
    std::optional<platform::Key> WaitKey(double seconds) override {
        Frame();
        return TestPlatform::WaitKey(seconds);
    }
};

struct OutageTest : ::testing::Test {
    // Must stay declared before sim, which is constructed from it.
    FramePlatform io;
    screen::Simulator sim{io};

    // Automatic control lets notices pass without a key. A report view is selected so that a
    // return to the gauges can be noticed.
    void SetUp() override {
        screen::ChooseColourScheme(sim, true);
        sim.plant.autoControl = true;
        sim.plant.day = 100;
        sim.plant.runLength = 1000;
        sim.plant.fuelLevel = 50;
        sim.display.viewSelect = screen::View::PerformanceReport;
    }

    // Runs the outage to its end; false if it did not end in a new display pass.
    bool Outage() { return op::RunOutage(sim) == screen::CycleEntry::DisplayPass; }
    // Drops blank rows and repeats of the last text kept, so a percentage that stays up over
    // several waits counts once.
    std::vector<std::string> Percentages() const {
        std::vector<std::string> out;
        for (const std::string& p : io.progress) {
            if (!p.empty() && (out.empty() || out.back() != p)) out.push_back(p);
        }
        return out;
    }
};

// The percentages belong to days 1, 6, 11 and so on, rounded to the nearest whole number. For 12
// days that is 1/12 = 8%, 6/12 = 50% and 11/12 = 92%; 11 days end exactly on 100%. The calendar
// still moves by the full number of days, not by the steps shown.
TEST_F(OutageTest, RepairProgressShowsOneStepPerFiveDays) {
    struct Case {
        int16_t days;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {12, {"Percent Complete: 8%", "Percent Complete: 50%", "Percent Complete: 92%"}},
        {11, {"Percent Complete: 9%", "Percent Complete: 55%", "Percent Complete: 100%"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        io.progress.clear();
        sim.plant.day = 100;
        sim.plant.daysToRepair = c.days;
        op::RepairPhase(sim);
        EXPECT_EQ(Percentages(), c.shown);
        EXPECT_EQ(sim.plant.day, 100 + c.days);
        EXPECT_EQ(sim.plant.daysToRepair, 0);
    }
}

// The two pump damages are already contained in rcsDamage (2 + 1 = 3), so the bill has one term
// for the three of them. The leaks are cleared without a charge. The bill, about 6.1 million, is
// added to the 1000 already owed.
TEST_F(OutageTest, RepairsChargeEachComponentAtItsPriceAndClearIt) {
    plant::PlantState& p = sim.plant;
    p.coreDamage = 10;
    p.turbineDamage = 10;
    p.rcpDamage = 2;
    p.acpDamage = 1;
    p.rcsDamage = 3;
    p.pcsLeak = 4;
    p.containmentLeak = true;
    p.totalDamage = 23;
    p.repairCost = -1000;
    op::RepairPhase(sim);
    const double bill = 10 / 0.07 * 35750 + 10 / 0.32 * 22000 + 3 / 0.19 * 19500;
    EXPECT_NEAR(p.repairCost, -1000 - bill, 1.0);
    EXPECT_EQ(p.coreDamage + p.turbineDamage + p.rcsDamage + p.rcpDamage + p.acpDamage, 0.0f);
    EXPECT_EQ(p.pcsLeak, 0.0f);
    EXPECT_FALSE(p.containmentLeak);
    EXPECT_EQ(p.totalDamage, 0);
}

// A step adds 3.1 to the fuel until it would pass 100, and then the level is set to exactly 100.
// From 30 the steps show 30, 33.1 and so on to 98.2, which makes 23. The fuel mark is the amount
// replaced, 100 - 30 = 70, and it scales the lease change: 70 * 7400 takes the lease from -1000000
// to -482000. The power price rises only in the second case.
TEST_F(OutageTest, RefuellingTakesADayAndASecondPerStep) {
    struct Case {
        float fuel;
        int steps;
        float fuelMark;
        double leaseRise, priceRise;
    };
    const Case cases[] = {{30, 23, 70, 70 * 7400.0, 0}, {15, 28, 85, 85 * 4200.0, 85 / 2500.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel);
        plant::PlantState& p = sim.plant;
        p.fuelLevel = c.fuel;
        p.fuelBurned = 50;
        p.day = 100;
        p.daysDownRefuel = 0;
        p.leaseCost = -1e6f;
        p.powerPrice = 21.49f;
        io.progress.clear();
        const double before = io.Now();
        op::RefuelPhase(sim);
        EXPECT_EQ(p.day, 100 + c.steps);
        EXPECT_EQ(p.daysDownRefuel, c.steps);
        EXPECT_NEAR(io.Now() - before, c.steps * 18 / platform::kTicksPerSecond, 1e-6);
        EXPECT_FLOAT_EQ(p.fuelMark, c.fuelMark);
        EXPECT_NEAR(p.leaseCost, -1e6 + c.leaseRise, 1.0);
        EXPECT_NEAR(p.powerPrice, 21.49 + c.priceRise, 1e-5);
        EXPECT_EQ(p.fuelLevel, 100.0f);
        EXPECT_EQ(p.fuelBurned, 0.0f);
        const std::vector<std::string> shown = Percentages();
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.steps));
        EXPECT_EQ(shown.front(), "Percent Complete: " + std::to_string(static_cast<int>(c.fuel)) + "%");
    }
}

TEST_F(OutageTest, TheSpentFuelStoreStopsAtFortyThree) {
    for (int i = 0; i < 8; ++i) {
        // Refuelling leaves the level at 100, so it is lowered again to give the next round
        // something to replace.
        sim.plant.fuelLevel = 90;
        op::RefuelPhase(sim);
    }
    EXPECT_EQ(sim.plant.spentFuelStore, 43);
}

// Code 0 shows both completion notices yet counts as maintenance, like code 1. Codes 2 and 3 count
// as a refuelling and not as maintenance, although the repair notice appears there too.
TEST_F(OutageTest, WhatEachOutageShowsAndCounts) {
    struct Case {
        int16_t work;
        const char* banner;
        std::vector<std::string> notices;
        int16_t maintenance, refuels;
    };
    const Case cases[] = {
        {0, " REPAIRS ", {"Plant Repairs Complete", "Plant Refueling Complete"}, 1, 0},
        {1, " REPAIRS ", {"Plant Repairs Complete"}, 1, 0},
        {2, " REFUELING ", {"Plant Repairs Complete", "Plant Refueling Complete"}, 0, 1},
        {3, " REPAIRS/REFUELING ", {"Plant Repairs Complete", "Plant Refueling Complete"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        sim.plant.shutdownWork = static_cast<plant::ShutdownWork>(c.work);
        sim.plant.maintenanceCount = 0;
        sim.plant.refuelCount = 0;
        sim.plant.fuelLevel = 50;
        io.notices.clear();
        io.banners.clear();
        ASSERT_TRUE(Outage());
        // Frame trimmed the banner, so one blank is put back on either side before comparing.
        for (const std::string& b : io.banners) EXPECT_EQ(" " + b + " ", c.banner);
        std::vector<std::string> completions;
        for (const std::string& n : io.notices) {
            // A notice stays up over several waits; only a change to another completion text adds
            // an entry.
            if (n.find("Complete") != std::string::npos && (completions.empty() || completions.back() != n)) {
                completions.push_back(n);
            }
        }
        EXPECT_EQ(completions, c.notices);
        EXPECT_EQ(sim.plant.maintenanceCount, c.maintenance);
        EXPECT_EQ(sim.plant.refuelCount, c.refuels);
    }
}

// Progress ends at 3 s, 'y' ends the first notice at 10 s, one second of refuelling follows, and
// 'z' ends the second notice at 20 s. If 'x' were kept it would end the first notice and 'y' the
// second, and the clock would stop at 10.
TEST_F(OutageTest, UnderManualControlEachNoticeWaitsForAKeyTypedAfterIt) {
    sim.plant.autoControl = false;
    sim.plant.shutdownWork = plant::ShutdownWork::RepairsAndRefuelling;
    sim.plant.daysToRepair = 12;              // three seconds of progress
    sim.plant.fuelLevel = 97;                 // one second of refuelling
    io.PushKey(platform::CharKey('x'), 0.5);  // typed during the repair progress: dropped
    io.PushKey(platform::CharKey('y'), 10.0);
    io.PushKey(platform::CharKey('z'), 20.0);
    ASSERT_TRUE(Outage());
    EXPECT_NEAR(io.Now(), 20.0, 1e-9);
    std::vector<std::string> waited;
    // Repeats are not removed here, so the comparison also proves that each notice waited for a
    // key exactly once.
    for (const std::string& n : io.notices) {
        if (n.find("Press Any Key") != std::string::npos) waited.push_back(n);
    }
    EXPECT_EQ(waited, (std::vector<std::string>{"Plant Repairs Complete...Press Any Key To Continue",
                                                "Plant Refueling Complete...Press Any Key To Continue"}));
}

// With no repair days there are two notices of 36 ticks and one refuelling step of 18, 90 ticks in
// all.
TEST_F(OutageTest, UnderAutomaticControlEachNoticeStaysTwoSeconds) {
    sim.plant.shutdownWork = plant::ShutdownWork::RepairsAndRefuelling;
    sim.plant.daysToRepair = 0;
    sim.plant.fuelLevel = 97;
    io.PushKey(platform::CharKey('x'), 0.1);  // no key shortens or ends anything
    ASSERT_TRUE(Outage());
    EXPECT_NEAR(io.Now(), (2 * 36 + 18) / platform::kTicksPerSecond, 1e-9);
}

// The repair days go to the maintenance downtime and the 13 refuelling steps to the refuelling
// downtime, giving day 100 + 11 + 13 = 124. The outage as a whole still counts only as a
// refuelling.
TEST_F(OutageTest, ARefuellingOutageRepairsTheDamagedPlantFirst) {
    plant::PlantState& p = sim.plant;
    p.shutdownWork = plant::ShutdownWork::Refuelling;
    p.fuelLevel = 60;
    p.day = 100;
    p.exchangerDamage = 8;
    p.rcpDamage = 1;
    p.rcsDamage = 1;
    p.totalDamage = 9;
    p.daysToRepair = 11;
    p.pcsLeak = 1;
    p.containmentLeak = true;
    ASSERT_TRUE(Outage());
    EXPECT_EQ(p.exchangerDamage + p.rcpDamage + p.rcsDamage, 0.0f);
    EXPECT_FALSE(p.containmentLeak);
    EXPECT_EQ(p.pcsLeak, 0.0f);
    EXPECT_NEAR(p.repairCost, -(8 / 0.17 * 31750 + 1 / 0.19 * 19500), 1.0);
    EXPECT_EQ(p.daysDownMaintenance, 11);
    EXPECT_EQ(p.daysDownRefuel, 13);  // 60, 63.1, ... 97.2
    EXPECT_EQ(p.day, 100 + 11 + 13);
    EXPECT_EQ(p.refuelCount, 1);
    EXPECT_EQ(p.maintenanceCount, 0);
    EXPECT_EQ(p.fuelLevel, 100.0f);
}

// Damage below 1 leaves totalDamage and the repair days at 0, so no day passes, but the fractions
// are still billed: about 255357 for the core and 61875 for the turbine. The desk keeps the bill
// as a positive amount, the plant as a negative cost.
TEST_F(OutageTest, AnOutageWithNothingAskedChargesTheSmallDamageAndLeavesTheFuel) {
    plant::PlantState& p = sim.plant;
    p.shutdownWork = plant::ShutdownWork::None;
    p.fuelLevel = 50;
    p.fuelBurned = 50;
    p.coreDamage = 0.5f;
    p.turbineDamage = 0.9f;
    p.totalDamage = 0;
    p.day = 100;
    p.leaseCost = -5000;
    ASSERT_TRUE(Outage());
    EXPECT_NEAR(p.repairCost, -(0.5 / 0.07 * 35750 + 0.9 / 0.32 * 22000), 1.0);
    EXPECT_NEAR(sim.desk.repairBill, 0.5 / 0.07 * 35750 + 0.9 / 0.32 * 22000, 1.0);
    EXPECT_EQ(p.coreDamage + p.turbineDamage, 0.0f);
    EXPECT_EQ(p.fuelLevel, 50.0f);
    EXPECT_EQ(p.fuelBurned, 50.0f);
    EXPECT_EQ(p.leaseCost, -5000.0f);
    EXPECT_EQ(p.day, 100);
    EXPECT_EQ(p.daysDownRefuel, 0);
}

// The outage repairs the damage but leaves the crew numbers alone. RepairByCrews then finds
// nothing left to repair and returns the 25 to the pool, 75 + 25 = 100.
TEST_F(OutageTest, TheCrewsStayAssignedAndGoBackToThePoolInTheNextHour) {
    plant::PlantState& p = sim.plant;
    p.shutdownWork = plant::ShutdownWork::Repairs;
    p.coreDamage = 9;
    p.componentDamage[1] = 9;
    p.totalDamage = 9;
    p.crewAssigned[1] = 25;
    p.crewPool = 75;
    p.crewPoolShown = 75;
    ASSERT_TRUE(Outage());
    EXPECT_EQ(p.crewAssigned[1], 25.0f);
    EXPECT_EQ(p.crewPool, 75.0f);
    plant::RepairByCrews(p);
    EXPECT_EQ(p.crewAssigned[1], 0.0f);
    EXPECT_EQ(p.crewPool, 100.0f);
}

// Day 32760 plus 20 repair days, and 32750 plus 20 days of downtime, would both pass 32767, the
// largest signed 16-bit number, so they stop there. Refuelling still counts its 28 days after the
// calendar has stopped.
TEST_F(OutageTest, TheCalendarStopsAtItsLastDay) {
    plant::PlantState& p = sim.plant;
    p.shutdownWork = plant::ShutdownWork::RepairsAndRefuelling;
    p.day = 32760;
    p.daysToRepair = 20;
    p.daysDownMaintenance = 32750;
    p.fuelLevel = 15;
    ASSERT_TRUE(Outage());
    EXPECT_EQ(p.day, 32767);
    EXPECT_EQ(p.daysDownMaintenance, 32767);
    EXPECT_EQ(p.daysDownRefuel, 28);
}

// Temperature, rods, ramp and the requested work go back to their starting state, but the hour of
// the day is kept. The gauge label is already on the grid when the outage returns, and fullRedraw
// is still set for the display pass that follows.
TEST_F(OutageTest, TheOutageEndsInAFreshOperatingPeriodOnARebuiltScreen) {
    plant::PlantState& p = sim.plant;
    p.shutdownWork = plant::ShutdownWork::RepairsAndRefuelling;
    p.coreTemp = 64;
    p.rodPosition = 30;
    p.rampUp = true;
    sim.cycle.keysArmed = true;
    p.hour = 7;
    ASSERT_TRUE(Outage());
    EXPECT_EQ(p.shutdownWork, plant::ShutdownWork::None);
    EXPECT_FALSE(p.rampUp);
    EXPECT_FALSE(sim.cycle.keysArmed);
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
    EXPECT_EQ(p.coreTemp, 65.0f);
    EXPECT_EQ(p.rodPosition, 0);
    EXPECT_EQ(p.hour, 7);
    EXPECT_EQ(p.daysSinceMaintenance, 0);
    EXPECT_TRUE(sim.cycle.fullRedraw);
    EXPECT_EQ(sim.Grid().Text(9, 6, 7), "CORE TP");
}

}  // namespace
