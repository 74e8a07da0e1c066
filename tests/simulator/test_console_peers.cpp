// Peers of another user against a running control room: a console as nobody is closed with
// its frames unread unless it is in the console group, and either way the run's log is the
// one of the run without it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ConsoleSocket.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "session/Protocol.h"
#include "simulator/ConsoleSession.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/PeerAsNobody.h"
#include "support/ConsoleRun.h"
#include "support/ScratchDirectory.h"

namespace {

using platform::CharKey;
using platform::FunctionKey;
using testing_peers::PeerEnd;

// A short run to the evaluation (RUN UNTIL 40, then DEMO), its log; `session` (when given)
// served from its waits.
std::string RunLogOf(simulator::ConsoleSession* session) {
    const auto script = [](platform::TestPlatform& io) {
        io.PushKey(FunctionKey(7), 0.2);
        console_run::Type(io, 0.25, "RUN UNTIL 40\r");
        io.PushKey(FunctionKey(7), 6.0);
        console_run::Type(io, 6.05, "DEMO\r");
    };
    return console_run::RunLogOf({.script = script, .session = session});
}

TEST(ConsolePeers, APeerOfAnotherUserChangesNothingInTheSessionAndOnlyAMemberIsTaken) {
    const std::string impossible = testing_peers::AsNobodyImpossible();
    if (!impossible.empty()) GTEST_SKIP() << impossible;
    const std::optional<gid_t> users = testing_peers::GroupId("users");
    if (!users) GTEST_SKIP() << "no group users";
    const std::string without = RunLogOf(nullptr);
    ASSERT_FALSE(without.empty());
    // A console's greeting and a FREEZE: taken from a peer that was let in, the plant would
    // stand until the end of the test's clock.
    const std::string frames = session::EncodeFrame(session::Hello{}) +
                               session::EncodeFrame(session::Action{.kind = session::ActionKind::Freeze});
    const struct {
        const char* name;
        std::string group;
        std::vector<gid_t> peerGroups;
        std::string bytes;
        PeerEnd end;  // Accepted: the session spoke to it
    } cases[] = {
        {"nobody, no console group", "", {*users}, frames, PeerEnd::ClosedUnread},
        {"nobody, not in the console group", "users", {}, frames, PeerEnd::ClosedUnread},
        {"nobody in the console group", "users", {*users}, session::EncodeFrame(session::Hello{}), PeerEnd::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_files::ScratchDirectory dir;
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                                     std::filesystem::perms::group_exec);
        const std::string path = dir.Path().string() + "/s.sock";
        ASSERT_EQ(platform::UseConsoleGroup(c.group), "");
        simulator::ConsoleSession session;
        ASSERT_EQ(session.Offer(path), "");
        // Open to everyone, so that the session's own check alone stands between.
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        std::string with;
        size_t attached = 0;
        const PeerEnd end = testing_peers::PeerAsNobody(path, c.peerGroups, c.bytes, [&] {
            with = RunLogOf(&session);
            attached = session.Attached();
        });
        platform::UseConsoleGroup("");
        EXPECT_EQ(end, c.end) << testing_peers::Name(end);
        if (c.end != PeerEnd::Accepted) {
            EXPECT_EQ(attached, 0u);
        }
        EXPECT_EQ(with, without);
    }
}

}  // namespace
