#pragma once
// The run log of --log: one CSV line per simulated pass, written by the hourly cycle as the
// pass completes, so that a trainer can look at the run afterwards. The first column counts
// the passes, so that the passes in which the plant's clock stands still (a cold core, a
// scram) are told apart; every column keeps one number form. A header line names the
// columns. A write that fails (a full disk) stops the log with a notice on the message line;
// the run goes on. An existing file is never replaced: each run of a session (R, RESTART)
// writes the first free name of run.csv, run-2.csv, run-3.csv, ...

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/RunLogColumns.h"
#include "grading/LogRecord.h"
#include "platform/LogFile.h"
#include "screen/Simulator.h"

namespace simulator {

// The header and one pass's line, without the line end.
std::string RunLogHeader();
std::string RunLogLine(int64_t pass, const plant::PlantState& p, const std::string& message,
                       const std::vector<std::string>& events = {});
// The number columns' figures of a pass's line as the line writes them, read back (the text
// columns' places 0): what a reader of the log sees.
std::array<double, common::kLogColumnCount> RunLogFigures(const plant::PlantState& p);
// The events column's text, as a reader of the log reads it (UTF-8, before CSV quoting).
std::string RunLogEvents(const std::vector<std::string>& events);
// One CSV field: quoted (with inner quotes doubled) when it holds a comma, a quote, a line
// end or blanks at either end.
std::string CsvField(const std::string& text);

class RunLog;

// The log of a run without a screen, when `path` is not empty: true when there is none to
// make or it is open; false after the line that says why has gone to standard error.
bool OpenHeadlessLog(RunLog& log, const std::string& path);

class RunLog {
  public:
    // Where the lines go: answers "" when the text is written, else why not.
    using Sink = std::function<std::string(const std::string& text)>;

    // Creates the first free name of `path` (NumberedLogName) and writes the header; a
    // regular file there is an earlier run's log and is passed over, anything else at
    // `path` (a link, a device, a folder) is refused. Returns "" or the line that says why
    // there is no log. FollowsEarlierLog tells whether `path` was already there, that is,
    // whether this run joins the logs of earlier runs.
    std::string Open(const std::string& path);
    bool FollowsEarlierLog() const { return followsEarlier_; }
    const std::string& Name() const { return name_; }
    // The same on a sink of the caller's (tests).
    std::string Open(Sink sink);
    bool Active() const { return static_cast<bool>(sink_); }

    // The line of the pass the plant has just computed, with the hour's message and what
    // acted in the pass (display.logEvents, emptied). Called by the cycle once per pass.
    void WriteHour(screen::Simulator& sim);
    // The line of a pass with the message given; "" or why it could not be written (the
    // log has then stopped). Used by WriteHour and by the runs without a screen.
    std::string WriteLine(const plant::PlantState& p, const std::string& message,
                          const std::vector<std::string>& events = {});

    // Where each line also goes, read as a reader of the log reads it, for an exercise's
    // grade: with it the cycle hands the lines over even when no file is open.
    grading::LogRecording* recording = nullptr;
    bool Wanted() const { return Active() || recording != nullptr; }

  private:
    Sink sink_;
    int64_t passes_ = 0;
    bool followsEarlier_ = false;
    std::string name_;
};

}  // namespace simulator
