#pragma once
// The grade of an exercise with criteria, as the evaluation gives it: the criteria read again
// from the scenario file the simulator's options name (--scenario), the session's record made
// from the log the run wrote (--written-log, else --log), line by line as the simulator makes
// it, so that the control room's session has the grade a run without a screen gives it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/RunLogReader.h"
#include "grading/Criteria.h"
#include "grading/Grade.h"

namespace evaluator {

struct ExerciseGrade {
    std::string scenario;  // the scenario file
    grading::Criteria criteria;
    // The grade, or why there is none (no log, a log that cannot be read).
    std::optional<grading::Grade> grade;
    std::string ungraded;
};

// The value of an option in the simulator's options (--name VALUE or --name=VALUE), the last
// one given; "" when it is not given.
std::string SimulatorOption(const std::vector<std::string>& simulatorOptions, std::string_view name);

// The scenario file and the log the options name ("" when they name none).
std::string ScenarioOption(const std::vector<std::string>& simulatorOptions);
std::string WrittenLogOption(const std::vector<std::string>& simulatorOptions);

// Reads pass_mark and the criteria of a scenario file (outside input: a regular file, at
// most as large as a scenario may be, every key checked). "" or the one line that refuses it.
std::string ReadScenarioCriteria(const std::string& file, grading::Criteria& out);

// The session's grade from its log.
grading::Grade GradeLog(const grading::Criteria& criteria, const RunLog& log);

// For options that name a scenario with criteria: its grade, or why it has none (no log, a
// log that cannot be read). None for any other run, and when the scenario file cannot be
// read again.
std::optional<ExerciseGrade> GradeExercise(const std::vector<std::string>& simulatorOptions);

}  // namespace evaluator
