#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/StandardStreams.h"

namespace platform {
namespace {

bool IsDevNull(int fd) {
    struct stat st {
    }, null{};
    return ::fstat(fd, &st) == 0 && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev &&
           S_ISCHR(st.st_mode);
}

// Started with any of the three closed, the program has all three afterwards, the closed
// ones on /dev/null, and the next file it opens gets a descriptor above them.
TEST(StandardStreams, ClosedOnesAreOpenedOnDevNullAndOpenOnesKept) {
    for (int closed : {0b001, 0b010, 0b100, 0b110, 0b111}) {
        SCOPED_TRACE(closed);
        const pid_t child = ::fork();
        if (child == 0) {
            struct stat before[3]{};
            for (int fd = 0; fd < 3; ++fd) ::fstat(fd, &before[fd]);
            for (int fd = 0; fd < 3; ++fd)
                if (closed & (1 << fd)) ::close(fd);
            OpenClosedStandardStreams();
            int wrong = 0;
            for (int fd = 0; fd < 3; ++fd) {
                struct stat now {};
                if (::fstat(fd, &now) != 0)
                    wrong |= 1;
                else if ((closed & (1 << fd)) ? !IsDevNull(fd) : now.st_ino != before[fd].st_ino)
                    wrong |= 2;
            }
            const int next = ::open("/dev/null", O_RDONLY);
            if (next < 3) wrong |= 4;
            ::_exit(wrong);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace platform
