/*
 * Runs the console as one loop that draws, waits for a key and acts on it. ConsoleMain attaches to
 * one session or scans a class folder, then creates the platform and registers the attachment or
 * the class view as its wait watcher, so that session traffic is served during WaitKey and shows
 * up in the loop as kRedrawKey. Draw fills pages from the current session and places one or four
 * of them on the canvas. TakeKey turns keys into page changes, cursor moves or actions for the
 * current session, with the entry holding any half-finished action between keys.
 */
#include "instructor/Console.h"

#include <cstdio>
#include <optional>

#include "common/TimeOfDay.h"
#include "instructor/ActionEntry.h"
#include "instructor/Attachment.h"
#include "instructor/ClassView.h"
#include "instructor/Page.h"
#include "instructor/SessionPage.h"
#include "instructor/Trends.h"
#include "platform/Canvas.h"
#include "platform/PrintableText.h"

namespace instructor {
namespace {

using platform::Colour;

// The page shown when they are drawn one at a time. Keys change it side by side as well, so it
// decides what appears when the terminal gets smaller.
enum class PageName { Trainee, Trends, Session, Class };

constexpr const char kUsage[] =
    "Usage: TALVERN.003 PATH\n"
    "       TALVERN.003 --class FOLDER\n"
    "The instructor's console: attaches to the session a simulator offers with\n"
    "--console PATH, or lists every session offering itself in FOLDER (cursor keys\n"
    "choose one, Enter attaches, F4 comes back to the list).\n"
    "Pages: F1 the trainee's screen, F2 trends of the last 48 hours, F3 the session,\n"
    "F4 the class view; all four at once on a terminal of 160 x 50 or more.\n"
    "Actions: E an event now or at a day and hour, F FREEZE, R RUN, S SNAPSHOT,\n"
    "B BACKTRACK, M a message to the trainee, X end the exercise (EXIT or QUIT).\n"
    "Esc or Q leaves the console; the session goes on.\n";

// This line has 75 characters; KeyLine cuts what goes beyond 78, so there is little room for
// another action.
constexpr const char kActionKeys[] = "E Event  F Freeze  R Run  S Snapshot  B Backtrack  M Message  X End  Q Quit";
constexpr const char kMirrorKeys[] = "F2 Trends  F3 Session  E Event  F Freeze  R Run  M Message  X End  Q Quit";
constexpr const char kClassKeys[] = "Up/Down choose  Enter attach  F1 F2 F3 its pages  Q Quit";

// What the loop and the drawing share. ConsoleMain sets exactly one of `single` and `view`; both
// point at objects it owns, which must outlive this struct.
struct Console {
    platform::Platform& io;
    Attachment* single = nullptr;  // TALVERN.003 PATH
    ClassView* view = nullptr;     // TALVERN.003 --class FOLDER
    std::string folder{};
    PageName page = PageName::Trainee;
    ActionEntry entry{};
    platform::Canvas canvas{};

    // Null only in class mode with no session chosen. The pointer is good until a Rescan drops
    // that session, so it is asked for anew at each draw and key instead of being stored.
    Attachment* Current() {
        if (single != nullptr) return single;
        if (view != nullptr && view->attached >= 0) return &view->At(static_cast<size_t>(view->attached));
        return nullptr;
    }
    // Asks for the terminal's size each time, so a resize changes the layout at the next draw.
    bool SideBySide() const {
        return io.TerminalRows() >= platform::kMostCanvasRows && io.TerminalColumns() >= platform::kMostCanvasColumns;
    }
};

// The page names on the right of the title bar.
void PageKeys(Page& page, bool withClass) {
    const std::string keys = withClass ? "F1 Screen F2 Trends F3 Session F4 Class" : "F1 Screen F2 Trends F3 Session";
    page.grid.SetColour(Colour::Yellow, Colour::Blue);
    // Ends one column short of the edge: the 30 characters without F4 start at column 50 and end
    // at 79. StartPage must have run before, since it blanks the title bar.
    page.grid.Locate(1, platform::kColumns - static_cast<int>(keys.size()));
    page.grid.Print(keys);
    page.grid.SetColour(Colour::Grey, Colour::Black);
}

// Reached in class mode only, because a console with a single session has a current one
// throughout.
void NoSession(Page& page, const std::string& title) {
    StartPage(page, title);
    page.grid.Locate(5, 3);
    page.grid.Print("No session is attached: F4 the class view, Enter attaches the one chosen.");
}

void DrawTraineePage(Page& page, const Attachment* a) {
    if (a == nullptr) {
        NoSession(page, "TALVERN.003  The trainee's screen");
        return;
    }
    // The mirror replaces the grid without StartPage, so the wide cells have to be cleared here or
    // those of an earlier page would be laid over it.
    page.wide.clear();
    page.grid = a->Mirror();
}

void DrawTrendsPage(Console& c, Page& page, const Attachment* a) {
    if (a == nullptr) {
        NoSession(page, "TALVERN.003  Trends");
    } else {
        StartPage(page, "TALVERN.003  Trends, last 48 hours");
        DrawTrends(page, a->Trend(), c.io.UnicodeText());
    }
    PageKeys(page, c.view != nullptr);
    // The entry goes on after the page because it writes over rows the page has already filled.
    DrawEntry(page.grid, c.entry);
    KeyLine(page.grid, kActionKeys);
}

void DrawSession(Console& c, Page& page, const Attachment* a) {
    if (a == nullptr)
        NoSession(page, "TALVERN.003  Session");
    else
        DrawSessionPage(page, a->Status());
    PageKeys(page, c.view != nullptr);
    DrawEntry(page.grid, c.entry);
    KeyLine(page.grid, kActionKeys);
}

// Needs a class view. Draw checks for one side by side, and the Class page is chosen only where a
// view exists.
void DrawClass(Console& c, Page& page) {
    DrawClassPage(page, *c.view, c.folder);
    PageKeys(page, true);
    KeyLine(page.grid, kClassKeys);
}

void DrawKeyHelp(Console& c, Page& page) {
    StartPage(page, "TALVERN.003  Keys");
    PageKeys(page, c.view != nullptr);
    const char* lines[] = {
        "F1  the trainee's screen, as it stands (read-only)",
        "F2  trends of the last 48 simulated hours",
        "F3  the session: clock, pace, figures, events",
        "F4  the class view (TALVERN.003 --class FOLDER)",
        "",
        "E   an event of the scenario file's kinds, now or at a day and hour",
        "F   FREEZE the trainee's plant          R   RUN it again",
        "S   SNAPSHOT, with a name or the default one",
        "B   BACKTRACK 1 to 30 days (asks Y/N)",
        "M   a message on the trainee's message line",
        "X   end the exercise: EXIT, or QUIT to the evaluation (asks Y/N)",
        "Esc cancels an entry; Esc or Q leaves the console, the session goes on",
    };
    int row = 3;
    for (const char* line : lines) {
        page.grid.Locate(row++, 3);
        page.grid.Print(line);
    }
    KeyLine(page.grid, kActionKeys);
}

// Puts the current state on the canvas. Side by side, one Page serves all four quarters, so each
// must be placed before the next is drawn; their top left cells are (1, 1), (1, 81), (26, 1) and
// (26, 81).
void Draw(Console& c) {
    Attachment* a = c.Current();
    Page page;
    if (c.SideBySide()) {
        c.canvas.Resize(platform::kMostCanvasRows, platform::kMostCanvasColumns);
        DrawTraineePage(page, a);
        PlacePage(page, c.canvas, 1, 1, false);
        DrawTrendsPage(c, page, a);
        PlacePage(page, c.canvas, 1, platform::kColumns + 1, false);
        DrawSession(c, page, a);
        // The one quarter placed with its cursor, because the session page is where an entry is
        // typed. The trends page draws the same entry, but its cursor is left out.
        PlacePage(page, c.canvas, platform::kRows + 1, 1, true);
        // Without a class view the fourth quarter would have nothing to show, so it explains the
        // keys.
        if (c.view != nullptr)
            DrawClass(c, page);
        else
            DrawKeyHelp(c, page);
        PlacePage(page, c.canvas, platform::kRows + 1, platform::kColumns + 1, false);
        return;
    }
    // One page; the mirror has its key line below it where the terminal has a row more.
    const bool keysBelow = c.page == PageName::Trainee && c.io.TerminalRows() > platform::kRows;
    // The mirror fills all 25 rows, so its key line can only go on a 26th. On a terminal of
    // exactly 25 rows it is left out and no part of the trainee's screen is covered.
    c.canvas.Resize(keysBelow ? platform::kRows + 1 : platform::kRows, platform::kColumns);
    switch (c.page) {
        case PageName::Trainee: DrawTraineePage(page, a); break;
        case PageName::Trends: DrawTrendsPage(c, page, a); break;
        case PageName::Session: DrawSession(c, page, a); break;
        case PageName::Class: DrawClass(c, page); break;
    }
    PlacePage(page, c.canvas, 1, 1, true);
    if (keysBelow) {
        const uint8_t attr = platform::MakeAttr(Colour::Black, Colour::Grey);
        const std::string keys = std::string(" ") + kMirrorKeys;
        // Columns count from 1 and the text from 0, hence the col - 1. Past the end of the text
        // blanks are put, so the bar reaches the right edge.
        for (int col = 1; col <= platform::kColumns; ++col)
            c.canvas.Put(platform::kRows + 1, col, col <= static_cast<int>(keys.size()) ? static_cast<char32_t>(keys[static_cast<size_t>(col - 1)]) : U' ', attr);
    }
}

void Send(Console& c, const session::Action& action) {
    Attachment* a = c.Current();
    // With no session nothing is sent, and the entry must not be marked as if it had been.
    if (a == nullptr) return;
    a->Send(action);
    MarkSent(c.entry, action);
}

enum class Outcome { Go, Leave };

Outcome TakeKey(Console& c, platform::Key key) {
    // An open entry gets every key first. Otherwise a 'q' in a message would leave the console,
    // and so would the Esc that cancels an entry.
    if (Entering(c.entry)) {
        if (std::optional<session::Action> action = EntryKey(c.entry, key)) Send(c, *action);
        return Outcome::Go;
    }
    if (key.code == platform::kEsc || IsKey(key, 'q')) return Outcome::Leave;
    // F1 to F3 show an attached session, so they do nothing until there is one.
    const bool pagesThere = c.Current() != nullptr;
    if (key == platform::FunctionKey(1) && pagesThere) c.page = PageName::Trainee;
    if (key == platform::FunctionKey(2) && pagesThere) c.page = PageName::Trends;
    if (key == platform::FunctionKey(3) && pagesThere) c.page = PageName::Session;
    if (key == platform::FunctionKey(4) && c.view != nullptr) c.page = PageName::Class;
    // The list takes the cursor keys and Enter only while it can be seen, as the page shown or as
    // one of the four quarters.
    if (c.view != nullptr && (c.page == PageName::Class || c.SideBySide())) {
        if (key == platform::ExtendedKey(platform::scan::Up) && c.view->cursor > 0) --c.view->cursor;
        // Written as cursor + 1 < Count() so that an empty list is safe: Count() - 1 would wrap
        // round to a huge number.
        if (key == platform::ExtendedKey(platform::scan::Down) && c.view->cursor + 1 < c.view->Count()) ++c.view->cursor;
        if (key.code == platform::kEnter && c.view->Count() > 0) {
            c.view->attached = static_cast<int>(c.view->cursor);
            c.view->lost.clear();
            // A fresh entry, so that the line about the last action sent is not shown beside the
            // newly chosen session.
            c.entry = ActionEntry{};
            c.page = PageName::Trainee;
            return Outcome::Go;
        }
    }
    Attachment* a = c.Current();
    if (a == nullptr || key.Extended()) return Outcome::Go;
    // Some keys give a finished action at once, which is sent. Others open an entry, and then the
    // session page is brought up, as the mirror has no place to draw the prompt.
    if (std::optional<session::Action> action = StartAction(c.entry, key, a->Status().day, a->Status().hour)) {
        Send(c, *action);
    } else if (Entering(c.entry)) {
        c.page = PageName::Session;
    }
    return Outcome::Go;
}

// Returns 1 when the single session has ended and 0 when the user or the platform asks to leave.
// In class mode an ended session leads back to the list instead.
int Run(Console& c) {
    // The platform is given the address of the canvas once; Draw then changes that same canvas on
    // every round.
    c.io.ShowCanvas(&c.canvas);
    float lastScan = c.io.TimeOfDay();
    for (;;) {
        if (c.single != nullptr && !c.single->Connected()) return 1;
        if (c.view != nullptr) {
            // Must come before Draw, which would otherwise show the dead session once more. The
            // scan's result can be ignored because Rescan drops ended sessions before it reads the
            // folder.
            if (c.view->attached >= 0 && !c.view->At(static_cast<size_t>(c.view->attached)).Connected()) {
                std::string ignored;
                c.view->Rescan(ignored);  // drops it and says why
                lastScan = c.io.TimeOfDay();
                c.page = PageName::Class;
                c.entry = ActionEntry{};
            }
            // With nothing attached the other three pages would be empty, so the list is shown;
            // side by side it is on the screen already.
            if (c.view->attached < 0 && !c.SideBySide()) c.page = PageName::Class;
        }
        Draw(c);
        double wait = -1;
        // Waits just until the next scan is due: 1.2 seconds after the last one, 1.8 remain. An
        // overdue scan gives 0, not a negative number, as -1 is what a console without a folder
        // passes.
        if (c.view != nullptr) wait = std::max(0.0, kRescanSeconds - common::SecondsSince(lastScan, c.io.TimeOfDay()));
        const std::optional<platform::Key> got = c.io.WaitKey(wait);
        if (c.io.EndAsked()) return 0;
        // Checked after every wake, not just when the wait runs out, so steady keys or session
        // traffic cannot put the scan off.
        if (c.view != nullptr && common::SecondsSince(lastScan, c.io.TimeOfDay()) >= kRescanSeconds) {
            std::string why;
            if (!c.view->Rescan(why)) c.view->lost = "the folder cannot be read: " + why;
            lastScan = c.io.TimeOfDay();
        }
        // No key, a served change and a resize all need nothing more than another round, which
        // draws afresh.
        if (!got || *got == kRedrawKey || *got == platform::kResizedKey) continue;
        if (TakeKey(c, *got) == Outcome::Leave) return 0;
    }
}

}  // namespace

// Attaches before the platform is created, so a refusal is printed on the terminal as it was and
// nothing has to be restored.
int ConsoleMain(const std::vector<std::string>& arguments, std::unique_ptr<platform::Platform> (*createPlatform)()) {
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool classMode = arguments.size() == 2 && arguments[0] == "--class" && !arguments[1].empty();
    // The size is tested first, so arguments[0] is not read when there is none. A PATH that starts
    // with '-' counts as a wrong option and gets the usage.
    if (!classMode && (arguments.size() != 1 || arguments[0].empty() || arguments[0][0] == '-')) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Attachment attachment;
    std::optional<ClassView> view;
    if (classMode) {
        view.emplace(arguments[1]);
        // A folder without sessions is accepted, since they can appear later. Only one that cannot
        // be read ends the program here; in the loop the same failure is just shown on the class
        // page.
        if (std::string why; !view->Rescan(why)) {
            std::fprintf(stderr, "TALVERN.003: cannot read the class folder %s: %s\n",
                         platform::PrintableText(arguments[1]).c_str(), why.c_str());
            return 2;
        }
    } else if (const std::string refusal = attachment.Attach(arguments[0]); !refusal.empty()) {
        std::fprintf(stderr, "TALVERN.003: %s\n", refusal.c_str());
        return 2;
    }
    std::unique_ptr<platform::Platform> io = createPlatform();
    platform::WaitWatcher* watcher = classMode ? static_cast<platform::WaitWatcher*>(&*view) : &attachment;
    io->SetWaitWatcher(watcher);
    Console console{.io = *io};
    if (classMode) {
        console.view = &*view;
        console.folder = arguments[1];
        console.page = PageName::Class;
    } else {
        console.single = &attachment;
    }
    const int status = Run(console);
    // The canvas lives in `console` and is destroyed before `io` would be, so the platform has to
    // let go of it and of the watcher first.
    io->ShowCanvas(nullptr);
    io->SetWaitWatcher(nullptr);
    // The platform goes before the last line is printed, so that the line is not written while it
    // still has the terminal.
    io.reset();
    // Status 1 comes from the single session alone, so `attachment` is the one that holds the
    // reason.
    if (status != 0) std::fprintf(stderr, "TALVERN.003: %s\n", attachment.Ended().c_str());
    return status;
}

}  // namespace instructor
