#pragma once
// The console's actions as the instructor enters them: the keys that start one, the fields
// asked for in turn (an event's kind from the scenario file's kinds, its value, its day and
// hour; a snapshot's name; the days to backtrack; a message; EXIT or QUIT), each checked
// here before anything is sent, a Y/N before a backtrack and the end of the exercise, and
// the line that says what was sent.

#include <optional>
#include <string>

#include "platform/Platform.h"
#include "session/Protocol.h"

namespace instructor {

enum class EntryStep { None, EventKind, EventValue, EventWhen, SnapshotName, BacktrackDays, Message, EndChoice, Confirm };

struct ActionEntry {
    EntryStep step = EntryStep::None;
    std::string field;        // what is typed in the present step
    session::Action action;   // the action being put together
    std::string problem;      // why the last field was refused
    std::string sent;         // "Sent: ..." after an action went out
    int nowDay = 0, nowHour = 0;  // the session's clock when the entry started (0: not known)
};

// The longest snapshot name (a backtrack's days are bounded by session::kMostBacktrackDays).
inline constexpr size_t kMostSnapshotName = 8;

// A key that starts an action (E, F, R, S, B, M, X in either case): FREEZE and RUN are
// ready at once, the others begin their entry. Nothing for any other key.
std::optional<session::Action> StartAction(ActionEntry& entry, platform::Key key, int day, int hour);
// A key while entering: the action when it is complete and confirmed.
std::optional<session::Action> EntryKey(ActionEntry& entry, platform::Key key);
bool Entering(const ActionEntry& entry);
// The key is the letter `lower` (a..z) in either case.
bool IsKey(platform::Key key, char lower);
// To be called with every action sent: the "Sent: " line.
void MarkSent(ActionEntry& entry, const session::Action& action);

// An action in words, as the sent line shows it ("EVENT demand 80 at day 3 hour 14").
std::string Describe(const session::Action& action);
// What is wrong with a snapshot name, or "".
std::string SnapshotNameProblem(const std::string& name);

// The prompt lines of the present step (three at most; the first is the question).
std::vector<std::string> EntryPrompt(const ActionEntry& entry);

}  // namespace instructor
