#pragma once
// The sixteen colours of the text grid, by name. A cell's foreground is one of them (and may
// blink); its background is one of the first eight.

#include <cstdint>

namespace platform {

enum class Colour : uint8_t {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    Grey = 7,
    DarkGrey = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};

// A foreground that blinks.
struct Blinking {
    Colour colour;
};

// The grid's foreground number of a colour: 0..15, 16 + c when it blinks.
inline constexpr int Ink(Colour c) { return static_cast<int>(c); }
inline constexpr int Ink(Blinking b) { return 16 + static_cast<int>(b.colour); }

}  // namespace platform
