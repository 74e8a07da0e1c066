#pragma once
// A session as its grade sees it: the plant's values hour by hour, what was done in it and by
// whom, and what happened to the plant. Whoever ran the session (the control room's log, a
// run without a screen, a replayed journal) fills one in; the grade is computed from it
// alone.

#include <string>
#include <vector>

#include "common/RunLogColumns.h"
#include "grading/Condition.h"
#include "grading/Criteria.h"

namespace grading {

struct HourRecord {
    Moment at;
    Values values{};
};

// Who acted: the sources the run log names.
using Source = common::LogSource;

struct SessionEvent {
    Moment at;
    Source source = Source::Operator;
    std::string kind;   // "command", "set point", an event's kind, ...
    std::string words;  // a command as the table took it ("EMERGENCY POWER"), an event's id
};

struct Happening {
    Moment at;
    Ending ending = Ending::Meltdown;
};

struct SessionRecord {
    std::vector<HourRecord> hours;  // in time order, one per hour of the plant's clock
    std::vector<SessionEvent> events;
    std::vector<Happening> happenings;
};

// Adds the values of an hour; a later pass at the same hour of the plant's clock replaces the
// earlier one, so the record keeps each hour as it ended.
void AddHour(SessionRecord& record, const HourRecord& hour);

}  // namespace grading
