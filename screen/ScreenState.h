#pragma once
// What the control-room screen keeps between hours: the colour scheme, the message texts
// and the view bookkeeping. Plant and run quantities stay in PlantState.

#include <cstdint>
#include <string>

namespace screen {

struct ScreenState {
    int16_t monoDisplay = 0;
    int16_t textColour = 11;
    int16_t onColour = 12;
    int16_t offColour = 8;
    int16_t viewChanged = 0;
    int16_t tempsUnchanged = 0;
    std::string shownMessage;
    std::string messageText;
    int16_t messagePause = 0;
    std::string elapsedTimeText;
    std::string bestScoreText;
};

}  // namespace screen
