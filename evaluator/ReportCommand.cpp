/*
 * Turns a run's log into an HTML report, either from command-line arguments or at the end of an
 * evaluation. RunReportCommand and WriteEvaluationReport each collect a log name and a heading
 * from their arguments, then meet in MakeReport, which reads the log, finds its events, builds the
 * page and writes it. Failures travel back as a CommandOutcome with a status and one line of text;
 * the evaluation passes on just that line. Nothing is written until the arguments and the log have
 * been accepted.
 */
#include "evaluator/ReportCommand.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>

#include "common/NumberText.h"
#include "common/ProgramFiles.h"
#include "common/RunLogColumns.h"
#include "evaluator/ExerciseGrade.h"
#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"
#include "evaluator/RunReport.h"
#include "platform/Files.h"
#include "platform/PrintableText.h"

namespace evaluator {
namespace {

constexpr const char* kProgram = "TALVERN.002: ";
constexpr const char* kUsage =
    "usage: TALVERN.002 --report LOG [OUT.html] [--trainee NAME] [--seed N] [--scenario FILE]"
    " [--exercise TITLE]";

constexpr int kFileStatus = 1;
constexpr int kInputStatus = 2;

// A refusal leaves the text for standard output empty and puts its one line, headed by the
// program's name, in the text for standard error.
CommandOutcome Refused(int status, const std::string& line) { return {status, "", kProgram + line + "\n"}; }

std::string Name(const std::string& name) { return platform::PrintableText(name, platform::kEveryByteShown); }

// A seed as the simulator takes it: decimal digits only, within 64 bits.
// An option's value: after "=" in the same argument, or the next argument.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, size_t& i, const std::string& name) {
    const std::string& argument = arguments[i];
    if (argument.size() > name.size() && argument.compare(0, name.size() + 1, name + "=") == 0) {
        return argument.substr(name.size() + 1);
    }
    // An option in last place has no value and gives nullopt, while "--seed=" gives an empty
    // string. The next argument is taken whatever it looks like, even with a leading dash, and i
    // moves past it so that the caller's loop does not read it again.
    if (argument != name || i + 1 >= arguments.size()) return std::nullopt;
    return arguments[++i];
}

bool IsOption(const std::string& argument, const std::string& name) {
    // The "=" belongs to the comparison, so a longer word that merely begins with the option's
    // name does not match.
    return argument == name || argument.compare(0, name.size() + 1, name + "=") == 0;
}

CommandOutcome MakeReport(const std::string& logName, const std::string& outName, ReportHeading heading,
                          const ReportVerdict* verdict, const ExerciseGrade* criteria = nullptr) {
    // Checked before anything is read or written. The plain comparison of names also catches equal
    // names when SameFile does not report a match.
    if (platform::SameFile(logName, outName) || logName == outName) {
        return Refused(kInputStatus, "the report " + Name(outName) + " would replace its own log; name another");
    }
    RunLog log;
    if (const std::optional<LogRefusal> refusal = ReadRunLog(logName, log)) {
        const std::string where = refusal->line > 0 ? " line " + std::to_string(refusal->line) : "";
        return Refused(refusal->kind == LogRefusal::Kind::File ? kFileStatus : kInputStatus,
                       Name(logName) + where + ": " + refusal->reason);
    }
    // The criteria of --scenario: the session graded from this log.
    std::optional<ExerciseGrade> graded;
    // The caller's criteria are copied because the grade is filled in here. The heading points
    // into this local copy, which must therefore last until RunReportHtml has returned; the
    // heading is itself a copy and ends with the function.
    if (criteria) {
        graded = *criteria;
        graded->grade = GradeLog(criteria->criteria, log);
        heading.grade = &*graded;
    }
    const std::vector<RunEvent> events = FindRunEvents(log);
    const std::string html = RunReportHtml(log, events, heading, verdict);
    const std::string failure =
        platform::WriteUserFile(outName, std::vector<uint8_t>(html.begin(), html.end()), common::ProgramFiles());
    if (!failure.empty()) return Refused(kFileStatus, Name(outName) + ": cannot be written (" + failure + ")");
    return {0,
            kProgram + Name(outName) + " written: " + std::to_string(log.hours.size()) + " passes, " +
                std::to_string(events.size()) + " events\n",
            ""};
}

}  // namespace

bool IsReportCommand(const std::vector<std::string>& arguments) {
    // The option counts in any position, so "OUT.html --report LOG" is a report command too.
    for (const std::string& a : arguments) {
        if (IsOption(a, "--report")) return true;
    }
    return false;
}

std::string ReportNameFor(const std::string& logName) {
    const size_t slash = logName.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    // The dot must lie inside the last part of the path: "logs/run-2.csv" gives "logs/run-2.html",
    // but "a.b/run" gives "a.b/run.html". A log already called "run.html" gives its own name back,
    // which MakeReport refuses.
    const size_t dot = logName.rfind('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot <= base) return logName + ".html";
    return logName.substr(0, dot) + ".html";
}

CommandOutcome RunReportCommand(const std::vector<std::string>& arguments) {
    std::optional<std::string> log, out, trainee, seed, scenario, exercise;
    // Pairs each option with the variable that receives its value, so the loop treats them alike
    // and a new option needs just a variable and a row.
    const struct {
        const char* name;
        std::optional<std::string>* value;
    } options[] = {{"--report", &log},
                   {"--trainee", &trainee},
                   {"--seed", &seed},
                   {"--scenario", &scenario},
                   {"--exercise", &exercise}};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const auto option =
            std::find_if(std::begin(options), std::end(options), [&](const auto& o) { return IsOption(a, o.name); });
        if (option != std::end(options)) {
            const std::string name = option->name;
            if (option->value->has_value()) return Refused(kInputStatus, name + " is given twice (" + kUsage + ")");
            const std::optional<std::string> value = OptionValue(arguments, i, name);
            if (!value || value->empty()) return Refused(kInputStatus, name + " needs a value (" + kUsage + ")");
            *option->value = *value;
            continue;
        }
        // A single "-" passes as a file name, since an option needs at least one more character.
        if (a.size() > 1 && a[0] == '-')
            return Refused(kInputStatus, "unknown option '" + Name(a) + "' (" + kUsage + ")");
        if (out)
            return Refused(kInputStatus, "one report at a time: '" + Name(a) + "' is a name too many (" + kUsage + ")");
        out = a;
    }
    if (!log) return Refused(kInputStatus, std::string("--report needs the log's name (") + kUsage + ")");
    // An empty argument gets through the loop as the report's name and is caught here.
    if (out && out->empty()) return Refused(kInputStatus, std::string("the report needs a name (") + kUsage + ")");
    ReportHeading heading;
    heading.logName = *log;
    heading.trainee = trainee.value_or("");
    heading.exercise = exercise.value_or("");
    if (seed) {
        heading.seed = common::DecimalWhole(*seed);
        if (!heading.seed) {
            return Refused(kInputStatus,
                           "--seed needs a whole number from 0 to 18446744073709551615, not '" + Name(*seed) + "'");
        }
    }
    // Stays empty without --scenario; MakeReport then gets a null pointer and grades nothing. The
    // criteria are read before the log, so a refused scenario is reported first.
    std::optional<ExerciseGrade> criteria;
    if (scenario) {
        criteria.emplace();
        criteria->scenario = *scenario;
        if (std::string refusal = ReadScenarioCriteria(*scenario, criteria->criteria); !refusal.empty()) {
            return {kInputStatus, "", kProgram + refusal + "\n"};
        }
        if (criteria->criteria.criteria.empty()) {
            return Refused(kInputStatus, Name(*scenario) + ": the scenario has no criteria to grade by");
        }
    }
    // There is no evaluation behind a report made this way, hence the null verdict.
    return MakeReport(*log, out.value_or(ReportNameFor(*log)), heading, nullptr, criteria ? &*criteria : nullptr);
}

std::vector<std::string> WithoutWrittenLog(const std::vector<std::string>& handedOver) {
    std::vector<std::string> options;
    for (size_t i = 0; i < handedOver.size(); ++i) {
        if (handedOver[i] == common::kWrittenLogArgument) {
            // Steps over the name's value as well; if the name comes last, the loop simply ends.
            ++i;
            continue;
        }
        options.push_back(handedOver[i]);
    }
    return options;
}

std::string WriteEvaluationReport(const Evaluation& ev, const std::vector<std::string>& simulatorOptions,
                                  const ExerciseGrade* grade) {
    try {
        std::optional<std::string> log, written;
        ReportHeading heading;
        heading.exercise = ev.exerciseTitle;
        // The simulator's options settle this: it is false unless --failures is found among them.
        heading.failures = false;
        for (size_t i = 0; i < simulatorOptions.size(); ++i) {
            const std::string& a = simulatorOptions[i];
            if (a == "--failures") heading.failures = true;
            if (IsOption(a, "--seed")) {
                if (const std::optional<std::string> value = OptionValue(simulatorOptions, i, "--seed")) {
                    heading.seed = common::DecimalWhole(*value);
                }
            } else if (IsOption(a, "--log")) {
                log = OptionValue(simulatorOptions, i, "--log");
            } else if (a == common::kWrittenLogArgument && i + 1 < simulatorOptions.size()) {
                written = simulatorOptions[++i];
            }
        }
        // The log named as written wins over --log, wherever the two stand in the list. An empty
        // name does not count, and with no name left there is no report and no complaint.
        if (written && !written->empty()) log = written;
        if (!log || log->empty()) return {};
        heading.logName = *log;
        heading.grade = grade;
        heading.trainee = ev.trainee;
        const ReportVerdict verdict = VerdictOf(ev);
        // No criteria are passed, so MakeReport leaves the grade set in the heading as it is. The
        // verdict is a local that outlives the call.
        const CommandOutcome outcome = MakeReport(*log, ReportNameFor(*log), heading, &verdict);
        return outcome.status == 0 ? std::string() : outcome.err;
    } catch (const std::exception& e) {
        // A standard exception, from reading the options through to writing the page, becomes a
        // line of text, so a failed report does not end the evaluation.
        return std::string(kProgram) + "the run report is not written (" + e.what() + ")\n";
    }
}

}  // namespace evaluator
