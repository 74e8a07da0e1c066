#include "simulator/SessionRecording.h"

#include <string>

#include "common/RunLogColumns.h"
#include "simulator/RunLog.h"

namespace simulator {

SessionRecording StartRecording(const plant::UnattendedRun&) { return {}; }

void RecordPass(SessionRecording& r, const plant::UnattendedRun& run) {
    std::string events;
    for (const std::string& e : run.passEvents) {
        if (!events.empty()) events += common::kLogEntrySeparator;
        events += e;
    }
    grading::AddLogLine(r, RunLogFigures(run.plant), events);
}

}  // namespace simulator
