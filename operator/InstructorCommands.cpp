#include "operator/InstructorCommands.h"

#include <cmath>
#include <string>

#include "alarms/DisplayPass.h"
#include "common/NumberText.h"
#include "common/RunLogColumns.h"
#include "common/TimeOfDay.h"
#include "operator/CommandArguments.h"
#include "operator/Keys.h"
#include "operator/MenuBar.h"
#include "screen/ColourScheme.h"
#include "screen/ConsoleKeys.h"
#include "screen/CycleJump.h"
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

void SnapshotCommand(screen::Simulator& sim, std::string_view word) {
    std::string name = CommandArgument(sim, word);
    if (name.empty()) {
        name = "DAY" + std::to_string(sim.plant.day) + "H" + std::to_string(sim.plant.hour);
    } else if (std::string refusal = SnapshotNameRefusal(name); !refusal.empty()) {
        Answer(sim, refusal);
        return;
    }
    if (sim.instructor == nullptr) {
        Answer(sim, "Snapshot Refused: No Instructor Station");
        return;
    }
    const std::string file = name + kSnapshotExtension;
    bool replaced = false;
    if (const std::string failure = sim.instructor->SaveSnapshot(sim, file, replaced); !failure.empty()) {
        Answer(sim, "Snapshot Not Saved: " + failure);
        return;
    }
    // The hour whose gauges stand gets its log line now, as the plant is saved.
    sim.display.logEvents.push_back(common::LogEntry(common::LogSource::Instructor, "SNAPSHOT " + file));
    if (sim.finishHour) sim.finishHour();
    Answer(sim, (replaced ? "Snapshot Replaced: " : "Snapshot Saved: ") + file);
    RebuildWithAnswer(sim);
}

void BacktrackCommand(screen::Simulator& sim, std::string_view word) {
    const std::string argument = CommandArgument(sim, word);
    int n = 0;
    const bool digits =
        !argument.empty() && argument.size() <= 2 && argument.find_first_not_of("0123456789") == std::string::npos;
    if (digits) n = std::stoi(argument);
    if (n < 1 || n > kMostDaysBack) {
        Answer(sim, "Backtrack Refused: Give 1 To 30 Days");
        return;
    }
    // The interrupted hour's log line is written before the run goes back.
    if (sim.finishHour) sim.finishHour();
    if (sim.instructor == nullptr || !sim.instructor->Backtrack(sim, n)) {
        Answer(sim, "Backtrack Refused: No Point " + std::to_string(n) + (n == 1 ? " Day" : " Days") + " Back");
        return;
    }
    // The first line of the branch that follows carries the mark.
    sim.display.logEvents.push_back(
        common::LogEntry(common::LogSource::Instructor, common::BacktrackMark(sim.plant.day, sim.plant.hour)));
    Answer(sim, "Backtracked To Day " + std::to_string(sim.plant.day) + " Hour " + std::to_string(sim.plant.hour));
    RebuildWithAnswer(sim);
}

namespace {

// The plant stands with " FROZEN " on the message line until a key of the operator's (the
// command), or until the console's RUN (the console's freeze: the trainee's keys are
// dropped meanwhile); the real-time clocks are moved on by the time it stood.
void Freeze(screen::Simulator& sim, bool fromConsole) {
    const double start = sim.io.TimeOfDay();
    platform::TextScreen& s = sim.Grid();
    screen::ClearCommandArea(sim);
    const std::string banner = " FROZEN ";
    screen::TitleColour(sim);
    s.Locate(23, screen::MessageColumn(banner));
    s.Print(banner);
    if (fromConsole) {
        while (WaitForKey(sim) != platform::ExtendedKey(screen::kConsoleRunScan)) {
        }
    } else {
        WaitForKey(sim);
    }
    const double frozen = SecondsSince(sim, start);
    sim.display.logEvents.push_back(
        common::LogEntry(common::LogSource::Instructor, std::string(fromConsole ? "CONSOLE " : "") + "FREEZE " +
                                                            std::to_string(static_cast<long>(std::lround(frozen))) + " s"));
    sim.display.runStartClock = static_cast<float>(TimeOfDayAfter(sim.display.runStartClock, frozen));
    sim.cycle.paceStart = TimeOfDayAfter(sim.cycle.paceStart, frozen);
    screen::ClearCommandArea(sim);
}

// The characters of a console's message, read up to the key that closes it.
std::string ReadConsoleMessage(screen::Simulator& sim) {
    std::string text;
    while (auto key = sim.io.ReadKey()) {
        const std::optional<char> c = screen::ConsoleCharacter(*key);
        if (!c) break;
        if (text.size() < kMessageLineLength) text += *c;
    }
    return text;
}

}  // namespace

void FreezeCommand(screen::Simulator& sim) { Freeze(sim, false); }

void ConsoleKeyAction(screen::Simulator& sim, platform::Key key) {
    if (key.scan == screen::kConsoleFreezeScan) {
        BeginKeyAction(sim);
        Freeze(sim, true);
        ResumeCycle(sim);
    } else if (key.scan == screen::kConsoleMessageOpenScan) {
        const std::string text = ReadConsoleMessage(sim);
        sim.desk.actionKey = sim.io.LastKeyTaken();  // the message's last key
        BeginKeyAction(sim);
        sim.display.logEvents.push_back(common::LogEntry(common::LogSource::Instructor, "CONSOLE MESSAGE " + text));
        sim.display.messageText = text;
        sim.display.messagePause = kConsoleMessageSeconds;
        screen::ShowStationNotice(sim);
        ResumeCycle(sim);
    }
    // RUN without a freeze, and a stray character, do nothing.
    sim.desk.actionKey = 0;
}

}  // namespace op
