#pragma once
// The files that make up the game: what no file the programs write at a name the user gave
// (a snapshot, a report, a log, a journal) may ever be.

#include <string>
#include <vector>

namespace common {

// The game files in the working directory (the high-score and run files, the viewer, the
// help and the manual), the running program itself, and both programs, the viewer, the help
// and the manual beside it.
std::vector<std::string> ProgramFiles();

}  // namespace common
