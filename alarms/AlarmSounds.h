#pragma once
// The alarm sounds of the control room. Each plays at once, whatever soundOn says: the
// callers (the message stage, the alarm test, the final shutdown's siren) decide whether
// the sound is on. A tone is a frequency in Hz for a duration in 18.2 Hz clock ticks.

#include "screen/Simulator.h"

namespace alarms {

// One short click, 1300 Hz for a tick: the temperatures moved this hour.
void ClickTone(screen::Simulator& sim);
// Ten rounds of 144, 444, 744 Hz: a first-time alarm (leak, damage, coolant, fuel).
void RisingAlarm(screen::Simulator& sim);
// Ten rounds of 2999, 2399, 1799, 1199 Hz: heavy damage or critical fuel.
void FallingAlarm(screen::Simulator& sim);
// A sweep down from 800 to 320 Hz and up from 800 to 1484 Hz: shutdown and meltdown.
void Siren(screen::Simulator& sim);
// Three terminal bells: each hour of an evacuation.
void TripleBeep(screen::Simulator& sim);
// The short silence between alarm sounds, about 30 ms; a blocking wait, keys stay queued.
void AlarmPause(screen::Simulator& sim);

}  // namespace alarms
