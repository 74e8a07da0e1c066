#pragma once
// The automatic controller and the protective actions of automatic damage control.

#include "plant/PlantEvents.h"
#include "plant/PlantState.h"

namespace plant {

// How an hour of the controller ended: on, or with a request that leaves the hour (the
// outage or the end of the run has been asked of the events).
enum class HourEnd { Continue, OutageStarted, RunEnded };

// Every hour, after the score and before the damage accrual. Recomputes the score; completes a shutdown once core and
// exchanger are at the cold core's temperature or below (the end of the run under reactorOff, else the
// outage with shutdownWork); under autoControl with the keys armed: the automatic start-up
// with the pretest, pump rates from the demand, the rod step, the overshoot response and
// the automatic shutdown triggers; the cold-core maintenance outage; the rod limits. After
// an OutageStarted or RunEnded result the caller ends the hour.
HourEnd RunController(PlantState& p, PlantEvents& events, bool keysArmed);

// Each hour while autoDamageControl is set, after the clock and the crews' assignment and
// before the crews' repairs: the auxiliary pump for a hot core,
// the primary release valve at 750 degrees, the reserve pumps for low loops, and the
// neutron shield on at alert level 3 and off again below 0.3 mRad per hour.
void RunProtectiveActions(PlantState& p, PlantEvents& events);

// The shutdown settings: keys suspended, rods in, pumps 79 and 89, reserve pumps off, the
// siren when soundOn. Used by the controller, the AUTO SHUTDOWN and AUTO OFF commands and
// the final shutdown at the end of the run.
void ShutdownActions(PlantState& p, PlantEvents& events);

// The plant handed to the controller as the demonstration runs it: automatic control, the
// random demand changes and automatic damage control on, no delay and every hour shown, the
// clock running. With automaticStart a cold core (below 69 degrees) gets the automatic
// start-up with its pretest; true is returned when it was asked for. The core gains a
// degree, so a plant at the cold start values does not read as off-line.
bool StartDemonstration(PlantState& p, bool automaticStart);

// Starts the auxiliary pump at 10 % and drives the rods in by one point; sets the two
// latches (auxPumpAuto, auxPumpAutoStarted) by which the next message stage reports it
// and later stops the pump again.
void ActivateAuxPump(PlantState& p);

}  // namespace plant
