#pragma once
// TALVERN.003, the instructor's console. `TALVERN.003 PATH` attaches to the session a
// simulator offers at PATH (--console PATH); `TALVERN.003 --class FOLDER` lists every
// session offering itself in FOLDER and attaches to the one chosen. Its pages: F1 the
// trainee's screen as it stands, cell for cell and in its colours; F2 the trends of the last
// 48 hours; F3 the session; F4 the class view. Where the terminal is at least 160 x 50 the
// four are shown at once, two by two. Its actions (FREEZE, RUN, an event, SNAPSHOT,
// BACKTRACK, a message, EXIT or QUIT) go to the session; the trainee's keyboard is never
// touched. Esc or Q leaves.

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace instructor {

// The exit status: 0 after Esc or Q, 1 when the session ended, 2 when it could not attach
// (no session there, another protocol version, a class folder that cannot be read) or the
// arguments are wrong.
int ConsoleMain(const std::vector<std::string>& arguments, std::unique_ptr<platform::Platform> (*createPlatform)());

}  // namespace instructor
