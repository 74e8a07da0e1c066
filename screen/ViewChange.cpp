/*
 * Switches the view panel to another view. viewSelect is set before ResetViewPanel, which reads it
 * to decide whether the gauge frame is drawn; a refused change returns false first.
 */
#include "screen/ViewChange.h"

#include "screen/MessageLine.h"
#include "screen/RefusalBuzz.h"
#include "screen/ViewPanel.h"

namespace screen {

bool NextView(Simulator& sim) {
    // Tested before any state is touched, so a refusal leaves the view and its bookkeeping as they
    // were.
    if (sim.plant.shieldOn) {
        RefusalBuzz(sim);
        return false;
    }
    sim.display.viewSelect = NextReport(sim.display.viewSelect);
    ResetViewPanel(sim);
    sim.display.viewChanged = true;
    ComposePlantSummary(sim);
    ShowMessage(sim);
    return true;
}

bool PreviousView(Simulator& sim) {
    sim.display.viewSelect = PreviousReport(sim.display.viewSelect);
    ResetViewPanel(sim);
    sim.display.viewChanged = true;
    return true;
}

bool ReturnToGauges(Simulator& sim) {
    if (sim.display.viewSelect == View::Gauges) {
        RefusalBuzz(sim);
        return false;
    }
    sim.display.viewSelect = View::Gauges;
    ClearCommandArea(sim);
    ResetViewPanel(sim);
    sim.display.viewChanged = false;
    return true;
}

}  // namespace screen
