#pragma once
// The display pass of a displayed hour without its pacing: the annunciator, the status line
// after a rebuild, and the selected view. The hourly cycle runs its sections one by one;
// an operator action that wants the tiles and gauges to show its effect at once (a typed
// command, the pretest's hours) runs the whole pass through RedrawForAction. It lives here,
// below the operator code, because everything it draws belongs to the alarms and the
// screen.

#include "screen/CycleJump.h"
#include "screen/Simulator.h"

namespace alarms {

// The display pass's start: tempsUnchanged, the Annunciator section, the annunciator; after a rebuild
// the status line. Returns the section that follows: ViewPass, or MessageStage when a report is
// selected right after a rebuild (it is not drawn in that pass). Armed keys are polled
// between these parts.
screen::CycleEntry DisplayPassStart(screen::Simulator& sim);

// The display pass's view part: the selected view, with cyclePhase at the view's section
// (screen::ViewSection); armed keys are polled after it.
void DrawSelectedView(screen::Simulator& sim);

// The display pass from its start with returnAfterView set, up to the message stage, which
// clears the flag and comes straight back: nothing of the stage runs. Called by command
// mode's answer step (in the GaugeView section) and by every pretest hour, with the keys
// suspended.
void RedrawForAction(screen::Simulator& sim);

}  // namespace alarms
