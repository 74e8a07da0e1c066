#pragma once
// The run-control commands whose effect is more than a setting: the demonstration, the
// operator's shell, and the two ways out of the program that give no evaluation.

#include "screen/Simulator.h"

namespace op {

// DEMO (after the command set autoControl and demoMode): a fully automatic plant with
// demand changes, damage control and idle view cycling. On a cold plant (core below 69) the
// automatic start-up is asked for and the cycle resumes at the display pass, so the
// controller runs the pretest at the next hour. The command then resumes the cycle.
void StartDemo(screen::Simulator& sim);

// SHELL: the screen cleared, the operator's shell started as an interactive child with the
// terminal handed over and waited for, the screen cleared again. A shell that cannot be
// started gives a notice and a key. The command then rebuilds the control room; the plant
// does not change meanwhile.
void ShellCommand(screen::Simulator& sim);

// RESTART: the program starts again from its beginning, as the operating system would start
// it; nothing of the abandoned run is written. Does not return.
void RestartProgram(screen::Simulator& sim);

// EXIT: the screen cleared and the program ended with the terminal restored; no file is
// touched and no evaluation follows. Does not return.
void ExitProgram(screen::Simulator& sim);

}  // namespace op
