#pragma once
// The end of a run as plant figures: the score a meltdown forfeits, and the 25 fields of the
// run file as the plant record holds them, which the evaluation judges.

#include "common/RunFile.h"
#include "plant/PlantState.h"

namespace plant {

// A melted core scores nothing.
void FinishRun(PlantState& p);

// The run file's record. elapsedSeconds is the run's wall-clock duration, which the
// control room keeps (0 for a run without a screen).
common::RunRecord MakeRunRecord(const PlantState& p, float elapsedSeconds);

}  // namespace plant
