#pragma once
// How the 16 DOS text colours appear on a terminal, by what the terminal can show. Used by
// the presenter when it sets up its colour pairs and writes cells.

#include <cstdint>

namespace platform::terminal {

enum class ColourDepth {
    None,        // no colours: brightness as bold, a coloured background as reverse video
    Eight,       // the 8 ANSI colours; DOS 8..15 as their dark colour in bold
    Sixteen,     // the 16 ANSI colours in DOS order
    Palette256,  // the xterm 256-colour palette, entries nearest the CGA colours
};

struct Rgb {
    int r, g, b;
};

// The CGA palette of DOS colour 0..15 (6 is brown, not dark yellow).
Rgb CgaColour(int dos);
// The RGB of an entry 16..255 of the xterm 256-colour palette (the colour cube and the greys).
Rgb Xterm256Colour(int index);

// `colours` and `pairs` are what the terminal reports (curses COLORS and COLOR_PAIRS).
ColourDepth ChooseColourDepth(bool hasColours, int colours, int pairs);

// The terminal colour number showing DOS colour `dos` (0..15; at depth Eight 8..15 give the
// dark colour and the caller adds bold).
int TerminalColour(int dos, ColourDepth depth);

// The colour pair for a DOS foreground (0..15) and background (0..7). Grey on black is pair 0,
// the terminal's default pair, so the other combinations number 1..PairCount()-1.
int PairNumber(int fg, int bg, ColourDepth depth);
int PairCount(ColourDepth depth);

// Whether a DOS foreground needs the bold attribute to look bright at this depth.
bool BrightAsBold(int fg, ColourDepth depth);

}  // namespace platform::terminal
