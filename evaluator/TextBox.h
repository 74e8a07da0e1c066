#pragma once
// The boxes of the evaluation program's screens (the record screens and the error screen),
// printed row by row at the cursor in the current colour.

#include <string>

#include "platform/TextScreen.h"

namespace evaluator {

// A box from row top to row bottom, `width` characters wide from `column`, its interior
// blanked. corners holds top-left, top-right, bottom-left and bottom-right; edge is the
// horizontal line, side the vertical one. Leaves the cursor after the bottom edge.
void PrintBox(platform::TextScreen& screen, int top, int bottom, int column, int width, const char* corners, char edge,
              char side);

}  // namespace evaluator
