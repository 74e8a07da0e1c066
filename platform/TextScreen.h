#pragma once
// The 80 x 25 text screen: a grid of code page 437 characters with DOS attributes,
// exactly the display memory the control room is drawn for. Every part of both programs
// draws here; the terminal backend shows the grid, the tests read it back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Colour.h"

namespace platform {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// attr is the DOS attribute byte: bits 0-3 foreground 0..15, bits 4-6 background 0..7,
// bit 7 blink.
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

inline constexpr uint8_t MakeAttr(int fg, int bg) {
    // A foreground of 16 + c is colour c blinking.
    return static_cast<uint8_t>(((fg & 0x10) ? 0x80 : 0) | ((bg & 0x07) << 4) | (fg & 0x0F));
}
inline constexpr uint8_t MakeAttr(Colour fg, Colour bg) { return MakeAttr(Ink(fg), Ink(bg)); }
inline constexpr int AttrForeground(uint8_t attr) { return attr & 0x0F; }
inline constexpr int AttrBackground(uint8_t attr) { return (attr >> 4) & 0x07; }
inline constexpr bool AttrBlink(uint8_t attr) { return (attr & 0x80) != 0; }

// Positions are 1-based (row 1..25, column 1..80), as the screen layout gives them.
struct TextScreen {
    std::array<Cell, kRows * kColumns> cells{};
    int row = 1;
    int column = 1;
    uint8_t attr = 0x07;
    bool cursorVisible = true;

    Cell& At(int r, int c) { return cells[static_cast<size_t>((r - 1) * kColumns + (c - 1))]; }
    const Cell& At(int r, int c) const { return cells[static_cast<size_t>((r - 1) * kColumns + (c - 1))]; }

    // Cursor and colour, as the programs' print statements use them.
    void Locate(int r, int c);
    void SetForeground(int fg);      // 0..15, 16..31 blinking; background kept
    void SetColour(int fg, int bg);  // foreground as above, background 0..7
    // The same by colour name.
    void SetForeground(Colour fg) { SetForeground(Ink(fg)); }
    void SetForeground(Blinking fg) { SetForeground(Ink(fg)); }
    void SetColour(Colour fg, Colour bg) { SetColour(Ink(fg), Ink(bg)); }
    void SetColour(Blinking fg, Colour bg) { SetColour(Ink(fg), Ink(bg)); }
    int Foreground() const;  // 0..31 (16 + c when blinking)
    int Background() const { return AttrBackground(attr); }

    // Writes text (CP437 bytes) at the cursor in the current attribute. The cursor wraps to
    // the next row after column 80; nothing ever scrolls: past row 25 column 80 the cursor
    // stays on the last cell.
    void Print(std::string_view text);
    // Print followed by a line end: the cursor goes to column 1 of the next row (row 25 stays).
    void PrintLine(std::string_view text);
    // Every cell blank in the current attribute, cursor home.
    void Clear();
    // Direct cell write, outside the cursor (the box routine writes display memory this way).
    void Put(int r, int c, uint8_t ch, uint8_t a);

    // Test and presenter helpers.
    std::string Text(int r, int c = 1, int length = kColumns) const;  // CP437 bytes of a row span
    uint8_t AttrAt(int r, int c) const { return At(r, c).attr; }
};

}  // namespace platform
