/*
 * Gives the console's pages their common frame and makes values fit to print. A page begins with
 * StartPage, is drawn on, gets its KeyLine and goes to the canvas through PlacePage; Shown and
 * Figure turn session text and numbers into plain characters.
 */
#include "instructor/Page.h"

#include <cmath>
#include <cstdio>

namespace instructor {

using platform::Colour;

void StartPage(Page& page, const std::string& title) {
    platform::TextScreen& s = page.grid;
    // The console reuses one Page for several pages, so cells left from the last one must go.
    page.wide.clear();
    s.SetColour(Colour::Grey, Colour::Black);
    s.Clear();
    s.cursorVisible = false;
    s.SetColour(Colour::Yellow, Colour::Blue);
    s.Locate(1, 1);
    s.Print(std::string(platform::kColumns, ' '));
    s.Locate(1, 3);
    s.Print(title.substr(0, platform::kColumns - 4));
    s.SetColour(Colour::Grey, Colour::Black);
}

void KeyLine(platform::TextScreen& s, const std::string& keys) {
    s.SetColour(Colour::Black, Colour::Grey);
    s.Locate(platform::kRows, 1);
    s.Print(std::string(platform::kColumns - 1, ' '));
    s.Locate(platform::kRows, 2);
    s.Print(keys.substr(0, platform::kColumns - 2));
    s.SetColour(Colour::Grey, Colour::Black);
}

void PlacePage(const Page& page, platform::Canvas& canvas, int top, int left, bool withCursor) {
    canvas.Place(page.grid, top, left, withCursor);
    // Laid on after the grid, which would cover them otherwise. Both positions count from 1:
    // column 5 of a page placed at 81 is canvas column 85.
    for (const Page::Wide& w : page.wide) canvas.Put(top + w.row - 1, left + w.column - 1, w.ch, w.attr);
}

std::string Shown(const std::string& text, size_t longest) {
    std::string out;
    for (unsigned char c : text.substr(0, longest)) out += (c >= 0x20 && c <= 0x7e) ? static_cast<char>(c) : '?';
    return out;
}

std::string Figure(double value, int decimals) {
    if (!std::isfinite(value)) return "--";
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace instructor
