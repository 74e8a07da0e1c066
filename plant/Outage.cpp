/*
 * Carries a shut-down plant through its outage by working directly on PlantState and collecting
 * the figures to show in a report. CarryOutOutage counts the outage, repairs, and refuels if
 * shutdownWork asks for it; both steps move the calendar on. StartNewPeriod must come afterwards,
 * because it clears the shutdownWork that CarryOutOutage reads.
 */
#include "plant/Outage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/Arithmetic.h"
#include "plant/Components.h"
#include "plant/InitialiseRun.h"

namespace plant {
namespace {

// The repairs charge the components in this order (k - 1): the turbine before the reserve
// pumps.
constexpr std::array<int, 7> kRepairOrder = {0, 1, 2, 3, 4, 6, 5};

// The count of the outage about to start: a refuelling for shutdownWork 2 or 3, else a
// maintenance.
void CountOutage(PlantState& p) {
    if (Refuels(p.shutdownWork)) {
        p.refuelCount = common::AddSaturating(p.refuelCount, 1);
    } else {
        p.maintenanceCount = common::AddSaturating(p.maintenanceCount, 1);
    }
}

}  // namespace

RepairWork RepairAll(PlantState& p) {
    RepairWork work;
    float bill = 0;
    for (int i : kRepairOrder) {
        const RepairableComponent& c = ComponentTable[static_cast<size_t>(i)];
        float& damage = p.*c.damage;
        // The running bill is rounded to single precision after each component, so the order of
        // the repairs can affect its last digits.
        bill = common::HoldFinite(static_cast<double>(bill) + static_cast<double>(damage) / c.divisor * c.price);
        damage = 0;
    }
    p.rcpDamage = 0;
    p.acpDamage = 0;

    const int n = p.daysToRepair;
    // Days 1, 6, 11 and so on are shown, rounded by the 0.499: a repair of 12 days gives 8, 50 and
    // 92 percent. With no days to repair the loop does not run, so there is no division by zero.
    for (int i = 1; i <= n; i += 5) {
        work.progress.push_back(static_cast<int>(common::Int(static_cast<double>(i) / n * 100 + 0.499)));
    }

    // The calendar and the down-time count both need daysToRepair, so it is cleared only after
    // them.
    p.day = common::AddSaturating(p.day, p.daysToRepair);
    p.daysDownMaintenance = common::AddSaturating(p.daysDownMaintenance, p.daysToRepair);
    p.daysToRepair = 0;
    p.pcsLeak = 0;
    p.scsLeak = 0;
    p.repairCost = common::HoldFinite(static_cast<double>(p.repairCost) - bill);
    p.totalDamage = 0;
    p.containmentLeak = false;
    work.bill = bill;
    return work;
}

std::vector<int> Refuel(PlantState& p) {
    std::vector<int> progress;
    p.score = common::HoldFinite(static_cast<double>(p.score) + 500);
    // Taken before the level is overwritten, since the lease booking below charges by the fuel
    // added: a level of 12 gives 88.
    p.fuelMark = 100 - p.fuelLevel;

    p.fuelLevel = static_cast<float>(common::Int(p.fuelLevel));
    // The day is booked before the fuel is added, so even a full core costs one day. From 90 the
    // days show 90, 93, 96 and 99, and the step to 102.4 ends the loop.
    while (p.fuelLevel <= 100) {
        p.day = common::AddSaturating(p.day, 1);
        p.daysDownRefuel = common::AddSaturating(p.daysDownRefuel, 1);
        if (p.fuelLevel >= 100) p.fuelLevel = 100;
        progress.push_back(static_cast<int>(common::Int(p.fuelLevel)));
        p.fuelLevel += 3.1f;
    }
    p.fuelLevel = 100;
    p.fuelBurned = 0;

    // A core with more than 79 percent to replace pays the lower rate and raises the power price:
    // 88 books 369600 and adds 0.0352, while 50 books 370000 and leaves the price alone.
    if (p.fuelMark > 79) {
        p.leaseCost = common::HoldFinite(static_cast<double>(p.leaseCost) + p.fuelMark * 4200.0);
        p.powerPrice = common::HoldFinite(static_cast<double>(p.powerPrice) + p.fuelMark / 2500.0);
    } else {
        p.leaseCost = common::HoldFinite(static_cast<double>(p.leaseCost) + p.fuelMark * 7400.0);
    }
    // The store is held at 43, so 40 becomes 43 and not 46.
    p.spentFuelStore = static_cast<int16_t>(std::min(43, p.spentFuelStore + 6));
    return progress;
}

OutageReport CarryOutOutage(PlantState& p) {
    OutageReport report;
    CountOutage(p);
    RepairWork repairs = RepairAll(p);
    report.repairBill = repairs.bill;
    report.repairProgress = std::move(repairs.progress);
    report.refuellingNotice = p.shutdownWork != ShutdownWork::Repairs;
    if (Refuels(p.shutdownWork)) {
        report.refuelled = true;
        report.refuelProgress = Refuel(p);
    }
    return report;
}

void StartNewPeriod(PlantState& p, common::Random& rng, float timeOfDay) {
    p.rampUp = false;
    p.shutdownWork = ShutdownWork::None;
    InitialiseRun(p, rng, timeOfDay);
}

}  // namespace plant
