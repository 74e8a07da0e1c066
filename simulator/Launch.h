#pragma once
// The simulator program from its arguments to its end: the options are read and the log
// opened before the terminal is touched, so that a refusal is one readable line.

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "screen/Simulator.h"
#include "simulator/Options.h"

namespace simulator {

// The whole of TALVERN.001. `arguments` follow the program name. --help prints the
// options (status 0); an unknown option or a bad value prints one line naming it (status
// 2); a log file that cannot be opened, one line (status 1). Only then is the platform
// created and the run started; it ends in the hand-over and does not come back, except
// with status 1 when the run file could not be written.
int SimulatorMain(const std::vector<std::string>& arguments, std::unique_ptr<platform::Platform> (*createPlatform)());

}  // namespace simulator
