#pragma once
// The code page 437 characters the programs draw with, one name each. They are chars so that
// they go straight into the text the grid prints; a cell holds the same byte.

namespace platform::glyph {

// Single lines.
inline constexpr char kSingleHorizontal = '\xC4';   // 196
inline constexpr char kSingleVertical = '\xB3';     // 179
inline constexpr char kSingleTopLeft = '\xDA';      // 218
inline constexpr char kSingleTopRight = '\xBF';     // 191
inline constexpr char kSingleBottomLeft = '\xC0';   // 192
inline constexpr char kSingleBottomRight = '\xD9';  // 217
inline constexpr char kSingleUpTee = '\xC1';        // 193: a horizontal line with one going up
inline constexpr char kSingleLeftTee = '\xB4';      // 180: a vertical line with one going left
inline constexpr char kSingleCross = '\xC5';        // 197

// Double lines.
inline constexpr char kDoubleHorizontal = '\xCD';   // 205
inline constexpr char kDoubleVertical = '\xBA';     // 186
inline constexpr char kDoubleTopLeft = '\xC9';      // 201
inline constexpr char kDoubleTopRight = '\xBB';     // 187
inline constexpr char kDoubleBottomLeft = '\xC8';   // 200
inline constexpr char kDoubleBottomRight = '\xBC';  // 188
inline constexpr char kDoubleDownTee = '\xCB';      // 203
inline constexpr char kDoubleUpTee = '\xCA';        // 202

// Double horizontal lines meeting single vertical ones.
inline constexpr char kTopLeftDoubleH = '\xD5';      // 213
inline constexpr char kTopRightDoubleH = '\xB8';     // 184
inline constexpr char kBottomLeftDoubleH = '\xD4';   // 212
inline constexpr char kBottomRightDoubleH = '\xBE';  // 190
inline constexpr char kCrossDoubleH = '\xD8';        // 216

// Single horizontal lines meeting double vertical ones.
inline constexpr char kTopLeftDoubleV = '\xD6';      // 214
inline constexpr char kTopRightDoubleV = '\xB7';     // 183
inline constexpr char kBottomLeftDoubleV = '\xD3';   // 211
inline constexpr char kBottomRightDoubleV = '\xBD';  // 189
inline constexpr char kUpTeeDoubleV = '\xD0';        // 208

// Blocks and shades.
inline constexpr char kFullBlock = '\xDB';    // 219
inline constexpr char kLowerHalf = '\xDC';    // 220
inline constexpr char kLeftHalf = '\xDD';     // 221
inline constexpr char kRightHalf = '\xDE';    // 222
inline constexpr char kUpperHalf = '\xDF';    // 223
inline constexpr char kLightShade = '\xB0';   // 176
inline constexpr char kMediumShade = '\xB1';  // 177
inline constexpr char kDarkShade = '\xB2';    // 178

// Signs.
inline constexpr char kDegree = '\xF8';      // 248
inline constexpr char kSmallDot = '\xF9';    // 249
inline constexpr char kMiddleDot = '\xFA';   // 250
inline constexpr char kTripleBar = '\xF0';   // 240
inline constexpr char kArrowUp = '\x18';     // 24
inline constexpr char kArrowDown = '\x19';   // 25
inline constexpr char kArrowRight = '\x1A';  // 26
inline constexpr char kArrowLeft = '\x1B';   // 27

}  // namespace platform::glyph
