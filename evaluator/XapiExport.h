#pragma once
// The trainee records as xAPI statements, for a learning record store:
//   TALVERN.002 --export-xapi OUT.jsonl [--since DATE] [--home-page URL] [--records DB]
// writes one statement a judged session, one a line, oldest first (with --since, only the
// sessions that ended on or after DATE, YYYY-MM-DD in UTC). The trainee is an account on
// the centre's home page (https://talvern.example without --home-page), the exercise an
// activity under it. A graded exercise is "passed" or "failed" with its grade as the score,
// any other session "completed". The statement's id is made from the run id, so the same
// session exported twice is the same statement. Status as the other record commands: 2 for
// wrong arguments, 1 when the records cannot be read or the file cannot be written.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "evaluator/ReportCommand.h"
#include "trainees/SessionRecord.h"

namespace evaluator {

inline constexpr const char* kDefaultHomePage = "https://talvern.example";

// True when the program's first argument is --export-xapi.
bool IsXapiExportCommand(const std::vector<std::string>& arguments);

CommandOutcome RunXapiExportCommand(const std::vector<std::string>& arguments);

// The statement of one session; `homePage` is an http or https URL without a trailing slash.
nlohmann::json XapiStatement(const trainees::SessionRecord& record, const std::string& homePage);

// Seconds as an ISO 8601 duration: 3723 gives "PT1H2M3S", 0 gives "PT0S".
std::string IsoDuration(long long seconds);

}  // namespace evaluator
