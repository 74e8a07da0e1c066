// Consoles that are killed or stopped while the trainee's session runs: each console is a
// child process running an Attachment on the session's real socket. One is killed with
// SIGKILL, one stopped with SIGSTOP until its socket is full and the session has gone on for
// a day of displayed hours, a new one attaches after the kill; the run's log is the one of the
// run without consoles, the stopped console catches up with the trainee's last screen once it
// goes on, and no child is left behind.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "instructor/Attachment.h"
#include "platform/ConsoleSocket.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/ConsoleSession.h"
#include "simulator/Launch.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/ConsoleRun.h"
#include "support/ScratchDirectory.h"

namespace {

using platform::CharKey;
using platform::FunctionKey;

// Rods and pumps set, four days of displayed hours with a view changed now and then, then
// DEMO to the evaluation.
void Script(platform::TestPlatform& io) {
    double at = 0.3;
    for (const auto& [key, value] : {std::pair{2, "14\r"}, std::pair{3, "79\r"}, std::pair{4, "89\r"}}) {
        io.PushKey(FunctionKey(key), at);
        console_run::Type(io, at + 0.05, value);
        at += 0.5;
    }
    for (int i = 0; i < 6; ++i) io.PushKey(FunctionKey(9), at += 1.5);
    io.PushKey(FunctionKey(7), 9.6);
    console_run::Type(io, 9.65, "DEMO\r");
}

// The run's log, with `session` (when given) served from the waits and `onServe` seeing each
// grid first; `running` points at the context while it runs.
std::string RunLogOf(simulator::ConsoleSession* session, std::function<void(const platform::TextScreen&)> onServe = {},
                     const screen::Simulator** running = nullptr) {
    return console_run::RunLogOf({.script = Script, .session = session, .onServe = std::move(onServe), .running = running});
}

std::string ScreenText(const platform::TextScreen& grid) {
    std::string text;
    for (const platform::Cell& c : grid.cells) {
        text += static_cast<char>(c.ch);
        text += static_cast<char>(c.attr);
    }
    return text;
}

// Whether the mirror a child console wrote holds `grid`'s cells; else the first row that differs.
testing::AssertionResult MirrorShows(const char* file, const platform::TextScreen& grid) {
    std::ifstream in(file, std::ios::binary);
    const std::string mirror(std::istreambuf_iterator<char>(in), {});
    const std::string want = ScreenText(grid);
    if (mirror == want) return testing::AssertionSuccess();
    if (mirror.size() != want.size())
        return testing::AssertionFailure() << file << " holds " << mirror.size() << " bytes";
    const size_t row =
        static_cast<size_t>(std::mismatch(mirror.begin(), mirror.end(), want.begin()).first - mirror.begin()) /
        (2 * platform::kColumns);
    platform::TextScreen shown;
    for (size_t i = 0; i < shown.cells.size(); ++i)
        shown.cells[i] = {static_cast<uint8_t>(mirror[2 * i]), static_cast<uint8_t>(mirror[2 * i + 1])};
    const int r = static_cast<int>(row) + 1;
    return testing::AssertionFailure() << file << " differs on row " << r << ": '" << shown.Text(r) << "' instead of '"
                                       << grid.Text(r) << "'";
}

// A console in a child process: attached to the session at `path`, it writes one byte to
// `ready` and is served until the session ends the connection; then it writes its mirror to
// `mirrorFile` and exits 0 (1 when it could not attach).
struct ChildConsole {
    pid_t pid = -1;
    int ready = -1;  // the parent's end of the pipe
};
ChildConsole StartConsole(const std::string& path, const std::string& mirrorFile) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid != 0) {
        ::close(pipeEnds[1]);
        return {pid, pipeEnds[0]};
    }
    ::close(pipeEnds[0]);
    int status = 1;
    {
        instructor::Attachment console;
        if (console.Attach(path).empty()) {
            const char byte = 'R';
            if (::write(pipeEnds[1], &byte, 1) == 1) status = 0;
            // Gone after a minute of silence, should the parent never end the session.
            for (int quiet = 0; console.Connected() && quiet < 600;) {
                std::vector<platform::WatchedDescriptor> watched;
                console.Descriptors(watched);
                std::vector<bool> readable;
                platform::WaitReadable({watched.at(0).fd}, 100, readable);
                quiet = readable.at(0) ? 0 : quiet + 1;
                std::vector<platform::Key> keys;
                console.Serve(platform::TextScreen{}, keys);
            }
            std::ofstream(mirrorFile, std::ios::binary) << ScreenText(console.Mirror());
        }
    }
    ::_exit(status);
}

// Serves `session` (its descriptors polled, for writing too) until `done` holds, or a few
// seconds have passed: false then.
bool ServeUntil(simulator::ConsoleSession& session, const platform::TextScreen& grid, const std::function<bool()>& done,
                const std::vector<int>& alsoReadable = {}) {
    for (int round = 0; round < 500; ++round) {
        if (done()) return true;
        std::vector<platform::WatchedDescriptor> watched;
        session.Descriptors(watched);
        std::vector<pollfd> fds;
        for (const auto& w : watched) fds.push_back({w.fd, static_cast<short>(POLLIN | (w.write ? POLLOUT : 0)), 0});
        for (int fd : alsoReadable) fds.push_back({fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 10);
        std::vector<platform::Key> keys;
        session.Serve(grid, keys);
        EXPECT_TRUE(keys.empty());
    }
    return done();
}

// Whether the child has written its byte (the pipe is readable without waiting).
bool Ready(const ChildConsole& c) {
    pollfd fd{c.ready, POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1;
}

// Kills and waits for those still running when a test ends early.
struct LeftBehind {
    std::vector<ChildConsole*> children;
    ~LeftBehind() {
        for (ChildConsole* c : children) {
            if (c->pid > 0) {
                ::kill(c->pid, SIGKILL);
                ::waitpid(c->pid, nullptr, 0);
            }
            if (c->ready >= 0) ::close(c->ready);
        }
    }
};

bool StoppedNow(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
}

TEST(ConsoleRobustness, KilledAndStoppedConsolesChangeNothingInTheSession) {
    testing_files::ScratchDirectory dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    const std::string path = dir.Path().string() + "/s.sock";
    const std::string without = RunLogOf(nullptr);
    ASSERT_FALSE(without.empty());

    platform::TextScreen last;
    int stoppedHours = 0, fullHours = 0;
    bool killed = false, stopped = false, continued = false, filled = false;
    ChildConsole doomed, sleeper, late;
    LeftBehind reaper{{&doomed, &sleeper, &late}};
    std::string with;
    {
        simulator::ConsoleSession session;
        ASSERT_EQ(session.Offer(path), "");
        doomed = StartConsole(path, "doomed.screen");
        sleeper = StartConsole(path, "sleeper.screen");
        ASSERT_GT(doomed.pid, 0);
        ASSERT_GT(sleeper.pid, 0);
        ASSERT_TRUE(
            ServeUntil(session, last, [&] { return Ready(doomed) && Ready(sleeper); }, {doomed.ready, sleeper.ready}))
            << "the consoles did not attach";

        const screen::Simulator* sim = nullptr;
        int lastHour = -1;
        with = RunLogOf(
            &session,
            [&](const platform::TextScreen& grid) {
                last = grid;
                const int hour = sim->plant.day * 24 + sim->plant.hour;
                const bool newHour = lastHour >= 0 && hour != lastHour;
                lastHour = hour;
                if (!killed && hour >= 6) {
                    // One console killed and one stopped, at the same hour.
                    killed = ::kill(doomed.pid, SIGKILL) == 0;
                    int status = 0;
                    EXPECT_EQ(::waitpid(doomed.pid, &status, 0), doomed.pid);
                    EXPECT_TRUE(WIFSIGNALED(status));
                    doomed.pid = -1;
                    stopped = ::kill(sleeper.pid, SIGSTOP) == 0 && StoppedNow(sleeper.pid);
                    return;
                }
                if (!stopped || continued) return;
                // What the session holds for the stopped console is what its socket refused.
                filled = filled || session.Queued() > 0;
                if (newHour) {
                    ++stoppedHours;
                    fullHours += filled;
                }
                if (fullHours == 24) {
                    // A new console is taken after the kill, while the other is still stopped.
                    late = StartConsole(path, "late.screen");
                    EXPECT_TRUE(ServeUntil(session, grid, [&] { return Ready(late); }, {late.ready}))
                        << "no new console was taken";
                    continued = ::kill(sleeper.pid, SIGCONT) == 0;
                }
            },
            &sim);
        if (stopped && !continued) ::kill(sleeper.pid, SIGCONT);  // so that it can be waited for
        EXPECT_TRUE(killed);
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(continued) << "the session went on for " << stoppedHours << " hours while the console was stopped, "
                               << fullHours << " of them with its socket full";
        // Both consoles left are served until the session holds nothing for them: what it
        // composed last, the trainee's last screen, is in their sockets.
        EXPECT_TRUE(ServeUntil(session, last, [&] { return session.Queued() == 0; }));
        std::vector<platform::Key> keys;
        session.Serve(last, keys);
        EXPECT_EQ(session.Queued(), 0u);
        EXPECT_EQ(session.Attached(), 2u);
    }  // the session ends: the consoles are told by their sockets' end
    EXPECT_EQ(with, without);

    for (ChildConsole* c : {&sleeper, &late}) {
        if (c->pid <= 0) continue;
        int status = 0;
        EXPECT_EQ(::waitpid(c->pid, &status, 0), c->pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        c->pid = -1;
    }
    EXPECT_TRUE(MirrorShows("sleeper.screen", last)) << "the stopped console did not catch up";
    EXPECT_TRUE(MirrorShows("late.screen", last));
    EXPECT_FALSE(std::filesystem::exists("doomed.screen"));
    // No child is left behind: all three were waited for.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
