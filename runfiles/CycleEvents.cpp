#include "runfiles/CycleEvents.h"

#include "alarms/Sounds.h"
#include "operator/Outage.h"
#include "screen/CycleJump.h"
#include "screen/KeyTrap.h"
#include "screen/Screen.h"

namespace runfiles {

void CycleEvents::Siren() { alarms::Siren(sim); }
void CycleEvents::SuspendKeys() { screen::SuspendKeys(sim); }
void CycleEvents::ArmKeys() { screen::ArmKeys(sim); }
void CycleEvents::RunPretest() {}
void CycleEvents::StartOutage() { op::RunOutage(sim); }
void CycleEvents::EndRun() { throw screen::CycleJump{screen::CycleEntry::EndRun}; }
void CycleEvents::StatusLineChanged() { screen::DrawStatusLine(sim); }
float CycleEvents::TimeOfDay() { return sim.io.TimeOfDay(); }
void CycleEvents::StepBoundary() { screen::StepBoundary(sim); }

}  // namespace runfiles
