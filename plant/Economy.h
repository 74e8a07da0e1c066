#pragma once
// The plant as a business and a regulated facility: the hourly ledger, the score and the
// NRC counts.

#include "plant/PlantState.h"

namespace plant {

// Every hour after the reactor model and before the score, on every pass (also while the
// clock stands still): average output,
// days at target, the value of the hour's power, the running costs (only while scram = false
// and the fuel has been touched), profit and profit days.
void UpdateEconomy(PlantState& p);

// The running costs of one hour: lease and materials (1.4 ^ radiationLevel + 27985),
// overhead (199 per percent of output + 1000), labor (radiationLevel + 14000), then
// powerCost as the sum of the five cost totals in double precision. Used by UpdateEconomy
// and by the pretest, which books its hours without the scram and fuel condition. A total
// that outgrows a 32-bit real is held at the largest finite value. Returns the hour's charge
// as computed, before any total was held.
double BookHourlyCosts(PlantState& p);

// Every hour after the economy and before the controller: 0.47 points for each good-operation condition that holds,
// when the output is between 1 and 100 %, damage at most 25, radiation at most 20 and the shield off.
void UpdateScore(PlantState& p);

// score := INT(scorePoints / runLength * 1000); first step of the controller each hour.
void ComputeScore(PlantState& p);

// The display decision of the hourly cycle: one NRC event for an hour with the core at 100
// degrees or more and output above 100 %, primary level below 185, core above 700 or the
// primary release valve open. Does nothing below 100 degrees, so the cycle may call it on
// every hour it decides about.
void CountNrcEvent(PlantState& p);

// One NRC emergency: the random accident, the SCRAM command and the meltdown.
void CountNrcEmergency(PlantState& p);

}  // namespace plant
