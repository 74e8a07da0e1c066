#pragma once
// Arming and suspending the operator's keys, the step boundaries of the hourly cycle at
// which an armed key interrupts it, and the tick-counted wait that the outage screens, the
// pretest and the per-hour delay share. Everything that must not be interrupted suspends
// the keys around itself; the message stage arms them again.

#include <cstdint>

#include "screen/Simulator.h"

namespace screen {

// A key pressed while the keys were suspended was typing for the action that ran then, or
// for nobody: it never starts an action later, so arming discards what is still waiting.
// Only the keys typed after a view or menu key of this displayed hour are kept: that action
// had no question for them, so they are the operator's next action.
inline void ArmKeys(Simulator& sim) {
    if (!sim.keysEnabled) {
        if (sim.desk.keepKeysAfter != 0) {
            sim.io.FlushKeyboardThrough(sim.desk.keepKeysAfter);
        } else {
            sim.io.FlushKeyboard();
        }
    }
    sim.keysEnabled = true;
}
inline void SuspendKeys(Simulator& sim) { sim.keysEnabled = false; }

// Where the run could be saved (between the cycle's sections, at an armed step boundary, in
// an action waiting for a key): a program asked from outside to end keeps its session and
// ends there. Returns only when it was not asked.
inline void EndIfAsked(Simulator& sim) {
    if (!sim.io.EndAsked()) return;
    const std::string lastLine = sim.keepSession ? sim.keepSession() : std::string();
    sim.io.EndAsAsked(lastLine);
}

// Called between two steps of the cycle, every step before it complete. A key action
// started here does not return: it throws a CycleJump out of the section it interrupted,
// which is abandoned half done (screen/CycleJump.h); and the program may end here when asked
// to (EndIfAsked).
inline void StepBoundary(Simulator& sim) {
    if (!sim.keysEnabled) return;
    EndIfAsked(sim);
    if (sim.checkKeys) sim.checkKeys(sim);
}

// Waits about n seconds counted in clock ticks: n x 18 ticks, plus n div 5 more (1 gives 18
// ticks, 5 gives 91). Keys typed meanwhile stay queued; a key does not shorten the wait.
inline void WaitSeconds(Simulator& sim, int16_t n) {
    if (n <= 0) return;
    sim.io.WaitTicks(static_cast<double>(n) * 18.0 + static_cast<double>(n / 5));
}

}  // namespace screen
