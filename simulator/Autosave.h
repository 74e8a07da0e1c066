#pragma once
// The session kept for its next start, so that a run survives the terminal going away: a
// snapshot in kAutosaveFile in the working directory, replaced at every midnight of the run
// after the day it started on (so a kill or a power loss costs at most one simulated day),
// and written once more when the program is asked from outside to end (a hangup, a
// termination, the keyboard lost), at the next point where the run can be saved. A start
// without an exercise that finds the file says so on its first screen and leaves it alone;
// `--resume AUTOSAVE.snap` goes on with it.
//
// The file is the program's own but lies in a folder others may write: it is read only when
// it is a regular file of the user's own (never through a link), and every field is checked
// as for any snapshot. A file that cannot be written leaves the session running and says so
// once on the message line.

#include <cstdint>
#include <string>

#include "screen/Simulator.h"
#include "exercise/Snapshot.h"
#include "simulator/Exercise.h"
#include "simulator/Options.h"

namespace simulator {

inline constexpr const char* kAutosaveFile = "AUTOSAVE.snap";
// The message line, once a session, when the autosave cannot be written (a full disk, a
// read-only folder).
inline constexpr const char* kAutosaveFailed = "Autosave Failed: Session Not Kept";
// How long the first screen's notice of a saved session stands.
inline constexpr int16_t kSavedSessionSeconds = 3;

struct AutosaveState {
    SessionInfo session;
    ScenarioInfo scenario;
    int16_t startDay = -1;  // the day the run was at when it began; its midnight is not saved
    bool failureShown = false;
};

// Who and what the session is: the trainee (the login name, when it is a plain name), the
// journal and the run log being written, the program's options.
SessionInfo DescribeSession(const std::string& journal, const std::string& log, const std::vector<std::string>& options);

// Writes `snapshot` with the session's details as the autosave: "" or the one line of why not.
std::string WriteAutosave(const Snapshot& snapshot, const SessionInfo& session);

// At the start of a run's first hour of a new day (the midnight point just taken): the
// autosave replaced, unless this is the day the run began on. A failure shows
// kAutosaveFailed on the message line the first time.
void AutosaveAtMidnight(screen::Simulator& sim, AutosaveState& state, const Snapshot& point);

// The run as it stands written as the autosave; the line for standard error after the
// terminal is restored, saying how to go on (or why the session could not be kept).
std::string AutosaveOnEnd(screen::Simulator& sim, const AutosaveState& state);

// A session resumed in the control room goes on as it was kept: where the snapshot's session
// names a journal or a log and the resume gives no --record or --log of its own, the run
// records into a new journal and logs into a new log beside the old ones (the first free
// name: h-2.jnl beside h.jnl). A journal needs its start file as it was, and the autosave
// is replaced at the next midnight: so a recorded session resumed from kAutosaveFile starts
// from a copy of it made for the journal (h-start.snap, or the first free numbered name),
// which the journal names. "" with `options` and `exercise` set, or the line that says why
// the session cannot start. A kept journal whose copy cannot be made is left out, and
// `notice` says so for the first screen ("No Journal: ..."): a journal the resume did not
// ask for never keeps the session from going on.
std::string GoOnWithSession(Options& options, Exercise& exercise, std::string& notice);

// What the first screen of a new run says about an autosave: "" when there is none, else
// "Saved Session Found: Day D Hour H", or "Saved Session Ignored: <why>" for a file that is
// no readable snapshot of this program, a link or another user's file.
std::string SavedSessionNotice();
// The second line of a found session's notice: how to go on with it.
inline constexpr const char* kSavedSessionHow = "Resume It With --resume AUTOSAVE.snap Or Play On";

}  // namespace simulator
