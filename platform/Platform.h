#pragma once
// The one interface both programs see of the machine they run on: a text screen, a keyboard,
// a tone generator, a clock and processes (files are in Files.h). Two backends implement it:
// the terminal backend (platform/terminal) for the real programs and the test backend
// (platform/testing) with an in-memory screen, scripted keys and a virtual clock.
// Nothing outside platform/ includes a curses, SDL or POSIX header.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/TextScreen.h"

namespace platform {

struct Canvas;

inline constexpr double kTicksPerSecond = 18.2;

// A key as the PC keyboard gives it: an ordinary character (code != 0), or an extended key
// (code 0) named by its scan code.
struct Key {
    uint8_t code = 0;
    uint8_t scan = 0;
    bool Extended() const { return code == 0; }
    bool operator==(const Key&) const = default;
};

namespace scan {
inline constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
inline constexpr uint8_t Home = 71, Up = 72, Left = 75, Right = 77, Down = 80;
inline constexpr uint8_t PageUp = 73, End = 79, PageDown = 81;
}  // namespace scan

inline constexpr uint8_t kEnter = 13, kEsc = 27, kBackspace = 8;

// What RunChild answers for a child that kept stopping itself and was ended.
inline constexpr int kChildStopped = -2;

// Handed out by a backend showing a canvas when the terminal changed its size: the program
// may lay its canvas out again (no key of a keyboard has this scan code).
inline constexpr Key kResizedKey{0, 0xfe};

inline Key CharKey(uint8_t c) { return Key{c, 0}; }
inline Key ExtendedKey(uint8_t s) { return Key{0, s}; }
inline Key FunctionKey(int n) { return Key{0, static_cast<uint8_t>(scan::F1 + n - 1)}; }

// The grid a backend owns and lends to its Platform: a base class of the backend's, listed
// before Platform, so that the grid exists before the Platform that refers to it.
struct OwnedScreen {
    TextScreen grid;
};

// Something served from the program's waits beside the keyboard (the instructor's console
// session): the descriptors a wait also watches, and Serve, called with the grid after
// every Present and whenever one of them is ready. Keys it hands back wait in a queue of
// their own, in their order: ReadKey and WaitKey hand out the keyboard's keys and these in
// the order they arrived, numbered together, and no flush of the keyboard discards them.
struct WatchedDescriptor {
    int fd = -1;
    bool write = false;  // watched for room to write as well as for reading
};
class WaitWatcher {
  public:
    virtual ~WaitWatcher() = default;
    virtual void Descriptors(std::vector<WatchedDescriptor>& into) = 0;
    virtual void Serve(const TextScreen& grid, std::vector<Key>& keys) = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Everything draws into this grid. The terminal backend shows it before every wait
    // (Present), writing only the cells that changed. It is the backend's, lent here: a
    // platform that wraps another (the journal's) lends on the one it wraps, so every call
    // passed on sees the cells already drawn and nothing is copied.
    TextScreen& screen;


    // True when the display shows colours; decides the colour or monochrome scheme.
    virtual bool ColourDisplay() const = 0;
    // Brings the terminal up to date with the grid. Waits call it themselves.
    virtual void Present() = 0;

    // Keyboard. ReadKey never waits. WaitKey blocks until a key arrives or `seconds` of real
    // time have passed (a negative value waits for ever); it presents the screen first.
    virtual std::optional<Key> ReadKey() = 0;
    virtual std::optional<Key> WaitKey(double seconds) = 0;
    // Discards the type-ahead buffer (the keyboard's keys; a WaitWatcher's stay).
    virtual void FlushKeyboard() = 0;
    // Keys are numbered in the order they arrive, from 1. LastKeyTaken is the number of the
    // last key ReadKey or WaitKey handed out (0 before the first). FlushKeyboardThrough(n)
    // discards the waiting keys numbered n or lower and keeps every key that arrived later,
    // so an action started by key n keeps what was typed after it.
    virtual uint64_t LastKeyTaken() const = 0;
    virtual void FlushKeyboardThrough(uint64_t n) = 0;

    // Clock. Time of day in seconds since local midnight. WaitTicks blocks for that many
    // 18.2 Hz ticks (fractions honoured); keys typed meanwhile stay queued.
    virtual float TimeOfDay() = 0;
    virtual void WaitTicks(double ticks) = 0;

    // Sound. Tone plays a square wave and returns when it has sounded for its length (it
    // waits that long even where no audio device exists). Bell is the terminal's bell.
    virtual void Tone(double hz, double ticks) = 0;
    virtual void Bell() = 0;

    // Processes. ReplaceWith exchanges the running program for its sibling `program` found
    // in the folder of the running executable; Restart starts the running program afresh;
    // Exit ends it. `arguments` are the new program's arguments after its name (passed as
    // they are, no shell). None returns: the terminal is handed back first. If the
    // replacement cannot start, the program ends with the terminal restored and one line
    // saying why.
    [[noreturn]] virtual void ReplaceWith(const std::string& program,
                                          const std::vector<std::string>& arguments = {}) = 0;
    [[noreturn]] virtual void Restart(const std::vector<std::string>& arguments = {}) = 0;
    [[noreturn]] virtual void Exit(int status) = 0;
    // Runs a child program (argv[0] is a path, no shell involved) with the terminal handed
    // over, waits for it and takes the terminal back. Returns its exit status, -1 when it
    // could not be started, or kChildStopped when it stopped itself again as soon as it was
    // continued and was therefore ended. A signal that ends the program while a child runs
    // ends the child first.
    virtual int RunChild(const std::vector<std::string>& argv) = 0;
    // The operator's interactive command interpreter, for the SHELL command.
    virtual std::string ShellProgram() const = 0;

    // Being asked from outside to end: a hangup, a termination (SIGHUP, SIGTERM) or the
    // keyboard's input lost. Normally the program simply ends, with the terminal restored.
    // After KeepWorkOnEnd it is only asked: EndAsked turns true, every wait from then on
    // returns at once (a child with the terminal is ended first and the terminal not taken
    // back), and the program ends with EndAsAsked at the next point where it can keep its
    // work, printing `lastLine` on standard error after the terminal is restored. A second
    // such signal ends it at once. SIGINT is not asked: it ends the program as before.
    virtual void KeepWorkOnEnd() {}
    virtual bool EndAsked() const { return false; }
    [[noreturn]] virtual void EndAsAsked(const std::string& lastLine) {
        (void)lastLine;
        Exit(1);
        std::abort();  // Exit does not come back
    }

    // Marks the boundary between two steps of a program's file work (after a file is read,
    // written or deleted, and between the steps of a replacement). Nothing happens there on
    // a terminal; the test backend can end the program at any one of them, as a signal could.
    virtual void FileStep() {}

    // Serves `watcher` from every wait from now on (nullptr: none). Without one nothing of it
    // runs. A backend without descriptors to poll serves it at each wait with no timeout.
    virtual void SetWaitWatcher(WaitWatcher* watcher) { (void)watcher; }

    // Beyond the grid, for a program that asks (the instructor's console); the others never
    // call these and are shown exactly as before. The terminal's size in cells (never less
    // than the grid: a smaller terminal is asked to grow first); whether it shows characters
    // beyond the code page (its locale's codeset is UTF-8); and ShowCanvas: from now on
    // Present shows `canvas` (kept by the caller, the part that fits the terminal) instead
    // of the grid, and a change of the terminal's size is handed out as kResizedKey
    // (nullptr: the grid again).
    virtual int TerminalRows() const { return kRows; }
    virtual int TerminalColumns() const { return kColumns; }
    virtual bool UnicodeText() const { return false; }
    virtual void ShowCanvas(const Canvas* canvas) { (void)canvas; }

  protected:
    explicit Platform(TextScreen& grid) : screen(grid) {}
};

}  // namespace platform
