/*
 * Draws the function key legend on the bottom row by alternating plain texts with highlighted key
 * names. DrawMenuBar picks the page from menuPage and sets the bar colour, and DrawKeyName
 * restores that colour after each name so the next text matches.
 */
#include "operator/MenuBar.h"

#include <string>

#include "screen/ColourScheme.h"

namespace op {

using platform::Colour;

namespace {

Colour BarColour(const screen::Simulator& sim) { return screen::PaletteOf(sim.display).menuBar; }

// A page is its texts with the key names between them: text, key, text, key, ... text.
struct MenuItem {
    const char* before;
    int16_t key;
};

void DrawPage(screen::Simulator& sim, const MenuItem* items, int count, const char* tail) {
    platform::TextScreen& s = sim.Grid();
    for (int i = 0; i < count; ++i) {
        s.Print(items[i].before);
        DrawKeyName(sim, items[i].key);
    }
    s.Print(tail);
}

}  // namespace

void DrawKeyName(screen::Simulator& sim, int16_t n) {
    platform::TextScreen& s = sim.Grid();
    s.SetColour(Colour::White, Colour::Black);
    s.Print("F" + std::to_string(n));
    s.SetForeground(BarColour(sim));
}

void DrawMenuBar(screen::Simulator& sim) {
    // The items take 72 columns and the tail 8, on both pages. A shortened text needs padding, or
    // the end of the other page stays visible.
    static constexpr MenuItem kFirstPage[] = {
        {"  <", 1},       {">=Help    <", 2}, {">=Control Rods   <", 3},
        {">=PCP   <", 4}, {">=SCP   <", 5},   {">=ECP   <", 10},
    };
    static constexpr MenuItem kSecondPage[] = {
        {"  <", 6}, {">=Ctl Panel   <", 7}, {">=Command   <", 8}, {">=Damage Control   <", 9}, {">=View   <", 10},
    };
    platform::TextScreen& s = sim.Grid();
    s.SetColour(BarColour(sim), Colour::Black);
    s.Locate(25, 1);
    // Any value but 1 shows the first page. The counts passed must match the arrays.
    if (sim.desk.menuPage == 1) {
        DrawPage(sim, kSecondPage, 5, ">=Back  ");
    } else {
        DrawPage(sim, kFirstPage, 6, ">=More  ");
    }
    s.SetForeground(sim.display.textColour);
}

}  // namespace op
