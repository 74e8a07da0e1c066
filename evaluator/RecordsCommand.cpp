/*
 * Turns a --history or --class command into one table of stored sessions, or into a refusal.
 * RunRecordsCommand has Parse check the arguments, fetches the matching records through
 * ReadRecords and passes them to HistoryTable or, grouped by trainees::ClassTable, to
 * ClassTableText. The functions return their text inside a CommandOutcome instead of printing it.
 * IsRecordsCommand has to accept the arguments first, because Parse reads the first one without
 * checking that it exists.
 */
#include "evaluator/RecordsCommand.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "evaluator/CommandArguments.h"
#include "evaluator/SessionStore.h"
#include "grading/Grade.h"
#include "platform/Files.h"
#include "platform/PrintableText.h"
#include "trainees/RecordStore.h"

namespace evaluator {
namespace {

constexpr const char* kHistoryUsage = "usage: TALVERN.002 --history NAME [--records DB]";
constexpr const char* kClassUsage = "usage: TALVERN.002 --class [CLASS] [--records DB]";

constexpr int kStoreStatus = 1;
constexpr int kInputStatus = 2;

// A text made printable and cut or padded to a column's width.
std::string Cell(const std::string& text, size_t width) {
    // The text is made printable before it is measured, since that step can change its length.
    // With width 8, "abcdefghij" becomes "abcdefg~" and "abc" gets five blanks. A text of exactly
    // the width leaves no gap before the next column. The width must be at least 1, or the
    // subtraction below wraps around.
    std::string s = Shown(text);
    if (s.size() > width) s = s.substr(0, width - 1) + "~";
    return s + std::string(width - s.size(), ' ');
}

// A missing grade shows as "-", which keeps it apart from a grade of zero.
std::string GradeText(const std::optional<double>& grade) { return grade ? grading::TotalText(*grade) : "-"; }

std::string ScoreText(double score) {
    char text[32];
    // Rounds to a whole number, so 1234.6 gives "1235". The buffer holds 31 characters and
    // snprintf cuts off the rest of a longer number.
    std::snprintf(text, sizeof text, "%.0f", score);
    return text;
}

std::string ExerciseText(const std::string& exercise) { return exercise.empty() ? "(cold start)" : exercise; }

struct Request {
    std::string command;
    std::optional<std::string> name;
    std::optional<std::string> records;
};

// An empty result means that the request is valid; otherwise it holds the refusal to return.
std::optional<CommandOutcome> Parse(const std::vector<std::string>& arguments, Request& request) {
    request.command = arguments[0];
    const bool history = request.command == "--history";
    const std::string usage = history ? kHistoryUsage : kClassUsage;
    std::vector<std::string> names;
    // The option is handed over by address, so a value given for --records lands directly in the
    // request.
    if (std::optional<CommandOutcome> refusal =
            ReadCommandArguments(arguments, 1, {{"--records", &request.records}}, 1, usage, names))
        return *refusal;
    if (!names.empty()) request.name = names[0];
    if (history && !request.name) return Refused(kInputStatus, std::string("--history needs a trainee's name (") + usage + ")");
    // A class left out is checked as an empty name, and the last argument is true only for
    // --class. A missing trainee's name has already been refused above.
    const std::string fault = trainees::NameFault(request.name.value_or(""), !history);
    if (!fault.empty()) return Refused(kInputStatus, (history ? "the trainee's name: " : "the class's name: ") + fault);
    return std::nullopt;
}

std::string HistoryTable(const std::string& trainee, const std::vector<trainees::SessionRecord>& records) {
    std::string out = "Sessions of " + Shown(trainee) + " (" + std::to_string(records.size()) + ")\n";
    // The widths here must match those in the loop. The literal headings follow the same rule:
    // "Grade" takes 7 characters with its blanks and "Passed" takes 8.
    out += Cell("Ended (UTC)", 17) + Cell("Exercise", 20) + Cell("Verdict", 20) + "Grade  Passed  Score\n";
    for (const trainees::SessionRecord& r : records) {
        const std::optional<double> grade = r.grade ? std::optional<double>(r.grade->total) : std::nullopt;
        // Without a grade there is nothing to pass or fail, so the column shows "-" and not "no".
        const std::string passed = r.grade ? (r.grade->passed ? "yes" : "no") : "-";
        out += Cell(WhenText(r.endedUtc), 17) + Cell(ExerciseText(r.exercise), 20) + Cell(r.verdictTitle, 20) +
               Cell(GradeText(grade), 7) + Cell(passed, 8) + ScoreText(r.score) + "\n";
    }
    return out;
}

std::string ClassTableText(const std::string& className, const std::vector<trainees::ClassRow>& rows) {
    // The count is of table rows, not of sessions: a trainee with two exercises adds two, however
    // often each was run.
    std::string out = (className.empty() ? std::string("Sessions without a class") : "Class " + Shown(className)) + " (" +
                      std::to_string(rows.size()) + (rows.size() == 1 ? " row" : " rows") + ")\n";
    out += Cell("Trainee", 20) + Cell("Exercise", 20) + "Best   Last   Passed  Sessions\n";
    for (const trainees::ClassRow& row : rows) {
        // The best grade decides whether the pass mark is shown at all; a row without one gets
        // "-".
        const std::string passed = row.bestGrade ? (row.passed ? "yes" : "no") : "-";
        out += Cell(row.trainee, 20) + Cell(ExerciseText(row.exercise), 20) + Cell(GradeText(row.bestGrade), 7) +
               Cell(GradeText(row.lastGrade), 7) + Cell(passed, 8) + std::to_string(row.sessions) + "\n";
    }
    return out;
}

}  // namespace

bool IsRecordsCommand(const std::vector<std::string>& arguments) {
    return !arguments.empty() && (arguments[0] == "--history" || arguments[0] == "--class");
}

CommandOutcome RunRecordsCommand(const std::vector<std::string>& arguments) {
    Request request;
    if (std::optional<CommandOutcome> refusal = Parse(arguments, request)) return *refusal;
    // From here on an empty name means the sessions kept without a class; --history cannot get
    // this far without a name.
    const std::string location = request.records.value_or(kDefaultRecords);
    const std::string name = request.name.value_or("");
    const bool history = request.command == "--history";
    const std::string nothing = history ? "no sessions of " + Shown(name) + " in " + Shown(location)
                                        : (name.empty() ? std::string("no sessions without a class in ")
                                                        : "no sessions of class " + Shown(name) + " in ") +
                                              Shown(location);
    // Reading never makes the records: a file that is not there holds no sessions.
    std::vector<trainees::SessionRecord> records;
    // The callback fills the records declared above, and the command chooses which query runs. Its
    // result goes back through ReadRecords, which turns a failure into a refusal with status 1.
    if (std::optional<CommandOutcome> refusal = ReadRecords(location, kStoreStatus, [&](trainees::RecordStore& store) {
            return history ? store.History(name, records) : store.ClassRecords(name, records);
        }))
        return *refusal;
    // Finding nothing is a normal answer with status 0, and the line goes where the table would
    // have gone.
    if (records.empty()) return {0, kProgram + nothing + "\n", ""};
    return {0, history ? HistoryTable(name, records) : ClassTableText(name, trainees::ClassTable(records)), ""};
}

}  // namespace evaluator
