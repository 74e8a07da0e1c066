/*
 * Paints the mode indicators at fixed columns of row 6 and measures the run's elapsed time into
 * the display state. Drawing changes only the screen, while the clock update writes only display
 * fields, so either can be called without the other.
 */
#include "screen/StatusLine.h"

#include <string>

#include "common/TimeOfDay.h"
#include "screen/ColourScheme.h"

namespace screen {
namespace {

// A whole number as the status line writes it: no leading blank.
std::string Digits(int value) { return std::to_string(value); }

// Sets the foreground alone, so the black background must already be in force; the SetColour for
// AUTO in DrawStatusLine provides it.
void Indicator(platform::TextScreen& s, const Palette& palette, int column, const char* text, bool flag) {
    s.SetForeground(flag ? palette.indicatorOn : palette.indicatorOff);
    s.Locate(6, column);
    s.Print(text);
}

}  // namespace

void DrawStatusLine(Simulator& sim) {
    const Palette& st = PaletteOf(sim.display);
    const plant::PlantState& p = sim.plant;

    platform::TextScreen& s = sim.Grid();
    s.SetColour(p.autoControl ? st.indicatorOn : st.indicatorOff, platform::Colour::Black);
    s.Locate(6, 4);
    s.Print("AUTO");
    s.SetForeground(st.indicatorOn);
    s.Locate(6, 9);
    s.Print("S=" + Digits(p.speed));
    s.Locate(6, 14);
    s.Print("D=" + Digits(p.delay));
    Indicator(s, st, 19, "SOUND", p.soundOn);
    Indicator(s, st, 25, "VIEW", sim.display.autoView);
    Indicator(s, st, 30, "DMGCTL", p.autoDamageControl);
    Indicator(s, st, 37, "DEMAND", p.demandChanges);
    Indicator(s, st, 44, "SHIELD", p.shieldOn);
}

void UpdateElapsedClock(Simulator& sim) {
    plant::PlantState& p = sim.plant;
    const float now = sim.io.TimeOfDay();
    // Start and end are then the same reading, so the elapsed time stays at zero.
    if (!p.clockRunning) sim.display.runStartClock = now;
    // One midnight crossing is allowed for; a longer run is measured modulo one day.
    const float e = common::SecondsSinceInFloat(sim.display.runStartClock, now);
    sim.display.elapsedSeconds = e;
    sim.display.elapsedTimeText = common::ClockText(static_cast<double>(e));
}

}  // namespace screen
