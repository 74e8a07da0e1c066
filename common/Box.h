#pragma once
// The box routine of both programs: a framed rectangle of the text grid, its interior blanked
// or left as it is.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/TextScreen.h"

namespace common {

// A rectangle of the grid by its corner cells, rows and columns 1-based and inclusive.
struct Box {
    int top;
    int left;
    int bottom;
    int right;
};

enum class Frame {
    Single,
    Double,
    DoubleHorizontal,  // double horizontal lines, single vertical ones
    DoubleVertical,    // single horizontal lines, double vertical ones
    Hidden,            // every border cell character 0: a frame that does not show
};

// Frames `box` straight in the cells: the border in borderAttr, the interior blanked in
// interiorAttr, or left untouched without one. The corners may come in either order; a box of
// one row is its top edge, one of one column its left characters. The cursor and the current
// colour stay; cells off the grid are dropped.
void DrawBox(platform::TextScreen& screen, Box box, Frame frame, uint8_t borderAttr,
             std::optional<uint8_t> interiorAttr);

// The same box in the current colour, its interior rows showing `lines` from the top (the
// rest blank), with the cursor left after the bottom-right corner, where printing the box row
// by row leaves it.
void PrintBox(platform::TextScreen& screen, Box box, Frame frame, std::initializer_list<std::string> lines = {});

}  // namespace common
