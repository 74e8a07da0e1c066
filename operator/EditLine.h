#pragma once
// The one-line keyboard entry of command mode, the set-point questions and the damage
// control screen.

#include <cstddef>
#include <string_view>

#include "screen/Simulator.h"

namespace op {

// What a field takes: any command text, or the characters of a number.
enum class EntryMode : uint8_t {
    AnyText,     // letters, digits, blank, '-', '.' and '_'
    DigitsOnly,  // digits, '-', '.' and Q
};

// Prints `prompt` at the cursor in the current colour and reads a field of at most
// `maxLength` characters after it. The entry comes back without leading and trailing
// blanks, letters in upper case; Enter on an empty or all-blank field ends it as Empty, Esc
// as Esc. desk.lastEntry := the same. F1, F2 and F3 bring back lastEntry, cut to the field
// (what shows is what counts); a recalled Empty or Esc shows an empty field, ends as itself
// on Enter and gives way to the next character or Backspace. Blocks on the keyboard; runs
// inside a key action, so the other function and cursor keys are refused here.
LineEntry EditLine(screen::Simulator& sim, std::string_view prompt, size_t maxLength, EntryMode mode);

}  // namespace op
