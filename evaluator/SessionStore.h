#pragma once
// The judged session kept in the trainee records. Storing it is part of the hand-over: the
// run file goes only once the record is stored, so a record the database cannot take now
// (locked, server down, disk full) leaves the run to be judged and stored at the next start.
// The run id is kept in a pending file beside the run file until then, so that a session
// stored once and judged again (ended between the store and the run file's removal) is not
// stored twice.

#include <string>
#include <vector>

#include "evaluator/Evaluation.h"
#include "trainees/SessionRecord.h"

namespace evaluator {

// The file that holds the run id of the run file waiting to be stored.
inline constexpr const char* kPendingRecordFile = "TALVERNS.RID";
// The records database when the simulator's options name none.
inline constexpr const char* kDefaultRecords = "TALVERN.DB";

// Who is at the desk: --trainee, else the login name, else "unknown".
std::string TraineeOf(const std::vector<std::string>& simulatorOptions);

// The record of the judged run, without its run id and times, with the exercise's grade
// (GradeExercise; null for a run graded by no criteria).
trainees::SessionRecord RecordOf(const Evaluation& ev, const std::vector<std::string>& simulatorOptions,
                                 const ExerciseGrade* grade);

// Stores the judged session where --records says (else kDefaultRecords). "" when it is
// stored, or was already; else one printable line saying why the session stays pending.
std::string StoreSession(const Evaluation& ev, const std::vector<std::string>& simulatorOptions,
                         const ExerciseGrade* grade);

// Once the run file is gone: its pending file goes too.
void ForgetPendingSession();

}  // namespace evaluator
