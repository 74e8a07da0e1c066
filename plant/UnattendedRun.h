#pragma once
// A whole run under the automatic controller with nobody at the desk: the plant as the
// demonstration starts it (pretest included), every pass of the hourly cycle with the
// plant's part of its message stage, every outage, and the end-of-run tests, with no
// screen, no keys and no waits. The headless runs of the simulator and the plant's own
// long-run tests drive exactly these rules.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Random.h"
#include "plant/EndOfHour.h"
#include "plant/PlantEvents.h"
#include "plant/PlantState.h"
#include "plant/Scenario.h"
#include "plant/TrainingOptions.h"

namespace plant {

// How an unattended run ended.
enum class RunOutcome {
    FinalShutdown,       // the plant was shut down for good and is cold
    Meltdown,            // the core melted
    LethalDose,          // the operator's dose became lethal
    EvacuationComplete,  // twelve hours of evacuation
    PassLimit,           // stopped by the caller's limit of passes (not an ending of the plant)
};

struct UnattendedRun {
    PlantState plant;
    common::Random rng;
    TrainingOptions training;
    // The trainer's events still to come, in the order of their day and hour; each acts at
    // the start of its hour, before the hour's plant computation, as in the control room.
    std::vector<ScheduledEvent> pending;
    // Passes of the hourly cycle computed (every SimulatePlantHour, whatever it ended with).
    int64_t passes = 0;
    int outages = 0;
    int pretests = 0;
    // What acted in the pass under way, for the run log's events column (common::LogEntry
    // each); emptied once the pass is observed.
    std::vector<std::string> passEvents;
    // The status row of the last message stage.
    StatusRow lastStatus = StatusRow::NothingToReport;
    // Told of each trainer's event once the pass it acts in is over (the plant's clock then
    // reads the hour that shows it) and of each outage once it is over (`from` the day and hour it began); either may be empty.
    std::function<void(const PlantState& p, const ScheduledEvent& event)> eventActs;
    std::function<void(const PlantState& p, int16_t fromDay, int16_t fromHour)> outageDone;
};

// The run as the simulator's start-up and the RUN UNTIL and DEMO commands leave it: the run
// settings at their start values, InitialiseRun, the run length `days`, and the plant
// handed to the controller for an automatic start-up with the message stage that follows. The generator is fixed
// to `seed`, so the same seed gives the same run.
UnattendedRun StartUnattendedRun(uint64_t seed, int16_t days, const TrainingOptions& training);

// Called after every pass that the control room would log: the plant as the pass left it
// and the status row of the message stage that ended it (none for a pass that was not
// displayed).
using PassObserver = std::function<void(const UnattendedRun& run, bool displayed)>;

// The plant's part of the message stage of a displayed hour: the status row chosen (with
// its effects), the meltdown's record, the run-ending tests, the final shutdown when due and
// the alarm latches. Returns the ending when the run is over.
std::optional<RunOutcome> PlantMessageStage(PlantState& p, PlantEvents& events, StatusRow& status);

// Runs until the run ends, or until `passLimit` passes (0: no limit). `stopBefore`, when
// set, is asked before each pass (before the events due at its start) and stops the run
// (PassLimit) when it answers true.
RunOutcome RunUnattended(UnattendedRun& run, const PassObserver& onPass = {}, int64_t passLimit = 0,
                         const std::function<bool(const UnattendedRun&)>& stopBefore = {});

}  // namespace plant
