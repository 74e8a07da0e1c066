#pragma once
// The repair and refuelling outage of a cold, shut-down plant, as plant figures: every
// component is repaired at its price, the core is refuelled, the calendar moves on by the
// days this takes, and a fresh operating period starts. The control room shows the outage's
// screens from the report; a run without a screen simply calls both functions.

#include <vector>

#include "common/Random.h"
#include "plant/PlantState.h"

namespace plant {

struct OutageReport {
    // Dollars charged by the repairs (also booked into repairCost).
    float repairBill = 0;
    // The percent complete shown at every fifth repair day, one second each.
    std::vector<int> repairProgress;
    // The core was refuelled (shutdownWork 2 or 3); the percent shown each refuelling day.
    bool refuelled = false;
    std::vector<int> refuelProgress;
    // Every outage but a repairs-only one (1) ends with the refuelling notice.
    bool refuellingNotice = false;
};

struct RepairWork {
    float bill = 0;             // dollars charged, also booked into repairCost
    std::vector<int> progress;  // the percent complete at every fifth repair day
};

// The repairs: each component's damage / divisor x price is charged and its damage cleared,
// with the leaks and the containment leak; the calendar moves on by daysToRepair.
RepairWork RepairAll(PlantState& p);

// The refuelling: one day per 3.1 % of fuel, the 500 points, the lease booking of the fuel
// added, the spent fuel store. Returns the percent of fuel shown on each refuelling day.
std::vector<int> Refuel(PlantState& p);

// The whole outage that shutdownWork asks for (0 nothing asked, 1 repairs, 2 refuelling, 3
// both), up to the new operating period: the count of the outage (a refuelling for 2 and 3,
// else a maintenance), the repairs (each component's damage / divisor x price charged and
// cleared, with the leaks and the containment leak; the calendar on by daysToRepair), and
// for 2 and 3 the refuelling (one day per 3.1 % of fuel, the 500 points, the lease booking
// of the fuel added, the spent fuel store). A refuelling outage repairs first as well: the
// REPAIRS command asks for its repairs with shutdownWork 2, and a cold plant refuelled by the
// REFUEL command must not start its fresh period with the damage and leaks of the old one.
OutageReport CarryOutOutage(PlantState& p);

// The new operating period that ends every outage: the ramp and the work asked for are
// cleared and InitialiseRun resets the plant (timeOfDay reseeds the generator).
void StartNewPeriod(PlantState& p, common::Random& rng, float timeOfDay);

}  // namespace plant
