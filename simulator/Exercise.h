#pragma once
// How a run starts when a trainer prepared it: a snapshot resumed (--resume) or a scenario
// (--scenario), cold or from its snapshot. Both files are read before the terminal is
// touched; the control room and a run without a screen start from what was read.
//
// A scenario over its start:
// - cold: the seed fixes the generator before the start-up (else the clock seeds it), the
//   failures are the training options, days is the run length (set after the start, as
//   RUN UNTIL sets it), delay the DELAY setting; demo = true starts it as DEMO typed on
//   the first screen does.
// - from a snapshot: the snapshot's run, then seed (the generator fixed to it from there
//   on), failures, days and delay when given; demo = true as DEMO, demo = false hands the
//   desk to the operator (automatic control and the idle view cycling off).
// The scenario's events join those the snapshot still has to come, in time order.

#include <optional>
#include <string>

#include "plant/UnattendedRun.h"
#include "screen/Simulator.h"
#include "simulator/Options.h"
#include "exercise/ScenarioFile.h"
#include "exercise/Snapshot.h"

namespace simulator {

struct Exercise {
    std::optional<Snapshot> resume;    // --resume
    std::string resumeFile;            // its file, as given
    std::optional<Scenario> scenario;  // --scenario
    ScenarioInfo info;                 // the scenario's title and file, kept in its snapshots
};

// Reads the files of --resume or --scenario into `out`: "" or the one line that says which
// file is wrong and why. Without either option `out` stays empty.
std::string ReadExercise(const Options& options, Exercise& out);

// The exercise's name for its report and its try: the scenario's title (a snapshot taken
// in a scenario's session keeps it), else the snapshot's file name as given.
std::string ExerciseTitle(const Exercise& exercise);

// Whether the exercise starts from a snapshot (resumed, or the scenario's start).
const Snapshot* StartSnapshot(const Exercise& exercise);

// Before the start-up: a cold scenario's seed and failures.
void PrepareStartUp(screen::Simulator& sim, const Exercise& exercise);

// After the start-up, before the first display pass: the snapshot's run restored and the
// scenario's settings and events; the screen rebuilt and drawn for it, with the scenario's
// title (or "Snapshot Resumed: FILE") on the message line for 3 seconds.
void StartExercise(screen::Simulator& sim, const Exercise& exercise);

// The same exercise as a run without a screen, under the automatic controller as DEMO
// would hand it over: a cold start as StartUnattendedRun (seed given or `seed`), a
// snapshot with the demonstration started on it unless it already runs.
plant::UnattendedRun UnattendedExercise(const Exercise& exercise, uint64_t seed, int16_t defaultDays);

// The run without a screen as a snapshot, as the control room's demonstration would leave
// it (gauges shown, view cycling on, keys armed).
Snapshot UnattendedSnapshot(const plant::UnattendedRun& run, const ScenarioInfo& info);

}  // namespace simulator
