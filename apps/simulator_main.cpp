// TALVERN.001, the control-room simulator.

#include "platform/terminal/TerminalPlatform.h"
#include "runfiles/StartUp.h"
#include "screen/Simulator.h"

int main() {
    auto io = platform::CreateTerminalPlatform();
    screen::Simulator sim(*io);
    sim.rng.SeedFromTime(io->TimeOfDay());
    runfiles::StartSimulator(sim);
    // The first screen stands; keys are read until the platform ends the program (Ctrl-C).
    for (;;) io->WaitKey(-1);
}
