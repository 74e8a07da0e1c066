/*
 * Prints a framed box as whole rows from top to bottom, overwriting whatever stood inside it.
 */
#include "evaluator/TextBox.h"

namespace evaluator {
namespace {

void Edge(platform::TextScreen& screen, int row, int column, int inner, const char* corners, char edge) {
    const std::string line(static_cast<size_t>(inner), edge);
    screen.Locate(row, column);
    screen.Print(std::string(1, corners[0]) + line + corners[1]);
}

}  // namespace

void PrintBox(platform::TextScreen& screen, int top, int bottom, int column, int width, const char* corners, char edge,
              char side) {
    // The width includes both sides and must be at least 2: 10 leaves 8 inside, while a negative
    // inner would turn into a huge size_t.
    const int inner = width - 2;
    Edge(screen, top, column, inner, corners, edge);
    for (int row = top + 1; row < bottom; ++row) {
        screen.Locate(row, column);
        screen.Print(std::string(1, side) + std::string(static_cast<size_t>(inner), ' ') + side);
    }
    // Skips the top pair, so Edge reads the bottom corners.
    Edge(screen, bottom, column, inner, corners + 2, edge);
}

}  // namespace evaluator
