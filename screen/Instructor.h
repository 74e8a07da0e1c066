#pragma once
// What the operator's instructor commands (SNAPSHOT, BACKTRACK) ask of the program: the
// snapshot file and the backtrack points belong to the simulator, which installs its station
// in Simulator::instructor. Tests may leave it empty; the commands then refuse.

#include <string>

namespace screen {

struct Simulator;

struct Instructor {
    virtual ~Instructor() = default;
    // Writes the run as it stands to `file` in the working directory; "" or why not, in a
    // few printable words. `replaced` tells that a file of that name was there before. A
    // replay writes nothing and answers as the recorded run's save did.
    virtual std::string SaveSnapshot(Simulator& sim, const std::string& file, bool& replaced) = 0;
    // Puts the run back to the n-th latest backtrack point (1: the start of the current
    // day); false when there is no such point, and nothing changes.
    virtual bool Backtrack(Simulator& sim, int n) = 0;
    // Called by the hourly cycle at the start of every hour's plant computation, once per
    // hour even when a key action makes the hour start again: keeps the backtrack point of
    // each midnight.
    virtual void HourStarts(Simulator& sim) = 0;
};

}  // namespace screen
