#pragma once
// The three text reports of the view panel: damage assessment (view 2), performance
// records (view 3) and financial records (view 4). Each is rewritten in place on every
// display pass while its view is selected, so every value ends in blanks or sits in a
// fixed-width field; the view change clears the panel before the first drawing.
//
// Called by the display pass for the selected view (DrawSelectedReport), and by the view
// changes through the resume of the cycle at the report's phase. The pass records the
// report's section (DamageView, PerformanceView, FinancialView) in cyclePhase before it
// draws; the reports never write it.

#include "screen/Simulator.h"

namespace screen {

void DrawDamageReport(Simulator& sim);
void DrawPerformanceReport(Simulator& sim);
void DrawFinancialReport(Simulator& sim);

// The report of the current viewSelect (2, 3 or 4); any other view draws nothing.
void DrawSelectedReport(Simulator& sim);

// Label colours of the profit and loss lines: green and red on black, or textColour on a
// monochrome display (foreground only).
void ProfitColour(Simulator& sim);
void LossColour(Simulator& sim);

}  // namespace screen
