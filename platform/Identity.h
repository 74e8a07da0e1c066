#pragma once
// Who runs the program and when, for the trainee records: the login name, the time as UTC
// and fresh random bytes for a run id.

#include <cstdint>
#include <string>

namespace platform {

// The user's login name: the password database's name for the real user id, else LOGNAME
// or USER, else "" when none is known. As it comes from outside, the caller checks its form.
std::string LoginName();

// The time now as UTC, "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcNow();
// The time `seconds` before `utc` (a text of the form above), in the same form; "" when the
// text is not one.
std::string UtcBefore(const std::string& utc, int64_t seconds);

// 16 bytes from the system's random source; false when it cannot give them.
bool RandomBytes(uint8_t (&bytes)[16]);

}  // namespace platform
