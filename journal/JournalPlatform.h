#pragma once
// The machine as a recorded or replayed run sees it. Everything from outside that can change
// a run reaches it through platform::Platform: the keys (ReadKey and WaitKey, polled at the
// step boundaries, in the pace wait and in the actions), the clock (TimeOfDay: the seed, the
// elapsed clock, the idle view cycling, the pace), the child programs' answers and the
// colour display. RecordingPlatform passes every call on to the real platform and writes
// each of these to the journal as it happens; ReplayingPlatform answers them from a journal
// in the same order, so the plant, the screens, the log and the run file follow exactly.

#include <functional>
#include <string>

#include "platform/Platform.h"
#include "journal/Journal.h"

namespace simulator {

class RecordingPlatform : public platform::Platform {
  public:
    // Writes the header at once. `inner` is the real platform.
    RecordingPlatform(platform::Platform& inner, JournalSink sink, const JournalHeader& header);

    // Where the cycle stands (set once the context exists); a key's line names it.
    std::function<JournalPoint()> where;
    // Called once when a write fails (a full disk): the journal has stopped, the run goes on.
    std::function<void(const std::string& reason)> onStopped;
    bool Active() const { return static_cast<bool>(sink_); }
    // While set, calls pass through unrecorded and uncounted (a notice of the program's own
    // that a replay of this journal would not show).
    bool paused = false;

    bool ColourDisplay() const override { return inner_.ColourDisplay(); }
    void Present() override;
    std::optional<platform::Key> ReadKey() override;
    std::optional<platform::Key> WaitKey(double seconds) override;
    void FlushKeyboard() override { inner_.FlushKeyboard(); }
    uint64_t LastKeyTaken() const override { return inner_.LastKeyTaken(); }
    void FlushKeyboardThrough(uint64_t n) override { inner_.FlushKeyboardThrough(n); }
    float TimeOfDay() override;
    void WaitTicks(double ticks) override;
    void Tone(double hz, double ticks) override;
    void Bell() override { inner_.Bell(); }
    [[noreturn]] void ReplaceWith(const std::string& program, const std::vector<std::string>& arguments = {}) override;
    [[noreturn]] void Restart(const std::vector<std::string>& arguments = {}) override;
    [[noreturn]] void Exit(int status) override;
    int RunChild(const std::vector<std::string>& argv) override;
    std::string ShellProgram() const override { return inner_.ShellProgram(); }
    void FileStep() override { inner_.FileStep(); }
    void KeepWorkOnEnd() override { inner_.KeepWorkOnEnd(); }
    bool EndAsked() const override { return inner_.EndAsked(); }
    [[noreturn]] void EndAsAsked(const std::string& lastLine) override;
    // The console's keys reach the real platform's keyboard and are recorded as keys.
    void SetWaitWatcher(platform::WaitWatcher* watcher) override { inner_.SetWaitWatcher(watcher); }

  private:
    void Write(const JournalEvent& event);
    void Key(const std::optional<platform::Key>& key, bool wait);
    void End(const std::string& how);

    platform::Platform& inner_;
    JournalSink sink_;
    uint64_t calls_ = 0;
};

// The end of the run a headless replay came to (the hand-over to the evaluation, RESTART or
// EXIT): thrown where the program would end.
struct ReplayFinished {
    std::string how;
};

// A headless replay that cannot go on: the journal has ended before the run, or the run has
// left it (`left`: the journal does not belong to this program's run).
struct ReplayStopped {
    std::string why;
    bool left = false;
};

class ReplayingPlatform : private platform::OwnedScreen, public platform::Platform {
  public:
    // `inner` is the real platform of a replay in the control room, paced at `speed` times
    // the recorded pace; without one (nullptr) the replay runs headless, with no waits.
    ReplayingPlatform(platform::Platform* inner, Journal journal, double speed = 1.0);

    // Where the cycle stands (set once the context exists): a key is served only at the
    // point it was taken.
    std::function<JournalPoint()> where;
    // Called once, when the operator takes the plant over (a key of his own), the journal
    // has ended, or the run has left it; from then on the real platform answers.
    std::function<void(const std::string& why)> onTakeOver;
    bool TakenOver() const { return live_; }
    // Without a real platform below it: a replay without a screen.
    bool Headless() const { return inner_ == nullptr; }
    // The journal's line the replay has come to (the last one served).
    size_t LineReached() const { return line_; }

    bool ColourDisplay() const override { return colour_; }
    void Present() override;
    std::optional<platform::Key> ReadKey() override;
    std::optional<platform::Key> WaitKey(double seconds) override;
    void FlushKeyboard() override;
    uint64_t LastKeyTaken() const override;
    void FlushKeyboardThrough(uint64_t n) override;
    float TimeOfDay() override;
    void WaitTicks(double ticks) override;
    void Tone(double hz, double ticks) override;
    void Bell() override;
    [[noreturn]] void ReplaceWith(const std::string& program, const std::vector<std::string>& arguments = {}) override;
    [[noreturn]] void Restart(const std::vector<std::string>& arguments = {}) override;
    [[noreturn]] void Exit(int status) override;
    int RunChild(const std::vector<std::string>& argv) override;
    std::string ShellProgram() const override;
    void FileStep() override;
    void SetWaitWatcher(platform::WaitWatcher* watcher) override {
        if (inner_ != nullptr) inner_->SetWaitWatcher(watcher);
    }

  private:
    const JournalEvent* Next() const { return next_ < events_.size() ? &events_[next_] : nullptr; }
    void Consume(const JournalEvent& e);
    std::optional<platform::Key> Keyboard(bool wait, double seconds);
    // Waits until the real time matches the event's place in the recorded run; a key of the
    // operator's meanwhile takes over. False when taken over.
    bool Pace(float time);
    // Waits until RealElapsed() reaches `realElapsed`; a key of the operator's meanwhile
    // takes over. False when taken over.
    bool WaitUntil(double realElapsed);
    bool OperatorKey();
    void TakeOver(const std::string& why, bool left);
    void End(const std::string& how);
    double RealElapsed();

    platform::Platform* inner_;
    std::vector<JournalEvent> events_;
    bool colour_;
    double speed_;
    size_t next_ = 0;
    size_t line_ = 0;
    uint64_t calls_ = 0;
    uint64_t served_ = 0;
    bool live_ = false;
    // The time of day last served, and what the clock adds to the real one after a take-over.
    float lastTime_ = 0;
    double offset_ = 0;
    // The pace: the recorded seconds since the first event, and the real ones since it was
    // served.
    bool paceStarted_ = false;
    float lastEventTime_ = 0;
    double journalElapsed_ = 0;
    float lastRealTime_ = 0;
    double realElapsed_ = 0;
};

}  // namespace simulator
