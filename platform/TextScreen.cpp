/*
 * Keeps the cursor, the current attribute and the grid in step. Locate clamps a position to the
 * screen, whereas Put drops a write outside it and leaves the cursor alone.
 */
#include "platform/TextScreen.h"

#include <algorithm>

namespace platform {

void TextScreen::Locate(int r, int c) {
    row = std::clamp(r, 1, kRows);
    column = std::clamp(c, 1, kColumns);
}

// Blink comes from `fg` alone, so a colour of 0..15 also ends blinking.
void TextScreen::SetForeground(int fg) { attr = MakeAttr(fg, AttrBackground(attr)); }

void TextScreen::SetColour(int fg, int bg) { attr = MakeAttr(fg, bg); }

int TextScreen::Foreground() const { return AttrForeground(attr) + (AttrBlink(attr) ? 16 : 0); }

void TextScreen::Print(std::string_view text) {
    for (char ch : text) {
        At(row, column) = Cell{static_cast<uint8_t>(ch), attr};
        if (column < kColumns) {
            ++column;
        } else if (row < kRows) {
            column = 1;
            ++row;
        }
        // The last cell of the screen keeps the cursor: no scrolling.
    }
}

void TextScreen::PrintLine(std::string_view text) {
    // Print may already have wrapped: 80 characters from column 1 of row 5 leave the cursor on row
    // 6, and the line end then moves it to row 7.
    Print(text);
    column = 1;
    if (row < kRows) ++row;
}

void TextScreen::Clear() {
    cells.fill(Cell{' ', attr});
    row = 1;
    column = 1;
}

void TextScreen::Put(int r, int c, uint8_t ch, uint8_t a) {
    if (r < 1 || r > kRows || c < 1 || c > kColumns) return;
    At(r, c) = Cell{ch, a};
}

std::string TextScreen::Text(int r, int c, int length) const {
    std::string out;
    out.reserve(static_cast<size_t>(std::clamp(std::min(length, kColumns - c + 1), 0, kColumns)));
    for (int i = 0; i < length && c + i <= kColumns; ++i) out.push_back(static_cast<char>(At(r, c + i).ch));
    return out;
}

}  // namespace platform
