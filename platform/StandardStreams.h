#pragma once
// The three standard descriptors (input, output, error) as a program may be started without
// them: a closed one would be taken by the next file opened, and the program's own error
// line would then land in that file (a log, a game file).

namespace platform {

// Opens /dev/null on each of descriptors 0 to 2 that is closed. Called first thing in every
// program's main, before any file is opened.
void OpenClosedStandardStreams();

// A write past the user's file-size limit then fails, and is told, as one on a full disk,
// instead of ending the program with a temporary file left and the terminal still set up.
// For the program's whole life; its children get the default back. Called beside the above.
void IgnoreFileSizeSignal();

}  // namespace platform
