#pragma once
// Putting the terminal back however the program ends: normal return, std::exit, a fatal
// signal or SIGINT / SIGTERM / SIGHUP. The terminal backend reports here when it takes and
// hands back the terminal; the signal handlers then restore it with async-signal-safe calls
// only (the saved terminal modes and a prepared reset sequence), and end the program with the
// signal's usual status.

#include <string>

namespace platform::terminal {

// Before curses starts: remembers the modes of the terminal on `fd` (-1: no terminal).
void RememberTerminal(int fd);
// After curses starts: the escape sequence that undoes what curses set up on this terminal
// (attributes, cursor, keypad mode, alternate screen), written by the signal handlers.
std::string ComposeResetSequence();
void SetResetSequence(const std::string& sequence);

// Whether curses has the terminal now; the handlers restore only while it has.
void SetTerminalTaken(bool taken);

// Moves standard error off the terminal while curses runs, so that no library message lands
// on the screen, and back again. Only a standard error that is a terminal is moved.
void QuietStderr();
void RestoreStderr();

// Installs the signal handlers and the exit hook once; `handBack` is called at std::exit
// while the terminal is still taken (ordinary, not signal, context).
void InstallExitHandlers(void (*handBack)());

// Around a child process that shares the terminal: Ctrl-C and Ctrl-\ then belong to the child,
// as with system(); afterwards the handlers are back.
void IgnoreInterrupts();
void CatchInterrupts();

}  // namespace platform::terminal
