#pragma once
// The simulator's run log (--log) read back for the run report. The log is a file someone
// hands the program, so it is read as outside input: only a regular file, at most
// kMaxLogBytes, every line checked against the header's columns, and anything damaged,
// cut short or foreign refused with the number of the line at fault.
//
// Columns are found by their names in the header line, never by their place: columns the
// report does not use (a pass counter, the output in MW) may come and go.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/RunLogColumns.h"

namespace evaluator {

// The log's columns, as the simulator writes them; the report reads all but the pass
// counter and the output in MW, each found by its name in the header.
using common::LogColumn;

// One logged hour: the values of the columns read, the others 0.
struct LogHour {
    std::array<double, common::kLogColumnCount> values{};
    uint32_t message = 0;  // index into RunLog::messages
    std::string events;    // what acted in the pass, as the events column holds it (UTF-8)
    double operator[](LogColumn c) const { return values[static_cast<size_t>(c)]; }
    // Hours since the start of day 1.
    double Time() const { return ((*this)[LogColumn::Day] - 1) * 24 + (*this)[LogColumn::Hour]; }
};

// The hours a BACKTRACK abandoned: the lines from the point gone back to up to the one
// before the mark, which are left out of `hours`.
struct Backtrack {
    size_t at = 0;             // index in RunLog::hours of the first line of the new branch
    double day = 0, hour = 0;  // the point gone back to
    std::vector<LogHour> abandoned;
};

struct RunLog {
    // The hours of the run as it went on: after a backtrack, the new branch.
    std::vector<LogHour> hours;
    std::vector<Backtrack> backtracks;
    // Whether the log names what acted in each pass (an events column): then only the
    // operator's entries are the trainee's actions.
    bool namesSources = false;
    // Each status message once, as the log holds it (UTF-8), without the blanks around it.
    std::vector<std::string> messages;
};

// A log of the longest run (2000 days) is about 7 MB; anything past this is not a log.
inline constexpr size_t kMaxLogBytes = size_t{64} << 20;
// An hour's line is under 200 bytes.
inline constexpr size_t kMaxLogLineBytes = 4096;

struct LogRefusal {
    enum class Kind {
        File,    // the file cannot be read (missing, not a regular file, no permission)
        Content  // it is read but is no sound run log
    } kind = Kind::Content;
    size_t line = 0;  // 1-based line at fault; 0 when it is about the whole file
    std::string reason;
};

// Reads a log's text: the header, then one line per hour, each ended by a line end.
std::optional<LogRefusal> ParseRunLog(std::string_view text, RunLog& log);
// Reads the file `name` and parses it.
std::optional<LogRefusal> ReadRunLog(const std::string& name, RunLog& log);

// The simulated hours the log has lines for: the passes in which the plant's clock stands
// still (a cold core, a scram) share their hour.
size_t LoggedHours(const RunLog& log);

// A logged value as the log writes it: the shortest text that reads back as the value.
std::string LogNumber(double value);
// "day 3 hour 17": where an hour is in the run, for the report's texts and the refusals.
std::string DayHourText(const LogHour& hour);

}  // namespace evaluator
