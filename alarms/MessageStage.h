#pragma once
// The message stage that ends every displayed hour: the status message of the message line
// chosen from a fixed priority chain of plant conditions, the evacuation beeps, the delay,
// the end-of-run tests and the audible alarms with their latches.

#include <optional>
#include <string>

#include "plant/EndOfHour.h"

#include "screen/CycleJump.h"
#include "screen/Simulator.h"

namespace alarms {

// Called by the hourly cycle after the annunciator and the selected view. Returns
// std::nullopt when returnAfterView asked only for a redraw (the operator action that set it
// carries on), CycleEntry::BeginHour after a screen rebuild (no message is chosen), else
// CycleEntry::CheckIdle; CycleEntry::EndRun after a meltdown, a lethal dose and the end of
// an evacuation. Reaching the last day of the run starts the final shutdown.
std::optional<screen::CycleEntry> RunMessageStage(screen::Simulator& sim);

enum class MessageChoice { Chosen, Meltdown };

// The status message of a row of the chain (42 blanks when there is nothing to report).
std::string StatusText(const plant::PlantState& p, plant::StatusRow row);

// The priority chain: puts the first message whose condition holds into messageText and
// does that row's action (evacuation hour count, critical warning latch, auxiliary pump
// report). On Meltdown the text is set and nothing else is done: the caller runs the
// meltdown sequence.
MessageChoice ChooseStatusMessage(screen::Simulator& sim);

// The core meltdown: shows the message at once, records meltdownCode (2 when an accident is
// on record, else 1), sounds the siren ten times (or waits 3 s, ended early by a key, with
// the sound off) and counts an NRC emergency; the run ends next (CycleEntry::EndRun). Keys
// stay suspended.
screen::CycleEntry MeltdownSequence(screen::Simulator& sim);

// The audible alarms of a stage with the sound on: a click when a temperature moved, then at
// most one rising and one falling alarm, each the first whose condition holds and whose
// latch is clear; the latch is set as it sounds.
void SoundAlarms(screen::Simulator& sim);

}  // namespace alarms
