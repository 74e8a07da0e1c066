#pragma once
// The three all-time records (score, output, profit): each one the run beats strictly is
// celebrated on a screen of its own, saved at once in the high-score file, and waits for a
// key before the next check.

#include <string>

#include "evaluator/Evaluation.h"
#include "platform/Platform.h"

namespace evaluator {

enum class Record { Score, Output, Profit };

// The congratulation boxes with the record's three lines and its old and new values
// (already formatted; the screen adds the unit), drawn over whatever is on the screen.
void DrawRecordScreen(platform::TextScreen& screen, const Evaluation& ev, Record record, const std::string& oldValue,
                      const std::string& newValue);

// The three checks in order. A failed write of the high-score file throws EvaluationError.
void CheckRecords(platform::Platform& io, Evaluation& ev);

}  // namespace evaluator
