#pragma once
// Turning what curses reads from the terminal into PC keys. Used by the terminal backend's
// keyboard reader once curses is running.

#include <cstdint>
#include <optional>

#include "platform/Platform.h"

namespace platform::terminal {

// Teaches curses the sequences that some terminals send for F1..F10, Home, End and the
// cursor keys although their terminal description names others (the Linux virtual
// terminal, an old xterm, a terminal that ignores the keypad mode). Sequences the
// description already binds are left as they are.
void DefineAlternativeKeySequences();

// The key for one result of curses' wide-character read: `functionKey` when curses decoded
// a key code, otherwise `ch` is a typed character. Keys the programs have no use for and
// characters outside code page 437 give nothing.
std::optional<Key> TranslateInput(bool functionKey, uint32_t ch);

}  // namespace platform::terminal
