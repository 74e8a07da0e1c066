#pragma once
// The hourly cycle, the simulator's main loop. One pass is one simulated hour: BeginHour
// (only after a screen rebuild), CheckIdle, SimulateHour with the display decision, then on
// displayed hours DisplayPass (annunciator, status line after a rebuild), ViewPass (the
// selected view) and MessageStage.
//
// Each section returns the entry the cycle goes on with; a key action leaves a section by
// the one exception to that (screen/CycleJump.h), which RunCycle catches. Operator keys are
// polled at the step boundaries between sections and inside the hour's plant computation
// while they are armed, and in the pacing wait.
//
// Pace: a displayed hour lasts at least kDisplayedHourSeconds of real time, counted from the
// start of its display pass; the rest is spent waiting on the keyboard at the start of the
// next SimulateHour, so a key starts its action at once. Hours that are not displayed are
// not paced.

#include <functional>
#include <string>

#include "screen/CycleJump.h"
#include "screen/Simulator.h"
#include "simulator/RunLog.h"

namespace simulator {

inline constexpr double kDisplayedHourSeconds = 0.1;

// Asked before every section the cycle enters, with that section; returning false leaves
// the cycle. Tests watch and stop the cycle this way; the simulator runs without one.
using CycleWatch = std::function<bool(screen::CycleEntry next)>;

// Runs the cycle from `from` (the display pass after start-up). Installs the operator key
// dispatcher in sim.checkKeys. The run ends in EndRun, which hands over to the evaluation
// and does not come back; RunCycle returns only the line the program ends with when the run
// file could not be written, or an empty text when the watch stopped it.
//
// With a log, every simulated hour that completes gets its line once its message is
// settled: an hour that is not displayed at once, a displayed one after its message stage,
// the last one before the end of the run. An hour that ends in an outage has no line.
std::string RunCycle(screen::Simulator& sim, screen::CycleEntry from, const CycleWatch& watch = {},
                     RunLog* log = nullptr);

}  // namespace simulator
