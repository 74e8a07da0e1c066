#pragma once
// Where the hourly cycle stands, as the control room keeps it: the section now running
// (the point a key action resumes at), the rebuild and redraw requests between the
// sections, and whether the message stage has armed the keys since the last key action.

#include <cstdint>

#include "screen/DisplayState.h"

namespace screen {

// The section of the pass now running, recorded by the cycle's sections as they start; a
// key action resumes the cycle at the start of that section. The numbers are written beside
// every key in a journal and must not change.
enum class CycleSection : int16_t {
    None = 0,  // no section has started: the cycle is not running
    PlantHour = 1,
    Annunciator = 2,
    GaugeView = 3,
    DamageView = 4,
    PerformanceView = 5,
    FinancialView = 6,
    RadiationView = 7,
    MessageStage = 9,
};

// The section's number as a journal writes it.
inline int SectionNumber(CycleSection section) { return static_cast<int>(section); }

struct CycleState {
    CycleSection cyclePhase = CycleSection::None;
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

// The section of a view: the gauge panel's, else the report's or the detectors'.
inline CycleSection ViewSection(View viewSelect) {
    return viewSelect == View::Gauges ? CycleSection::GaugeView
                                      : static_cast<CycleSection>(static_cast<int16_t>(viewSelect) + 2);
}

}  // namespace screen
