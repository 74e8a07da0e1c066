#pragma once
// The class report: one self-contained HTML page from the trainee records, for a trainer
// to look over a class at once:
//   TALVERN.002 --class-report OUT.html [CLASS] [--records DB]
// It holds the roster (each trainee's sessions, last grade and whether it passed), each
// trainee's grades over time as a small chart, the criteria most often missed, and each
// session with a link to its run report where the record keeps one. Without CLASS it is
// the sessions kept without a class. Records that do not exist are not created: the page
// then says there are no sessions. Status as the other record commands: 2 for wrong
// arguments, 1 when the records cannot be read or the page cannot be written.

#include <string>
#include <vector>

#include "evaluator/ReportCommand.h"
#include "trainees/SessionRecord.h"

namespace evaluator {

// True when the program's first argument is --class-report.
bool IsClassReportCommand(const std::vector<std::string>& arguments);

CommandOutcome RunClassReportCommand(const std::vector<std::string>& arguments);

// The page for a class's sessions (any order); `location` names the records.
std::string ClassReportHtml(const std::string& className, const std::string& location,
                            const std::vector<trainees::SessionRecord>& sessions);

// A report's path as a link relative to the page ("" when it cannot be one: empty, or an
// absolute path). Every byte but letters, digits and "-._~/" is percent-encoded.
std::string RelativeHref(const std::string& path);

}  // namespace evaluator
