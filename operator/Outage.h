#pragma once
// The repair and refuelling outage of a cold, shut-down plant: everything is repaired at its
// price, the core is refuelled, the calendar moves on by the days this takes, and a fresh
// operating period starts. Started by the controller when a shutdown has cooled the plant
// (through the cycle's PlantEvents) with the keys suspended.

#include <cstdint>

#include "plant/PlantState.h"
#include "screen/Simulator.h"

namespace op {

struct RepairableComponent {
    float plant::PlantState::*damage;  // rcsDamage for the reserve pumps
    float divisor;
    float price;
};

// In the order the repair phase charges them: core, primary system, heat exchanger,
// secondary system, condenser, turbine, reserve coolant pumps.
extern const RepairableComponent RepairOrder[7];

// The repairs of shutdownWork 1 and 3 (and of 0, an outage with nothing asked): each
// component's damage / divisor x price is charged and its damage cleared; the progress
// shows one step per five repair days, a second each; the calendar moves on by daysToRepair.
void RepairPhase(screen::Simulator& sim);

// The refuelling of shutdownWork 2 and 3: one day and one second per 3.1 % of fuel, the
// lease booking of the fuel added, the spent fuel store.
void RefuelPhase(screen::Simulator& sim);

// The whole outage for shutdownWork (0 nothing asked, 1 repairs, 2 refuelling, 3 both),
// ending with InitialiseRun, RebuildScreen and a CycleJump to the display pass: it never
// returns. A refuelling-only outage (2) runs no repair phase, as its banner and counter
// say.
[[noreturn]] void RunOutage(screen::Simulator& sim);

}  // namespace op
