// The console program against fake sessions on the test platform: its pages drawn from what
// a session sends, the keys that change them, the actions it sends and refuses to send, the
// class view of a folder and the four pages side by side on a large terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FakeSession.h"
#include "instructor/ActionEntry.h"
#include "instructor/Console.h"
#include "platform/Canvas.h"
#include "platform/Cp437.h"
#include "platform/testing/TestPlatform.h"
#include "session/Protocol.h"
#include "support/ScratchDirectory.h"

namespace {

using instructor_testing::FakeSession;
using platform::Key;
namespace fs = std::filesystem;

// What the console's platform is to be, and what it showed: a copy of the canvas at every
// Present with the virtual time.
struct Script {
    // Each key with the virtual second at which it is due.
    std::vector<std::pair<Key, double>> keys;
    int rows = platform::kRows, columns = platform::kColumns;
    bool unicode = true;
    // Copies rather than pointers, as the canvas is drawn over later and the platform is gone when
    // the tests look at the shots.
    std::vector<std::pair<double, platform::Canvas>> shots;
};
// ConsoleMain takes a plain function to make its platform, and such a function can carry no state
// of its own, so the script reaches it through this pointer. It must point to a living Script for
// the whole of a run.
Script* g_script = nullptr;

// A test platform that also keeps what it showed, so that a test can look at any moment of a run
// after the run is over.
class RecordingPlatform : public platform::TestPlatform {
  public:
    void Present() override {
        TestPlatform::Present();
        // Taken after the base class has presented, and skipped as long as there is no canvas to
        // copy.
        if (shownCanvas != nullptr) g_script->shots.emplace_back(Now(), *shownCanvas);
    }
};

// Called by ConsoleMain. The keys are all queued beforehand and come due as the virtual clock
// moves.
std::unique_ptr<platform::Platform> ScriptedPlatform() {
    auto p = std::make_unique<RecordingPlatform>();
    p->terminalRows = g_script->rows;
    p->terminalColumns = g_script->columns;
    p->unicode = g_script->unicode;
    for (const auto& [key, at] : g_script->keys) p->PushKey(key, at);
    return p;
}

// The canvas as it stood just before the key due at `at` was taken.
const platform::Canvas& Before(const Script& script, double at) {
    const platform::Canvas* last = nullptr;
    for (const auto& [when, canvas] : script.shots)
        if (when < at) last = &canvas;
    // Throws rather than return an empty canvas, on which a check that something is absent would
    // pass for the wrong reason.
    if (last == nullptr) throw std::runtime_error("nothing was shown before that time");
    return *last;
}

// Keys one a second from the first second on.
void Keys(Script& script, const std::vector<Key>& keys) {
    double at = script.keys.empty() ? 1 : script.keys.back().second + 1;
    for (Key k : keys) script.keys.emplace_back(k, at++);
}
std::vector<Key> Typed(const std::string& text) {
    std::vector<Key> keys;
    // Cast first, as char may be signed and a byte above 127 would otherwise turn negative.
    for (char c : text) keys.push_back(platform::CharKey(static_cast<uint8_t>(c)));
    return keys;
}
const Key kEnter = platform::CharKey(platform::kEnter);

platform::TextScreen TraineeGrid(const std::string& words) {
    platform::TextScreen grid;
    grid.SetColour(platform::Colour::Yellow, platform::Colour::Blue);
    grid.Clear();
    grid.Locate(2, 5);
    grid.Print(words);
    // Fills the last cell of the grid with a character above 127 and colours of its own, so that a
    // mirror that loses the corner, the colours or the translation to Unicode is caught.
    grid.Put(25, 80, static_cast<uint8_t>('\xDB'), 0x4E);
    return grid;
}

session::Status StatusOf(const std::string& trainee, int day, int hour) {
    session::Status st;
    st.trainee = trainee;
    st.exercise = "drill-3";
    st.day = day;
    st.hour = hour;
    st.speed = 2;
    st.delay = 5;
    st.output = 87.5;
    st.demand = 90;
    st.coreTemperature = 612.25;
    st.message = "CONDENSER TEMPERATURE HIGH";
    st.litAlarms = 3;
    st.exam = true;
    st.frozen = true;
    // Six events, one on each following day at hour 6; for day 3 these are days 4 to 9. The second
    // is then replaced by a demand at hour 7, day 5 here, to show an event with a value. Six are
    // more than the session page lists.
    for (int i = 0; i < 6; ++i) st.pending.push_back({day + 1 + i, 6, "loss-of-coolant", 0, ""});
    st.pending[1] = {day + 2, 7, "demand", 80, ""};
    st.eventsBySource = {{"scenario", 4}, {"instructor", 2}};
    return st;
}

// Flat values at consecutive hours: the first sample is day 1 hour 0, and with 48 hours the last
// is day 2 hour 23.
session::Trend SteadyTrend(int hours) {
    session::Trend t{.whole = true};
    for (int i = 0; i < hours; ++i)
        t.samples.push_back({1 + i / 24, i % 24, 800, 400, 200, 90, 90, 99, 99, 0.05});
    return t;
}

// What a session sends on connection. The greeting has to lead, as a console refuses a session
// that begins with anything else.
std::string Frames(const platform::TextScreen& grid, const session::Status& status, const session::Trend& trend) {
    return session::EncodeFrame(session::Hello{}) + session::EncodeFrame(session::ScreenChanges(grid, nullptr)) +
           session::EncodeFrame(status) + session::EncodeFrame(trend);
}

std::string Row(const platform::Canvas& c, int row, int column = 1, int length = platform::kColumns) {
    return c.Text(row, column, length);
}
// Looks in each of the given rows, from the column left onwards. The defaults cover a page of 25
// rows; top 26 or left 81 picks another quarter of the large terminal. The text must stand within
// one row.
bool Shows(const platform::Canvas& c, const std::string& text, int top = 1, int left = 1,
           int rows = platform::kRows) {
    for (int r = top; r < top + rows; ++r)
        if (Row(c, r, left).find(text) != std::string::npos) return true;
    return false;
}

// Gives each test a scratch folder of its own for the sockets and a script that the platform
// factory can reach.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::permissions(dir_.Path(), fs::perms::owner_all);
        g_script = &script_;
    }
    // The script goes with the fixture, so the pointer must not outlive it.
    void TearDown() override { g_script = nullptr; }
    std::string Path(const std::string& name) const { return dir_.Path().string() + "/" + name; }
    int Run(const std::vector<std::string>& arguments) {
        // The quit key is queued after the test's own keys, one second later, because the console
        // runs until it is told to leave. Tests can look at that time to see the result of their
        // last key.
        Keys(script_, {platform::CharKey('q')});
        return instructor::ConsoleMain(arguments, &ScriptedPlatform);
    }
    testing_files::ScratchDirectory dir_;
    Script script_;
};

TEST_F(ConsoleTest, EachPageShowsWhatTheSessionSentUnderItsFunctionKey) {
    const platform::TextScreen grid = TraineeGrid("THE TRAINEE'S SCREEN");
    FakeSession s(Path("s.sock"), Frames(grid, StatusOf("ann", 3, 14), SteadyTrend(48)));
    ASSERT_EQ(s.Error(), "");
    // Due at seconds 1, 2 and 3, with the quit key at 4. Before(1) is therefore the page shown at
    // the start, Before(2) the result of F2, Before(3) that of F3 and Before(4) that of F1.
    Keys(script_, {platform::FunctionKey(2), platform::FunctionKey(3), platform::FunctionKey(1)});
    ASSERT_EQ(Run({Path("s.sock")}), 0);

    // F1 (the first page): the trainee's grid, every cell and colour.
    const platform::Canvas& mirror = Before(script_, 1);
    for (int r = 1; r <= platform::kRows; ++r)
        for (int c = 1; c <= platform::kColumns; ++c)
            ASSERT_EQ(mirror.At(r, c), (platform::WideCell{platform::Cp437ToUnicode(grid.At(r, c).ch), grid.At(r, c).attr}))
                << r << "," << c;
    // Compares the whole canvas, so nothing of the two pages shown in between may be left over.
    EXPECT_EQ(Before(script_, 4).cells, mirror.cells);  // and again after F1

    // F2: the trends, the key line at the foot.
    const platform::Canvas& trends = Before(script_, 2);
    EXPECT_TRUE(Shows(trends, "Trends, last 48 hours", 1, 1, 1));
    EXPECT_TRUE(Shows(trends, "Core temp C"));
    EXPECT_NE(Row(trends, 25).find("E Event  F Freeze  R Run  S Snapshot  B Backtrack"), std::string::npos);

    // F3: the session.
    const platform::Canvas& page = Before(script_, 3);
    // The texts come from the status built by StatusOf: 3 / 14 is day and hour, 2 / 5 speed and
    // delay, and 612.25 is shown with one decimal as 612.2.
    for (const char* text : {"ann", "drill-3", "3 / 14", "2 / 5", "87.5 % / 90 %", "612.2", "CONDENSER TEMPERATURE HIGH",
                             "on: the trainee has no SNAPSHOT", "yes, by the console", "scenario 4  instructor 2",
                             "Day 5 hour 7  demand 80", "and 3 more"}) {
        EXPECT_TRUE(Shows(page, text)) << text;
    }
    // Three events are listed, days 4, 5 and 6, and the other three of the six are only counted.
    EXPECT_TRUE(Shows(page, "Day 4 hour 6  loss-of-coolant"));
    EXPECT_FALSE(Shows(page, "Day 7 hour 6"));  // the fourth event gives way to "and 3 more"
    EXPECT_NE(Row(page, 25).find("X End  Q Quit"), std::string::npos);
}

// Where the terminal has a row more than the grid, the mirror's key line is below it.
TEST_F(ConsoleTest, TheMirrorKeepsTheTraineesRowsAndPutsItsKeysBelowThem) {
    FakeSession s(Path("s.sock"), Frames(TraineeGrid("X"), StatusOf("ann", 3, 14), SteadyTrend(2)));
    script_.rows = 30;
    Keys(script_, {platform::FunctionKey(3)});
    ASSERT_EQ(Run({Path("s.sock")}), 0);
    const platform::Canvas& mirror = Before(script_, 1);
    // One row more than the grid is used, although the terminal has 30; the mirror does not
    // stretch to fill it.
    EXPECT_EQ(mirror.height, 26);
    EXPECT_NE(Row(mirror, 26).find("F2 Trends  F3 Session"), std::string::npos);
    // The session page has its key line inside its 25 rows and needs no extra one.
    EXPECT_EQ(Before(script_, 2).height, 25);
}

// One dialogue with the console: the keys typed on the session page, what the session must
// receive, and what the page must say. An empty line means that no "Sent:" may be seen.
struct Sent {
    const char* name;
    std::vector<Key> keys;
    std::optional<session::Action> action;  // what reaches the session; nothing: nothing sent
    const char* line;                      // on the session page afterwards
};

TEST_F(ConsoleTest, ActionsAreCheckedBeforeTheyAreSentAndConfirmedOnALine) {
    using session::Action;
    using session::ActionKind;
    // Joins the pieces of a dialogue, since typed text and single keys such as Enter are made in
    // different ways.
    auto keys = [](std::initializer_list<std::vector<Key>> parts) {
        std::vector<Key> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Key esc = platform::CharKey(platform::kEsc);
    // In "e780" the e opens an event, 7 picks the demand and 80 is its value. After Enter comes
    // the time: "4 6" is day 4 hour 6, and Enter alone means now. The status says day 3 hour 14,
    // so that very hour already counts as passed. Letters work in either case. Actions that are
    // hard to take back, the backtrack and the two endings, wait for a y, and n drops them without
    // sending.
    const std::vector<Sent> cases = {
        {"freeze", Typed("f"), Action{.kind = ActionKind::Freeze}, "Sent: FREEZE"},
        {"run", Typed("R"), Action{.kind = ActionKind::Run}, "Sent: RUN"},
        {"a failure now", keys({Typed("e4"), {kEnter}}), Action{.kind = ActionKind::Event, .event = "loss-of-coolant"},
         "Sent: EVENT loss-of-coolant now"},
        {"a demand at a day and hour", keys({Typed("e780"), {kEnter}, Typed("4 6"), {kEnter}}),
         Action{.kind = ActionKind::Event, .event = "demand", .value = 80, .day = 4, .hour = 6},
         "Sent: EVENT demand 80 at day 4 hour 6"},
        {"a demand out of range", keys({Typed("e7110"), {kEnter}}), std::nullopt, "The demand is a whole percent 20..104"},
        {"an hour that has passed", keys({Typed("e5"), Typed("3 14"), {kEnter}}), std::nullopt,
         "Day 3 hour 14 has passed (now day 3 hour 14)"},
        {"an hour out of range", keys({Typed("e5"), Typed("9 24"), {kEnter}}), std::nullopt,
         "The day is 1..32767 and the hour 0..23"},
        {"a message event", keys({Typed("e8Pump 2 fails"), {kEnter}, {kEnter}}),
         Action{.kind = ActionKind::Event, .text = "Pump 2 fails", .event = "message"},
         "Sent: EVENT message Pump 2 fails now"},
        {"an empty message event", keys({Typed("e8"), {kEnter}}), std::nullopt, "value is an empty text"},
        {"a named snapshot", keys({Typed("sDRILL-1"), {kEnter}}), Action{.kind = ActionKind::Snapshot, .text = "DRILL-1"},
         "Sent: SNAPSHOT DRILL-1"},
        {"the default snapshot", keys({Typed("s"), {kEnter}}), Action{.kind = ActionKind::Snapshot},
         "Sent: SNAPSHOT (the default name)"},
        {"a snapshot name with a dot", keys({Typed("sa.b"), {kEnter}}), std::nullopt,
         "A snapshot's name is 1 to 8 letters, digits, - or _"},
        {"a backtrack confirmed", keys({Typed("b3"), {kEnter}, Typed("y")}), Action{.kind = ActionKind::Backtrack, .days = 3},
         "Sent: BACKTRACK 3"},
        {"a backtrack declined", keys({Typed("b3"), {kEnter}, Typed("n")}), std::nullopt, ""},
        {"a backtrack too far", keys({Typed("b31"), {kEnter}}), std::nullopt, "Backtrack 1..30 days"},
        {"a message", keys({Typed("mCheck the level"), {kEnter}}), Action{.kind = ActionKind::Message, .text = "Check the level"},
         "Sent: MESSAGE Check the level"},
        {"a message cancelled", keys({Typed("mCheck"), {esc}}), std::nullopt, ""},
        {"EXIT confirmed", keys({Typed("xey")}), Action{.kind = ActionKind::Exit}, "Sent: EXIT"},
        {"QUIT confirmed", keys({Typed("xqY")}), Action{.kind = ActionKind::Quit}, "Sent: QUIT"},
        {"the end declined", keys({Typed("xqn")}), std::nullopt, ""},
    };
    int number = 0;
    for (const Sent& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each case, so the times start again at 1 and the shots of the case
        // before cannot be mistaken for its own.
        Script script;
        g_script = &script;
        // Numbered so that each case listens at a path of its own and none meets the socket file
        // of the one before.
        const std::string path = Path("case" + std::to_string(++number) + ".sock");
        std::optional<std::string> problem;
        {
            FakeSession s(path, Frames(TraineeGrid("X"), StatusOf("ann", 3, 14), SteadyTrend(1)));
            ASSERT_EQ(s.Error(), "");
            // On the session page, where the entry and the sent line are.
            Keys(script, {platform::FunctionKey(3)});
            Keys(script, c.keys);
            // The moment of the first Esc, so Before(script, after) shows the page as the last key
            // of the case left it. For the freeze case F3 is due at 1, f at 2, and after is 3.
            const double after = script.keys.back().second + 1;
            // A refused entry may still be open, and then the first Esc only closes it and the
            // second leaves. With nothing open the first one leaves, and the second is not needed.
            Keys(script, {esc, esc});  // out of an entry left open, then out of the console
            EXPECT_EQ(instructor::ConsoleMain({path}, &ScriptedPlatform), 0);
            // The actions are collected by another thread. It ends once the console has gone, and
            // only then is the list complete; read earlier, it could lack the action or make a
            // wrongly sent one look unsent.
            s.Wait();
            const std::vector<session::Action> actions = s.Actions();
            if (c.action) {
                // Exactly one: an action sent twice is as wrong as none. It also has to stop here
                // if the list is empty, as the next line reads its first element.
                ASSERT_EQ(actions.size(), 1u);
                EXPECT_EQ(actions[0], *c.action);
            } else {
                EXPECT_TRUE(actions.empty());
            }
            const platform::Canvas& shown = Before(script, after);
            if (*c.line != '\0') {
                // Only rows 21 to 24 are searched, where the entry and its answer stand, so that a
                // match elsewhere on the page does not count.
                EXPECT_TRUE(Shows(shown, c.line, 21, 1, 4)) << Row(shown, 23) << "|" << Row(shown, 24);
            } else {
                EXPECT_FALSE(Shows(shown, "Sent:", 21, 1, 4));
            }
        }
    }
    // The last case's script is gone by now, and the pointer must not be left on it.
    g_script = &script_;
}

// Quit has its own key for the end of the exercise: Q leaves only the console.
TEST_F(ConsoleTest, EscAndQLeaveTheConsoleAndSendNothing) {
    // The socket is named by the number of the character, 113, 81 and 27, which keeps the Esc
    // character out of the file name and the three names apart.
    for (const char leave : {'q', 'Q', '\x1b'}) {
        Script script;
        g_script = &script;
        FakeSession s(Path(std::string("leave") + std::to_string(leave) + ".sock"),
                      Frames(TraineeGrid("X"), StatusOf("ann", 3, 14), SteadyTrend(1)));
        Keys(script, {platform::CharKey(static_cast<uint8_t>(leave))});
        EXPECT_EQ(instructor::ConsoleMain({Path(std::string("leave") + std::to_string(leave) + ".sock")}, &ScriptedPlatform), 0);
        s.Wait();
        EXPECT_TRUE(s.Actions().empty());
    }
    g_script = &script_;
}

// Two live sessions share the folder with three things that look alike by name but must not be
// listed: a plain file, a link to a live session and a socket without a listener.
TEST_F(ConsoleTest, TheClassViewListsTheSessionsOfAFolderAndAttachesToTheOneChosen) {
    const std::string folder = Path("class");
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all);
    FakeSession a(folder + "/a.sock", Frames(TraineeGrid("ANN'S ROOM"), StatusOf("ann", 3, 14), SteadyTrend(1)));
    FakeSession b(folder + "/b.sock", Frames(TraineeGrid("BOB'S ROOM"), StatusOf("bob", 7, 2), SteadyTrend(1)));
    std::ofstream(folder + "/c.sock") << "a file";
    // Points at a session that does answer. If links were followed, ann would be listed twice.
    fs::create_symlink(folder + "/a.sock", folder + "/d.sock");
    {
        int stale = -1;  // a socket nobody listens on any more
        ASSERT_EQ(platform::ListenConsole(folder + "/e.sock", stale), "");
        platform::CloseDescriptor(stale);
    }
    const Key down = platform::ExtendedKey(platform::scan::Down);
    // Due at 1 to 5, with the quit key at 6. The list is first seen before 1, the moved cursor
    // before 2, bob's screen before 3, his session page before 4, the sent line before 5 and the
    // list again before 6.
    Keys(script_, {down, kEnter, platform::FunctionKey(3), platform::CharKey('f'), platform::FunctionKey(4)});
    ASSERT_EQ(Run({"--class", folder}), 0);
    // Both sessions must have seen the console go before their actions are compared, the one that
    // should have received nothing included.
    a.Wait();
    b.Wait();

    const platform::Canvas& list = Before(script_, 1);
    EXPECT_TRUE(Shows(list, "Class view"));
    EXPECT_NE(Row(list, 4).find(" ann "), std::string::npos) << Row(list, 4);
    EXPECT_NE(Row(list, 4).find("CONDENSER TEMPERATURE HIGH"), std::string::npos);
    EXPECT_NE(Row(list, 5).find(" bob "), std::string::npos) << Row(list, 5);
    EXPECT_NE(Row(list, 5).find(" 7 "), std::string::npos);
    // The first row after the two sessions is blank across all 80 columns.
    EXPECT_EQ(Row(list, 6), std::string(80, ' '));  // nothing for the file, the link, the stale socket
    EXPECT_TRUE(Shows(list, "2 sessions"));
    // The cursor moves down; Enter attaches to bob and shows his screen.
    EXPECT_EQ(Before(script_, 2).At(5, 2).attr, platform::MakeAttr(platform::Colour::Black, platform::Colour::Cyan));
    EXPECT_TRUE(Shows(Before(script_, 3), "BOB'S ROOM"));
    EXPECT_TRUE(Shows(Before(script_, 4), "bob"));
    // FREEZE goes to bob's session only; F4 is the list again.
    EXPECT_TRUE(Shows(Before(script_, 5), "Sent: FREEZE"));
    EXPECT_TRUE(Shows(Before(script_, 6), "2 sessions"));
    EXPECT_TRUE(a.Actions().empty());
    // Exactly one FREEZE and nothing else, although the console had been in touch with both
    // sessions for the list.
    EXPECT_EQ(b.Actions(), (std::vector<session::Action>{{.kind = session::ActionKind::Freeze}}));
}

// Called without Run, so no quit key is queued: the refusal has to come before the console waits
// for keys.
TEST_F(ConsoleTest, AClassFolderThatCannotBeReadIsRefusedWithStatusTwo) {
    std::ofstream(Path("file")) << "x";
    EXPECT_EQ(instructor::ConsoleMain({"--class", Path("file")}, &ScriptedPlatform), 2);
    EXPECT_EQ(instructor::ConsoleMain({"--class"}, &ScriptedPlatform), 2);
    EXPECT_EQ(instructor::ConsoleMain({"--class", ""}, &ScriptedPlatform), 2);
}

// Twice 80 columns by twice 25 rows, so each page keeps its usual size and only its origin moves:
// the right half begins at column 81 and the lower half at row 26.
TEST_F(ConsoleTest, ATerminalOf160By50ShowsTheFourPagesAtOnce) {
    const platform::TextScreen grid = TraineeGrid("THE TRAINEE'S SCREEN");
    FakeSession s(Path("s.sock"), Frames(grid, StatusOf("ann", 3, 14), SteadyTrend(48)));
    script_.rows = 50;
    script_.columns = 160;
    ASSERT_EQ(Run({Path("s.sock")}), 0);
    // No key but the quit key at 1 is queued, so all four pages must be there without any function
    // key.
    const platform::Canvas& all = Before(script_, 1);
    ASSERT_EQ(all.height, 50);
    ASSERT_EQ(all.width, 160);
    EXPECT_EQ(all.Text(2, 5, 20), "THE TRAINEE'S SCREEN");                // top left: the mirror
    EXPECT_EQ(all.At(25, 80).attr, 0x4E);
    EXPECT_TRUE(Shows(all, "Trends, last 48 hours", 1, 81, 1));         // top right
    // Column 102 of the terminal is column 22 of the trends page, inside the plot. Only a
    // character other than a blank is asked for, not a certain pattern.
    EXPECT_NE(all.At(3, 80 + 22).ch, U' ');                              // with its braille
    EXPECT_TRUE(Shows(all, "Session", 26, 1, 1));                        // bottom left
    EXPECT_TRUE(Shows(all, "612.2", 26, 1));
    EXPECT_TRUE(Shows(all, "Keys", 26, 81, 1));                          // bottom right
    EXPECT_TRUE(Shows(all, "BACKTRACK 1 to 30 days", 26, 81));
}

}  // namespace

TEST(ActionEntryPrompt, EveryStepsPromptFitsThePageFromItsColumn) {
    // The prompt is drawn from the third column: each line of each step, for each kind of
    // event and action, must end inside the 80 columns and there are three lines at most.
    using instructor::EntryStep;
    // Steps are set directly instead of being reached by keys, so combinations that typing would
    // not lead to are tried as well and must also give a prompt that fits.
    const EntryStep steps[] = {EntryStep::EventKind,     EntryStep::EventValue, EntryStep::EventWhen,
                               EntryStep::SnapshotName,  EntryStep::BacktrackDays, EntryStep::Message,
                               EntryStep::EndChoice,     EntryStep::Confirm};
    for (const char* event : {"demand", "message"})
        for (const session::ActionKind kind : {session::ActionKind::Backtrack, session::ActionKind::Quit})
            for (const EntryStep step : steps) {
                instructor::ActionEntry entry;
                entry.step = step;
                entry.action.kind = kind;
                entry.action.event = event;
                // The largest number of days that a backtrack accepts, and with two digits the
                // widest to print.
                entry.action.days = 30;
                const std::vector<std::string> lines = instructor::EntryPrompt(entry);
                EXPECT_LE(lines.size(), 3u) << static_cast<int>(step);
                // From column 3 to column 80 there is room for 78 characters.
                for (const std::string& line : lines) EXPECT_LE(line.size(), 78u) << line;
            }
}
