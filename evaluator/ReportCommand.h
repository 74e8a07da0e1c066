#pragma once
// Writing the run report, two ways:
//   TALVERN.002 --report LOG [OUT.html] [--trainee NAME] [--seed N] [--exercise TITLE]
// makes the report of a log on the command line, without a screen; and the evaluation,
// handed the simulator's --log, writes the report of the run it has just judged beside the
// log, with its verdict and summary.
//
// The command exits 0 with one line on standard output naming the report, or with one line
// on standard error and nothing written: 1 when a file cannot be read or written, 2 when
// the arguments or the log's contents are wrong ("TALVERN.002: run.csv line 17: ...").

#include <string>
#include <vector>

#include "evaluator/Evaluation.h"

namespace evaluator {

struct ExerciseGrade;

// True when the program's arguments ask for a report (one of them is --report).
bool IsReportCommand(const std::vector<std::string>& arguments);

struct CommandOutcome {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};
CommandOutcome RunReportCommand(const std::vector<std::string>& arguments);

// The report's name for a log: its extension replaced by .html ("run.csv" gives
// "run.html"), or .html added to a name without one.
std::string ReportNameFor(const std::string& logName);

// The arguments the simulator handed over without the name of the log it wrote
// (common::kWrittenLogArgument and its value): the options to start it again with.
std::vector<std::string> WithoutWrittenLog(const std::vector<std::string>& handedOver);

// At the end of the evaluation: the report of the run, made from the log the simulator
// names as written (beside it, run-2.csv: run-2.html), or when it names none (a run it
// handed over from an earlier session) from the log its --log option names. Returns "" when written or not asked for, else the line saying why not; never
// throws and draws nothing. An exercise's grade, when given, heads the report.
std::string WriteEvaluationReport(const Evaluation& ev, const std::vector<std::string>& simulatorOptions,
                                  const ExerciseGrade* grade = nullptr);

}  // namespace evaluator
