/*
 * Turns single keys into a finished session::Action, one question at a time. StartAction picks the
 * action and its first step; EntryKey then feeds keys to the present step, and on Enter TakeField
 * checks what was typed and moves on, finishes, or leaves a problem text with the step unchanged.
 * Progress lives in the caller's ActionEntry, so one entry must be passed through from start to
 * finish. Nothing is sent from here: the completed action is returned, and MarkSent records its
 * wording. EntryPrompt gives the question for the step the entry is in.
 */
#include "instructor/ActionEntry.h"

#include <cstdint>
#include <limits>
#include <sstream>

#include "common/NumberText.h"
#include "instructor/Page.h"
#include "plant/Scenario.h"

namespace instructor {
namespace {

using session::ActionKind;

// Counts the kinds by taking Message as the last enumerator, with values running from 0. A kind
// placed after it would not be offered in the menu.
constexpr int kKindCount = static_cast<int>(plant::EventKind::Message) + 1;

plant::EventKind KindAt(int index) { return static_cast<plant::EventKind>(index); }

// A whole number as the fields have always taken one: the digits as common::DecimalWhole reads
// them, a "-" before them allowed, within the range of an int.
std::optional<int> WholeNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::optional<uint64_t> digits = common::DecimalWhole(negative ? text.substr(1) : text);
    // The negative side reaches one further than the positive: -2147483648 fits an int while
    // 2147483648 does not. The negation below goes through int64_t because that magnitude cannot
    // be held in an int first.
    const uint64_t most = negative ? uint64_t{std::numeric_limits<int>::max()} + 1 : std::numeric_limits<int>::max();
    if (!digits || *digits > most) return std::nullopt;
    return negative ? static_cast<int>(-static_cast<int64_t>(*digits)) : static_cast<int>(*digits);
}

// Typed text and problem belong to one step and are dropped on a change; the action built so far
// and the sent line stay.
void Begin(ActionEntry& entry, EntryStep step) {
    entry.step = step;
    entry.field.clear();
    entry.problem.clear();
}

// The day and hour typed as "D H": empty is now (the next hour).
bool TakeWhen(ActionEntry& entry) {
    // Splitting on blanks means extra spaces are skipped and a field of spaces alone counts as
    // empty. rest catches a third word, so 3 14 5 is refused.
    std::istringstream in(entry.field);
    std::string dayText, hourText, rest;
    in >> dayText >> hourText >> rest;
    if (dayText.empty()) {
        entry.action.day.reset();
        entry.action.hour.reset();
        return true;
    }
    const std::optional<int> day = WholeNumber(dayText), hour = WholeNumber(hourText);
    if (!day || !hour || !rest.empty()) {
        entry.problem = "Type the day and the hour, e.g. 3 14, or nothing for the next hour";
        return false;
    }
    // The upper day is the largest int16_t, the type EventAcceptable casts the day to.
    if (*day < 1 || *day > 32767 || *hour < 0 || *hour > 23) {
        entry.problem = "The day is 1..32767 and the hour 0..23";
        return false;
    }
    // The moment must lie strictly after the clock. With the clock at day 3 hour 14, 3 14 is
    // refused and 3 15 or 4 0 is taken. A nowDay of 0 means the clock is not known and skips the
    // test.
    if (entry.nowDay > 0 && (*day < entry.nowDay || (*day == entry.nowDay && *hour <= entry.nowHour))) {
        entry.problem = "Day " + std::to_string(*day) + " hour " + std::to_string(*hour) + " has passed (now day " +
                        std::to_string(entry.nowDay) + " hour " + std::to_string(entry.nowHour) + ")";
        return false;
    }
    entry.action.day = *day;
    entry.action.hour = *hour;
    return true;
}

// The event as the scenario's rules check it, its kind known.
bool EventAcceptable(ActionEntry& entry) {
    const std::optional<plant::EventKind> kind = plant::EventKindNamed(entry.action.event);
    if (!kind) return false;
    // An unset day or hour is filled with day 1 or hour 0 only for the check, so the value can be
    // judged before the time is asked for; entry.action itself stays unset.
    plant::ScheduledEvent event;
    event.kind = *kind;
    event.day = static_cast<int16_t>(entry.action.day.value_or(1));
    event.hour = static_cast<int16_t>(entry.action.hour.value_or(0));
    event.value = static_cast<float>(entry.action.value);
    event.text = entry.action.text;
    if (const std::optional<std::string> problem = plant::EventProblem(event)) {
        entry.problem = "The " + entry.action.event + "'s " + *problem;
        return false;
    }
    return true;
}

// Returns a copy; entry.action keeps its content until StartAction resets it, and with the step at
// None EntryKey ignores further keys.
std::optional<session::Action> Finish(ActionEntry& entry) {
    entry.step = EntryStep::None;
    entry.field.clear();
    entry.problem.clear();
    return entry.action;
}

// The field's characters: which a step takes and how many.
bool Takes(EntryStep step, uint8_t c, size_t length) {
    if (c < 0x20 || c > 0x7e) return false;
    // length is the count before this character, so length < 12 lets a field grow to 12.
    // EventValue takes printable text even where a number is wanted, which is left to the check on
    // Enter; steps answered by a single key fall to default and take nothing.
    switch (step) {
        case EntryStep::EventValue: return length < session::kMaxMessageText;
        case EntryStep::Message: return length < session::kMaxMessageText;
        case EntryStep::EventWhen: return length < 12 && ((c >= '0' && c <= '9') || c == ' ');
        case EntryStep::SnapshotName: return length < kMostSnapshotName;
        case EntryStep::BacktrackDays: return length < 2 && c >= '0' && c <= '9';
        default: return false;
    }
}

// Enter on a typed field.
std::optional<session::Action> TakeField(ActionEntry& entry) {
    entry.problem.clear();
    switch (entry.step) {
        case EntryStep::EventValue: {
            // The dereference relies on event having been set from EventKindName in the kind step.
            const plant::EventKind kind = *plant::EventKindNamed(entry.action.event);
            if (plant::ValueOfKind(kind) == plant::EventValue::Number) {
                const std::optional<int> value = WholeNumber(entry.field);
                if (!value || *value < plant::kLowestDemand || *value > plant::kHighestDemand) {
                    entry.problem = "The demand is a whole percent " + std::to_string(plant::kLowestDemand) + ".." +
                                    std::to_string(plant::kHighestDemand);
                    return std::nullopt;
                }
                entry.action.value = *value;
            } else {
                entry.action.text = entry.field;
            }
            // With the time cleared, the value is checked against the placeholder time. On a
            // refusal the step and the field stay, so the text can be corrected.
            entry.action.day.reset();
            entry.action.hour.reset();
            if (!EventAcceptable(entry)) return std::nullopt;
            Begin(entry, EntryStep::EventWhen);
            return std::nullopt;
        }
        case EntryStep::EventWhen:
            // The event is checked again because the chosen day and hour are now part of it.
            // TakeWhen must run first, since it fills them in.
            if (!TakeWhen(entry) || !EventAcceptable(entry)) return std::nullopt;
            return Finish(entry);
        case EntryStep::SnapshotName:
            // An empty field passes and leaves the text empty, which Describe words as the default
            // name.
            if (const std::string problem = SnapshotNameProblem(entry.field); !problem.empty()) {
                entry.problem = problem;
                return std::nullopt;
            }
            entry.action.text = entry.field;
            return Finish(entry);
        case EntryStep::BacktrackDays: {
            const std::optional<int> days = WholeNumber(entry.field);
            if (!days || *days < 1 || *days > session::kMostBacktrackDays) {
                entry.problem = "Backtrack 1.." + std::to_string(session::kMostBacktrackDays) + " days";
                return std::nullopt;
            }
            entry.action.days = *days;
            // The backtrack is not returned yet; it waits for Y in the Confirm step.
            Begin(entry, EntryStep::Confirm);
            return std::nullopt;
        }
        case EntryStep::Message:
            if (entry.field.empty()) {
                entry.problem = "The message is empty";
                return std::nullopt;
            }
            entry.action.text = entry.field;
            return Finish(entry);
        default: return std::nullopt;
    }
}

}  // namespace

bool IsKey(platform::Key key, char lower) {
    // Upper case lies as far from A as lower case does from a: f gives 102 - 97 + 65 = 70, which
    // is F. This holds only for a..z.
    return key.code == static_cast<uint8_t>(lower) || key.code == static_cast<uint8_t>(lower - 'a' + 'A');
}

bool Entering(const ActionEntry& entry) { return entry.step != EntryStep::None; }

std::optional<session::Action> StartAction(ActionEntry& entry, platform::Key key, int day, int hour) {
    // The clock is noted once per entry; TakeWhen compares with this moment, not with a clock that
    // moved on during the typing.
    entry.nowDay = day;
    entry.nowHour = hour;
    // A fresh action keeps values of an earlier entry from leaking into this one.
    entry.action = session::Action{};
    if (IsKey(key, 'f')) return session::Action{.kind = ActionKind::Freeze};
    if (IsKey(key, 'r')) return session::Action{.kind = ActionKind::Run};
    if (IsKey(key, 'e')) {
        entry.action.kind = ActionKind::Event;
        Begin(entry, EntryStep::EventKind);
    } else if (IsKey(key, 's')) {
        entry.action.kind = ActionKind::Snapshot;
        Begin(entry, EntryStep::SnapshotName);
    } else if (IsKey(key, 'b')) {
        entry.action.kind = ActionKind::Backtrack;
        Begin(entry, EntryStep::BacktrackDays);
    } else if (IsKey(key, 'm')) {
        entry.action.kind = ActionKind::Message;
        Begin(entry, EntryStep::Message);
    } else if (IsKey(key, 'x')) {
        // The kind is not settled yet: EndChoice sets it to Exit or Quit.
        Begin(entry, EntryStep::EndChoice);
    }
    return std::nullopt;
}

std::optional<session::Action> EntryKey(ActionEntry& entry, platform::Key key) {
    if (entry.step == EntryStep::None) return std::nullopt;
    // Tested before the steps, so Esc abandons the entry from any of them, Confirm included.
    if (key.code == platform::kEsc) {
        Begin(entry, EntryStep::None);
        return std::nullopt;
    }
    switch (entry.step) {
        case EntryStep::EventKind:
            // One digit picks one kind, 3 giving index 2, so this scheme serves nine kinds at
            // most. Other keys are ignored.
            if (key.code >= '1' && key.code < '1' + kKindCount) {
                const plant::EventKind kind = KindAt(key.code - '1');
                entry.action.event = std::string(plant::EventKindName(kind));
                if (plant::ValueOfKind(kind) == plant::EventValue::None) {
                    entry.action.day.reset();
                    Begin(entry, EntryStep::EventWhen);
                } else {
                    Begin(entry, EntryStep::EventValue);
                }
            }
            return std::nullopt;
        case EntryStep::EndChoice:
            if (IsKey(key, 'e')) entry.action.kind = ActionKind::Exit;
            if (IsKey(key, 'q')) entry.action.kind = ActionKind::Quit;
            if (IsKey(key, 'e') || IsKey(key, 'q')) Begin(entry, EntryStep::Confirm);
            return std::nullopt;
        // Only Y completes the action, and N drops it. Other keys, Enter among them, leave the
        // question standing.
        case EntryStep::Confirm:
            if (IsKey(key, 'y')) return Finish(entry);
            if (IsKey(key, 'n')) Begin(entry, EntryStep::None);
            return std::nullopt;
        default: break;
    }
    if (key.code == platform::kEnter) return TakeField(entry);
    if (key.code == platform::kBackspace) {
        // pop_back on an empty string is undefined, hence the test.
        if (!entry.field.empty()) entry.field.pop_back();
    } else if (!key.Extended() && Takes(entry.step, key.code, entry.field.size())) {
        entry.field += static_cast<char>(key.code);
    }
    return std::nullopt;
}

void MarkSent(ActionEntry& entry, const session::Action& action) { entry.sent = "Sent: " + Describe(action); }

std::string Describe(const session::Action& a) {
    switch (a.kind) {
        case ActionKind::Freeze: return "FREEZE";
        case ActionKind::Run: return "RUN";
        case ActionKind::Message: return "MESSAGE " + Shown(a.text, session::kMaxMessageText);
        case ActionKind::Snapshot: return "SNAPSHOT " + (a.text.empty() ? std::string("(the default name)") : Shown(a.text, 8));
        case ActionKind::Backtrack: return "BACKTRACK " + std::to_string(a.days);
        case ActionKind::Exit: return "EXIT";
        case ActionKind::Quit: return "QUIT";
        case ActionKind::Event: {
            std::string text = "EVENT " + Shown(a.event, session::kMaxName);
            const std::optional<plant::EventKind> kind = plant::EventKindNamed(a.event);
            if (kind && plant::ValueOfKind(*kind) == plant::EventValue::Number) text += " " + Figure(a.value, 0);
            if (kind && plant::ValueOfKind(*kind) == plant::EventValue::Text) text += " " + Shown(a.text, session::kMaxMessageText);
            // Both parts are needed for a time; with either unset the event is described as
            // happening now.
            if (a.day && a.hour)
                text += " at day " + std::to_string(*a.day) + " hour " + std::to_string(*a.hour);
            else
                text += " now";
            return text;
        }
    }
    return "";
}

std::string SnapshotNameProblem(const std::string& name) {
    if (name.size() > kMostSnapshotName) return "A snapshot's name is 1 to 8 letters, digits, - or _";
    // Takes lets any printable character into the field, so a space or a dot is caught here, once
    // Enter is pressed.
    for (char c : name) {
        const bool fits = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!fits) return "A snapshot's name is 1 to 8 letters, digits, - or _";
    }
    return "";
}

std::vector<std::string> EntryPrompt(const ActionEntry& entry) {
    switch (entry.step) {
        case EntryStep::None: return {};
        case EntryStep::EventKind: {
            // The failures of a pump on the first line, the rest on the second: both fit the page.
            std::vector<std::string> lines{"Event kind (1-" + std::to_string(kKindCount) + ", Esc cancels):", "", ""};
            for (int i = 0; i < kKindCount; ++i) {
                // Indices 0 to 2 go to the first list line and the rest to the second. The number
                // shown is index + 1, matching the digit EntryKey reads.
                std::string& line = lines[i < 3 ? 1 : 2];
                line += (line.empty() ? "" : "  ") + std::to_string(i + 1) + " " + std::string(plant::EventKindName(KindAt(i)));
            }
            return lines;
        }
        case EntryStep::EventValue:
            if (plant::ValueOfKind(*plant::EventKindNamed(entry.action.event)) == plant::EventValue::Number)
                return {"Demand in percent (" + std::to_string(plant::kLowestDemand) + ".." +
                        std::to_string(plant::kHighestDemand) + "), Enter takes it:"};
            return {"Message of the event (Enter takes it, Esc cancels):"};
        case EntryStep::EventWhen:
            return {"When: day and hour, e.g. 3 14 (Enter alone: the next hour):"};
        case EntryStep::SnapshotName:
            return {"Snapshot name (1-8 letters, digits, - or _; Enter alone: the default):"};
        case EntryStep::BacktrackDays:
            return {"Backtrack how many days (1.." + std::to_string(session::kMostBacktrackDays) + ")?"};
        case EntryStep::Message: return {"Message to the trainee (Enter sends, Esc cancels):"};
        case EntryStep::EndChoice: return {"End the exercise: E EXIT, Q QUIT to the evaluation (Esc: neither)"};
        case EntryStep::Confirm:
            // Confirm serves two paths: a backtrack, asked with its days, and the end of the
            // exercise, where EndChoice has already set the kind to Exit or Quit.
            if (entry.action.kind == ActionKind::Backtrack)
                return {"Backtrack " + std::to_string(entry.action.days) + (entry.action.days == 1 ? " day" : " days") +
                        "? (Y/N)"};
            return {"End the exercise with " + std::string(entry.action.kind == ActionKind::Exit ? "EXIT" : "QUIT") +
                    "? (Y/N)"};
    }
    return {};
}

}  // namespace instructor
