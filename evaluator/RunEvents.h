#pragma once
// What happened in a run, found in its log line by line: the events the report marks on
// its charts and lists in its table.
//
// - An outage: the clock jumps by a day or more between two lines (the repair and
//   refuelling days are not logged), except the 27 hours a pretest takes; or the fuel goes
//   back to 100 %.
// - An action: the rods, a pump's rate (PCP, SCP, ACP) or the demand differs from the line
//   before. In a log that names what acted in each pass, only on a line with an operator's
//   entry and for a set point the controller does not say it moved: the trainee's own
//   actions; in an older log, whoever set them. Changes on lines one after the other are
//   one action, from the set points before the first to those after the last. Not on the
//   first line after an outage, which starts the plant afresh.
// - A failure: the status message becomes one that reports a failed pump or pump power, a
//   coolant leak or accident, or a radiation leak. One on the log's first line was already
//   under way when the logged hours began (a leak in the snapshot an exercise resumes): it
//   is present at the start, not a new failure.
// - A message: the status message becomes another one. Numbers in a message do not make it
//   another (a countdown of days, the hours of emergency power left).

#include <cstddef>
#include <string>
#include <vector>

#include "evaluator/RunLogReader.h"

namespace evaluator {

enum class EventKind { Outage, Action, Failure, Message };

struct RunEvent {
    size_t hour = 0;   // index of its line in RunLog::hours
    size_t until = 0;  // index of its last line: an action may go on for hours
    EventKind kind = EventKind::Outage;
    std::string text;  // UTF-8
    bool atStart = false;  // a failure present at the log's start, not one that happened in it
};

// The hours a pretest runs without a line of the log.
inline constexpr double kPretestHours = 27;

// The events in the order of the log; on one line, in the order of EventKind.
std::vector<RunEvent> FindRunEvents(const RunLog& log);

// True when the status message reports a failure.
bool IsFailureMessage(const std::string& message);

// A logged status message as UTF-8: the log's own UTF-8, or the code page 437 bytes of a log
// written before the log was UTF-8.
std::string MessageText(const std::string& message);

}  // namespace evaluator
