#include "screen/ViewChange.h"

#include "screen/MessageLine.h"
#include "screen/RefusalBuzz.h"
#include "screen/ViewPanel.h"

namespace screen {

bool NextView(Simulator& sim) {
    if (sim.plant.shieldOn == 1) {
        RefusalBuzz(sim);
        return false;
    }
    sim.display.viewSelect = static_cast<int16_t>(sim.display.viewSelect + 1);
    if (sim.display.viewSelect > 5 || sim.display.viewSelect < 2) sim.display.viewSelect = 2;
    ResetViewPanel(sim);
    sim.display.viewChanged = 1;
    ComposePlantSummary(sim);
    ShowMessage(sim);
    return true;
}

bool PreviousView(Simulator& sim) {
    sim.display.viewSelect = static_cast<int16_t>(sim.display.viewSelect - 1);
    if (sim.display.viewSelect <= 1 || sim.display.viewSelect > 5) sim.display.viewSelect = 5;
    ResetViewPanel(sim);
    sim.display.viewChanged = 1;
    return true;
}

bool ReturnToGauges(Simulator& sim) {
    if (sim.display.viewSelect == 1) {
        RefusalBuzz(sim);
        return false;
    }
    sim.display.viewSelect = 1;
    ClearCommandArea(sim);
    ResetViewPanel(sim);
    sim.display.viewChanged = 0;
    return true;
}

}  // namespace screen
