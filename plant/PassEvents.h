#pragma once
// What acted in a pass, as the run log's events column names it: the automatic controller's
// moves, found by comparing the plant before and after the pass's computation, and the
// outage it started. The scheduled events name themselves (AppliedEvents::acted).

#include <string>
#include <vector>

#include "plant/PlantState.h"

namespace plant {

// The rods and pump rates the controller moved in the pass ("controller: rods 30 to 31"),
// and AUTO taking over the plant; nothing while the plant is in the operator's hands.
std::vector<std::string> ControllerMoves(const PlantState& before, const PlantState& after);

// The entry of a pass that started an outage.
std::string OutageStartedEntry();

// The scheduled events applied at the start of a pass, as entries of the scenario.
std::vector<std::string> ScenarioEntries(const std::vector<std::string>& acted);

}  // namespace plant
