#pragma once
// The control room's colour scheme: colour or monochrome, chosen at start-up and by the COLOR
// and MONO commands. The palette gives each role on the screen its colour in either scheme;
// the colours of the temperatures are shown on a colour display only.

#include "platform/Colour.h"
#include "screen/Simulator.h"

namespace screen {

struct Palette {
    platform::Colour text;          // labels, entries and plain text (textColour)
    platform::Colour message;       // the message line
    platform::Colour indicatorOn;   // a status line indicator that is on, and S= and D=
    platform::Colour indicatorOff;  // one that is off
    platform::Colour titleInk;      // view titles, the notices and the FROZEN banner
    platform::Colour titlePaper;
    platform::Colour menuBar;        // the menu bar's texts between the key names
    platform::Colour commandPrompt;  // "Enter Simulator Command: "
    platform::Colour gaugePaper;     // behind the gauge values
    platform::Colour levelBar;       // the coolant level bars of the schematic
    platform::Colour cautionBar;     // the radiation bars' caution zone
    platform::Colour dangerBar;      // and danger zone
    platform::Colour cautionScale;   // the radiation scale's caution part
    platform::Colour dangerScale;    // and danger part
    platform::Colour dangerLabel;    // " DANGER! " under the scale
};

inline constexpr Palette kColourPalette{
    .text = platform::Colour::LightCyan,
    .message = platform::Colour::Yellow,
    .indicatorOn = platform::Colour::LightRed,
    .indicatorOff = platform::Colour::DarkGrey,
    .titleInk = platform::Colour::White,
    .titlePaper = platform::Colour::Blue,
    .menuBar = platform::Colour::Cyan,
    .commandPrompt = platform::Colour::Red,
    .gaugePaper = platform::Colour::Blue,
    .levelBar = platform::Colour::Blue,
    .cautionBar = platform::Colour::Yellow,
    .dangerBar = platform::Colour::Red,
    .cautionScale = platform::Colour::Yellow,
    .dangerScale = platform::Colour::Red,
    .dangerLabel = platform::Colour::LightRed,
};

inline constexpr Palette kMonochromePalette{
    .text = platform::Colour::Grey,
    .message = platform::Colour::White,
    .indicatorOn = platform::Colour::White,
    .indicatorOff = platform::Colour::Grey,
    .titleInk = platform::Colour::Black,
    .titlePaper = platform::Colour::Grey,
    .menuBar = platform::Colour::Grey,
    .commandPrompt = platform::Colour::Grey,
    .gaugePaper = platform::Colour::Black,
    .levelBar = platform::Colour::Grey,
    .cautionBar = platform::Colour::White,
    .dangerBar = platform::Colour::Grey,
    .cautionScale = platform::Colour::Grey,
    .dangerScale = platform::Colour::White,
    .dangerLabel = platform::Colour::White,
};

// Chooses the colour or monochrome scheme: monoDisplay, and textColour from its palette.
void ChooseColourScheme(Simulator& sim, bool colour);

// The palette of the scheme chosen.
const Palette& PaletteOf(const DisplayState& display);

// The colours of a view's title, a notice and a banner on the message line.
void TitleColour(Simulator& sim);

// Sets the foreground for a temperature (colour scheme only; monochrome leaves it).
void TemperatureColour(Simulator& sim, float t);

}  // namespace screen
