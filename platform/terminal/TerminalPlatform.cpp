#include "platform/terminal/TerminalPlatform.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <thread>

#include "platform/Canvas.h"
#include "platform/ConsoleSocket.h"
#include "platform/Cp437.h"
#include "platform/Files.h"
#include "platform/PrintableText.h"
#include "platform/terminal/TerminalColours.h"
#include "platform/terminal/TerminalKeys.h"
#include "platform/terminal/TerminalProcesses.h"
#include "platform/terminal/TerminalRestore.h"
#include "platform/terminal/ToneGenerator.h"

namespace platform {
namespace {

using terminal::ColourDepth;
using Clock = std::chrono::steady_clock;

// Esc must arrive quickly; curses waits this long for the rest of an escape sequence.
constexpr int kEscapeDelayMs = 25;
// After asking an xterm to resize, the time its answer (a resize event) may take.
constexpr auto kResizeAnswerTime = std::chrono::milliseconds(300);
// Keys beyond this many unread ones are dropped, as a full PC keyboard buffer would.
constexpr size_t kKeyBufferLimit = 256;
// The console's keys wait in a queue of their own, whole actions at a time: an action that
// would not fit is dropped whole.
constexpr size_t kConsoleKeyLimit = 4096;
// The longest single wait; longer requests are waits of this length.
constexpr double kLongestWaitSeconds = 1e6;

enum class Input { Timeout, Ignored, KeyPress, Resize };

// curses needs a character set that can show the code page's graphics. Only LC_CTYPE is
// taken from the environment: the number texts must keep the "C" decimal point. True when
// the environment's own codeset is UTF-8: the terminal then shows any character.
bool ChooseCharacterSet() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
        return false;
    }
    return true;
}

int TerminalFd() {
    if (::isatty(STDOUT_FILENO)) return STDOUT_FILENO;
    if (::isatty(STDIN_FILENO)) return STDIN_FILENO;
    return -1;
}

// A read that found nothing although the keyboard's input reports itself readable (or hung
// up) means the input has ended: a real keyboard would have delivered the bytes.
bool InputEnded() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) < 0) return false;
    return (fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

double WaitSeconds(double seconds) {
    if (!(seconds > 0)) return 0.0;  // also NaN
    return std::min(seconds, kLongestWaitSeconds);
}

Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

class TerminalPlatform;
TerminalPlatform* g_active = nullptr;

class TerminalPlatform final : private OwnedScreen, public Platform {
  public:
    TerminalPlatform();
    ~TerminalPlatform() override;

    bool ColourDisplay() const override { return depth_ != ColourDepth::None; }
    void Present() override;
    std::optional<Key> ReadKey() override;
    std::optional<Key> WaitKey(double seconds) override;
    void FlushKeyboard() override;
    uint64_t LastKeyTaken() const override { return lastTaken_; }
    void FlushKeyboardThrough(uint64_t n) override;
    float TimeOfDay() override;
    void WaitTicks(double ticks) override;
    void Tone(double hz, double ticks) override;
    void Bell() override { beep(); }
    [[noreturn]] void ReplaceWith(const std::string& program, const std::vector<std::string>& arguments) override;
    [[noreturn]] void Restart(const std::vector<std::string>& arguments) override;
    [[noreturn]] void Exit(int status) override;
    int RunChild(const std::vector<std::string>& argv) override;
    std::string ShellProgram() const override { return terminal::ShellFromEnvironment(); }
    void KeepWorkOnEnd() override { terminal::AskBeforeEnding(); }
    bool EndAsked() const override { return terminal::EndAskedBy() != 0; }
    [[noreturn]] void EndAsAsked(const std::string& lastLine) override;
    void SetWaitWatcher(WaitWatcher* watcher) override { watcher_ = watcher; }
    int TerminalRows() const override { return taken_ ? std::max(LINES, kRows) : kRows; }
    int TerminalColumns() const override { return taken_ ? std::max(COLS, kColumns) : kColumns; }
    bool UnicodeText() const override { return unicode_; }
    void ShowCanvas(const Canvas* canvas) override {
        canvas_ = canvas;
        shownValid_ = false;
    }

    // Gives the terminal back as the shell had it (also from the exit hook).
    void HandBack();

  private:
    void Take();
    void SetUpColours();
    void WriteCell(int r, int c, Cell cell);
    void WriteCharacter(int r, int c, char32_t ch, uint8_t attr);
    void PresentCanvas();
    void ShowCursor();
    void EnsureRoom();
    void ShowSizeNotice();
    Input ReadInput(int timeoutMs, Key& key);
    void AwaitInput(int timeoutMs);
    void Pump(std::optional<Clock::time_point> deadline, bool untilKey);
    void Queue(Key key);
    void ServeWatcher();
    [[noreturn]] void Replace(const std::string& path, const std::vector<std::string>& arguments);

    SCREEN* terminal_ = nullptr;
    bool taken_ = false;
    ColourDepth depth_ = ColourDepth::None;
    std::array<int, 16> colourOf_{};
    std::array<Cell, kRows * kColumns> shown_{};
    bool shownValid_ = false;
    int cursorShown_ = -1;  // what curs_set was last told; -1 unknown
    struct QueuedKey {
        uint64_t number;
        Key key;
    };
    std::deque<QueuedKey> keys_;
    // The console's keys: numbered with the keyboard's, handed out in that order, and
    // never discarded by a flush.
    std::deque<QueuedKey> consoleKeys_;
    uint64_t arrived_ = 0;    // keys numbered so far
    uint64_t lastTaken_ = 0;  // number of the last key handed out
    int endedReads_ = 0;      // empty reads in a row with the input reporting itself ready
    terminal::ToneGenerator tones_;
    WaitWatcher* watcher_ = nullptr;
    bool unicode_ = false;
    const Canvas* canvas_ = nullptr;
    std::vector<WideCell> shownCanvas_;  // what the terminal shows of the canvas, row by row
    int shownCanvasColumns_ = 0;
};

void HandBackAtExit() {
    if (g_active != nullptr) g_active->HandBack();
}

// The program's name for its messages, as the terminal may show it.
std::string ProgramName() { return PrintableText(terminal::BaseName(RunningProgramPath())); }

// Ends the program with one line on standard error, before anything is drawn. `why` may hold
// the value of TERM: it is shown, not obeyed.
[[noreturn]] void RefuseTerminal(const std::string& why) {
    RemoveWhatTheStartMade();
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), PrintableText(why).c_str());
    std::exit(1);
}

// The programs draw a full screen by cursor addressing and read the keyboard: standard
// output must be a terminal that can do it, and standard input a terminal. Checked before
// curses writes anything.
void CheckTerminal() {
    if (!::isatty(STDOUT_FILENO)) RefuseTerminal("standard output is not a terminal");
    // Closed (and so /dev/null by now) or a file: no key could ever come.
    if (!::isatty(STDIN_FILENO)) RefuseTerminal("standard input is not a terminal");
    const char* term = std::getenv("TERM");
    const std::string named = std::string("TERM=") + (term ? term : "");
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) RefuseTerminal("cannot use this terminal (" + named + ")");
    char* cup = tigetstr(const_cast<char*>("cup"));
    const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!addressable) RefuseTerminal("this terminal cannot place the cursor (" + named + ")");
}

TerminalPlatform::TerminalPlatform() : Platform(OwnedScreen::grid) {
    // The program's own handlers come first: a signal from here on ends it with the signal's
    // status, and curses, finding them, installs none of its own.
    terminal::InstallExitHandlers(HandBackAtExit);
    unicode_ = ChooseCharacterSet();
    CheckTerminal();
    int fd = TerminalFd();
    terminal::RememberTerminal(fd);
    terminal::QuietStderr();
    terminal_ = newterm(nullptr, stdout, stdin);
    if (terminal_ == nullptr) {
        terminal::RestoreStderr();
        const char* term = std::getenv("TERM");
        RefuseTerminal(std::string("cannot use this terminal (TERM=") + (term ? term : "") + ")");
    }
    set_term(terminal_);
    taken_ = true;
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    idlok(stdscr, FALSE);
    terminal::FlowControlOff(fd);
    def_prog_mode();  // curses takes the terminal back with these modes after a child
    SetUpColours();
    terminal::DefineAlternativeKeySequences();
    terminal::SetResetSequence(terminal::ComposeResetSequence());
    terminal::SetTerminalTaken(true);
    g_active = this;
}

TerminalPlatform::~TerminalPlatform() {
    tones_.Close();
    HandBack();
    if (g_active == this) g_active = nullptr;
}

void TerminalPlatform::SetUpColours() {
    if (has_colors()) start_color();
    depth_ = terminal::ChooseColourDepth(has_colors(), COLORS, COLOR_PAIRS);
    if (depth_ == ColourDepth::None) return;
    for (int dos = 0; dos < 16; ++dos) colourOf_[static_cast<size_t>(dos)] = terminal::TerminalColour(dos, depth_);
    assume_default_colors(colourOf_[7], colourOf_[0]);
    int foregrounds = terminal::PairCount(depth_) / 8;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < foregrounds; ++fg) {
            int pair = terminal::PairNumber(fg, bg, depth_);
            if (pair != 0) {
                init_pair(static_cast<short>(pair), static_cast<short>(colourOf_[static_cast<size_t>(fg)]),
                          static_cast<short>(colourOf_[static_cast<size_t>(bg)]));
            }
        }
    }
}

void TerminalPlatform::HandBack() {
    if (!taken_) return;
    def_prog_mode();
    endwin();
    terminal::WriteToTerminal(terminal::ComposeModesOffSequence());
    terminal::SetTerminalTaken(false);
    terminal::RestoreStderr();
    taken_ = false;
}

void TerminalPlatform::Take() {
    if (taken_) return;
    terminal::QuietStderr();
    reset_prog_mode();
    terminal::SetTerminalTaken(true);
    taken_ = true;
    shownValid_ = false;
    cursorShown_ = -1;
    Present();
}

void TerminalPlatform::WriteCell(int r, int c, Cell cell) { WriteCharacter(r, c, Cp437ToUnicode(cell.ch), cell.attr); }

void TerminalPlatform::WriteCharacter(int r, int c, char32_t ch, uint8_t attr) {
    wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
    int fg = AttrForeground(attr);
    int bg = AttrBackground(attr);
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (depth_ == ColourDepth::None) {
        if (bg != 0) attributes |= A_REVERSE;
    } else {
        pair = static_cast<short>(terminal::PairNumber(fg, bg, depth_));
    }
    if (terminal::BrightAsBold(fg, depth_)) attributes |= A_BOLD;
    if (AttrBlink(attr)) attributes |= A_BLINK;
    cchar_t shown;
    setcchar(&shown, text, attributes, pair, nullptr);
    // The terminal's last cell is inserted rather than written: writing it would move the
    // terminal's cursor past the end and scroll the screen up a line.
    if (r - 1 == LINES - 1 && c - 1 == COLS - 1) {
        mvwins_wch(stdscr, r - 1, c - 1, &shown);
    } else {
        mvwadd_wch(stdscr, r - 1, c - 1, &shown);
    }
}

void TerminalPlatform::ShowCursor() {
    int want = (canvas_ != nullptr ? canvas_->cursorVisible : screen.cursorVisible) ? 1 : 0;
    if (cursorShown_ != want) {
        if (cursorShown_ == -1) curs_set(1 - want);  // curses skips a call that matches its own idea
        curs_set(want);
        cursorShown_ = want;
    }
    leaveok(stdscr, want ? FALSE : TRUE);
    if (want && canvas_ != nullptr) {
        wmove(stdscr, std::min(canvas_->row, LINES) - 1, std::min(canvas_->column, COLS) - 1);
    } else if (want) {
        wmove(stdscr, screen.row - 1, screen.column - 1);
    }
}

void TerminalPlatform::ServeWatcher() {
    if (watcher_ == nullptr) return;
    std::vector<Key> keys;
    watcher_->Serve(screen, keys);
    if (consoleKeys_.size() + keys.size() > kConsoleKeyLimit) return;
    for (Key k : keys) consoleKeys_.push_back(QueuedKey{++arrived_, k});
}

void TerminalPlatform::Present() {
    ServeWatcher();
    if (!taken_) return;
    EnsureRoom();
    if (canvas_ != nullptr) {
        PresentCanvas();
        return;
    }
    if (!shownValid_) {
        werase(stdscr);
        clearok(curscr, TRUE);
    }
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            size_t i = static_cast<size_t>((r - 1) * kColumns + (c - 1));
            const Cell& cell = screen.cells[i];
            if (shownValid_ && shown_[i].ch == cell.ch && shown_[i].attr == cell.attr) continue;
            WriteCell(r, c, cell);
            shown_[i] = cell;
        }
    }
    shownValid_ = true;
    ShowCursor();
    wnoutrefresh(stdscr);
    doupdate();
}

// The part of the canvas the terminal has room for, only the cells that changed.
void TerminalPlatform::PresentCanvas() {
    const Canvas& canvas = *canvas_;
    if (!shownValid_ || shownCanvasColumns_ != canvas.width || shownCanvas_.size() != canvas.cells.size()) {
        werase(stdscr);
        clearok(curscr, TRUE);
        shownCanvas_.assign(canvas.cells.size(), WideCell{});
        shownCanvasColumns_ = canvas.width;
        shownValid_ = false;
    }
    for (int r = 1; r <= std::min(canvas.height, LINES); ++r) {
        for (int c = 1; c <= std::min(canvas.width, COLS); ++c) {
            const size_t i = static_cast<size_t>((r - 1) * canvas.width + (c - 1));
            const WideCell& cell = canvas.cells[i];
            if (shownValid_ && shownCanvas_[i] == cell) continue;
            WriteCharacter(r, c, cell.ch, cell.attr);
            shownCanvas_[i] = cell;
        }
    }
    shownValid_ = true;
    ShowCursor();
    wnoutrefresh(stdscr);
    doupdate();
}

// Blocks while the terminal is smaller than the grid: first an xterm is asked to resize
// itself, then a notice asks the operator. Keys typed meanwhile are discarded: they were
// typed at a screen nobody could see.
void TerminalPlatform::EnsureRoom() {
    bool asked = false;
    while (LINES < kRows || COLS < kColumns) {
        shownValid_ = false;
        Key ignored;
        if (!asked) {
            asked = true;
            static const char kResizeRequest[] = "\033[8;25;80t";
            if (int fd = TerminalFd(); fd >= 0) {
                [[maybe_unused]] ssize_t n = ::write(fd, kResizeRequest, sizeof kResizeRequest - 1);
            }
            auto deadline = Clock::now() + kResizeAnswerTime;
            for (;;) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (left <= 0 || ReadInput(static_cast<int>(left), ignored) == Input::Resize) break;
            }
            continue;
        }
        if (EndAsked()) return;
        ShowSizeNotice();
        ReadInput(-1, ignored);
    }
    if (asked) terminal::SetResetSequence(terminal::ComposeResetSequence());
}

void TerminalPlatform::ShowSizeNotice() {
    std::string text =
        "Please make the terminal at least 80 x 25 (now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")";
    if (static_cast<int>(text.size()) > COLS)
        text = "Need 80 x 25 (now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")";
    werase(stdscr);
    int column = std::max(0, (COLS - static_cast<int>(text.size())) / 2);
    mvwaddnstr(stdscr, LINES / 2, column, text.c_str(), COLS - column);
    curs_set(0);
    cursorShown_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
}

Input TerminalPlatform::ReadInput(int timeoutMs, Key& key) {
    wtimeout(stdscr, timeoutMs);
    wint_t ch = 0;
    int status = wget_wch(stdscr, &ch);
    if (status == ERR) {
        // Once the keyboard's input has ended every read fails at once; without this the
        // waits would turn into a spinning loop. The program ends as on a hangup.
        if (InputEnded()) {
            if (++endedReads_ >= 3) terminal::AskToEnd(SIGHUP);
        } else {
            endedReads_ = 0;
        }
        return Input::Timeout;
    }
    endedReads_ = 0;
    bool functionKey = status == KEY_CODE_YES;
    if (functionKey && ch == KEY_RESIZE) {
        shownValid_ = false;
        return Input::Resize;
    }
    std::optional<Key> k = terminal::TranslateInput(functionKey, static_cast<uint32_t>(ch));
    if (!k) return Input::Ignored;
    key = *k;
    return Input::KeyPress;
}

void TerminalPlatform::Queue(Key key) {
    ++arrived_;
    if (keys_.size() < kKeyBufferLimit) keys_.push_back(QueuedKey{arrived_, key});
}

// Blocks until the keyboard's input or the wake pipe is readable, a signal arrives or the
// time is up (-1: no limit).
// A watcher's descriptors are polled beside them and served when one is ready.
void TerminalPlatform::AwaitInput(int timeoutMs) {
    std::vector<pollfd> fds = {{STDIN_FILENO, POLLIN, 0}};
    if (terminal::WakeDescriptor() >= 0) fds.push_back({terminal::WakeDescriptor(), POLLIN, 0});
    const size_t own = fds.size();
    if (watcher_ != nullptr) {
        std::vector<WatchedDescriptor> watched;
        watcher_->Descriptors(watched);
        for (const WatchedDescriptor& w : watched)
            fds.push_back({w.fd, static_cast<short>(POLLIN | (w.write ? POLLOUT : 0)), 0});
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
    for (size_t i = own; i < fds.size(); ++i) {
        if (fds[i].revents != 0) {
            ServeWatcher();
            return;
        }
    }
}

// The one waiting loop of the backend: blocks until the deadline (none: for ever), keeping
// every key typed meanwhile, and redraws the whole grid after a resize. With `untilKey` it
// returns as soon as a key is queued. Whatever curses has read already is taken first; then
// the wait is a poll of the keyboard's input (a signal, a resize among them, ends it early).
// Once the program is asked to end it returns at once.
void TerminalPlatform::Pump(std::optional<Clock::time_point> deadline, bool untilKey) {
    for (;;) {
        if (untilKey && (!keys_.empty() || !consoleKeys_.empty())) return;
        if (EndAsked()) return;
        Key key;
        switch (ReadInput(0, key)) {
            case Input::KeyPress: Queue(key); continue;
            case Input::Resize:
                if (canvas_ != nullptr) Queue(kResizedKey);
                Present();
                continue;
            case Input::Ignored: continue;
            case Input::Timeout: break;
        }
        if (EndAsked()) return;
        int timeoutMs = -1;
        if (deadline) {
            auto left = *deadline - Clock::now();
            if (left <= Clock::duration::zero()) return;
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
            if (ms == 0) {
                std::this_thread::sleep_until(*deadline);  // the fraction of a millisecond
                return;
            }
            timeoutMs = static_cast<int>(std::min<long long>(ms, INT_MAX / 2));
        }
        AwaitInput(timeoutMs);
    }
}

std::optional<Key> TerminalPlatform::ReadKey() {
    if (keys_.empty() && taken_ && !EndAsked()) {
        for (;;) {
            Key key;
            Input got = ReadInput(0, key);
            if (got == Input::Timeout) break;
            if (got == Input::Resize) {
                Present();
                if (canvas_ != nullptr) {
                    Queue(kResizedKey);
                    break;
                }
            }
            if (got == Input::KeyPress) {
                Queue(key);
                break;
            }
        }
    }
    // The earlier of the keyboard's next key and the console's.
    std::deque<QueuedKey>* from = &keys_;
    if (keys_.empty() || (!consoleKeys_.empty() && consoleKeys_.front().number < keys_.front().number))
        from = &consoleKeys_;
    if (from->empty()) return std::nullopt;
    const QueuedKey next = from->front();
    from->pop_front();
    lastTaken_ = next.number;
    return next.key;
}

std::optional<Key> TerminalPlatform::WaitKey(double seconds) {
    Present();
    if (keys_.empty() && consoleKeys_.empty()) {
        if (seconds < 0)
            Pump(std::nullopt, true);
        else
            Pump(After(WaitSeconds(seconds)), true);
    }
    return ReadKey();
}

void TerminalPlatform::FlushKeyboard() {
    keys_.clear();
    flushinp();
}

// The queue is in order of arrival, and keys still in curses' buffer arrived after every
// queued one, so only the front of the queue can be old enough.
void TerminalPlatform::FlushKeyboardThrough(uint64_t n) {
    while (!keys_.empty() && keys_.front().number <= n) keys_.pop_front();
}

float TerminalPlatform::TimeOfDay() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
    return static_cast<float>(seconds);
}

void TerminalPlatform::WaitTicks(double ticks) {
    Present();
    Pump(After(WaitSeconds(ticks / kTicksPerSecond)), false);
}

void TerminalPlatform::Tone(double hz, double ticks) {
    Present();
    double seconds = WaitSeconds(ticks / kTicksPerSecond);
    tones_.Play(hz, seconds);
    // Timed from when the tone is queued, so that a slow first opening of the device does not
    // cut the first tone short.
    Pump(After(seconds), false);
}

void TerminalPlatform::Replace(const std::string& path, const std::vector<std::string>& arguments) {
    tones_.Close();
    Present();  // a screen cleared for the hand-over is cleared on the terminal too
    HandBack();
    std::fflush(nullptr);
    RemoveOfferedConsoleSocket();  // the next program offers its own
    int error = terminal::ExecProgram(path, arguments);
    std::fprintf(stderr, "%s: cannot start %s: %s\n", ProgramName().c_str(), PrintableText(path).c_str(),
                 std::strerror(error));
    std::exit(1);
}

void TerminalPlatform::ReplaceWith(const std::string& program, const std::vector<std::string>& arguments) {
    Replace(terminal::SiblingPath(RunningProgramPath(), program), arguments);
}

void TerminalPlatform::Restart(const std::vector<std::string>& arguments) {
    std::string self = RunningProgramPath();
    Replace(self.empty() ? std::string("/proc/self/exe") : self, arguments);
}

void TerminalPlatform::Exit(int status) {
    tones_.Close();
    // The last grid goes out first: on a terminal without an alternate screen the screen the
    // program cleared before ending is what stays.
    Present();
    HandBack();
    std::exit(status);
}

void TerminalPlatform::EndAsAsked(const std::string& lastLine) {
    tones_.Close();
    if (taken_) {
        Present();
        HandBack();
    } else {
        terminal::RestoreAfterChild();
    }
    if (!lastLine.empty()) std::fprintf(stderr, "%s\n", PrintableText(lastLine).c_str());
    std::fflush(nullptr);
    const int sig = terminal::EndAskedBy();
    terminal::EndBySignal(sig != 0 ? sig : SIGHUP);
}

// The child sees the terminal's own screen, not the control room's: it is cleared before the
// child starts, so that nothing from before the program started shows above a shell's
// prompt, and again after the child, so that nothing of it shows when the program ends.
void ClearHandedBackScreen() {
    const char* clear = tigetstr(const_cast<char*>("clear"));
    if (clear != nullptr && clear != reinterpret_cast<const char*>(-1)) tputs(clear, 1, std::putchar);
    std::fflush(stdout);
}

int TerminalPlatform::RunChild(const std::vector<std::string>& argv) {
    Present();
    // The audio device goes too: its threads would otherwise take signals meant for the wait
    // of the child (which blocks them in this thread only); the next tone opens it again.
    tones_.Close();
    HandBack();
    ClearHandedBackScreen();
    int status = terminal::RunAndWait(argv);
    // Asked to end while the child ran: the terminal is not taken back, only put right when
    // the program ends (EndAsAsked).
    if (EndAsked()) return status;
    // Whatever the child left unfinished (a terminal string, odd modes) would swallow or
    // spoil the redrawn grid.
    terminal::WriteToTerminal(terminal::ComposeAfterChildSequence());
    ClearHandedBackScreen();
    Take();
    return status;
}

}  // namespace

std::unique_ptr<Platform> CreateTerminalPlatform() { return std::make_unique<TerminalPlatform>(); }

}  // namespace platform
