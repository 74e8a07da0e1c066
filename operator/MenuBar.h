#pragma once
// The menu bar on row 25: the legend of the function keys on one of two pages. Drawn by
// ResumeCycle at the end of every key action and by BeginHour after a screen rebuild.

#include <cstdint>

#include "screen/Simulator.h"

namespace op {

// "F" followed by n, in bright white on black; the foreground then goes back to the bar's
// colour (the palette's menuBar).
void DrawKeyName(screen::Simulator& sim, int16_t n);

// The page of menuPage, exactly 80 characters from row 25 column 1, so either page covers
// the other completely. The screen never scrolls on the last cell. Leaves the foreground at
// textColour.
void DrawMenuBar(screen::Simulator& sim);

}  // namespace op
