// TALVERN.003, the instructor's console.

#include <string>
#include <vector>

#include "instructor/Console.h"
#include "platform/StandardStreams.h"
#include "platform/terminal/TerminalPlatform.h"

// Passes the arguments, without the program name, to ConsoleMain along with the platform factory;
// an argc of 0 gives an empty list.
int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return instructor::ConsoleMain(arguments, &platform::CreateTerminalPlatform);
}
