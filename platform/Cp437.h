#pragma once
// Code page 437, the character set of the text grid, as Unicode: the terminal backend shows
// each cell through Cp437ToUnicode and turns typed non-ASCII characters back into codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The character a cell code shows: the code page's graphic for every code, including the
// control-code glyphs 1..31 and 127; code 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t code);

// Appends a character as UTF-8 (one to four bytes).
void AppendUtf8(std::string& out, char32_t ch);

// Text in the code page's bytes (a message as the grid shows it) as UTF-8, for a text file.
std::string Cp437ToUtf8(std::string_view text);

// The code of a typed character when the code page has it (1..255; a blank is 32).
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace platform
