#pragma once
// The damage control screen, the F8 key action: the seven repairable components with their
// damage, and the repair force (100 % in all) spread over them by hand. The crews work in
// the hours that follow (the plant's RepairByCrews); with automatic damage control on, the
// next hour's assignment overwrites what was set here.

#include <array>
#include <string>

#include "platform/TextScreen.h"
#include "screen/Simulator.h"

namespace op {

// The list drawn over the view panel on rows 8 to 21: the title, then for each component k
// its label, "<damage>% of <total>%" (bright white from 5 % damage) and, while a crew works
// on damaged equipment, the green " <-REPAIRS (<force>)" marker. totalText is the total
// damage as it was when the screen opened.
//
// The longest line (a whole component with a crew of 100) runs past the window's edge at
// column 50 into the schematic. `under` holds the cells beyond the edge on the seven rows as
// they were when the screen opened: a line that ends earlier gets them back, and so does
// every row when the screen closes. Without it, the cells as they are now are taken.
using CellsBeyondEdge = std::array<std::array<platform::Cell, 30>, 7>;
CellsBeyondEdge TakeCellsBeyondEdge(const platform::TextScreen& s);
void DrawDamageList(screen::Simulator& sim, const std::string& totalText, const CellsBeyondEdge* under = nullptr);

// The force question for component k, asked until the answer is a force the pool can give,
// and its booking: the pool gives or takes back the whole part of the change.
void AssignRepairForce(screen::Simulator& sim, int k);

// F8. The screen stays until Enter or Esc at the choice; 1 to 7 choose a component with
// at least 5 % damage, every other key is ignored. Ends with ResumeCycle.
void DamageControlScreen(screen::Simulator& sim);

}  // namespace op
