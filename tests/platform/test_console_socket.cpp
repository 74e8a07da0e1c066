// The console session's socket: what it refuses to be made at, a socket left by a killed
// session replaced, a live one kept, the mode it is made with, the bytes that pass, and the
// peers of another user it takes (root's, or a member's of the console group) or refuses.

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
#include "support/PeerAsNobody.h"
#include "support/ScratchDirectory.h"
#include "support/StaleSocket.h"

namespace {

namespace fs = std::filesystem;

using testing_sockets::LeaveStaleSocket;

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

// The group is the program's; each test that sets one puts it back.
struct GroupReset {
    ~GroupReset() { platform::UseConsoleGroup(""); }
};

TEST(ConsoleSocket, AGroupMustExistAndBeTheUsersOwn) {
    GroupReset reset;
    EXPECT_NE(platform::UseConsoleGroup("no-such-group-here").find("Console group does not exist: no-such-group-here"),
              std::string::npos);
    EXPECT_NE(platform::UseConsoleGroup("\x1b[2J").find("\\x1b[2J"), std::string::npos);
    const std::string impossible = testing_peers::AsNobodyImpossible();
    if (!impossible.empty()) GTEST_SKIP() << impossible;
    const std::optional<gid_t> users = testing_peers::GroupId("users");
    if (!users) GTEST_SKIP() << "no group users";
    // Root may name any group; nobody only one of its own.
    EXPECT_EQ(platform::UseConsoleGroup("users"), "");
    testing_peers::NobodyChild child;
    ASSERT_TRUE(child.Start({}, [] {
        return platform::UseConsoleGroup("users") == "Console group is not one of yours: users" ? 0 : 1;
    }));
    EXPECT_EQ(child.Wait(), testing_peers::PeerEnd::Accepted);
    testing_peers::NobodyChild member;
    ASSERT_TRUE(member.Start({*users}, [] { return platform::UseConsoleGroup("users").empty() ? 0 : 1; }));
    EXPECT_EQ(member.Wait(), testing_peers::PeerEnd::Accepted);
}

// A peer of another user is taken only as a member of the console group: its own group or
// one of its supplementary groups. The socket file is opened to everyone here, so that the
// peer check alone stands between: a peer it refuses is closed with its byte unread.
TEST(ConsoleSocket, AnotherUsersPeerIsTakenOnlyInTheConsoleGroup) {
    const std::string impossible = testing_peers::AsNobodyImpossible();
    if (!impossible.empty()) GTEST_SKIP() << impossible;
    const std::optional<gid_t> users = testing_peers::GroupId("users");
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const group* own = ::getgrgid(nobody->pw_gid);
    if (!users || own == nullptr || *users == nobody->pw_gid) GTEST_SKIP() << "no group users apart from nobody's";
    const std::string ownGroup = own->gr_name;
    const struct {
        const char* name;
        std::string group;  // the console group ("" none)
        std::vector<gid_t> peerGroups;
        testing_peers::PeerEnd end;
    } cases[] = {
        {"no group", "", {}, testing_peers::PeerEnd::ClosedUnread},
        {"no group, the peer in users", "", {*users}, testing_peers::PeerEnd::ClosedUnread},
        {"users, the peer not in it", "users", {}, testing_peers::PeerEnd::ClosedUnread},
        {"users, the peer in it as a supplementary group", "users", {*users}, testing_peers::PeerEnd::Accepted},
        {"the peer's own group", ownGroup, {}, testing_peers::PeerEnd::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroupReset reset;
        testing_files::ScratchDirectory dir;
        fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const std::string path = dir.Path().string() + "/s.sock";
        ASSERT_EQ(platform::UseConsoleGroup(c.group), "");
        int listener = -1;
        ASSERT_EQ(platform::ListenConsole(path, listener), "");
        struct stat s{};
        ASSERT_EQ(::lstat(path.c_str(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, c.group.empty() ? 0600u : 0660u);
        if (!c.group.empty()) {
            EXPECT_EQ(s.st_gid, ::getgrnam(c.group.c_str())->gr_gid);
        }
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        int peer = -1;
        const testing_peers::PeerEnd end = testing_peers::PeerAsNobody(path, c.peerGroups, "x", [&] {
            peer = platform::AcceptConsolePeer(listener);
            if (peer >= 0) platform::SendSome(peer, "y", 1);
        });
        EXPECT_EQ(end, c.end) << testing_peers::Name(end);
        EXPECT_EQ(peer >= 0, c.end == testing_peers::PeerEnd::Accepted);
        platform::CloseDescriptor(peer);
        platform::CloseDescriptor(listener);
        platform::RemoveConsoleSocket(path);
    }
}

// The manual's way for a group of trainers: the folder in the group with its search right
// only (chgrp NAME; chmod 710), the socket made in the group. A member reaches it; anyone
// else is stopped by the folder before the session sees him.
TEST(ConsoleSocket, TheManualsFolderForAGroupLetsItsMembersInAndNoOneElse) {
    const std::string impossible = testing_peers::AsNobodyImpossible();
    if (!impossible.empty()) GTEST_SKIP() << impossible;
    const std::optional<gid_t> users = testing_peers::GroupId("users");
    if (!users) GTEST_SKIP() << "no group users";
    for (const bool member : {true, false}) {
        SCOPED_TRACE(member ? "a member" : "not a member");
        GroupReset reset;
        testing_files::ScratchDirectory dir;
        ASSERT_EQ(::chown(dir.Path().c_str(), static_cast<uid_t>(-1), *users), 0);
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0710), 0);
        const std::string path = dir.Path().string() + "/room.sock";
        ASSERT_EQ(platform::UseConsoleGroup("users"), "");
        int listener = -1;
        ASSERT_EQ(platform::ListenConsole(path, listener), "");
        int peer = -1;
        const testing_peers::PeerEnd end =
            testing_peers::PeerAsNobody(path, member ? std::vector<gid_t>{*users} : std::vector<gid_t>{}, "x", [&] {
                peer = platform::AcceptConsolePeer(listener);
                if (peer >= 0) platform::SendSome(peer, "y", 1);
            });
        EXPECT_EQ(end, member ? testing_peers::PeerEnd::Accepted : testing_peers::PeerEnd::NotConnected)
            << testing_peers::Name(end);
        platform::CloseDescriptor(peer);
        platform::CloseDescriptor(listener);
        platform::RemoveConsoleSocket(path);
    }
}

}  // namespace
