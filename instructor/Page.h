#pragma once
// What one of the console's pages draws: an 80 x 25 grid of the code page like every other
// screen of the programs, and the cells beyond the code page (the trends' braille) laid over
// it. The console places its pages on the canvas the platform shows; the helpers here are
// the pages' shared parts: the title bar, the key line and outside text made printable.

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/TextScreen.h"

namespace instructor {

struct Page {
    platform::TextScreen grid;
    struct Wide {
        int row = 1, column = 1;
        char32_t ch = U' ';
        uint8_t attr = 0x07;
    };
    std::vector<Wide> wide;
};

// The page's grid blank, cursor hidden, the title bar on row 1 with `title`.
void StartPage(Page& page, const std::string& title);
// The key line on row 25.
void KeyLine(platform::TextScreen& grid, const std::string& keys);
// The page on the canvas with its top left cell at (top, left).
void PlacePage(const Page& page, platform::Canvas& canvas, int top, int left, bool withCursor);

// Outside text as printable ASCII (anything else a '?'), at most `longest` characters.
std::string Shown(const std::string& text, size_t longest);
// A number with `decimals` decimals; a value that is no number shows as "--".
std::string Figure(double value, int decimals);

}  // namespace instructor
