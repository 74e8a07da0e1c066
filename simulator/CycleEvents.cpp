/*
 * Passes the plant computation's calls on to the operator code, keeping the cycle's section mark
 * and the outage's resume point for afterwards.
 */
#include "simulator/CycleEvents.h"

#include "operator/Outage.h"
#include "operator/Pretest.h"
#include "screen/KeyTrap.h"

namespace simulator {

void CycleEvents::RunPretest() {
    const screen::CycleSection phase = sim.cycle.cyclePhase;
    op::RunPretest(sim);
    sim.cycle.cyclePhase = phase;
}
void CycleEvents::StartOutage() { afterOutage = op::RunOutage(sim); }
void CycleEvents::StepBoundary() { screen::StepBoundary(sim); }

}  // namespace simulator
