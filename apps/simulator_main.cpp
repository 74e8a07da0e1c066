// TALVERN.001, the control-room simulator.

#include <string>
#include <vector>

#include "platform/StandardStreams.h"
#include "platform/terminal/TerminalPlatform.h"
#include "simulator/Launch.h"

// Prepares the standard streams and the file-size signal before anything else, then hands
// SimulatorMain the arguments without the program name and the platform factory.
int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    platform::IgnoreFileSizeSignal();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return simulator::SimulatorMain(arguments, &platform::CreateTerminalPlatform);
}
