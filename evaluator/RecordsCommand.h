#pragma once
// Reading the trainee records back on the command line, without a screen:
//   TALVERN.002 --history NAME [--records DB]
// prints a trainee's sessions as a table, oldest first (when it ended, the exercise, the
// verdict, the grade, passed or not, the score), and
//   TALVERN.002 --class [CLASS] [--records DB]
// prints each trainee of a class against each exercise: the best and the last grade, passed
// or not, and how many sessions (without CLASS, the sessions kept without a class).
// Records that do not exist yet are one line saying so, and are not created. A refusal is
// one line on standard error: status 2 for wrong arguments, 1 when the records cannot be
// opened or read.

#include <string>
#include <vector>

#include "evaluator/ReportCommand.h"

namespace evaluator {

// True when the program's first argument is --history or --class.
bool IsRecordsCommand(const std::vector<std::string>& arguments);

CommandOutcome RunRecordsCommand(const std::vector<std::string>& arguments);

}  // namespace evaluator
