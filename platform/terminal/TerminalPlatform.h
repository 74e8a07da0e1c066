#pragma once
// The terminal backend: curses for the screen and keys, SDL audio for tones, POSIX for the
// clock, signals and processes. Created once by each program's main.

#include <memory>

#include "platform/Platform.h"

namespace platform {

// Takes the terminal (and restores it on every exit, signal and fatal error).
std::unique_ptr<Platform> CreateTerminalPlatform();

}  // namespace platform
