#pragma once
// The repair and refuelling outage of a cold, shut-down plant: everything is repaired at its
// price, the core is refuelled, the calendar moves on by the days this takes, and a fresh
// operating period starts. Started with the keys suspended, by the controller when a
// shutdown has cooled the plant or a cold core stays cold with the rods out (through the
// cycle's PlantEvents), and by the REFUEL and REPAIRS commands.

#include "screen/CycleJump.h"
#include "screen/Simulator.h"

namespace op {

// The repairs: each component's damage / divisor x price is charged (into repairBill and
// repairCost) and its damage cleared, with the leaks and the containment leak; the progress
// shows one step per five repair days, a second each; the calendar moves on by daysToRepair.
// Ends with its completion notice.
void RepairPhase(screen::Simulator& sim);

// The refuelling: one day and one second per 3.1 % of fuel, the lease booking of the fuel
// added, the spent fuel store. Its completion notice is RunOutage's.
void RefuelPhase(screen::Simulator& sim);

// The whole outage for shutdownWork (0 nothing asked, 1 repairs, 2 refuelling, 3 both),
// ending with InitialiseRun and RebuildScreen; it returns where the cycle goes on (a new
// display pass), and nothing interrupts it. Every outage but a repairs-only one (1) shows the
// refuelling notice. A refuelling outage (2) repairs first as well: the REPAIRS command
// asks for its repairs with shutdownWork 2, and a cold plant refuelled by the REFUEL
// command must not start its fresh period with the damage and leaks of the old one.
screen::CycleEntry RunOutage(screen::Simulator& sim);

}  // namespace op
