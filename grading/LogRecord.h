#pragma once
// A session's record made from its run log, line by line: the one way every program makes
// it (the simulator as it writes each line, the evaluation from the file it wrote), so that
// the same session has the same grade wherever it is graded.
//
// Each line gives the hour's values (every parameter is a column of the log), what acted in
// the pass (the events column: "operator: SCRAM" is a command of the trainee's, "operator:
// rods set to 5" a set point, "scenario: ..." a scheduled event, "controller: ..." the
// automatic controller) and what began in it: an evacuation, a turbine trip and a meltdown
// when their columns turn on (or are on in the first line), a lethal dose at the first line
// whose exposure reaches it, and a forced outage at the line
// whose events say an outage started (the line shows the plant as the outage left it) when
// the core's fuel is no higher than on the line before (a refuelling is planned, whatever it
// repairs on the side; an outage on the first line cannot be told and is not counted).

#include <array>
#include <string_view>
#include <vector>

#include "common/RunLogColumns.h"
#include "grading/SessionRecord.h"

namespace grading {

using LogFigures = std::array<double, common::kLogColumnCount>;

struct LogRecording {
    SessionRecord record;
    bool started = false;
    // What the line before showed, to see each happening once, when it begins.
    bool evacuating = false;
    bool turbineTrip = false;
    bool meltdown = false;
    bool lethalDose = false;
    double fuel = 0;
};

// Adds one line of the log: its number columns' figures (the text columns' places unused)
// and its events column's text.
void AddLogLine(LogRecording& r, const LogFigures& figures, std::string_view events);

// The events of one events column, at the hour given.
std::vector<SessionEvent> EventsOfLine(const Moment& at, std::string_view events);

}  // namespace grading
