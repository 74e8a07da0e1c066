#include "operator/InstructorCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <variant>

#include "alarms/DisplayPass.h"
#include "common/NumberText.h"
#include "common/RunLogColumns.h"
#include "common/TimeOfDay.h"
#include "operator/CommandArguments.h"
#include "operator/Keys.h"
#include "operator/MenuBar.h"
#include "operator/RunControl.h"
#include "plant/Scenario.h"
#include "screen/ColourScheme.h"
#include "screen/ConsoleKeys.h"
#include "screen/CycleJump.h"
#include "screen/KeyTrap.h"
#include "screen/MessageLine.h"
#include "screen/Rebuild.h"
#include "screen/Schematic.h"

namespace op {
namespace {

constexpr int kMostDaysBack = 30;
constexpr int16_t kAnswerPause = 3;
constexpr size_t kMessageLineLength = 54;
constexpr int16_t kConsoleMessageSeconds = 5;

void Answer(screen::Simulator& sim, const std::string& text) {
    sim.display.messageText = text.substr(0, kMessageLineLength);
    sim.display.logMessage = sim.display.messageText;
    sim.display.messagePause = kAnswerPause;
}

// The control room as it stands after a rebuild, drawn whole (tiles, status line, view), with
// the answer on the message line for its pause; then the cycle goes on at a display pass
// that finds the screen rebuilt, as after any rebuilding command.
[[noreturn]] void RebuildWithAnswer(screen::Simulator& sim) {
    sim.desk.actionKey = 0;
    DrawWholeScreen(sim);
    screen::ShowStationNotice(sim);
    // The idle clock counts from here, as it does from the rebuilt screen of a resumed run.
    sim.display.lastKeyTime = sim.io.TimeOfDay();
    throw screen::CycleJump{screen::CycleEntry::DisplayPass};
}

double SecondsSince(screen::Simulator& sim, double since) {
    return common::SecondsSince(since, static_cast<double>(sim.io.TimeOfDay()));
}

// The time of day `seconds` after `time`, over one midnight at most.
double TimeOfDayAfter(double time, double seconds) {
    const double later = time + seconds;
    return later >= common::kSecondsPerDay ? later - common::kSecondsPerDay : later;
}

// The instructor's words in the log, marked as the console's ("CONSOLE ...") when they are.
void LogInstructor(screen::Simulator& sim, bool fromConsole, const std::string& words) {
    sim.display.logEvents.push_back(
        common::LogEntry(common::LogSource::Instructor, (fromConsole ? "CONSOLE " : "") + words));
}

void LogConsole(screen::Simulator& sim, const std::string& words) { LogInstructor(sim, true, words); }

// A whole number of at most `digits` digits, or nothing.
std::optional<int> WholeNumber(std::string_view text, size_t digits) {
    if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stoi(std::string(text));
}

// The first word of `rest`, taken off it.
std::string_view TakeWord(std::string_view& rest) {
    const size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return word;
}

}  // namespace

void DrawWholeScreen(screen::Simulator& sim) {
    screen::RebuildScreen(sim);
    alarms::RedrawForAction(sim);
    screen::UpdateSchematic(sim);
    DrawMenuBar(sim);
}

std::string SnapshotNameRefusal(std::string_view name) {
    if (name.find_first_of("/\\.") != std::string_view::npos) return "Snapshot Refused: No Path Or Dot In The Name";
    const bool sound = !name.empty() && name.size() <= kSnapshotNameMaxLength &&
                       name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
                           std::string_view::npos;
    return sound ? "" : "Snapshot Refused: Name Is 1-8 Letters, Digits, - Or _";
}

namespace {

// SNAPSHOT's name when none is given: DAY<day>H<hour>.
std::string SnapshotDefaultName(const screen::Simulator& sim) {
    return "DAY" + std::to_string(sim.plant.day) + "H" + std::to_string(sim.plant.hour);
}

// The name a snapshot is written under (a given one, else the default) and why it cannot be
// written at all ("" when it can); the default name is the program's own and always sound.
std::string SnapshotRefusal(const screen::Simulator& sim, std::string& name) {
    if (name.empty()) {
        name = SnapshotDefaultName(sim);
    } else if (std::string refusal = SnapshotNameRefusal(name); !refusal.empty()) {
        return refusal;
    }
    if (sim.instructor == nullptr) return "Snapshot Refused: No Instructor Station";
    return "";
}

// Writes NAME.snap (a sound name, a station there); saved, it does not return. Else the
// answer that says why not. The console's starts its key action only once it is saved (the
// command's runs inside command mode's), so that a refusal leaves the trainee's screen be.
std::string WriteSnapshot(screen::Simulator& sim, const std::string& name, bool fromConsole) {
    const std::string file = name + kSnapshotExtension;
    bool replaced = false;
    if (const std::string failure = sim.instructor->SaveSnapshot(sim, file, replaced); !failure.empty())
        return "Snapshot Not Saved: " + failure;
    if (fromConsole) BeginKeyAction(sim);
    // The hour whose gauges stand gets its log line now, as the plant is saved.
    LogInstructor(sim, fromConsole, "SNAPSHOT " + file);
    if (sim.finishHour) sim.finishHour();
    Answer(sim, (replaced ? "Snapshot Replaced: " : "Snapshot Saved: ") + file);
    RebuildWithAnswer(sim);
}

// Days back as BACKTRACK takes them: 1 to 30 in one or two digits; 0 for anything else.
int BacktrackDays(std::string_view argument) {
    const std::optional<int> n = WholeNumber(argument, 2);
    return n && *n >= 1 && *n <= kMostDaysBack ? *n : 0;
}

std::string NoPointBack(int n) {
    return "Backtrack Refused: No Point " + std::to_string(n) + (n == 1 ? " Day" : " Days") + " Back";
}

// The run back n days (1 to 30) after the interrupted hour's line; gone back, it does not
// return. Else false and nothing changed but that line. The console's starts its key action
// once the run has gone back, as WriteSnapshot does.
bool GoBack(screen::Simulator& sim, int n, bool fromConsole) {
    if (sim.finishHour) sim.finishHour();
    if (sim.instructor == nullptr || !sim.instructor->Backtrack(sim, n)) return false;
    if (fromConsole) {
        BeginKeyAction(sim);
        LogConsole(sim, "BACKTRACK " + std::to_string(n));
    }
    // The first line of the branch that follows carries the mark.
    sim.display.logEvents.push_back(
        common::LogEntry(common::LogSource::Instructor, common::BacktrackMark(sim.plant.day, sim.plant.hour)));
    Answer(sim, "Backtracked To Day " + std::to_string(sim.plant.day) + " Hour " + std::to_string(sim.plant.hour));
    RebuildWithAnswer(sim);
}

}  // namespace

void SnapshotCommand(screen::Simulator& sim, std::string_view word) {
    std::string name = CommandArgument(sim, word);
    std::string refusal = SnapshotRefusal(sim, name);
    if (refusal.empty()) refusal = WriteSnapshot(sim, name, false);
    Answer(sim, refusal);
}

void BacktrackCommand(screen::Simulator& sim, std::string_view word) {
    const int n = BacktrackDays(CommandArgument(sim, word));
    if (n == 0) {
        Answer(sim, "Backtrack Refused: Give 1 To 30 Days");
        return;
    }
    if (!GoBack(sim, n, false)) Answer(sim, NoPointBack(n));
}

namespace {

// An EVENT's words parsed: the event (day and hour only when `timed`), or why not.
struct ConsoleEvent {
    plant::ScheduledEvent event;
    bool timed = false;
};

std::variant<ConsoleEvent, std::string> ParseConsoleEvent(std::string_view words) {
    ConsoleEvent e;
    std::string_view rest = words;
    const std::string_view kind = TakeWord(rest);
    const std::optional<plant::EventKind> named = plant::EventKindNamed(kind);
    if (!named) return std::string("no such event kind");
    e.event.kind = *named;
    std::string_view word = TakeWord(rest);
    if (!word.empty() && word != "AT" && word != "TEXT") {
        double value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc{} || end != word.data() + word.size()) return std::string("value is no number");
        e.event.value = static_cast<float>(value);
        word = TakeWord(rest);
    }
    if (word == "AT") {
        const std::optional<int> day = WholeNumber(TakeWord(rest), 5);
        const std::optional<int> hour = WholeNumber(TakeWord(rest), 2);
        if (!day || !hour || *day < 1 || *day > 32767) return std::string("day and hour out of range");
        e.event.day = static_cast<int16_t>(*day);
        e.event.hour = static_cast<int16_t>(*hour);
        e.timed = true;
        word = TakeWord(rest);
    }
    if (word == "TEXT") {
        e.event.text = std::string(rest);
    } else if (!word.empty()) {
        return std::string("words after the event");
    }
    return e;
}

// An event of the console's: checked as a scenario's, at its day and hour or else at the
// plant's clock (so that it acts at the start of the next pass), put among the events to
// come in time order after those of its hour. A refusal is logged and changes nothing else.
void InsertConsoleEvent(screen::Simulator& sim, std::string_view words) {
    const auto parsed = ParseConsoleEvent(words);
    const auto refuse = [&](const std::string& why) {
        LogConsole(sim, "EVENT REFUSED " + std::string(words) + ": " + why);
    };
    if (const std::string* why = std::get_if<std::string>(&parsed)) return refuse(*why);
    ConsoleEvent e = std::get<ConsoleEvent>(parsed);
    plant::ScheduledEvent& event = e.event;
    const plant::PlantState& p = sim.plant;
    if (!e.timed) {
        event.day = std::max<int16_t>(1, p.day);
        event.hour = p.hour;
    }
    if (const std::optional<std::string> problem = plant::EventProblem(event)) return refuse(*problem);
    if (plant::HoursOf(event.day, event.hour) < plant::HoursOf(p.day, p.hour)) return refuse("time past");
    std::vector<plant::ScheduledEvent>& pending = sim.pendingEvents;
    const auto inHour = std::count_if(pending.begin(), pending.end(), [&](const plant::ScheduledEvent& o) {
        return o.day == event.day && o.hour == event.hour;
    });
    if (inHour >= plant::kMostEventsPerHour) return refuse("hour full");
    const auto at = std::find_if(pending.begin(), pending.end(), [&](const plant::ScheduledEvent& o) {
        return plant::HoursOf(o.day, o.hour) > plant::HoursOf(event.day, event.hour);
    });
    LogConsole(sim, "EVENT " + plant::EventText(event) +
                        (e.timed ? " AT DAY " + std::to_string(event.day) + " HOUR " + std::to_string(event.hour) : ""));
    pending.insert(at, std::move(event));
}

// The plant stands with " FROZEN " on the message line until a key of the operator's (the
// command), or until the console's RUN (the console's freeze: the trainee's keys are
// dropped meanwhile); the real-time clocks are moved on by the time it stood. A console's
// action ends the operator's freeze and is held for the step boundary; during the console's
// own, an event is put in at once and the freeze goes on, any other action ends it and is
// held. The console's own takes first what the console sent after it while it was held.
void Freeze(screen::Simulator& sim, bool fromConsole) {
    const double start = sim.io.TimeOfDay();
    platform::TextScreen& s = sim.Grid();
    screen::ClearCommandArea(sim);
    const std::string banner = " FROZEN ";
    screen::TitleColour(sim);
    s.Locate(23, screen::MessageColumn(banner));
    s.Print(banner);
    sim.desk.consoleFrozen = fromConsole;
    std::deque<op::DeskState::HeldConsoleAction>& held = sim.desk.heldConsoleActions;
    for (;;) {
        std::string words;
        if (fromConsole && !held.empty()) {
            // What the console sent after its FREEZE while the trainee was at a prompt.
            words = held.front().words;
        } else {
            screen::EndIfAsked(sim);
            const std::optional<platform::Key> key = sim.io.WaitKey(-1);
            if (!key) continue;
            if (!fromConsole) {
                screen::HoldConsoleKey(sim, *key);
                break;
            }
            if (!screen::IsConsoleKey(*key)) continue;
            words = screen::ReadConsoleAction(sim.io, *key);
            held.push_back({words, sim.io.LastKeyTaken()});
        }
        const bool holds = words.empty() || words == "FREEZE" || words.starts_with("EVENT ");
        if (words != "RUN" && !holds) break;  // it acts once the freeze has ended
        held.pop_front();
        if (words == "RUN") break;
        if (words.starts_with("EVENT ")) InsertConsoleEvent(sim, std::string_view(words).substr(6));
    }
    sim.desk.consoleFrozen = false;
    const double frozen = SecondsSince(sim, start);
    LogInstructor(sim, fromConsole, "FREEZE " + std::to_string(static_cast<long>(std::lround(frozen))) + " s");
    sim.display.runStartClock = static_cast<float>(TimeOfDayAfter(sim.display.runStartClock, frozen));
    sim.cycle.paceStart = TimeOfDayAfter(sim.cycle.paceStart, frozen);
    screen::ClearCommandArea(sim);
}

}  // namespace

void FreezeCommand(screen::Simulator& sim) { Freeze(sim, false); }

void ConsoleKeyAction(screen::Simulator& sim, platform::Key key) {
    const std::string words = screen::ReadConsoleAction(sim.io, key);
    sim.desk.actionKey = sim.io.LastKeyTaken();  // the action's last key
    ConsoleAction(sim, words);
}

void ConsoleAction(screen::Simulator& sim, const std::string& words) {
    std::string_view rest = words;
    const std::string_view verb = TakeWord(rest);
    if (verb == "FREEZE") {
        BeginKeyAction(sim);
        Freeze(sim, true);
        ResumeCycle(sim);
    } else if (verb == "MESSAGE") {
        BeginKeyAction(sim);
        LogConsole(sim, "MESSAGE " + std::string(rest));
        sim.display.messageText = std::string(rest);
        sim.display.messagePause = kConsoleMessageSeconds;
        screen::ShowStationNotice(sim);
        ResumeCycle(sim);
    } else if (verb == "EVENT") {
        InsertConsoleEvent(sim, rest);
    } else if (verb == "SNAPSHOT") {
        std::string name(rest);
        std::string refusal = SnapshotRefusal(sim, name);
        if (refusal.empty()) refusal = WriteSnapshot(sim, name, true);
        LogConsole(sim, "SNAPSHOT REFUSED " + std::string(rest) + ": " + refusal);
    } else if (verb == "BACKTRACK") {
        const int n = BacktrackDays(rest);
        if (n == 0) {
            LogConsole(sim, "BACKTRACK REFUSED " + std::string(rest) + ": Give 1 To 30 Days");
        } else if (!GoBack(sim, n, true)) {
            LogConsole(sim, "BACKTRACK REFUSED " + std::to_string(n) + ": " + NoPointBack(n));
        }
    } else if (verb == "EXIT") {
        BeginKeyAction(sim);
        LogConsole(sim, "EXIT");
        ExitProgram(sim);
    } else if (verb == "QUIT") {
        BeginKeyAction(sim);
        LogConsole(sim, "QUIT");
        sim.desk.actionKey = 0;
        throw screen::CycleJump{screen::CycleEntry::EndRun};
    }
    // RUN without a freeze, an event put in, a refusal and a stray character go on where the
    // step boundary was, the trainee's screen as it was.
    sim.desk.actionKey = 0;
}

}  // namespace op
