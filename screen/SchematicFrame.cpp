/*
 * Builds the fixed double-line outlines from strings placed at absolute positions, outer wall
 * first and then the vessel and core barrel inside it; the live drawing uses fixed coordinates
 * too, so a frame moved here must be moved there as well.
 */
#include "screen/SchematicFrame.h"

#include <string>

#include "platform/Glyphs.h"

namespace screen {

using platform::Colour;

namespace {

std::string Run(int count, char ch) { return std::string(static_cast<size_t>(count), ch); }

void At(platform::TextScreen& s, int row, int column, const std::string& text) {
    s.Locate(row, column);
    s.Print(text);
}

}  // namespace

void DrawSchematicFrame(Simulator& sim) {
    using namespace platform::glyph;
    constexpr char kRodGuide = kCrossDoubleH;
    const std::string v(1, kDoubleVertical);
    platform::TextScreen& s = sim.Grid();
    s.SetColour(Colour::White, Colour::Black);

    // Containment building; the bottom wall leaves columns 71 and 77 open for the pipes.
    At(s, 6, 51, kDoubleTopLeft + Run(28, kDoubleHorizontal) + kDoubleTopRight);
    for (int row = 7; row <= 15; ++row) {
        At(s, row, 51, v);
        At(s, row, 80, v);
    }
    // A corner and 19 bars end at column 70, five bars cover 72-76 and the last piece 78-80.
    // Lengthening one piece would close a gap.
    At(s, 16, 51, kDoubleBottomLeft + Run(19, kDoubleHorizontal));
    At(s, 16, 72, Run(5, kDoubleHorizontal));
    At(s, 16, 78, Run(2, kDoubleHorizontal) + kDoubleBottomRight);

    // Reactor vessel with the rod guides, and the core barrel inside it.
    At(s, 9, 53,
       kDoubleTopLeft + Run(2, kDoubleHorizontal) + Run(5, kRodGuide) + Run(2, kDoubleHorizontal) + kDoubleTopRight);
    // The five guides fall on columns 56-60, as on row 9; the rod patterns, seven characters from
    // column 55, put their rods in the same columns.
    At(s, 10, 55, kDoubleTopLeft + Run(5, kRodGuide) + kDoubleTopRight);
    for (int row = 10; row <= 14; ++row) {
        At(s, row, 53, v);
        At(s, row, 63, v);
    }
    for (int row = 11; row <= 12; ++row) {
        At(s, row, 55, v);
        At(s, row, 61, v);
    }
    At(s, 13, 55, kDoubleBottomLeft + Run(5, kDoubleHorizontal) + kDoubleBottomRight);
    At(s, 15, 53, kDoubleBottomLeft + Run(9, kDoubleHorizontal) + kDoubleBottomRight);

    s.SetForeground(sim.display.textColour);
}

}  // namespace screen
