#pragma once
// The test backend: the same text grid in memory, scripted keys, a virtual clock that moves
// through every wait at once, and records of the tones, bells and process requests the
// program made. Tests assert characters and attributes at exact cells.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform {

// Thrown where the real backend would never return (program replaced, restarted or ended),
// so that a test sees the request and the code after it does not run.
struct ProgramEnded : std::runtime_error {
    enum class Kind { Replaced, Restarted, Exited } kind;
    std::string program;
    int status = 0;
    std::vector<std::string> arguments;  // of the program replacing or restarting this one
    ProgramEnded(Kind k, std::string p, int s, std::vector<std::string> a = {})
        : std::runtime_error("program ended"), kind(k), program(std::move(p)), status(s), arguments(std::move(a)) {}
};

// Thrown when the program waits for ever for a key and the script has none left: a test
// ends a program that would otherwise wait for the operator this way.
struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("waiting for a key with none scripted") {}
};

// Thrown at the file step the test chose (TestPlatform::interruptAtFileStep), standing for
// a signal that ends the program there.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted at a file step") {}
};

struct ToneRecord {
    double hz;
    double ticks;
    double at;  // virtual seconds when it started
};

class TestPlatform : private OwnedScreen, public Platform {
  public:
    struct ScheduledKey {
        Key key;
        double at;            // virtual time (seconds since the test started) from which it is readable
        uint64_t number = 0;  // order of arrival, from 1
        bool console = false;  // handed back by the wait watcher: no flush discards it
    };

    explicit TestPlatform(bool colour = true, float startTimeOfDay = 36000.0f)
        : Platform(OwnedScreen::grid), colour_(colour), start_(startTimeOfDay) {}

    // Scripting.
    void PushKey(Key k, double atSeconds = -1.0);  // -1: readable at once
    void PushText(const std::string& text);        // ordinary characters, readable at once
    // A key as the wait watcher hands it back (the console's), readable at once.
    void PushConsoleKey(Key k);
    size_t PendingKeys() const { return keys_.size(); }
    double Now() const { return now_; }  // virtual seconds since the start
    void Advance(double seconds) { now_ += seconds; }
    void SetColour(bool colour) { colour_ = colour; }
    // The terminal's size and character set as the program is told them, and the canvas it
    // shows (null: the grid).
    int terminalRows = kRows, terminalColumns = kColumns;
    bool unicode = true;
    const Canvas* shownCanvas = nullptr;

    // Records.
    std::vector<ToneRecord> tones;
    int bells = 0;
    int presents = 0;
    std::vector<std::vector<std::string>> children;  // argv of every RunChild
    int childStatus = 0;                             // what RunChild answers
    int fileSteps = 0;                               // file steps passed so far
    int interruptAtFileStep = -1;                    // throws Interrupted at that step (0 = first)
    // From this virtual time on (-1: never) the program is asked to end, as by a hangup;
    // without KeepWorkOnEnd that is ignored here. EndAsAsked records its line and throws
    // ProgramEnded (Exited, status 129).
    double askEndAt = -1.0;
    bool keepsWork = false;
    std::string endLine;

    // Platform.
    bool ColourDisplay() const override { return colour_; }
    void Present() override;
    std::optional<Key> ReadKey() override;
    std::optional<Key> WaitKey(double seconds) override;
    void FlushKeyboard() override;
    uint64_t LastKeyTaken() const override { return lastTaken_; }
    void FlushKeyboardThrough(uint64_t n) override;
    float TimeOfDay() override;
    void WaitTicks(double ticks) override;
    void Tone(double hz, double ticks) override;
    void Bell() override { ++bells; }
    [[noreturn]] void ReplaceWith(const std::string& program, const std::vector<std::string>& arguments = {}) override;
    [[noreturn]] void Restart(const std::vector<std::string>& arguments = {}) override;
    [[noreturn]] void Exit(int status) override;
    int RunChild(const std::vector<std::string>& argv) override;
    std::string ShellProgram() const override { return "/bin/sh"; }
    void FileStep() override;
    void KeepWorkOnEnd() override { keepsWork = true; }
    bool EndAsked() const override { return keepsWork && askEndAt >= 0 && now_ >= askEndAt; }
    [[noreturn]] void EndAsAsked(const std::string& lastLine) override;
    // Served at every Present: there are no descriptors to poll on a virtual clock. Its keys
    // are typed at that moment, before the scripted keys not yet due.
    void SetWaitWatcher(WaitWatcher* watcher) override { watcher_ = watcher; }
    int TerminalRows() const override { return terminalRows; }
    int TerminalColumns() const override { return terminalColumns; }
    bool UnicodeText() const override { return unicode; }
    void ShowCanvas(const Canvas* canvas) override { shownCanvas = canvas; }

  private:
    // Moves the virtual clock on by `seconds`, stopping where the program is asked to end;
    // false when it stopped there.
    bool Pass(double seconds);

    bool colour_;
    float start_;
    double now_ = 0.0;
    std::deque<ScheduledKey> keys_;
    uint64_t pushed_ = 0;
    uint64_t lastTaken_ = 0;
    WaitWatcher* watcher_ = nullptr;
};

}  // namespace platform
