#pragma once
// The sound of a refused key action (the gauge key on the gauge panel, the next-view keys
// while the neutron shield is on). Called by the view changes.

#include "screen/Simulator.h"

namespace screen {

// Five times 80 Hz, 1000 Hz and 75 Hz, about a third of a clock tick each; silent while the
// sound is off.
void RefusalBuzz(Simulator& sim);

}  // namespace screen
