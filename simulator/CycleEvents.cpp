#include "simulator/CycleEvents.h"

#include "operator/Outage.h"
#include "screen/KeyTrap.h"

namespace simulator {

void CycleEvents::StartOutage() { op::RunOutage(sim); }
void CycleEvents::StepBoundary() { screen::StepBoundary(sim); }

}  // namespace simulator
