/*
 * Plays a fixed pattern of fifteen tones, unless the plant's sound is switched off.
 */
#include "screen/RefusalBuzz.h"

namespace screen {

void RefusalBuzz(Simulator& sim) {
    if (!sim.plant.soundOn) return;
    for (int i = 0; i < 5; ++i) {
        sim.io.Tone(80, 0.3);
        sim.io.Tone(1000, 0.23);
        sim.io.Tone(75, 0.3);
    }
}

}  // namespace screen
