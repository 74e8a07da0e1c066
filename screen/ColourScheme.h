#pragma once
// The control room's colour scheme: colour or monochrome, chosen at start-up and by the COLOR
// and MONO commands, and the colours of the temperatures.

#include "screen/Simulator.h"

namespace screen {

// Chooses the colour or monochrome scheme (monoDisplay, textColour).
void ChooseColourScheme(Simulator& sim, bool colour);

// Sets the foreground for a temperature (colour scheme only; monochrome leaves it).
void TemperatureColour(Simulator& sim, float t);

}  // namespace screen
