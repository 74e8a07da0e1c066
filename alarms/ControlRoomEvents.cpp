/*
 * Forwards the plant model's requests to the alarm, screen and clock functions, acting on the
 * simulator it holds by reference.
 */
#include "alarms/ControlRoomEvents.h"

#include "alarms/AlarmSounds.h"
#include "screen/KeyTrap.h"
#include "screen/StatusLine.h"

namespace alarms {

// The qualified name is needed: a plain Siren would find this member instead of the free function.
void ControlRoomEvents::Siren() { alarms::Siren(sim); }
void ControlRoomEvents::SuspendKeys() { screen::SuspendKeys(sim); }
void ControlRoomEvents::ArmKeys() { screen::ArmKeys(sim); }
void ControlRoomEvents::StatusLineChanged() { screen::DrawStatusLine(sim); }
float ControlRoomEvents::TimeOfDay() { return sim.io.TimeOfDay(); }

}  // namespace alarms
