// TALVERN.001, the control-room simulator.

#include <cstdio>
#include <string>

#include "platform/terminal/TerminalPlatform.h"
#include "simulator/StartUp.h"
#include "screen/Simulator.h"

int main() {
    auto io = platform::CreateTerminalPlatform();
    std::string failure;
    {
        screen::Simulator sim(*io);
        sim.rng.SeedFromTime(io->TimeOfDay());
        failure = simulator::RunSimulator(sim);
    }
    // Only a run file that could not be written comes back here: the terminal is handed back
    // first, so that the line stays readable.
    io.reset();
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
}
