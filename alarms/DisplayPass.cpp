#include "alarms/DisplayPass.h"

#include "alarms/Annunciator.h"
#include "alarms/MessageStage.h"
#include "alarms/RadiationView.h"
#include "screen/Gauges.h"
#include "screen/KeyTrap.h"
#include "screen/Reports.h"
#include "screen/StatusLine.h"

namespace alarms {

screen::CycleEntry DisplayPassStart(screen::Simulator& sim) {
    sim.cycle.cyclePhase = 2;
    RefreshAnnunciator(sim);
    screen::StepBoundary(sim);
    if (sim.cycle.fullRedraw == 1) {
        screen::DrawStatusLine(sim);
        screen::StepBoundary(sim);
        if (sim.display.viewSelect > 1) return screen::CycleEntry::MessageStage;
    }
    return screen::CycleEntry::ViewPass;
}

void DrawSelectedView(screen::Simulator& sim) {
    sim.cycle.cyclePhase = screen::ViewPhase(sim.display.viewSelect);
    switch (sim.display.viewSelect) {
        case 1:
            screen::DrawGaugeValues(sim);
            break;
        case 2:
        case 3:
        case 4: screen::DrawSelectedReport(sim); break;
        case 5: DrawRadiationView(sim); break;
        default: break;
    }
    screen::StepBoundary(sim);
}

void RedrawForAction(screen::Simulator& sim) {
    sim.cycle.returnAfterView = 1;
    if (DisplayPassStart(sim) == screen::CycleEntry::ViewPass) DrawSelectedView(sim);
    RunMessageStage(sim);
}

}  // namespace alarms
