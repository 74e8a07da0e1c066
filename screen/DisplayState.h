#pragma once
// What the control-room screen keeps between hours: the colour scheme, the message texts,
// the view shown and the real-time clocks. Plant and run quantities stay in PlantState.

#include <cstdint>
#include <string>

#include "platform/Colour.h"

namespace screen {

struct DisplayState {
    int16_t monoDisplay = 0;
    platform::Colour textColour = platform::Colour::LightCyan;
    int16_t viewChanged = 0;
    int16_t tempsUnchanged = 0;
    std::string shownMessage;
    std::string messageText;
    int16_t messagePause = 0;
    std::string elapsedTimeText;
    std::string bestScoreText;

    // The view in the work area: 1 gauge panel, 2 damage assessment, 3 performance records,
    // 4 financial records, 5 radiation detectors.
    int16_t viewSelect = 1;
    // The automatic view cycling after 15 idle seconds (the status line's VIEW).
    int16_t autoView = 0;
    // Time of day of the last key action or rebuild, for the idle view cycling.
    float lastKeyTime = 0;
    // The run's wall-clock duration: the time of day it started and the seconds since.
    float runStartClock = 0;
    float elapsedSeconds = 0;
};

}  // namespace screen
