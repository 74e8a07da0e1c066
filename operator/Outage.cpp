#include "operator/Outage.h"

#include <algorithm>
#include <string>

#include "common/Arithmetic.h"
#include "operator/ComponentTable.h"
#include "operator/Keys.h"
#include "plant/InitialiseRun.h"
#include "screen/CycleJump.h"
#include "screen/KeyTrap.h"
#include "screen/Screen.h"

namespace op {

using plant::PlantState;

namespace {

// The repair phase charges the components in this order (k - 1): the turbine before the
// reserve pumps.
constexpr std::array<int, 7> kRepairOrder = {0, 1, 2, 3, 4, 6, 5};

// A fresh outage screen: cleared, the banner on row 10, the text centred on row 12.
void OutageScreen(screen::Simulator& sim, const std::string& text) {
    platform::TextScreen& s = sim.Screen();
    s.SetColour(sim.screen.textColour, 0);
    s.Clear();
    screen::ShowCentreBanner(sim);
    s.Locate(12, 1);
    screen::CentreText(sim, text);
}

void ShowPercent(screen::Simulator& sim, int percent) {
    const std::string value = percent >= 100 ? "100" : std::to_string(percent);
    sim.Screen().Locate(14, 1);
    screen::CentreText(sim, "Percent Complete: " + value + "%");
}

// Two seconds under automatic control, else until a key is pressed. Keys typed during the
// progress are dropped first, so the notice is always seen.
void CompletionNotice(screen::Simulator& sim, const char* what) {
    const bool automatic = sim.plant.autoControl == 1;
    OutageScreen(sim, std::string(what) + (automatic ? "" : "...Press Any Key To Continue"));
    if (automatic) {
        screen::WaitSeconds(sim, 2);
    } else {
        sim.io.FlushKeyboard();
        WaitForKey(sim);
    }
}

}  // namespace

void RepairPhase(screen::Simulator& sim) {
    PlantState& p = sim.plant;
    OutageScreen(sim, "Plant Repairs Underway...Please Standby");

    float& bill = sim.keys.repairBill;
    bill = 0;
    for (int i : kRepairOrder) {
        const RepairableComponent& c = ComponentTable[static_cast<size_t>(i)];
        float& damage = p.*c.damage;
        bill = common::HoldFinite(static_cast<double>(bill) + static_cast<double>(damage) / c.divisor * c.price);
        damage = 0;
    }
    p.rcpDamage = 0;
    p.acpDamage = 0;

    const int n = p.daysToRepair;
    for (int i = 1; i <= n; i += 5) {
        ShowPercent(sim, static_cast<int>(common::Int(static_cast<double>(i) / n * 100 + 0.499)));
        screen::WaitSeconds(sim, 1);
    }

    p.day = common::StoreSum(p.day, p.daysToRepair);
    p.daysDownMaintenance = common::StoreSum(p.daysDownMaintenance, p.daysToRepair);
    p.daysToRepair = 0;
    p.pcsLeak = 0;
    p.scsLeak = 0;
    p.repairCost = common::HoldFinite(static_cast<double>(p.repairCost) - bill);
    p.totalDamage = 0;
    p.containmentLeak = 0;
    CompletionNotice(sim, "Plant Repairs Complete");
}

void RefuelPhase(screen::Simulator& sim) {
    PlantState& p = sim.plant;
    OutageScreen(sim, "Plant Refueling Underway...Standby");
    p.score = common::HoldFinite(static_cast<double>(p.score) + 500);
    p.fuelMark = 100 - p.fuelLevel;

    p.fuelLevel = static_cast<float>(common::Int(p.fuelLevel));
    while (p.fuelLevel <= 100) {
        p.day = common::StoreSum(p.day, 1);
        p.daysDownRefuel = common::StoreSum(p.daysDownRefuel, 1);
        if (p.fuelLevel >= 100) p.fuelLevel = 100;
        ShowPercent(sim, static_cast<int>(common::Int(p.fuelLevel)));
        screen::WaitSeconds(sim, 1);
        p.fuelLevel += 3.1f;
    }
    p.fuelLevel = 100;
    p.fuelBurned = 0;

    if (p.fuelMark > 79) {
        p.leaseCost = common::HoldFinite(static_cast<double>(p.leaseCost) + p.fuelMark * 4200.0);
        p.powerPrice = common::HoldFinite(static_cast<double>(p.powerPrice) + p.fuelMark / 2500.0);
    } else {
        p.leaseCost = common::HoldFinite(static_cast<double>(p.leaseCost) + p.fuelMark * 7400.0);
    }
    p.spentFuelStore = static_cast<int16_t>(std::min(43, p.spentFuelStore + 6));
}

void RunOutage(screen::Simulator& sim) {
    PlantState& p = sim.plant;
    screen::SuspendKeys(sim);
    if (p.shutdownWork > 1) {
        p.refuelCount = common::StoreSum(p.refuelCount, 1);
    } else {
        p.maintenanceCount = common::StoreSum(p.maintenanceCount, 1);
    }
    RepairPhase(sim);
    if (p.shutdownWork != 1) {
        if (p.shutdownWork >= 2) RefuelPhase(sim);
        CompletionNotice(sim, "Plant Refueling Complete");
    }

    p.rampUp = 0;
    p.keysArmed = 0;
    p.viewSelect = 1;
    p.cyclePhase = 3;
    p.shutdownWork = 0;
    plant::InitialiseRun(p, sim.rng, sim.io.TimeOfDay());
    screen::RebuildScreen(sim);
    throw screen::CycleJump{screen::CycleEntry::DisplayPass};
}

}  // namespace op
