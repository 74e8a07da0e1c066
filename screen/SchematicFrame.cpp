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
    constexpr char kTopLeft = kDoubleTopLeft, kTopRight = kDoubleTopRight, kBottomLeft = kDoubleBottomLeft,
                   kBottomRight = kDoubleBottomRight, kHorizontal = kDoubleHorizontal, kVertical = kDoubleVertical,
                   kRodGuide = kCrossDoubleH;
    const std::string v(1, kVertical);
    platform::TextScreen& s = sim.Grid();
    s.SetColour(Colour::White, Colour::Black);

    // Containment building; the bottom wall leaves columns 71 and 77 open for the pipes.
    At(s, 6, 51, kTopLeft + Run(28, kHorizontal) + kTopRight);
    for (int row = 7; row <= 15; ++row) {
        At(s, row, 51, v);
        At(s, row, 80, v);
    }
    At(s, 16, 51, kBottomLeft + Run(19, kHorizontal));
    At(s, 16, 72, Run(5, kHorizontal));
    At(s, 16, 78, Run(2, kHorizontal) + kBottomRight);

    // Reactor vessel with the rod guides, and the core barrel inside it.
    At(s, 9, 53, kTopLeft + Run(2, kHorizontal) + Run(5, kRodGuide) + Run(2, kHorizontal) + kTopRight);
    At(s, 10, 55, kTopLeft + Run(5, kRodGuide) + kTopRight);
    for (int row = 10; row <= 14; ++row) {
        At(s, row, 53, v);
        At(s, row, 63, v);
    }
    for (int row = 11; row <= 12; ++row) {
        At(s, row, 55, v);
        At(s, row, 61, v);
    }
    At(s, 13, 55, kBottomLeft + Run(5, kHorizontal) + kBottomRight);
    At(s, 15, 53, kBottomLeft + Run(9, kHorizontal) + kBottomRight);

    s.SetForeground(sim.display.textColour);
}

}  // namespace screen
