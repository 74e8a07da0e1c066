/*
 * Runs one simulated hour over the shared PlantState, calling the physics, costs, score and damage
 * steps in a fixed order. The clock moves late in the hour, so the demand check after it already
 * sees the new hour. The display decision then reads the refresh counter that was stepped at the
 * hour's start.
 */
#include "plant/PlantHour.h"

#include "plant/Damage.h"
#include "plant/Economy.h"
#include "plant/FieldStore.h"
#include "plant/ReactorModel.h"

namespace plant {

using common::Int;

void AdvanceClock(PlantState& p) {
    if (!p.scram && p.fuelLevel < 100) {
        p.hour = common::AddSaturating(p.hour, 1);
        p.clockRunning = true;
    }
    // Tested even when the clock stands still, so hour never leaves here above 23.
    if (p.hour > 23) {
        p.hour = 0;
        p.day = common::AddSaturating(p.day, 1);
        p.daysSinceMaintenance = common::AddSaturating(p.daysSinceMaintenance, 1);
    }
}

void UpdateDemand(PlantState& p, common::Random& rng) {
    if (p.hour != 0 || !p.demandChanges) return;
    if (p.nextDemandChangeDay <= p.daysSinceMaintenance && p.fuelLevel > 30 && p.targetOutput == 100) {
        // A draw of 0.6 gives Int(2.4) = 2 and a target of 60.
        p.targetOutput = F32(40 + 10 * Int(4.0 * rng.Next()));
        p.nextDemandChangeDay = W16(p.daysSinceMaintenance + 10 + Int(15.0 * rng.Next()));
        p.fuelMark = F32(15 + Int(10.0 * rng.Next()));
    }
    // A cut made just above is not undone here: its end lies at least 10 days ahead, and fuelMark
    // is at most 24 while the cut needed fuel above 30.
    if ((p.nextDemandChangeDay <= p.daysSinceMaintenance || p.fuelLevel <= p.fuelMark) && p.targetOutput < 100) {
        p.targetOutput = 100;
        p.nextDemandChangeDay = W16(p.daysSinceMaintenance + 10 + Int(15.0 * rng.Next()));
    }
}

bool HourIsShown(PlantState& p) {
    if (p.coreTemp < 100) return true;
    // Counts on every call that gets here, so call this once per hour.
    CountNrcEvent(p);
    return !(p.refreshCounter < p.speed && !p.scram);
}

HourEnd SimulatePlantHour(PlantState& p, common::Random& rng, PlantEvents& events, const HourInput& input) {
    if (p.refreshCounter < p.speed) {
        p.refreshCounter = common::AddSaturating(p.refreshCounter, 1);
    } else {
        p.refreshCounter = 1;
    }
    events.AtStepBoundary();
    CheckAccident(p, rng, input.training);
    events.AtStepBoundary();
    UpdateLeaks(p);
    events.AtStepBoundary();
    SimulatePlant(p, rng, events, input.keysArmed);
    events.AtStepBoundary();
    UpdateEconomy(p);
    events.AtStepBoundary();
    UpdateScore(p);
    events.AtStepBoundary();
    const HourEnd end = RunController(p, events, input.keysArmed);
    // Leaves before damage, clock, repairs and demand, so the hour does not advance.
    if (end != HourEnd::Continue) return end;
    events.AtStepBoundary();
    AccrueDamage(p, rng, events);
    events.AtStepBoundary();
    AdvanceClock(p);
    events.AtStepBoundary();
    if (p.autoDamageControl) {
        AssignCrews(p);
        RunProtectiveActions(p, events);
        events.AtStepBoundary();
    }
    if (p.crewPool < 100) {
        RepairByCrews(p);
        events.AtStepBoundary();
    }
    UpdateDemand(p, rng);
    return HourEnd::Continue;
}

}  // namespace plant
