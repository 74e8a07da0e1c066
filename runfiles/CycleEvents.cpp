/*
 * Forwards the cycle's outage and step-boundary events, handing over the simulator they act on.
 */
#include "runfiles/CycleEvents.h"

#include "operator/Outage.h"
#include "screen/KeyTrap.h"

namespace runfiles {

void CycleEvents::StartOutage() { op::RunOutage(sim); }
void CycleEvents::StepBoundary() { screen::StepBoundary(sim); }

}  // namespace runfiles
