/*
 * Turns the scheme chosen into colours: monoDisplay selects one of two constant palettes, and the
 * functions set colours on the grid for whatever is printed next, without printing anything
 * themselves.
 */
#include "screen/ColourScheme.h"

namespace screen {

using platform::Colour;

void ChooseColourScheme(Simulator& sim, bool colour) {
    sim.display.monoDisplay = !colour;
    // Comes after monoDisplay is set, because PaletteOf reads that flag.
    sim.display.textColour = PaletteOf(sim.display).text;
}

const Palette& PaletteOf(const DisplayState& display) {
    return display.monoDisplay ? kMonochromePalette : kColourPalette;
}

void TitleColour(Simulator& sim) {
    const Palette& palette = PaletteOf(sim.display);
    sim.Grid().SetColour(palette.titleInk, palette.titlePaper);
}

void TemperatureColour(Simulator& sim, float t) {
    if (sim.display.monoDisplay) return;
    platform::TextScreen& s = sim.Grid();
    // Tested from the hottest band down, so the first match wins: 650 fails at 1399, 1099 and 699
    // and turns light red at 599.
    if (t > 1399)
        s.SetForeground(Colour::White);
    else if (t > 1099)
        s.SetForeground(Colour::Grey);
    else if (t > 699)
        s.SetForeground(Colour::Red);
    else if (t > 599)
        s.SetForeground(Colour::LightRed);
    else if (t > 499)
        s.SetForeground(Colour::LightMagenta);
    else if (t > 399)
        s.SetForeground(Colour::Yellow);
    else if (t > 299)
        s.SetForeground(Colour::LightGreen);
    else if (t > 212)
        s.SetForeground(Colour::Green);
    else if (t > 129)
        s.SetForeground(Colour::LightCyan);
    else if (t > 79)
        s.SetForeground(Colour::Cyan);
    else
        s.SetColour(Colour::LightBlue, Colour::Black);
}

}  // namespace screen
