#pragma once
// The one-line keyboard entry of command mode, the set-point questions and the damage
// control screen.

#include "screen/Simulator.h"

namespace op {

// In: keys.entryText (the prompt, printed at the cursor in the current colour),
// keys.entryMaxLength, keys.digitsOnly. Out: keys.entryText holds the entry without leading
// and trailing blanks, or kEnterMark (Enter on an empty or all-blank field) or kEscMark
// (Esc); keys.lastEntry := the same; keys.digitsOnly := 0. Letters come back in upper case.
// F1, F2 and F3 bring back lastEntry; the field shows as much of it as fits its
// entryMaxLength characters (a longer recalled command stays whole in entryText); a recalled
// mark shows an empty field and is dropped by the next character or Backspace. Blocks on the keyboard; runs inside a key action, so the
// other function and cursor keys are refused here.
void EditLine(screen::Simulator& sim);

}  // namespace op
