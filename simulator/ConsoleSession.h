#pragma once
// The session offered to the instructor's consoles (--console PATH): a listening local
// socket and the consoles attached to it, served from the program's own waits (the
// platform polls the descriptors beside the keyboard). Each console is sent the trainee's
// screen whole once, then only the cells that changed, and the session's status when it
// changes; its actions come back as the console's keys (screen/ConsoleKeys.h). Nothing here
// ever waits: a console whose socket is full is sent nothing more until what it was sent
// has gone, and then the cells changed since, so a stopped console costs one screen at most.
// A console that breaks the protocol, or goes, is dropped, and the session goes on as it was.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "screen/Simulator.h"
#include "session/Protocol.h"
#include "simulator/ConsoleStatus.h"

namespace simulator {

// The most consoles attached at once; later ones are turned away.
inline constexpr size_t kMostConsoles = 16;

// A console's action as the control room's keys carry it (screen/ConsoleKeys.h): FREEZE and
// RUN as keys of their own, a message framed by its keys, every other action as a command in
// words ("EVENT demand 80 AT 3 12", "SNAPSHOT DRILL1", "BACKTRACK 2", "EXIT", "QUIT").
std::vector<platform::Key> ConsoleActionKeys(const session::Action& action);

class ConsoleSession;
// Hooks the session into the control room: its status (the trainee as the records name
// them, the exercise's title, the speed) and the end of every pass.
void AttachConsoleSession(ConsoleSession& session, screen::Simulator& sim, const std::string& trainee,
                          const std::string& exercise, double speed);

class ConsoleSession final : public platform::WaitWatcher {
  public:
    ConsoleSession() = default;
    ~ConsoleSession() override;
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Makes the socket: "" or the one line that refuses it.
    std::string Offer(const std::string& path);
    // The session's status as it stands (set once the control room exists); the session
    // adds the log's entries by source.
    std::function<session::Status()> status;
    // A session that only shows (a journal replayed in the control room): the consoles watch
    // it, and their actions are read and let go, since the replay's keys are the journal's.
    bool watchOnly = false;
    // The end of a pass, with its log entries: they are counted by source, and the hour's
    // sample joins the trend when the clock has moved (a pass whose clock stands still adds
    // none); a clock gone back (a backtrack) drops the samples after it, and every console
    // is sent the trend whole again.
    void PassEnded(const session::TrendSample& sample, const std::vector<std::string>& entries);

    void Descriptors(std::vector<platform::WatchedDescriptor>& into) override;
    void Serve(const platform::TextScreen& grid, std::vector<platform::Key>& keys) override;

    size_t Attached() const { return consoles_.size(); }
    // The bytes composed for the consoles and not yet taken by their sockets.
    size_t Queued() const {
        size_t n = 0;
        for (const auto& c : consoles_) n += c->outbox.size() - c->sent;
        return n;
    }

  private:
    struct Console {
        int fd = -1;
        session::FrameReader reader;
        std::string outbox;
        size_t sent = 0;  // bytes of outbox already gone
        bool greeted = false;
        bool closing = false;  // says bye and goes once its outbox has gone
        bool screenSent = false;
        platform::TextScreen shown;  // what it was last sent
        session::Status lastStatus;
        bool statusSent = false;
        bool trendSent = false;
        uint64_t trendEpoch = 0;  // the session's epoch of the trend it holds
        uint64_t trendTaken = 0;  // the samples of that epoch it holds
    };
    void Accept();
    // False when the console is to be dropped.
    bool Read(Console& c, std::vector<platform::Key>& keys);
    void Compose(Console& c, const platform::TextScreen& grid);
    bool Flush(Console& c);

    void ComposeTrend(Console& c);

    SourceCounts sources_{};
    std::deque<session::TrendSample> trend_;
    uint64_t trendEpoch_ = 0;  // moves on when the clock goes back
    uint64_t trendAdded_ = 0;  // samples added in this epoch
    int listener_ = -1;
    std::string path_;
    std::vector<std::unique_ptr<Console>> consoles_;
};

}  // namespace simulator
