#pragma once
// The criteria an exercise is graded against, as a scenario file writes them beside its
// events (all optional; a scenario without them is graded by nothing):
//
//     pass_mark = 70               # 0..100; required with criteria
//
//     [[event]]
//     id = "leak"                  # an event a task's cue may name
//     day = 31
//     hour = 4
//     kind = "loss-of-coolant"
//
//     [[criterion]]
//     id = "rods-in"
//     title = "Rods in within 2 hours of the leak"
//     weight = 2                   # above 0; 1 when not given
//     kind = "task"
//     cue = "leak"                 # an event's id, or a condition ("core_temp >= 700")
//     action = "rods_pct >= 90"    # a command's words ("SCRAM"), or a condition
//     within_hours = 2
//
//     [[criterion]]  kind = "limit":  parameter, min and/or max, allowed_hours (0)
//     [[criterion]]  kind = "never":  condition, or ending (meltdown, evacuation,
//                                     turbine-trip, lethal-dose, forced-outage)
//     [[criterion]]  kind = "reach":  tolerance (percent of the demand, 5), within_hours,
//                                     hold_hours
//
// A text with a comparison sign in it is a condition; anything else is a name. Every key is
// checked; a key another kind uses is refused, and so is a criterion without the keys its
// kind needs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "grading/RequiredCommand.h"
#include "grading/Criteria.h"

namespace grading {

// A scheduled event a cue may name: its id and when it is scheduled.
struct NamedEvent {
    std::string id;
    grading::Moment at;
};

// What is wrong in a scenario file, and the line it is on (0: the file as a whole).
struct CriteriaFault {
    uint32_t line;
    std::string what;
};

// The scenario's text parsed as TOML, its nesting measured before the parser sees it: "" or
// the refusal line naming the file and the line.
std::string ParseScenarioText(const std::string& file, std::string_view text, toml::table& root);
// "FILE: line N: what", or "FILE: what" for line 0.
std::string ScenarioLineRefusal(const std::string& file, uint32_t line, std::string_view what);
// A scenario's text value: not empty, at most `limit` printable ASCII characters. Throws
// CriteriaFault at the value's line.
std::string ScenarioText(const toml::node& node, const std::string& name, size_t limit);

// Reads pass_mark and the [[criterion]] tables of the document into `out`, and the tasks'
// commands into `commands`. Throws CriteriaFault.
void ReadCriteria(const toml::table& root, const std::vector<NamedEvent>& events, grading::Criteria& out,
                  std::vector<RequiredCommand>& commands);

// An event's id: 1 to 24 of a-z, 0-9, '-' and '_'.
bool IsIdText(std::string_view text);

}  // namespace grading
