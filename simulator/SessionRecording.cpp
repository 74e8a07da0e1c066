/*
 * Hands a pass's log figures and events text to the grade's record, which starts out empty.
 */
#include "simulator/SessionRecording.h"

#include "simulator/RunLog.h"

namespace simulator {

SessionRecording StartRecording(const plant::UnattendedRun&) { return {}; }

void RecordPass(SessionRecording& r, const plant::UnattendedRun& run) {
    grading::AddLogLine(r, RunLogFigures(run.plant), RunLogEvents(run.passEvents));
}

}  // namespace simulator
