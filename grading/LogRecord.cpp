/*
 * Builds a session record from run log lines, fed one at a time in the order they were written.
 * Each line becomes an hour of values, its events column is split into events with a source and a
 * kind, and its state columns are compared with the line before to find what began. That
 * comparison rests on the state held in LogRecording, so one recording must serve the whole
 * session and be used for no other.
 */
#include "grading/LogRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "common/PlantLimits.h"

namespace grading {
namespace {

double Figure(const LogFigures& f, common::LogColumn c) { return f[static_cast<size_t>(c)]; }

void Happened(LogRecording& r, const Moment& at, Ending ending) { r.record.happenings.push_back({at, ending}); }

std::optional<Source> SourceNamed(std::string_view name) {
    using common::LogSource;
    for (LogSource s : {LogSource::Scenario, LogSource::Instructor, LogSource::Operator, LogSource::Controller}) {
        if (common::LogSourceName(s) == name) return s;
    }
    return std::nullopt;
}

// "rods set to 5": the operator's set point, as the desk logs it.
bool IsSetPoint(std::string_view words) {
    // The 8 added below is the length of " set to ". In "rods set to 5" the value is "5"; a name
    // must come before it, and a value with a dot makes the entry a command.
    const size_t at = words.find(" set to ");
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view value = words.substr(at + 8);
    return !value.empty() && value.find_first_not_of("-0123456789") == std::string_view::npos;
}

// These words matter to grading: GradeTaskAfter looks for "command" from the operator, so a set
// point must not be given that kind.
std::string_view KindOf(Source source, std::string_view words) {
    switch (source) {
        case Source::Operator: return IsSetPoint(words) ? "set point" : "command";
        case Source::Instructor: return "command";
        case Source::Scenario: return "event";
        case Source::Controller: break;
    }
    return "controller";
}

}  // namespace

std::vector<SessionEvent> EventsOfLine(const Moment& at, std::string_view events) {
    std::vector<SessionEvent> out;
    while (!events.empty()) {
        const size_t end = events.find(common::kLogEntrySeparator);
        const std::string_view entry = events.substr(0, end);
        // Moved on before the checks that may skip the entry; otherwise a skipped one would be
        // read again without end. The last entry leaves the text empty, which ends the loop.
        events = end == std::string_view::npos ? std::string_view{} : events.substr(end + common::kLogEntrySeparator.size());
        // Split at the first ": ", so later ones stay in the words. Entries without it, or with an
        // unknown source, are dropped.
        const size_t colon = entry.find(": ");
        if (colon == std::string_view::npos) continue;
        const std::optional<Source> source = SourceNamed(entry.substr(0, colon));
        if (!source) continue;
        const std::string_view words = entry.substr(colon + 2);
        out.push_back({at, *source, std::string(KindOf(*source, words)), std::string(words)});
    }
    return out;
}

void AddLogLine(LogRecording& r, const LogFigures& figures, std::string_view events) {
    using common::LogColumn;
    HourRecord h;
    h.at = {static_cast<int>(Figure(figures, LogColumn::Day)), static_cast<int>(Figure(figures, LogColumn::Hour))};
    // Matched by name, so the parameters and the log's columns need not be in the same order.
    for (const ParameterInfo& info : kParameters) {
        for (const common::LogColumnInfo& c : common::kLogColumns) {
            if (c.name == info.name) h.values[static_cast<size_t>(info.parameter)] = Figure(figures, c.column);
        }
    }
    // A second line for the same hour replaces its values, while the happenings and events of both
    // lines are kept.
    AddHour(r.record, h);
    const double fuel = Figure(figures, LogColumn::Fuel);
    const bool evacuating = Figure(figures, LogColumn::Evacuating) != 0;
    const bool turbineTrip = Figure(figures, LogColumn::TurbineTrip) != 0;
    const bool meltdown = Figure(figures, LogColumn::Meltdown) != 0;
    // Counts the change and not the state: a column reading 0, 1, 1 over three lines gives one
    // happening, at the second.
    if (evacuating && (!r.started || !r.evacuating)) Happened(r, h.at, Ending::Evacuation);
    if (turbineTrip && (!r.started || !r.turbineTrip)) Happened(r, h.at, Ending::TurbineTrip);
    if (meltdown && (!r.started || !r.meltdown)) Happened(r, h.at, Ending::Meltdown);
    // An exposure equal to the limit already counts as lethal.
    const bool lethal = Figure(figures, LogColumn::Exposure) >= common::kLethalDose;
    if (lethal && !r.lethalDose) Happened(r, h.at, Ending::LethalDose);
    r.lethalDose = lethal;
    // r.fuel still holds the figure of the line before: fuel going from 40 to 40 makes the outage
    // forced, while 40 to 100 is a refuelling. The words are compared before the event is moved
    // into the record.
    for (SessionEvent& e : EventsOfLine(h.at, events)) {
        // The line of an outage's pass shows the plant as the outage left it.
        if (e.source == Source::Controller && e.words == common::kOutageStartedWords && r.started &&
            fuel <= r.fuel) {
            Happened(r, h.at, Ending::ForcedOutage);
        }
        r.record.events.push_back(std::move(e));
    }
    // Stored after all the checks, which need the previous line. Setting r.fuel sooner would make
    // the fuel test compare the figure with itself, and a refuelling would count as a forced
    // outage.
    r.evacuating = evacuating;
    r.turbineTrip = turbineTrip;
    r.meltdown = meltdown;
    r.fuel = fuel;
    r.started = true;
}

}  // namespace grading
