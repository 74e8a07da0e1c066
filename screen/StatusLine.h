#pragma once
// The status line (row 6: the mode indicators) and the run's elapsed clock.

#include "screen/Simulator.h"

namespace screen {

// The eight mode indicators of row 6.
void DrawStatusLine(Simulator& sim);
// elapsedTimeText (hh:mm:ss) and elapsedSeconds from runStartClock; until the first hour
// has been counted (clockRunning 0) the start is moved to now.
void UpdateElapsedClock(Simulator& sim);

}  // namespace screen
