#pragma once
// The session offered to the instructor's consoles (--console PATH): a listening local
// socket and the consoles attached to it, served from the program's own waits (the
// platform polls the descriptors beside the keyboard). Each console is sent the trainee's
// screen whole once, then only the cells that changed, and the session's status when it
// changes; its actions come back as the console's keys (screen/ConsoleKeys.h). Nothing here
// ever waits: a console whose socket is full is sent nothing more until what it was sent
// has gone, and then the cells changed since, so a stopped console costs one screen at most.
// A console that breaks the protocol, or goes, is dropped, and the session goes on as it was.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "screen/Simulator.h"
#include "session/Protocol.h"
#include "simulator/Options.h"

namespace simulator {

// The most consoles attached at once; later ones are turned away.
inline constexpr size_t kMostConsoles = 16;

// The session's status for the consoles: the exercise's title, the plant's day, hour, output
// and core temperature, the hour's delay and status message, the replay's speed.
session::Status ConsoleStatus(const screen::Simulator& sim, const std::string& exercise, const Options& options);

class ConsoleSession final : public platform::WaitWatcher {
  public:
    ConsoleSession() = default;
    ~ConsoleSession() override;
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Makes the socket: "" or the one line that refuses it.
    std::string Offer(const std::string& path);
    // The session's status as it stands (set once the control room exists).
    std::function<session::Status()> status;

    void Descriptors(std::vector<platform::WatchedDescriptor>& into) override;
    void Serve(const platform::TextScreen& grid, std::vector<platform::Key>& keys) override;

    size_t Attached() const { return consoles_.size(); }
    // The bytes composed for the consoles and not yet taken by their sockets.
    size_t Queued() const { size_t n = 0; for (const auto& c : consoles_) n += c->outbox.size() - c->sent; return n; }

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
    };
    void Accept();
    // False when the console is to be dropped.
    bool Read(Console& c, std::vector<platform::Key>& keys);
    void Compose(Console& c, const platform::TextScreen& grid);
    bool Flush(Console& c);

    int listener_ = -1;
    std::string path_;
    std::vector<std::unique_ptr<Console>> consoles_;
};

}  // namespace simulator
