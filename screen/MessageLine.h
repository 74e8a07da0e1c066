#pragma once
// The message line (row 23) and the command area below it (rows 23 and 24, columns 1-54).

#include <cstddef>
#include <string_view>

#include "screen/Simulator.h"

namespace screen {

// The message line's width: a message is centred in it, and a longer one is cut to it by
// whoever composes it.
inline constexpr size_t kMessageWidth = 56;

// Where a message of that length starts on the message line: centred in kMessageWidth columns.
int MessageColumn(std::string_view text);
// Prints messageText centred on the message line, clearing the command area first when its
// length differs from the message shown. With messagePause > 0 it then waits that many
// seconds or until a key, which the wait uses up. Empties messageText.
void ShowMessage(Simulator& sim);
// A pause of `seconds` that a key ends: true when one did. The trainee's key is used up; a
// key of the instructor's console is held for the next step boundary (HoldConsoleKey).
bool PauseForKey(Simulator& sim, double seconds);
// The same for a notice of the instructor's station (a start notice, the exercise's title,
// a snapshot saved, a backtrack, the replay's end): a key that ends the pause is not used
// up but held for the desk (desk.heldKey), so that it still acts.
void ShowStationNotice(Simulator& sim);
// Whether the message line still shows shownMessage where ShowMessage put it. Prompts,
// entries, answers and notices write over row 23 without telling anyone; the message stage
// asks this so that a message someone else wiped comes back.
bool MessageShown(Simulator& sim);
// Empties shownMessage and blanks columns 1-54 of rows 23 and 24.
void ClearCommandArea(Simulator& sim);
// Put the output, temperatures and fuel line, or the equipment condition line (with a
// five-second pause), into messageText.
void ComposePlantSummary(Simulator& sim);
void ComposeSystemCondition(Simulator& sim);

}  // namespace screen
