#pragma once
// The operator's fourteen keys: F1 to F10 and the four cursor keys, bound to key actions
// that interrupt the hourly cycle. The cycle polls the keyboard at its step boundaries while
// the keys are armed (screen/KeyTrap.h) through PollKeys; an action starts with
// BeginKeyAction and, unless it leaves the cycle, ends with ResumeCycle, which continues the
// cycle at the start of the interrupted section.

#include <array>
#include <cstdint>

#include "platform/Platform.h"
#include "screen/Simulator.h"

namespace op {

using KeyAction = void (*)(screen::Simulator&);

// Key numbers 1 to 10 are F1 to F10, 11 to 14 cursor up, left, right and down.
struct KeyBinding {
    int16_t number;
    platform::Key key;
    KeyAction action;
};
extern const std::array<KeyBinding, 14> KeyActionTable;

// The action bound to a key, or nullptr for every other key.
KeyAction BoundAction(platform::Key key);

// The step-boundary dispatcher the cycle installs in Simulator::checkKeys: every key waiting
// is read, a key held by a station's notice first; a bound key starts its action (which
// does not come back), any other key is dropped, as the next key action would discard it
// anyway.
void PollKeys(screen::Simulator& sim);
// The key a station's notice held (a bound key's, never the console's, which are held as
// actions), handled as HandleKey would have: false when none is held.
bool HandleHeldKey(screen::Simulator& sim);
// The same, and else the first of the console's actions held while the control room waited
// for the trainee (desk.heldConsoleActions): false when nothing is held.
bool HandleHeldAction(screen::Simulator& sim);
// One key read while the keys are armed (at a step boundary or in the cycle's pacing wait).
void HandleKey(screen::Simulator& sim, platform::Key key);

// Blocks until a key of the trainee's arrives and returns it (an extended key has code 0 and
// its scan code); the console's actions that come meanwhile are held for the step boundary.
platform::Key WaitForKey(screen::Simulator& sim);

// The first steps of every key action: cursor position saved, type-ahead discarded, all keys
// suspended, so actions never nest.
void BeginKeyAction(screen::Simulator& sim);
// The type-ahead discard of an action: what was typed up to the key that started it goes,
// what was typed after that key stays for the action's own questions. An action the cycle
// started by itself (the idle view change) discards every waiting key.
void DiscardTypeAhead(screen::Simulator& sim);

// The end of every key action that stays in the cycle: menu bar, cursor back, lastKeyTime,
// the opening-window effect after a change to a report view, keysArmed := 0; then the
// cycle goes on at the start of the section cyclePhase names (screen::ResumeEntry). With
// CycleSection::None (outside the cycle) it returns to the action's caller.
void ResumeCycle(screen::Simulator& sim);

// The end of a key action that needs the whole screen back: RebuildScreen, then the cycle
// goes on at the display pass (which redraws the status line and, with the gauges selected, the
// gauges; the next hour starts at BeginHour with the menu bar).
[[noreturn]] void ContinueWithRebuild(screen::Simulator& sim);

// F10: the other menu page, shown by ResumeCycle's menu bar.
void ToggleMenuPage(screen::Simulator& sim);
// F6, F9 / cursor right / cursor down, cursor up / cursor left.
void ReturnToGaugesAction(screen::Simulator& sim);
void NextViewAction(screen::Simulator& sim);
void PreviousViewAction(screen::Simulator& sim);

}  // namespace op
