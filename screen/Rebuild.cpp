/*
 * Restarts the idle time, clears the screen, then draws status line, schematic and view panel in
 * turn, and asks the next display pass for everything else.
 */
#include "screen/Rebuild.h"

#include "screen/SchematicFrame.h"
#include "screen/StatusLine.h"
#include "screen/ViewPanel.h"

namespace screen {

using platform::Colour;

void RebuildScreen(Simulator& sim) {
    sim.display.lastKeyTime = sim.io.TimeOfDay();
    platform::TextScreen& s = sim.Grid();
    s.SetColour(sim.display.textColour, Colour::Black);
    s.Clear();
    DrawStatusLine(sim);
    DrawSchematicFrame(sim);
    ResetViewPanel(sim);
    sim.cycle.fullRedraw = true;
}

}  // namespace screen
