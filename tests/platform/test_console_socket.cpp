// The console session's socket: what it refuses to be made at, a socket left by a killed
// session replaced, a live one kept, the mode it is made with, and the bytes that pass.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/ConsoleSocket.h"
#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// A socket file with nobody listening on it, as a killed session leaves it.
void LeaveStaleSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::close(fd);
}

TEST(ConsoleSocket, RefusesEverythingButItsOwnFolderAndAFreeName) {
    testing_files::ScratchDirectory dir;
    const std::string here = dir.Path().string();
    fs::permissions(here, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    int live = -1;
    ASSERT_EQ(platform::ListenConsole(here + "/live.sock", live), "");
    const struct {
        const char* name;
        std::function<void()> plant;
        std::string path;
        const char* refusal;
    } cases[] = {
        {"a file", [&] { std::ofstream(here + "/file") << "x"; }, here + "/file", "not a socket"},
        {"a folder", [&] { fs::create_directory(here + "/folder"); }, here + "/folder", "not a socket"},
        {"a link to a socket", [&] { fs::create_symlink(here + "/live.sock", here + "/link"); }, here + "/link",
         "not a socket"},
        {"a folder others write to",
         [&] {
             fs::create_directory(here + "/open");
             fs::permissions(here + "/open", fs::perms::all);
         },
         here + "/open/s.sock", "writable by others"},
        {"a missing folder", [] {}, here + "/none/s.sock", "does not exist"},
        {"a session listening", [] {}, here + "/live.sock", "in use"},
        {"a name too long", [] {}, here + "/" + std::string(120, 'n'), "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        int fd = -1;
        const std::string refusal = platform::ListenConsole(c.path, fd);
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        EXPECT_EQ(fd, -1);
    }
    // Still there: nothing refused was removed.
    EXPECT_TRUE(fs::is_regular_file(here + "/file"));
    EXPECT_TRUE(fs::is_symlink(here + "/link"));
    platform::CloseDescriptor(live);
}

TEST(ConsoleSocket, AStaleSocketIsReplacedAndBytesPassBothWays) {
    testing_files::ScratchDirectory dir;
    const std::string path = dir.Path().string() + "/s.sock";
    fs::permissions(dir.Path(), fs::perms::owner_all);
    LeaveStaleSocket(path);
    int listener = -1;
    ASSERT_EQ(platform::ListenConsole(path, listener), "");
    struct stat s{};
    ASSERT_EQ(::lstat(path.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0600u);
    EXPECT_EQ(platform::AcceptConsolePeer(listener), -1);  // nobody waits: no wait here

    std::string why;
    const int console = platform::ConnectConsole(path, why);
    ASSERT_GE(console, 0) << why;
    const int peer = platform::AcceptConsolePeer(listener);  // the same user: taken
    ASSERT_GE(peer, 0);
    char buffer[16];
    EXPECT_EQ(platform::ReadSome(peer, buffer, sizeof buffer), 0);  // nothing yet, no wait
    EXPECT_EQ(platform::SendSome(console, "hello", 5), 5);
    EXPECT_EQ(platform::ReadSome(peer, buffer, sizeof buffer), 5);
    platform::CloseDescriptor(console);
    EXPECT_EQ(platform::ReadSome(peer, buffer, sizeof buffer), -1);  // gone
    // A peer gone: a write fails instead of raising SIGPIPE.
    EXPECT_EQ(platform::SendSome(peer, "x", 1), -1);
    platform::CloseDescriptor(peer);
    platform::CloseDescriptor(listener);
    platform::RemoveConsoleSocket(path);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
