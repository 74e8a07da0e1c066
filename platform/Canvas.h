#pragma once
// A larger picture than the 80 x 25 grid, of Unicode cells: what a program that draws
// beyond the code page (the instructor's console: braille trends, several grids side by
// side) hands its backend with Platform::ShowCanvas. Grids are placed on it whole, their
// code page 437 characters turned into Unicode, and single cells are put on top.

#include <cstdint>
#include <vector>

#include "platform/TextScreen.h"

namespace platform {

// The largest canvas a backend shows: four grids, two by two.
inline constexpr int kMostCanvasRows = 2 * kRows;
inline constexpr int kMostCanvasColumns = 2 * kColumns;

struct WideCell {
    char32_t ch = U' ';
    uint8_t attr = 0x07;
    bool operator==(const WideCell&) const = default;
};

struct Canvas {
    int height = kRows, width = kColumns;  // at most kMostCanvasRows x kMostCanvasColumns
    std::vector<WideCell> cells = std::vector<WideCell>(static_cast<size_t>(kRows * kColumns));
    int row = 1, column = 1;  // the cursor, 1-based
    bool cursorVisible = false;

    // A blank canvas of that size (clamped to 1 .. the largest), cursor hidden.
    void Resize(int rowCount, int columnCount);
    bool Inside(int r, int c) const { return r >= 1 && r <= height && c >= 1 && c <= width; }
    // Cells outside the canvas are not there: a put or a place there changes nothing.
    const WideCell& At(int r, int c) const { return cells[static_cast<size_t>((r - 1) * width + (c - 1))]; }
    void Put(int r, int c, char32_t ch, uint8_t attr);
    // The grid with its top left cell at (top, left), every cell through Cp437ToUnicode; the
    // grid's cursor becomes the canvas's when `withCursor`.
    void Place(const TextScreen& grid, int top, int left, bool withCursor);
    // Test helper: the cells of a row span as UTF-8.
    std::string Text(int r, int c, int length) const;
};

}  // namespace platform
