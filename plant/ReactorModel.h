#pragma once
// The reactor and coolant model: one simulated hour of the physical plant.

#include "common/Random.h"
#include "plant/PlantEvents.h"
#include "plant/PlantState.h"

namespace plant {

// Advances the plant by one hour: reserve pumps and release valves, coolant levels, pump
// stops (a power or pump failure among them, unless emergency power carries it), fuel (or
// the scram driving the rods in), heat, the four temperatures, turbine and electrical
// output, radiation readings, exposure (only while keysArmed) and alert level. Called by the hour's
// plant computation after the leak update; draws four or five random numbers (the
// detectors). The siren sounds through events when a scram ends with soundOn set.
void SimulatePlant(PlantState& p, common::Random& rng, PlantEvents& events, bool keysArmed);

// A turbine trip: the turbine is tripped and both steam bypass valves open; every hour from
// then on opens them again until the next InitialiseRun.
void TripTurbine(PlantState& p);

}  // namespace plant
