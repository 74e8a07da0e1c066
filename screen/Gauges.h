#pragma once
// The gauge panel, view 1 of the view panel: twenty numeric gauges in four rows of five,
// each a seven-column cell with a five-character value and a seven-character label below.

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/Simulator.h"

namespace screen {

// The empty cells and the labels. Called by ResetViewPanel while the gauge view is selected.
void DrawGaugeFrame(Simulator& sim);

// The twenty values in table order. Called by the display pass while the gauge view is
// selected (the pass itself sets cyclePhase).
void DrawGaugeValues(Simulator& sim);

// Formats one value into its five columns and prints it at (row, column), the value position
// (cell column + 1). sourceText is the number text of the value; suffix is the character
// appended (the degree sign or "%") or 0. Returns the five characters printed.
std::string ShowGaugeValue(Simulator& sim, int16_t row, int16_t column, std::string_view sourceText, char suffix);

// Rewrites gauge `number` (1..20, table order) from the plant record, when the gauge view is
// shown; nothing otherwise. Called by the set-point entry after a new setting.
void RedrawGauge(Simulator& sim, int number);

}  // namespace screen
