/*
 * Finds the scenario and log names in the simulator's options, reads the scenario's criteria again
 * and grades the logged hours against them. GradeExercise runs the whole path: it gets the names
 * from ScenarioOption and WrittenLogOption, fills the criteria through ReadScenarioCriteria and
 * passes the log it read to GradeLog. ReadScenarioCriteria reports failure as text, so an empty
 * string from it means success.
 */
#include "evaluator/ExerciseGrade.h"

#include <cstdint>

#include <toml++/toml.h>

#include "grading/LogRecord.h"
#include "grading/ScenarioCriteria.h"
#include "platform/OutsideFile.h"

namespace evaluator {
namespace {

// As large as a scenario file may be.
constexpr size_t kScenarioMaxBytes = 256 * 1024;

// The scheduled events a cue may name: those with an id, and when they are due.
std::vector<grading::NamedEvent> NamedEvents(const toml::table& root) {
    // Entries that are incomplete or out of range are skipped without a refusal: an event at hour
    // 23 is kept, one at hour 24 is dropped.
    std::vector<grading::NamedEvent> named;
    const toml::array* events = root.get_as<toml::array>("event");
    if (!events) return named;
    for (const toml::node& event : *events) {
        const toml::table* table = event.as_table();
        if (!table) continue;
        const toml::value<std::string>* id = table->get_as<std::string>("id");
        const toml::value<int64_t>* day = table->get_as<int64_t>("day");
        const toml::value<int64_t>* hour = table->get_as<int64_t>("hour");
        if (!id || !day || !hour || !grading::IsIdText(id->get())) continue;
        // The range is tested on the 64-bit values, before the casts to int could change them.
        if (day->get() < 0 || day->get() > 32767 || hour->get() < 0 || hour->get() > 23) continue;
        named.push_back({id->get(), {static_cast<int>(day->get()), static_cast<int>(hour->get())}});
    }
    return named;
}

}  // namespace

std::string SimulatorOption(const std::vector<std::string>& options, std::string_view name) {
    std::string value;
    for (size_t i = 0; i < options.size(); ++i) {
        const std::string& a = options[i];
        // A name that is the last argument has no value and leaves an earlier one standing.
        // Stepping over the value keeps it from being read as an option itself.
        if (a == name && i + 1 < options.size()) {
            value = options[++i];
        } else if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=') {
            // For the name --log, "--log=run.txt" gives "run.txt", "--logs=x" does not match, and
            // "--log=" sets the value back to empty.
            value = a.substr(name.size() + 1);
        }
    }
    return value;
}

std::string ScenarioOption(const std::vector<std::string>& simulatorOptions) {
    return SimulatorOption(simulatorOptions, "--scenario");
}

std::string WrittenLogOption(const std::vector<std::string>& simulatorOptions) {
    const std::string written = SimulatorOption(simulatorOptions, common::kWrittenLogArgument);
    // A written-log option with an empty value counts as not given, so --log still applies.
    return written.empty() ? SimulatorOption(simulatorOptions, "--log") : written;
}

std::string ReadScenarioCriteria(const std::string& file, grading::Criteria& out) {
    std::vector<uint8_t> bytes;
    if (std::string refusal = platform::ReadOutsideFile(file, kScenarioMaxBytes, "a scenario may be (256 KiB)", bytes);
        !refusal.empty()) {
        return refusal;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    toml::table root;
    if (std::string refusal = grading::ParseScenarioText(file, text, root); !refusal.empty()) return refusal;
    try {
        // ReadCriteria also fills a list of commands, which grading does not use and which is
        // dropped here. The criteria are cleared only once the text has parsed, so an earlier
        // refusal leaves the caller's object as it was.
        std::vector<grading::RequiredCommand> commands;
        out = {};
        grading::ReadCriteria(root, NamedEvents(root), out, commands);
    } catch (const grading::CriteriaFault& fault) {
        return grading::ScenarioLineRefusal(file, fault.line, fault.what);
    }
    return {};
}

grading::Grade GradeLog(const grading::Criteria& criteria, const RunLog& log) {
    grading::LogRecording r;
    // All hours go into one recording, in the log's order, before it is graded.
    for (const LogHour& hour : log.hours) grading::AddLogLine(r, hour.values, hour.events);
    return grading::GradeSession(criteria, r.record);
}

// A returned result has either its grade or its ungraded text filled, never both.
std::optional<ExerciseGrade> GradeExercise(const std::vector<std::string>& simulatorOptions) {
    ExerciseGrade g;
    g.scenario = ScenarioOption(simulatorOptions);
    if (g.scenario.empty()) return std::nullopt;
    // A scenario that cannot be read again (gone, changed into something else) has no
    // criteria to tell of: the evaluation goes on as for any exercise.
    if (!ReadScenarioCriteria(g.scenario, g.criteria).empty() || g.criteria.criteria.empty()) return std::nullopt;
    const std::string logName = WrittenLogOption(simulatorOptions);
    if (logName.empty()) {
        g.ungraded = "Ungraded: the session kept no log (start it with --log FILE).";
        return g;
    }
    RunLog log;
    if (const std::optional<LogRefusal> refusal = ReadRunLog(logName, log)) {
        g.ungraded = platform::Refusal(logName, (refusal->line > 0 ? "line " + std::to_string(refusal->line) + ": "
                                                                   : std::string()) + refusal->reason);
        return g;
    }
    g.grade = GradeLog(g.criteria, log);
    return g;
}

}  // namespace evaluator
