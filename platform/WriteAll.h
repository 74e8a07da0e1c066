#pragma once
// The one loop that writes a whole buffer to an open descriptor, for the file layer, the
// run log and the terminal's restore on an ending signal.

#include <cstddef>

namespace platform {

struct WriteOutcome {
    size_t written = 0;  // bytes that went in
    int error = 0;       // 0 when all went in, else the errno of the write that failed
};

// Writes `length` bytes of `data` to `fd`, again where a signal interrupted a write and on
// from where a short write stopped. A write that takes nothing fails as a full disk
// (ENOSPC). Async-signal-safe: it calls write(2) only and leaves errno as that left it, so
// the terminal's signal handlers use it too.
WriteOutcome WriteAll(int fd, const void* data, size_t length);

}  // namespace platform
