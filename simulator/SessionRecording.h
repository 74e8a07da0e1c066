#pragma once
// The record of a session that its grade is computed from, taken as the run goes, from the
// lines the run log has (or would have) for its passes: the figures as the log writes them
// and the events column, read the way the evaluation reads the log file, so that a grade
// from the log is the same grade.

#include <array>
#include <cstdint>

#include "grading/LogRecord.h"
#include "plant/PlantState.h"
#include "plant/UnattendedRun.h"

namespace simulator {

struct SessionRecording : grading::LogRecording {};

// Starts the record of a run (nothing recorded of it yet).
SessionRecording StartRecording(const plant::UnattendedRun& run);

// After a pass the log records: its line's figures and events.
void RecordPass(SessionRecording& r, const plant::UnattendedRun& run);

}  // namespace simulator
