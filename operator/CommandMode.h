#pragma once
// Command mode, the F7 key action: "Enter Simulator Command: " on row 23, one typed line at a
// time carried out from the command table and answered on the message line, until an empty
// line or Esc, or a command that leaves the prompt by itself. The clock stands still while
// the prompt is open.

#include "operator/CommandTable.h"
#include "screen/Simulator.h"

namespace op {

// Carries out keys.commandText: the first matching row whose condition holds runs with its
// pause in messagePause; a line that matches none answers commandText +
// " <-- ??? INVALID COMMAND ???" for 5 s. Returns how command mode goes on (the shield's row
// already resolved to Prompt or Rebuild; shieldRebuild is cleared).
Then ExecuteCommand(screen::Simulator& sim);

// The answer after a command that keeps the prompt: the message with its pause, the status
// line, the schematic's controls and, while the gauges were being drawn (GaugeView), the
// display pass again so that tiles and gauges show the command's effect at once.
void AnswerStep(screen::Simulator& sim);

// F7. Ends with ResumeCycle (which returns only outside the cycle), a rebuild, or a sequence
// of its own (outage, end of run, program end or restart).
void RunCommandMode(screen::Simulator& sim);

}  // namespace op
