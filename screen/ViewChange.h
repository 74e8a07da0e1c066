#pragma once
// Changing the view shown in the view panel.

#include "screen/Simulator.h"

namespace screen {

// Each returns whether the view changed (a refused change buzzes). The key actions around
// them (suspend, flush, resume at the new view) belong to the operator's key handling.
bool NextView(Simulator& sim);
bool PreviousView(Simulator& sim);
bool ReturnToGauges(Simulator& sim);

}  // namespace screen
