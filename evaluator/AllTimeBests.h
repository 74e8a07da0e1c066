#pragma once
// The three all-time records (score, output, profit): each one the run beats strictly is
// celebrated on a screen of its own that waits for a key before the next check. All of them
// are saved in the high-score file in one write before the first screen and before the run
// file is deleted, so that a program ended on any screen has lost no record.

#include <string>

#include "evaluator/Evaluation.h"
#include "platform/Platform.h"

namespace evaluator {

enum class AllTimeBest { Score, Output, Profit };

// The congratulation boxes with the record's three lines and its old and new values
// (already formatted; the screen adds the unit), drawn over whatever is on the screen.
void DrawAllTimeBestScreen(platform::TextScreen& screen, const Evaluation& ev, AllTimeBest record, const std::string& oldValue,
                      const std::string& newValue);

// Which records the run breaks (strictly greater; the score compared as a real), and the
// bests once they are all taken.
struct BeatenBests {
    bool score = false, output = false, profit = false;
    common::HighScores after;
};
BeatenBests FindBeatenBests(const common::RunRecord& run, const common::HighScores& best);

// Writes the bests with every record the run breaks (nothing when it breaks none). A failed
// write throws EvaluationError at the location of the first broken record.
void SaveAllTimeBests(platform::Platform& io, const Evaluation& ev);

// The three checks in order, each broken record shown on its screen; ev.best takes the new
// values one by one.
void CheckAllTimeBests(platform::Platform& io, Evaluation& ev);

}  // namespace evaluator
