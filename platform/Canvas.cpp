/*
 * Composes text grids and single characters into one Unicode picture whose cells lie row by row in
 * a vector. Positions are 1-based, and Place writes through Put, which drops cells outside, so a
 * grid may overhang an edge.
 */
#include "platform/Canvas.h"

#include <algorithm>

#include "platform/Cp437.h"

namespace platform {

void Canvas::Resize(int rowCount, int columnCount) {
    height = std::clamp(rowCount, 1, kMostCanvasRows);
    width = std::clamp(columnCount, 1, kMostCanvasColumns);
    cells.assign(static_cast<size_t>(height * width), WideCell{});
    row = column = 1;
    cursorVisible = false;
}

void Canvas::Put(int r, int c, char32_t ch, uint8_t attr) {
    if (!Inside(r, c)) return;
    cells[static_cast<size_t>((r - 1) * width + (c - 1))] = WideCell{ch, attr};
}

void Canvas::Place(const TextScreen& grid, int top, int left, bool withCursor) {
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell cell = grid.At(r, c);
            Put(top + r - 1, left + c - 1, Cp437ToUnicode(cell.ch), cell.attr);
        }
    }
    if (withCursor) {
        row = top + grid.row - 1;
        column = left + grid.column - 1;
        // A grid's cursor that lands outside the canvas is hidden, though its position is kept.
        cursorVisible = grid.cursorVisible && Inside(row, column);
    }
}

std::string Canvas::Text(int r, int c, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i)
        if (Inside(r, c + i)) AppendUtf8(out, At(r, c + i).ch);
    return out;
}

}  // namespace platform
