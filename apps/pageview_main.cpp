// PAGEVIEW.EXE, the text viewer the simulator starts for its help text and its manual:
// PAGEVIEW.EXE FILE.
#include <cstdio>

#include "platform/StandardStreams.h"
#include "platform/terminal/TerminalPlatform.h"
#include "viewer/Pager.h"

int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    platform::IgnoreFileSizeSignal();
    if (argc != 2) {
        std::fprintf(stderr, "Usage: PAGEVIEW.EXE FILE\n");
        return 2;
    }
    auto io = platform::CreateTerminalPlatform();
    io->Exit(viewer::RunPager(*io, argv[1]));
}
