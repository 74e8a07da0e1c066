#include "platform/terminal/TerminalColours.h"

#include <array>
#include <cstddef>

namespace platform::terminal {
namespace {

constexpr std::array<Rgb, 16> kCga = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// ANSI numbers red = 1, blue = 4 where DOS has blue = 1, red = 4; the bright half likewise.
constexpr std::array<int, 16> kDosToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int Distance(Rgb a, Rgb b) { return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b); }

// Entries 0..15 of the 256-colour palette are the user's own 16 colours and are left out:
// only the fixed cube and grey ramp give the CGA colours on every terminal alike.
int Nearest256(Rgb want) {
    int best = 16;
    for (int i = 17; i < 256; ++i) {
        if (Distance(Xterm256Colour(i), want) < Distance(Xterm256Colour(best), want)) best = i;
    }
    return best;
}

int ColourCount(ColourDepth depth) { return depth == ColourDepth::Eight || depth == ColourDepth::None ? 8 : 16; }

}  // namespace

Rgb CgaColour(int dos) { return kCga[static_cast<std::size_t>(dos & 15)]; }

Rgb Xterm256Colour(int index) {
    if (index >= 232) {
        int level = 8 + 10 * (index - 232);
        return {level, level, level};
    }
    int i = index - 16;
    return {kCubeLevels[i / 36], kCubeLevels[(i / 6) % 6], kCubeLevels[i % 6]};
}

ColourDepth ChooseColourDepth(bool hasColours, int colours, int pairs) {
    if (!hasColours || colours < 8 || pairs < 64) return ColourDepth::None;
    if (pairs < 128 || colours < 16) return ColourDepth::Eight;
    if (colours < 256) return ColourDepth::Sixteen;
    return ColourDepth::Palette256;
}

int TerminalColour(int dos, ColourDepth depth) {
    dos &= 15;
    switch (depth) {
        case ColourDepth::None:
        case ColourDepth::Eight: return kDosToAnsi[static_cast<std::size_t>(dos & 7)];
        case ColourDepth::Sixteen: return kDosToAnsi[static_cast<std::size_t>(dos)];
        case ColourDepth::Palette256: return Nearest256(CgaColour(dos));
    }
    return 7;
}

int PairNumber(int fg, int bg, ColourDepth depth) {
    int n = ColourCount(depth);
    int index = (bg & 7) * n + (fg & (n - 1));
    // Swapping index 0 with grey on black (index 7) keeps pair 0 for the usual colours.
    return index ^ 7;
}

int PairCount(ColourDepth depth) { return 8 * ColourCount(depth); }

bool BrightAsBold(int fg, ColourDepth depth) {
    return (fg & 15) >= 8 && (depth == ColourDepth::Eight || depth == ColourDepth::None);
}

}  // namespace platform::terminal
