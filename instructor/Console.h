#pragma once
// TALVERN.003 PATH, the instructor's console: attached to the session a simulator offers at
// PATH (--console PATH), it shows the trainee's screen as it stands, cell for cell and in
// its colours (F1), and the session's status (F2); F freezes the trainee's plant, R runs it
// again, M sends a message to the trainee's message line; Esc or Q leaves. The trainee's
// keyboard is never touched.

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace instructor {

// The exit status: 0 after Esc or Q, 1 when the session ended, 2 when it could not attach
// (no session there, another protocol version) or the arguments are wrong.
int ConsoleMain(const std::vector<std::string>& arguments, std::unique_ptr<platform::Platform> (*createPlatform)());

}  // namespace instructor
