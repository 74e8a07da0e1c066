#pragma once
// Grading a recorded exercise again:
//   TALVERN.002 --grade JOURNAL [SCENARIO]
// checks the journal (it must be the journal of a session started from a scenario with
// criteria, and, with SCENARIO, from that very scenario: the journal names its start file by
// its SHA-256), then hands over to the simulator beside the program, which replays the
// journal without a screen (TALVERN.001 --headless --replay JOURNAL) and prints the replay's
// line and the grade, as a run without a screen prints them, from the same log lines the
// control room's log holds. A refusal is one line on standard error with status 2 (1 when a
// file cannot be read).

#include <string>
#include <vector>

#include "evaluator/ReportCommand.h"

namespace evaluator {

// True when the program's first argument is --grade.
bool IsGradeCommand(const std::vector<std::string>& arguments);

// The check before the hand-over: status 0 with the simulator's arguments in `replay`, or the
// refusal.
CommandOutcome PrepareGradeCommand(const std::vector<std::string>& arguments, std::vector<std::string>& replay);

}  // namespace evaluator
