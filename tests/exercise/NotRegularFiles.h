#pragma once
// The names in a working directory that are no regular file to read, for the readers of
// the trainer's files: each is refused with one line naming the file and the reason.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/HostileDirectory.h"

namespace simtest {

// Prepares each kind of name as `name` and expects read() to give its refusal.
inline void ExpectEveryNonFileRefused(const std::string& name, const std::function<std::string()>& read) {
    using testing_files::Setup;
    const struct {
        const char* kind;
        Setup setup;
        std::string reason;
    } cases[] = {
        {"absent", Setup::Absent, "file not found"},
        {"directory", Setup::Directory, "not a regular file"},
        {"FIFO", Setup::Fifo, "not a regular file"},
        {"link to a device", Setup::DeviceLink, "not a regular file"},
        {"dangling link", Setup::DanglingLink, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        testing_files::HostileDirectory dir;
        dir.Prepare(c.setup, name, 12);
        EXPECT_EQ(read(), name + ": " + c.reason);
    }
}

}  // namespace simtest
