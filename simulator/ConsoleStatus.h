#pragma once
// What the instructor's consoles are told of the session besides the screen: its status as
// it stands, and the plant's figures at the end of each simulated hour for the trends.

#include <array>
#include <string>
#include <vector>

#include "common/RunLogColumns.h"
#include "screen/Simulator.h"
#include "session/Protocol.h"

namespace simulator {

// The session's status: the trainee (`trainee`, as the trainee records name them), the
// exercise's title, the plant's day, hour, output, demand and core temperature, the hour's
// delay and status message, the replay's speed, the annunciator's tiles not at normal on the
// trainee's screen, whether the console's FREEZE holds the plant, and the earliest events
// still to come. Texts are cut to what the protocol carries, in printable ASCII.
session::Status ConsoleStatus(const screen::Simulator& sim, const std::string& trainee, const std::string& exercise,
                              double speed);

// The plant at the end of a pass, as the trends show it: the gauges' levels and radiation.
session::TrendSample TrendSampleOf(const plant::PlantState& p);

// The run log's entries ("source: words") counted by their source, in the sources' order.
using SourceCounts = std::array<int, std::size(common::kLogSourceNames)>;
void CountSources(const std::vector<std::string>& entries, SourceCounts& counts);
// The sources with an entry so far, as a status lists them.
std::vector<session::SourceCount> SourceList(const SourceCounts& counts);

}  // namespace simulator
