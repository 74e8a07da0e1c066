#pragma once
// Arming and suspending the operator's keys, and the step boundaries of the hourly cycle
// at which an armed key interrupts it. Everything that must not be interrupted suspends
// the keys around itself; the message stage arms them again.

#include "screen/Simulator.h"

namespace screen {

inline void ArmKeys(Simulator& sim) { sim.keysEnabled = true; }
inline void SuspendKeys(Simulator& sim) { sim.keysEnabled = false; }

// Called between two steps of the cycle. May not return: a key action ends by resuming the
// cycle at the start of the interrupted section (a CycleJump).
inline void StepBoundary(Simulator& sim) {
    if (sim.keysEnabled && sim.checkKeys) sim.checkKeys(sim);
}

}  // namespace screen
