#pragma once
// The screen rebuilt whole.

#include "screen/Simulator.h"

namespace screen {

// Clears the screen and draws what does not change from hour to hour; sets fullRedraw.
// The caller continues with the display pass.
void RebuildScreen(Simulator& sim);

}  // namespace screen
