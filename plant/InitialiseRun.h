#pragma once

#include "common/Random.h"
#include "plant/PlantState.h"

namespace plant {

// The run settings at their start values, as the simulator's start-up gives them (fuelLife
// is drawn from rng here: 700 + 100 r).
void SetRunSettingsToStart(PlantState& p, common::Random& rng);

// Resets the plant for a new operating period: at the start of a run and after every
// outage (which also ends the accident's failure, if any). timeOfDay (seconds since midnight)
// reseeds the generator.
void InitialiseRun(PlantState& p, common::Random& rng, float timeOfDay);

}  // namespace plant
