#pragma once
// The instructor's commands of command mode: SNAPSHOT [name] (the run to a file in the
// working directory), BACKTRACK n (the run back to a midnight kept in memory) and FREEZE (the
// plant and every clock held until a key). A snapshot and a backtrack go on as the control
// room goes on after a screen rebuild, which is also how a snapshot resumes, so the run
// that went on and the run resumed from its snapshot are the same run.

#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "screen/Simulator.h"

namespace op {

// The longest name SNAPSHOT takes, and the file's extension.
inline constexpr size_t kSnapshotNameMaxLength = 8;
inline constexpr const char* kSnapshotExtension = ".snap";

// Why a typed snapshot name is refused ("" when it is sound): 1 to 8 letters, digits, - or
// _; a path separator or a dot is refused on its own.
std::string SnapshotNameRefusal(std::string_view name);

// The control room rebuilt and drawn whole at once (tiles, status line, view, schematic,
// menu bar) without anything of the message stage, so that a message can stand on it for
// its pause before the cycle goes on at a display pass: the screen of a saved snapshot, of
// a backtrack and of a run resumed or an exercise started.
void DrawWholeScreen(screen::Simulator& sim);

// SNAPSHOT [name] (the name follows `word` in desk.commandText): without a name
// DAY<day>H<hour>. Saved: the screen is rebuilt and drawn, "Snapshot Saved: NAME.snap"
// (or "Snapshot Replaced: NAME.snap" over an earlier file) stands on the message line, and the cycle goes on at the display pass (does not return).
// Refused or not written: the reason on the message line and back to the prompt; the run
// goes on.
void SnapshotCommand(screen::Simulator& sim, std::string_view word);

// BACKTRACK n (1 to 30, after `word`): the run put back to the n-th latest midnight, the
// screen rebuilt, "Backtracked To Day D Hour H" on the message line, the cycle on at the
// display pass (does not return). Without such a point, a refusal and back to the prompt.
void BacktrackCommand(screen::Simulator& sim, std::string_view word);

// FREEZE: " FROZEN " centred on the message line until a key (which is used up); the
// elapsed real-time clock and the hour's pace are moved on by the time it stood, so that
// neither counts it. The command then resumes the cycle.
void FreezeCommand(screen::Simulator& sim);

// A key of the instructor's console (screen/ConsoleKeys.h), taken at a step boundary (its
// number in desk.actionKey, as for a bound key): the rest of the action's keys are read and
// it acts as ConsoleAction.
void ConsoleKeyAction(screen::Simulator& sim, platform::Key key);

// One action of the console in words, at a step boundary, logged as the instructor's
// ("CONSOLE ..."):
// - FREEZE holds the plant as the command does until the console's RUN (an event put in
//   meanwhile acts on the frozen plant's list at once; any other action ends the freeze);
// - MESSAGE <text> stands on the message line for five seconds (a key of the trainee's ends
//   it and still acts);
// - EVENT <kind> [<value>] [AT <day> <hour>] [TEXT <text>] puts an event of a scenario's
//   kinds among the events to come (without a day and hour at the plant's clock: it acts at
//   the next pass), checked as a scenario's; a time past, a full hour or a bad event is
//   refused ("CONSOLE EVENT REFUSED ...") and nothing else changes;
// - SNAPSHOT [name] and BACKTRACK n act as the commands do, their refusals only logged;
// - EXIT as the command EXIT, QUIT as the command QUIT (to the evaluation).
// An event put in, RUN without a freeze and a refusal come back at once with the trainee's
// screen as it was; everything else resumes the cycle or leaves it.
void ConsoleAction(screen::Simulator& sim, const std::string& words);

}  // namespace op
