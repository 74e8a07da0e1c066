#pragma once
// The run log of --log: one CSV line per simulated hour, written by the hourly cycle as the
// hour completes, so that a trainer can look at the run afterwards. A header line names the
// columns. A write that fails (a full disk) stops the log with a notice on the message line;
// the run goes on.

#include <functional>
#include <memory>
#include <string>

#include "screen/Simulator.h"

namespace simulator {

// The header and one hour's line, without the line end.
std::string RunLogHeader();
std::string RunLogLine(const plant::PlantState& p, const std::string& message);
// One CSV field: quoted (with inner quotes doubled) when it holds a comma, a quote, a line
// end or blanks at either end.
std::string CsvField(const std::string& text);

class RunLog {
public:
    // Where the lines go: answers "" when the text is written, else why not.
    using Sink = std::function<std::string(const std::string& text)>;

    // Opens `path` (a new file, or an existing regular file emptied; a symbolic link is not
    // followed) and writes the header. Returns "" or the line the program refuses to start
    // with.
    std::string Open(const std::string& path);
    // The same on a sink of the caller's (tests).
    std::string Open(Sink sink);
    bool Active() const { return static_cast<bool>(sink_); }

    // The line of the hour the plant has just computed, with the message on the message
    // line. Called by the cycle once per simulated hour.
    void WriteHour(screen::Simulator& sim);
    // The line of a pass with the message given; "" or why it could not be written (the
    // log has then stopped). Used by WriteHour and by the runs without a screen.
    std::string WriteLine(const plant::PlantState& p, const std::string& message);

private:
    Sink sink_;
};

}  // namespace simulator
