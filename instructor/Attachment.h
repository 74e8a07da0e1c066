#pragma once
// The console's end of a session: the connection, what the session has sent (its screen
// as a mirror, its status), and the actions sent to it. Served from the console's waits
// like the session is from the simulator's: a change wakes the wait with kRedrawKey.

#include <deque>
#include <string>

#include "platform/Platform.h"
#include "session/Protocol.h"

namespace instructor {

// The key a served change hands the console's wait: the screen is to be drawn again.
inline constexpr platform::Key kRedrawKey{0, 0xff};

class Attachment final : public platform::WaitWatcher {
  public:
    ~Attachment() override;
    // Connects and exchanges hellos (waiting at most `helloWaitMs` for the session's):
    // "" or the one line to print.
    std::string Attach(const std::string& path, int helloWaitMs = 5000);

    void Send(const session::Action& action);

    void Descriptors(std::vector<platform::WatchedDescriptor>& into) override;
    void Serve(const platform::TextScreen& grid, std::vector<platform::Key>& keys) override;

    // Feeds what the session sent; false when it has ended the connection or broken the
    // protocol (`ended` says why).
    bool Take(const session::Message& message);

    bool Connected() const { return fd_ >= 0; }
    const platform::TextScreen& Mirror() const { return mirror_; }
    const session::Status& Status() const { return status_; }
    // The hours the session has sent for the trends, oldest first, at most kTrendHours.
    const std::deque<session::TrendSample>& Trend() const { return trend_; }
    const std::string& Path() const { return path_; }
    bool HasScreen() const { return hasScreen_; }
    const std::string& Ended() const { return ended_; }

  private:
    void Drop(const std::string& why);
    void Flush();

    int fd_ = -1;
    session::FrameReader reader_;
    std::string outbox_;
    platform::TextScreen mirror_;
    session::Status status_;
    std::deque<session::TrendSample> trend_;
    std::string path_;
    bool hasScreen_ = false;
    std::string ended_;
};

}  // namespace instructor
