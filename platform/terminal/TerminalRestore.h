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
// Ctrl-S and Ctrl-Q are keys like any other while the program runs, not the terminal's
// output flow control (a frozen screen would look like a hang).
void FlowControlOff(int fd);

// A terminfo string without its "$<n>" padding, which only tputs may interpret: written raw
// it would show as text.
std::string WithoutPadding(const std::string& capability);

// After curses starts: the escape sequence that undoes what curses set up on this terminal
// (attributes, cursor, keypad mode, alternate screen) and turns off the modes a child may
// have left on (mouse reporting, focus events, bracketed paste, insert mode), written at
// the program's end and by the signal handlers.
std::string ComposeResetSequence();
void SetResetSequence(const std::string& sequence);

// Whether curses has the terminal now; the handlers restore only while it has.
void SetTerminalTaken(bool taken);

// Moves standard error off the terminal while curses runs, so that no library message lands
// on the screen, and back again. Only a standard error that is a terminal is moved.
void QuietStderr();
void RestoreStderr();

// Installs the signal handlers and the exit hook once, before the terminal is taken;
// `handBack` is called at std::exit while the terminal is taken (ordinary, not signal,
// context). The handlers also remove the temporary file of a file replacement in progress.
void InstallExitHandlers(void (*handBack)());

// From the call on, the first SIGHUP or SIGTERM only asks the program to end (a second one
// ends it at once, as before): EndAskedBy then gives the signal, and WakeDescriptor (a pipe
// the handler writes to) is readable, so that a wait can watch it beside the keyboard.
// AskToEnd asks the same from ordinary code (the keyboard's input lost); without asking
// first it raises the signal.
void AskBeforeEnding();
bool AsksBeforeEnding();
int EndAskedBy();
void AskToEnd(int sig);
int WakeDescriptor();
// Ends the program by `sig` with its default action (the usual status).
[[noreturn]] void EndBySignal(int sig);
// After a child that had the terminal has ended: the end of any terminal string it left,
// the reset sequence and the modes the program found at its start.
void RestoreAfterChild();

// Around a child process that shares the terminal: Ctrl-\ then belongs to the child, as with
// system(); afterwards the handler is back. (The ending signals are waited for while a child
// runs, see TerminalProcesses.)
void IgnoreInterrupts();
void CatchInterrupts();

// The terminal's descriptor remembered by RememberTerminal (-1: none).
int TerminalDescriptor();

// What is written after a child program has had the terminal and before the grid is drawn
// again: the end of any terminal string (DCS, OSC, ...) the child left unfinished, the
// terminal's own initialisation string, the attributes reset and the child's modes off.
std::string ComposeAfterChildSequence();
// The modes off alone, written whenever the program hands the terminal back (to a child,
// or at its end), after curses has put it back.
std::string ComposeModesOffSequence();
// Writes `text` to the terminal (nothing without one).
void WriteToTerminal(const std::string& text);

// Ends the program as the ending signal `sig` would, after a child that had the terminal has
// ended: the terminal gets the reset sequence and the modes the program found at its start.
[[noreturn]] void EndBySignalAfterChild(int sig);

}  // namespace platform::terminal
