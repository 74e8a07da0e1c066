#pragma once
// The fixed frame of the plant schematic: the containment building with its two pipe gaps,
// the reactor vessel with the five rod guides and the core barrel. Drawn once per screen
// rebuild; the live diagram is drawn over and inside it by the schematic refresh.

#include "screen/Simulator.h"

namespace screen {

// Bright white on black; the foreground is set back to textColour afterwards.
void DrawSchematicFrame(Simulator& sim);

}  // namespace screen
