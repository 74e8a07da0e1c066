/*
 * Turns the control room's state into the plain records sent to the consoles, changing nothing in
 * it. ConsoleStatus and TrendSampleOf copy the plant's figures and bring day and hour into range.
 * CountSources adds each pass's log entries to running totals kept by the caller, and SourceList
 * turns those totals into the list a status carries.
 */
#include "simulator/ConsoleStatus.h"

#include <algorithm>

#include "platform/Colour.h"

namespace simulator {
namespace {

constexpr size_t kLongestStatusText = 200;

// Printable ASCII, each other byte a '?', cut to `longest`.
std::string Printable(const std::string& text, size_t longest) {
    std::string out = text.substr(0, longest);
    for (char& c : out)
        if (c < 0x20 || c > 0x7e) c = '?';
    return out;
}

// The annunciator's tiles lit on `grid` (caution, warning, alarm or an on/off tile on): none
// on a screen that shows no annunciator.
int LitTiles(const platform::TextScreen& grid) {
    // Thirty tiles: rows 1 to 5, six tile columns from column 5, twelve columns apart.
    int lit = 0;
    // One cell stands for its whole tile: the background is tested at columns 5, 17, 29, 41, 53
    // and 65 of each row.
    for (int row = 1; row <= 5; ++row) {
        for (int column = 5; column < 5 + 6 * 12; column += 12) {
            const int background = platform::AttrBackground(grid.AttrAt(row, column));
            if (background == platform::Ink(platform::Colour::Brown) || background == platform::Ink(platform::Colour::Red) ||
                background == platform::Ink(platform::Colour::Green))
                ++lit;
        }
    }
    return lit;
}

}  // namespace

session::Status ConsoleStatus(const screen::Simulator& sim, const std::string& trainee, const std::string& exercise,
                              double speed) {
    const plant::PlantState& p = sim.plant;
    session::Status s;
    s.trainee = Printable(trainee, kLongestStatusText);
    s.exercise = Printable(exercise, kLongestStatusText);
    // A day below 0 goes out as 0, and an hour of 24 as 23.
    s.day = std::max<int>(0, p.day);
    s.hour = std::clamp<int>(p.hour, 0, 23);
    s.speed = speed;
    s.delay = p.delay;
    s.output = p.outputPct;
    s.demand = p.targetOutput;
    s.coreTemperature = p.coreTemp;
    s.message = Printable(sim.display.logMessage, kLongestStatusText);
    s.litAlarms = LitTiles(sim.io.screen);
    s.frozen = sim.desk.consoleFrozen;
    s.exam = sim.exam;
    for (const plant::ScheduledEvent& e : sim.pendingEvents) {
        // Events are taken from the front of the list, so its order decides which are left out
        // once the status is full.
        if (s.pending.size() == session::kMostPendingEvents) break;
        s.pending.push_back(session::PendingEvent{std::max<int>(0, e.day), std::clamp<int>(e.hour, 0, 23),
                                                  std::string(plant::EventKindName(e.kind)), e.value,
                                                  Printable(e.text, session::kMaxMessageText)});
    }
    return s;
}

session::TrendSample TrendSampleOf(const plant::PlantState& p) {
    session::TrendSample t;
    // The same limits as in ConsoleStatus, so a sample and a status of one state name the same
    // hour.
    t.day = std::max<int>(0, p.day);
    t.hour = std::clamp<int>(p.hour, 0, 23);
    t.coreTemperature = p.coreTemp;
    t.exchangerTemperature = p.exchangerTemp;
    t.condenserTemperature = p.condenserTemp;
    t.output = p.outputPct;
    t.demand = p.targetOutput;
    t.primaryLevel = p.pcsLevelPct;
    t.secondaryLevel = p.scsLevelPct;
    t.radiation = p.radiationLevel;
    return t;
}

void CountSources(const std::vector<std::string>& entries, SourceCounts& counts) {
    for (const std::string& entry : entries) {
        for (size_t i = 0; i < counts.size(); ++i) {
            const std::string_view name = common::kLogSourceNames[i];
            // The ": " must follow directly, so a source whose name merely begins another's is not
            // matched. With a five-letter name the entry needs at least seven characters; an entry
            // that matches no name is not counted.
            if (entry.size() > name.size() + 1 && entry.compare(0, name.size(), name) == 0 &&
                entry.compare(name.size(), 2, ": ") == 0) {
                ++counts[i];
                break;
            }
        }
    }
}

std::vector<session::SourceCount> SourceList(const SourceCounts& counts) {
    std::vector<session::SourceCount> list;
    // Sources still at 0 are left out.
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) list.push_back({std::string(common::kLogSourceNames[i]), counts[i]});
    return list;
}

}  // namespace simulator
