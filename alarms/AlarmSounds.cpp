/*
 * Each sound is a fixed run of Tone or Bell calls on the simulator's io, without state of its own,
 * so callers can chain them in any order.
 */
#include "alarms/AlarmSounds.h"

namespace alarms {

namespace {
constexpr double kAlarmPauseSeconds = 0.030;
}

void ClickTone(screen::Simulator& sim) { sim.io.Tone(1300, 1); }

void RisingAlarm(screen::Simulator& sim) {
    for (int round = 0; round < 10; ++round) {
        for (double hz : {144.0, 444.0, 744.0}) sim.io.Tone(hz, 0.3);
    }
}

void FallingAlarm(screen::Simulator& sim) {
    for (int round = 0; round < 10; ++round) {
        for (double hz : {2999.0, 2399.0, 1799.0, 1199.0}) sim.io.Tone(hz, 0.3);
    }
}

void Siren(screen::Simulator& sim) {
    // The sweep down has 16 tones and the sweep up 39, which makes 3.2 + 15.6 = 18.8 ticks, about
    // one second.
    for (int hz = 800; hz >= 320; hz -= 32) sim.io.Tone(hz, 0.2);
    for (int hz = 800; hz <= 1484; hz += 18) sim.io.Tone(hz, 0.4);
}

void TripleBeep(screen::Simulator& sim) {
    for (int i = 0; i < 3; ++i) sim.io.Bell();
}

void AlarmPause(screen::Simulator& sim) { sim.io.WaitTicks(kAlarmPauseSeconds * platform::kTicksPerSecond); }

}  // namespace alarms
