#pragma once
// The view panel (rows 7-22, columns 1-50), where the selected view is drawn: clearing it,
// a view's title, the opening window, and the centred banner of the outage.

#include <string_view>

#include "screen/Simulator.h"

namespace screen {

// The view panel cleared to grey on black; ResetViewPanel also updates the elapsed clock and,
// with the gauge view selected, draws the empty gauges.
void ClearViewPanel(Simulator& sim);
void ResetViewPanel(Simulator& sim);
// A view's title on row 8 from `column`, in the title colours (TitleColour), without a line
// end. The reports and the radiation view open with it.
void DrawViewTitle(Simulator& sim, int column, std::string_view title);
// Eight boxes growing from the middle of the view panel to its full size, each presented
// and held about 15 ms.
void OpenWindowAnimation(Simulator& sim);

// Prints text on the cursor's row starting at column INT((80 - length) / 2), then a line end.
void CentreText(Simulator& sim, std::string_view text);
// " REPAIRS ", " REFUELING " or " REPAIRS/REFUELING " on row 10 by shutdownWork.
void ShowCentreBanner(Simulator& sim);

}  // namespace screen
