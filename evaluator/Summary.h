#pragma once
// The summary of the run under the verdict (rows 9 to 22), and the exit prompt on row 24.

#include "evaluator/Evaluation.h"
#include "platform/TextScreen.h"

namespace evaluator {

// Labels in textColour, values in bright white; rows 9 to 18 through the report field
// printer, rows 19 to 22 right after their labels.
void DrawSummary(platform::TextScreen& screen, const Evaluation& ev);
void DrawExitPrompt(platform::TextScreen& screen, platform::Colour textColour);

}  // namespace evaluator
