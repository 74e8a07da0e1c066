/*
 * Drains a buffer through repeated write(2) calls, the running count being both the next offset
 * and the result, so it stays valid on failure.
 */
#include "platform/WriteAll.h"

#include <unistd.h>
#include <cerrno>

namespace platform {

WriteOutcome WriteAll(int fd, const void* data, size_t length) {
    const char* bytes = static_cast<const char*>(data);
    WriteOutcome outcome;
    while (outcome.written < length) {
        const ssize_t n = ::write(fd, bytes + outcome.written, length - outcome.written);
        if (n < 0) {
            // EINTR means no byte was taken, so the retry duplicates nothing.
            if (errno == EINTR) continue;
            outcome.error = errno;
            return outcome;
        }
        // A zero return leaves the count unchanged, so looping on could spin for ever.
        if (n == 0) {
            outcome.error = ENOSPC;
            return outcome;
        }
        outcome.written += static_cast<size_t>(n);
    }
    return outcome;
}

}  // namespace platform
