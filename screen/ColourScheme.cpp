#include "screen/ColourScheme.h"

namespace screen {

void ChooseColourScheme(Simulator& sim, bool colour) {
    sim.display.monoDisplay = colour ? 0 : 1;
    sim.display.textColour = colour ? 11 : 7;
}

void TemperatureColour(Simulator& sim, float t) {
    if (sim.display.monoDisplay) return;
    platform::TextScreen& s = sim.Grid();
    if (t > 1399) s.SetForeground(15);
    else if (t > 1099) s.SetForeground(7);
    else if (t > 699) s.SetForeground(4);
    else if (t > 599) s.SetForeground(12);
    else if (t > 499) s.SetForeground(13);
    else if (t > 399) s.SetForeground(14);
    else if (t > 299) s.SetForeground(10);
    else if (t > 212) s.SetForeground(2);
    else if (t > 129) s.SetForeground(11);
    else if (t > 79) s.SetForeground(3);
    else s.SetColour(9, 0);
}

}  // namespace screen
