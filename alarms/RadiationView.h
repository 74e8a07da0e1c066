#pragma once
// View 5 of the view panel: six radiation detector readings as bar graphs on one scale of
// 41 positions (columns 7 to 47): 1-20 normal, 21-27 caution, 28-41 danger.

#include <cstdint>
#include <string_view>

#include "screen/Simulator.h"

namespace alarms {

// Called by the display pass while viewSelect is 5 (the pass has set the RadiationView section), into a
// view panel already cleared. The caller goes on with the message stage.
void DrawRadiationView(screen::Simulator& sim);

// One detector line at (row, column): the 4-character label in white, ":" in grey, then up to 41
// positions coloured by zone, each the bar character or a blank.
void DrawDetectorBar(screen::Simulator& sim, int16_t row, int16_t column, int16_t reading, std::string_view label,
                     char barCharacter);

}  // namespace alarms
