#pragma once
// What the control-room screen keeps between hours: the colour scheme, the message texts,
// the view shown and the real-time clocks. Plant and run quantities stay in PlantState.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Colour.h"

namespace screen {

// The view in the work area; the last four are the reports.
enum class View : int16_t {
    Gauges = 1,
    DamageAssessment = 2,
    PerformanceReport = 3,
    FinancialReport = 4,
    RadiationDetectors = 5,
};

// The reports run in a ring: the one after `view` (the first report after the gauges) and
// the one before it (the last report before the first one or the gauges).
constexpr View NextReport(View view) {
    return view == View::RadiationDetectors ? View::DamageAssessment
                                            : static_cast<View>(static_cast<int16_t>(view) + 1);
}
constexpr View PreviousReport(View view) {
    return view <= View::DamageAssessment ? View::RadiationDetectors
                                          : static_cast<View>(static_cast<int16_t>(view) - 1);
}

struct DisplayState {
    bool monoDisplay = false;
    platform::Colour textColour = platform::Colour::LightCyan;
    bool viewChanged = false;
    bool tempsUnchanged = false;
    std::string shownMessage;
    // The hour's message as the run log records it: the status row's text chosen by the
    // message stage, or a notice of the program's own; never what a view put on the line.
    std::string logMessage;
    // What acted in the pass under way, for the log's events column: "source: words" each
    // (common::LogEntry), emptied when the pass's line is written.
    std::vector<std::string> logEvents;
    std::string messageText;
    int16_t messagePause = 0;
    std::string elapsedTimeText;
    std::string bestScoreText;

    // The view in the work area.
    View viewSelect = View::Gauges;
    // The automatic view cycling after 15 idle seconds (the status line's VIEW).
    bool autoView = false;
    // Time of day of the last key action or rebuild, for the idle view cycling.
    float lastKeyTime = 0;
    // The run's wall-clock duration: the time of day it started and the seconds since.
    float runStartClock = 0;
    float elapsedSeconds = 0;

    // Nobody sees the grid (a replay without a screen): the hour's annunciator, selected
    // view and schematic are not drawn. Nothing reads those cells back; the message row,
    // which the message stage does read back, is drawn as always.
    bool unseen = false;
};

}  // namespace screen
