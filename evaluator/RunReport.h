#pragma once
// The run report: one self-contained HTML page made from a run's log, for a trainer and a
// trainee to go through the run together, on screen or on paper. It holds the run's title,
// the verdict and summary when the evaluation knows them, the key figures of the log, six
// charts over the run's simulated time with the events marked, and the table of every
// event with its day and hour. It loads nothing: styles and charts are in the page.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "evaluator/Evaluation.h"
#include "evaluator/ExerciseGrade.h"
#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"

namespace evaluator {

// The verdict and the summary figures as the evaluation's screen shows them (UTF-8).
struct ReportVerdict {
    std::string title;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> summary;  // label, value
};

// What the report's title tells of the run besides its log.
struct ReportHeading {
    std::string logName;  // as given; any bytes
    std::string trainee;  // "" when not given; any bytes
    std::optional<uint64_t> seed;
    std::optional<bool> failures;  // known when the evaluation writes the report
    // An exercise's criteria and grade, when the session was one: a table at the top, and
    // each limit's band and each task's cue and action marked on the charts.
    const ExerciseGrade* grade = nullptr;
    std::string exercise = {};     // the exercise's title, "" for a run from the cold start; any bytes
};

// The verdict and summary of the evaluation's screen, taken from the screen it draws.
ReportVerdict VerdictOf(const Evaluation& ev);

// The page. `verdict` may be null (a report made from a log alone).
std::string RunReportHtml(const RunLog& log, const std::vector<RunEvent>& events, const ReportHeading& heading,
                          const ReportVerdict* verdict);

// A report page's start, to its open body: the page's direction fixed left to right, its
// styles inline (the run report's, then `extraStyle`) and nothing allowed to load or run.
std::string ReportPageStart(const std::string& titleHtml, std::string_view extraStyle = {});

// Text for the page: any bytes taken as UTF-8 (a byte that is not, and every control
// character, shows as U+FFFD) with the HTML specials escaped.
std::string HtmlText(std::string_view text);

// The entries of a line's events column, each "source: words".
std::vector<std::string> LogEntries(const std::string& events);

}  // namespace evaluator
