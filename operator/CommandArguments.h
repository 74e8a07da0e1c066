#pragma once
// The argument parsers of the typed commands: switches (ON/OFF, OPEN/CLOSED), the small
// settings 0..5, the fuel enrichment, the neutron shield and the demanded output. Each reads
// desk.commandText (upper case, trimmed), which starts with its command `word` (the word of
// the command table's row the line matched), and answers in messageText. Nothing typed can push a 16-bit
// field out of its range: every number is judged as a real before it is stored.

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/Simulator.h"

namespace op {

// The characters of desk.commandText after `word`, leading blanks removed.
std::string CommandArgument(const screen::Simulator& sim, std::string_view word);

// The bare word asks (‘SOUND is ON’); " ON" / "ON" after it sets 1, "OFF" sets 0, anything
// else answers "Incorrect Command" and leaves the flag.
void SetOnOff(screen::Simulator& sim, std::string_view word, bool& flag);
// The same with OPEN (1) and CLOSED (0); a wrong argument answers "Incomplete Command".
void SetOpenClosed(screen::Simulator& sim, std::string_view word, bool& flag);
// A whole number 0..5 (rounded half to even; a text that is no number counts as 0), SPEED
// at least 1; out of range: "Incorrect Command", unchanged. Answers ‘SPEED = 3’ for 1 s.
void SetSmallNumber(screen::Simulator& sim, std::string_view word, int16_t& value);
// FUEL e: an enrichment of 2.5 to 3.5 % sets fuelLife; the bare word shows the enrichment
// that belongs to fuelLife. 3 s either way.
void FuelCommand(screen::Simulator& sim, std::string_view word);
// SHIELD, SHIELD ON, SHIELD OFF: the answer is shown at once; switching it on asks command
// mode for a rebuild (shieldRebuild).
void ShieldCommand(screen::Simulator& sim, std::string_view word);
// TARGET t: the demanded output INT(t + 0.499) when it lies in 20..104, else unchanged; no
// answer either way.
void TargetCommand(screen::Simulator& sim, std::string_view word);

}  // namespace op
