#pragma once
// Starting other programs for the terminal backend: the sibling program that replaces this
// one, a restart of this one, and children that run with the terminal handed over. The caller
// hands the terminal back before and takes it again after.

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform::terminal {

// `program` in the folder of the running executable; never looked up on PATH or in the
// working directory.
std::string SiblingPath(const std::string& executable, const std::string& program);
// The last part of a path, for messages that name the program.
std::string BaseName(const std::string& path);

// Replaces the process image with `path` (argv[0] = path, then `arguments`, environment
// kept). Returns only when that failed, with the errno of the failure.
int ExecProgram(const std::string& path, const std::vector<std::string>& arguments = {});

// Runs argv[0] (a path, no shell and no PATH search) with `argv`, waits for it and gives its
// exit status: 128 + the signal number when a signal ended it, -1 when it could not start,
// kChildStopped when it kept stopping itself and was ended. Meanwhile SIGTERM, SIGHUP and
// SIGINT sent to this program (not a Ctrl-C typed at the child) are passed on to the child;
// once it has ended (or been killed 2 seconds later) this program ends by that signal with
// the terminal restored; after AskBeforeEnding a SIGTERM or SIGHUP instead asks the program
// to end (TerminalRestore.h) and this returns 128 + the signal, the terminal left handed back. On the operator's Ctrl-Z the child stops first, then this program;
// continued, the child has the terminal again. A child that stopped by itself is continued.
// Curses draws nothing meanwhile.
int RunAndWait(const std::vector<std::string>& argv);

// $SHELL when it names an executable by absolute path, else /bin/sh.
std::string ShellFromEnvironment();

}  // namespace platform::terminal
