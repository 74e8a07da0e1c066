#pragma once
// The record of a session that its grade is computed from, taken as the run goes: each
// pass's values as the run log writes them (so a grade from the log is the same grade),
// the coolant levels and the annunciator's on/off states, and what happened to the plant.

#include "grading/SessionRecord.h"
#include "plant/PlantState.h"
#include "plant/UnattendedRun.h"

namespace simulator {

// The plant's values of an hour: the log's columns read back from the log line the pass
// writes, the rest from the plant.
grading::HourRecord HourOfPlant(const plant::PlantState& p);

struct SessionRecording {
    grading::SessionRecord record;
    // What the last pass showed, to see each happening once, when it starts.
    bool evacuating = false;
    bool turbineTrip = false;
    bool meltdown = false;
    int outages = 0;
    float fuel = 0;
};

// Starts the record at the run as it stands (nothing recorded of it yet).
SessionRecording StartRecording(const plant::UnattendedRun& run);

// After a pass the log would record: its hour, and an evacuation, a turbine trip, a
// meltdown or a forced outage begun in it. An outage is forced unless it refuelled the core
// (a refuelling is planned, whatever it repairs on the side); it is recorded at the first
// hour after it, as the pass that starts it is not recorded.
void RecordPass(SessionRecording& r, const plant::UnattendedRun& run);

// At the run's end: a lethal dose is a happening of the last hour.
void RecordEnding(SessionRecording& r, const plant::UnattendedRun& run, plant::RunOutcome outcome);

}  // namespace simulator
