/*
 * Runs the drawing part of an hour: DisplayPassStart draws the tiles and names the section that
 * follows, and DrawSelectedView draws the chosen view. RedrawForAction chains both with the
 * message stage for callers that want one immediate redraw. A step boundary follows each part.
 */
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
    sim.cycle.cyclePhase = screen::CycleSection::Annunciator;
    RefreshAnnunciator(sim);
    screen::StepBoundary(sim);
    if (sim.cycle.fullRedraw) {
        screen::DrawStatusLine(sim);
        screen::StepBoundary(sim);
        if (sim.display.viewSelect != screen::View::Gauges) return screen::CycleEntry::MessageStage;
    }
    return screen::CycleEntry::ViewPass;
}

void DrawSelectedView(screen::Simulator& sim) {
    // Set before the unseen test, so the section is recorded even when nothing is drawn.
    sim.cycle.cyclePhase = screen::ViewSection(sim.display.viewSelect);
    if (sim.display.unseen) {
        // Undrawn, the performance report still read the elapsed clock, which the run file
        // keeps and the journal holds the reading of.
        if (sim.display.viewSelect == screen::View::PerformanceReport) screen::UpdateElapsedClock(sim);
    } else {
        switch (sim.display.viewSelect) {
            case screen::View::Gauges: screen::DrawGaugeValues(sim); break;
            case screen::View::DamageAssessment:
            case screen::View::PerformanceReport:
            case screen::View::FinancialReport: screen::DrawSelectedReport(sim); break;
            case screen::View::RadiationDetectors: DrawRadiationView(sim); break;
        }
    }
    screen::StepBoundary(sim);
}

void RedrawForAction(screen::Simulator& sim) {
    // Must be set before RunMessageStage is called: without it the redraw would go on to choose a
    // message, wait out the delay and test for the end of the run.
    sim.cycle.returnAfterView = true;
    if (DisplayPassStart(sim) == screen::CycleEntry::ViewPass) DrawSelectedView(sim);
    RunMessageStage(sim);
}

}  // namespace alarms
