#pragma once
// Where the hourly cycle stands, as the control room keeps it: the section now running
// (the point a key action resumes at), the rebuild and redraw requests between the
// sections, and whether the message stage has armed the keys since the last key action.

#include <cstdint>

#include "screen/DisplayState.h"

namespace screen {

struct CycleState {
    // The section of the pass now running, recorded by the cycle's sections as they start:
    // 1 the plant computation, 2 the annunciator, 3 the gauge view, 4 to 7 the other views,
    // 9 the message stage. A key action resumes the cycle at the start of that section.
    int16_t cyclePhase = 0;
    // The screen was rebuilt: the next display pass redraws everything.
    bool fullRedraw = false;
    // An action redrew the display pass from inside itself: the message stage returns at
    // once.
    bool returnAfterView = false;
    // The message stage has armed the keys since the last key action. The controller's
    // automatic control and the operator's exposure act only then (the hour's input).
    bool keysArmed = false;
    // Time of day the last displayed hour's pace started from (its display pass); the next
    // hour waits out the rest of that hour's real time. FREEZE moves it on by the time
    // the plant stood frozen.
    double paceStart = 0;
};

// The section of a view: 3 for the gauge panel, else the view's number + 2.
inline int16_t ViewPhase(View viewSelect) {
    return static_cast<int16_t>(viewSelect == View::Gauges ? 3 : static_cast<int16_t>(viewSelect) + 2);
}

}  // namespace screen
