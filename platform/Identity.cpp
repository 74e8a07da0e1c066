/*
 * Reads the password database, the environment, the clock and the kernel's random source. Failure
 * shows only in the result, an empty string or false. Both time functions end in `UtcText`, which
 * fixes their form.
 */
#include "platform/Identity.h"

#include <pwd.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

std::string UtcText(time_t t) {
    struct tm parts {};
    if (!gmtime_r(&t, &parts)) return "";
    char text[32];
    // The full form has 20 characters; a year past 9999 makes 21 and gives an empty text.
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) != 20) return "";
    return text;
}

}  // namespace

std::string LoginName() {
    std::string buffer(16384, '\0');
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        found->pw_name[0]) {
        // The name points into `buffer`, so the returned string must copy it before the buffer
        // goes.
        return found->pw_name;
    }
    for (const char* variable : {"LOGNAME", "USER"}) {
        if (const char* value = std::getenv(variable); value && value[0]) return value;
    }
    return "";
}

std::string UtcNow() { return UtcText(std::time(nullptr)); }

std::string UtcBefore(const std::string& utc, int64_t seconds) {
    struct tm parts {};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0, end = 0;
    // Seven conversions mean `end` found nothing; a character left after the zone would make
    // eight.
    if (utc.size() != 20 || std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%c", &year, &month, &day, &hour,
                                        &minute, &second, &zone, &end) != 7 || zone != 'Z') {
        return "";
    }
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    const time_t t = timegm(&parts);
    if (t == static_cast<time_t>(-1)) return "";
    return UtcText(t - static_cast<time_t>(seconds));
}

bool RandomBytes(uint8_t (&bytes)[16]) {
    size_t got = 0;
    while (got < sizeof bytes) {
        // One call may give fewer bytes than asked, so the next continues at `got`.
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace platform
