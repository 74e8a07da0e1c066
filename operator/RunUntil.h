#pragma once
// The RUN UNTIL command's rule for moving the last day of the run. Called by the command
// interpreter for a line that starts with "RUN UNTIL".

#include <string_view>

#include "screen/Simulator.h"

namespace op {

// The number after `word` in desk.commandText (its floor; no number gives 0) becomes
// runLength when it lies in 1..2000 and beyond the current day; otherwise runLength stays.
// Either way messageText says the run length in force, for five seconds.
void SetRunUntil(screen::Simulator& sim, std::string_view word);

}  // namespace op
