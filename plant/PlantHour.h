#pragma once
// The plant computation of one simulated hour, as the hourly cycle runs it between the
// idle check and the display decision.

#include "common/Random.h"
#include "plant/Controller.h"
#include "plant/HourInput.h"
#include "plant/PlantEvents.h"
#include "plant/PlantState.h"

namespace plant {

// One hour, in this order: refreshCounter counted up to speed (1, 2,
// .., speed, 1, ...); CheckAccident; UpdateLeaks; SimulatePlant; UpdateEconomy;
// UpdateScore; RunController; AccrueDamage; AdvanceClock; with autoDamageControl
// AssignCrews and RunProtectiveActions; RepairByCrews while crewPool < 100; UpdateDemand.
// events.StepBoundary() is called between two of these steps (unless events.keysCanWait is
// false: no keyboard, nothing to poll). A key action started there
// throws out of the hour, leaving it half computed, and the cycle then runs the whole hour
// again from its beginning: a key at any step boundary of the hour repeats the hour (the
// steps already done to the plant stay done).
// When the controller has asked for the outage or the end of the run and the request
// returned, the hour stops there and the result says which; the display decision (NRC
// event, speed) is left to the cycle.
HourEnd SimulatePlantHour(PlantState& p, common::Random& rng, PlantEvents& events, const HourInput& input);

// The display decision after a complete hour: a core below 100 degrees shows every hour;
// otherwise the hour's NRC event is counted, and the hour is shown when it is the speed-th
// (refreshCounter has reached speed) or a scram is in progress.
bool HourIsShown(PlantState& p);

// The clock: one hour on, unless a scram is in progress or the fuel is untouched; the day
// turns after hour 23 (day and daysSinceMaintenance + 1). Sets clockRunning.
void AdvanceClock(PlantState& p);

// The random demand changes, at hour 0 while demandChanges is set: a lowered demand of 40,
// 50, 60 or 70 % when the day for it has come (fuel above 30), and back to 100 % when its
// time is up or the fuel is down to fuelMark.
void UpdateDemand(PlantState& p, common::Random& rng);

}  // namespace plant
