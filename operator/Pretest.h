#pragma once
// The pretest of a cold plant: five system tests and the pre-heating of the core, each
// stage on the message line while simulated hours pass at one a second. Asked for by the
// PRETEST command and run by the automatic controller when it takes over a cold plant (the
// cycle's answer to the controller's request), with the keys suspended either way.

#include "screen/Simulator.h"

namespace op {

// Score bonus (500 under automatic control, else 1000, replaced by the next hour's score),
// the value of power 0.01 up, the five test steps, twelve pre-heating hours of 3 degrees of
// core and 1 of exchanger each, then "ALL SYSTEMS READY FOR OPERATION" for a second. 27
// simulated hours and their running costs in all. Returns to its caller.
void RunPretest(screen::Simulator& sim);

// One test step: its message (already in messageText) shown, the alarm test when the sound
// is on and alarmStepPending is set (which it then clears), three pretest hours, the
// command area cleared.
void PretestStep(screen::Simulator& sim);

// One simulated hour in which the plant model does not run: the clock and the exposure move
// on, one hour of running costs is booked, the display pass redraws the tiles and the view,
// and a second passes.
void PretestHour(screen::Simulator& sim);

}  // namespace op
