#pragma once
// The simulator's start-up: from the moment TALVERN.001 starts until its first control-room
// screen stands. Runs once per program start; RESTART and the evaluation's hand-back start
// the program afresh and come through here again.

#include <string>
#include <vector>

#include "screen/Simulator.h"
#include "simulator/Exercise.h"
#include "simulator/Autosave.h"
#include "simulator/Options.h"
#include "simulator/RunLog.h"

namespace simulator {

// The message shown for 5 seconds (or until a key) on the first screen when TALVERN.DAT is
// there but cannot be read; the run then starts with zero bests.
inline constexpr const char* kHighScoresRefused = "TALVERN.DAT is not a readable file; no records read";

// The line of the first screen when the run file holds a run the evaluation has not judged
// (an evaluation that could not finish): the run goes to the evaluation before a new one.
inline constexpr const char* kWaitingRunFound = "Unjudged Run Found: Handing It To The Evaluation";
inline constexpr double kWaitingRunSeconds = 3.0;

// Shows kWaitingRunFound alone on the screen for kWaitingRunSeconds (or until a key) and
// hands over to TALVERN.002 with `options`, whose R then starts the new run. Does not return
// (the platform ends the program when the evaluation cannot start).
void HandOverWaitingRun(platform::Platform& io, const std::vector<std::string>& options);

// Hides the cursor, reads the high scores, chooses the colour scheme, gives the run settings
// their start values, seeds the generator, resets the plant and draws the first screen with
// RebuildScreen (fullRedraw set). The caller then enters the hourly cycle at its display
// pass.
void StartSimulator(screen::Simulator& sim);

// Takes the options into a fresh context: the generator seeded from the seed (its reseeds
// from the clock then ignored) or else from the clock, the training failures, and the
// options the program passes on when it starts itself again.
void ApplyOptions(screen::Simulator& sim, const Options& options);

// The whole life of TALVERN.001 after its platform exists: the start-up, then the hourly
// cycle entered at its display pass. The run ends in the hand-over to the evaluation, which
// does not return; this returns only the line the program ends with when the run file could
// not be written. With a log, the cycle writes every pass to it; a
// notice (why a later run has no log) stands on the message line for three seconds first.
// An exercise (a snapshot resumed, a scenario) starts after the start-up; the instructor's
// station (snapshots, backtrack points) is installed for the whole run.
//
// With `autosave` the session is kept in the autosave file (simulator/Autosave) at each
// midnight and when the program is asked from outside to end, and a new run (no exercise)
// says on its first screen whether it found one, for kSavedSessionSeconds each line.
std::string RunSimulator(screen::Simulator& sim, RunLog* log = nullptr, const std::string& notice = "",
                         const Exercise& exercise = {}, const SessionInfo* autosave = nullptr);

}  // namespace simulator
