#pragma once
// The end of a run: the final score, the closing message, the elapsed wall-clock time, the
// run file TALVERNS.COR and the hand-over to the evaluation program TALVERN.002. Reached only
// through the hourly cycle's EndRun entry: from the meltdown, the lethal
// dose and the end of an evacuation in the message stage, from the cold plant under
// reactorOff in the controller, and from the QUIT command.

#include <string>

#include "platform/Files.h"
#include "screen/Simulator.h"

namespace simulator {

// Runs the end of the run and replaces the simulator with TALVERN.002; does not return when
// the run file was written (if the evaluation cannot start, the platform ends the program
// with its own line). Returns only when the run file could not be written: the one line the
// program ends with, after the terminal has been handed back, instead of handing an
// incomplete run to the evaluation.
std::string EndRun(screen::Simulator& sim);

// The line a program ends with when the run file could not be written.
std::string RunFileFailure(platform::FileError e);

}  // namespace simulator
