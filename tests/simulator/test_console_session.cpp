// The console session against hostile peers on a real socket: runs of the control room on
// the test platform with garbage, a frame over the limit, half frames, a flood, a peer that
// closes mid-frame and a console that never reads attached, each ending in the same log as
// the run without them; and a console's actions entering as keys that a journal keeps and replays.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ConsoleSocket.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ConsoleKeys.h"
#include "screen/Simulator.h"
#include "session/Protocol.h"
#include "journal/Journal.h"
#include "journal/JournalPlatform.h"
#include "simulator/ConsoleSession.h"
#include "simulator/Launch.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/ConsoleRun.h"
#include "support/ScratchDirectory.h"

namespace {

using platform::CharKey;
using platform::FunctionKey;

// A short run to the evaluation: RUN UNTIL 60, a view, then DEMO to the end.
void Script(platform::TestPlatform& io) {
    io.PushKey(FunctionKey(7), 0.2);
    console_run::Type(io, 0.25, "RUN UNTIL 60\r");
    io.PushKey(FunctionKey(9), 2.0);
    io.PushKey(FunctionKey(7), 6.0);
    console_run::Type(io, 6.05, "DEMO\r");
}

// The run's log, with `session` (when given) served from the waits.
std::string RunLogOf(simulator::ConsoleSession* session,
                     std::function<void(const platform::TextScreen&)> onServe = {}, std::string* journal = nullptr) {
    return console_run::RunLogOf({.script = Script, .session = session, .onServe = std::move(onServe), .journal = journal});
}

std::string Frame(uint32_t length, const std::string& body) {
    return std::string{static_cast<char>(length >> 24), static_cast<char>((length >> 16) & 255),
                       static_cast<char>((length >> 8) & 255), static_cast<char>(length & 255)} +
           body;
}

std::string Hello() { return session::EncodeFrame(session::Hello{}); }

TEST(ConsoleSession, HostilePeersChangeNothingInTheSession) {
    testing_files::ScratchDirectory dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    const std::string path = dir.Path().string() + "/s.sock";
    const std::string without = RunLogOf(nullptr);
    ASSERT_FALSE(without.empty());

    std::string flood;
    for (int i = 0; i < 2000; ++i) flood += Hello();
    const struct {
        const char* name;
        std::string bytes;
        bool close;  // the peer goes away once it has written
    } peers[] = {
        {"garbage", "\x13\x37 this is no frame at all \xff\xfe", false},
        {"a frame over the limit", Frame(0x7fffffff, std::string(1000, '{')), false},
        {"half a frame", Frame(200, R"({"type":"action","act)"), false},
        {"half a frame, then gone", Frame(200, R"({"type":"action")"), true},
        {"a flood of frames", flood, false},
        {"an action before hello", session::EncodeFrame(session::Action{.kind = session::ActionKind::Freeze}), false},
        {"a screen from the console", Hello() + session::EncodeFrame(session::Screen{}), false},
        {"another version", session::EncodeFrame(session::Hello{99}), false},
        {"a console that never reads", Hello(), false},
    };
    simulator::ConsoleSession session;
    ASSERT_EQ(session.Offer(path), "");
    std::vector<int> fds;
    for (const auto& peer : peers) {
        std::string why;
        const int fd = platform::ConnectConsole(path, why);
        ASSERT_GE(fd, 0) << peer.name << ": " << why;
        // What the socket takes now; the rest of a flood is simply not sent.
        size_t sent = 0;
        while (sent < peer.bytes.size()) {
            const long n = platform::SendSome(fd, peer.bytes.data() + sent, peer.bytes.size() - sent);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        if (peer.close) {
            platform::CloseDescriptor(fd);
        } else {
            fds.push_back(fd);
        }
    }
    const std::string with = RunLogOf(&session);
    EXPECT_EQ(with, without);
    // Only the console that greeted and never reads and the peer whose frame is still half
    // there are attached; those that broke the protocol were dropped.
    EXPECT_EQ(session.Attached(), 2u);
    for (int fd : fds) platform::CloseDescriptor(fd);
}

TEST(ConsoleSession, AConsolesActionsEnterTheLogAndReplayFromTheJournal) {
    testing_files::ScratchDirectory dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    const std::string path = dir.Path().string() + "/s.sock";
    simulator::ConsoleSession session;
    ASSERT_EQ(session.Offer(path), "");
    std::string why;
    const int console = platform::ConnectConsole(path, why);
    ASSERT_GE(console, 0) << why;
    const std::string hello = Hello() +
                              session::EncodeFrame(session::Action{.kind = session::ActionKind::Message, .text = "Check the level"}) +
                              session::EncodeFrame(session::Action{.kind = session::ActionKind::Freeze});
    ASSERT_EQ(platform::SendSome(console, hello.data(), hello.size()), static_cast<long>(hello.size()));
    // RUN once the console sees the plant frozen.
    bool ran = false;
    std::string journalText;
    const std::string log = RunLogOf(&session, [&](const platform::TextScreen& grid) {
        if (ran || grid.Text(23).find(" FROZEN ") == std::string::npos) return;
        const std::string run = session::EncodeFrame(session::Action{.kind = session::ActionKind::Run});
        ran = platform::SendSome(console, run.data(), run.size()) == static_cast<long>(run.size());
    }, &journalText);
    EXPECT_TRUE(ran);
    EXPECT_NE(log.find("instructor: CONSOLE MESSAGE Check the level"), std::string::npos);
    EXPECT_NE(log.find("instructor: CONSOLE FREEZE 0 s"), std::string::npos);

    // The journal kept the console's actions where they were taken: a replay without a
    // screen, and without a console, writes the same log.
    const console_run::Replayed replayed = console_run::ReplayHeadless(journalText);
    EXPECT_NE(replayed.how, "");
    EXPECT_EQ(replayed.log, log);

    // What the console was sent: the session's hello, the screen whole first, then changes.
    session::FrameReader reader;
    char buffer[65536];
    for (long n; (n = platform::ReadSome(console, buffer, sizeof buffer)) > 0;) reader.Feed(buffer, static_cast<size_t>(n));
    auto first = reader.Next();
    ASSERT_TRUE(first && std::holds_alternative<session::Hello>(*first));
    auto screen = reader.Next();
    ASSERT_TRUE(screen && std::holds_alternative<session::Screen>(*screen));
    EXPECT_TRUE(std::get<session::Screen>(*screen).whole);
    EXPECT_EQ(reader.fault(), session::FrameReader::Fault::None);
    platform::CloseDescriptor(console);
}

}  // namespace

namespace {

TEST(ConsoleSession, AWatchOnlySessionShowsItselfAndLetsTheActionsGo) {
    // A journal replayed in the control room: the console is sent the screen, and its actions,
    // which would take the replay over, change nothing: the run's log is the one without it.
    testing_files::ScratchDirectory dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    const std::string path = dir.Path().string() + "/s.sock";
    const std::string without = RunLogOf(nullptr);
    simulator::ConsoleSession session;
    session.watchOnly = true;
    ASSERT_EQ(session.Offer(path), "");
    std::string why;
    const int console = platform::ConnectConsole(path, why);
    ASSERT_GE(console, 0) << why;
    const std::string frames = Hello() + session::EncodeFrame(session::Action{.kind = session::ActionKind::Freeze}) +
                               session::EncodeFrame(session::Action{.kind = session::ActionKind::Message, .text = "Hi"}) +
                               session::EncodeFrame(session::Action{.kind = session::ActionKind::Quit});
    ASSERT_EQ(platform::SendSome(console, frames.data(), frames.size()), static_cast<long>(frames.size()));
    EXPECT_EQ(RunLogOf(&session), without);
    EXPECT_EQ(session.Attached(), 1u);
    session::FrameReader reader;
    char buffer[65536];
    for (long n; (n = platform::ReadSome(console, buffer, sizeof buffer)) > 0;) reader.Feed(buffer, static_cast<size_t>(n));
    bool screen = false;
    while (auto m = reader.Next()) screen = screen || std::holds_alternative<session::Screen>(*m);
    EXPECT_TRUE(screen);
    platform::CloseDescriptor(console);
}

}  // namespace
