// Paging through a document, the screen the viewer draws, and files it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/testing/TestPlatform.h"
#include "support/ScratchDirectory.h"
#include "viewer/Pager.h"

namespace {

using platform::ExtendedKey;
using platform::Key;
namespace scan = platform::scan;

// Tests the pager at three levels: HandleKey moving `top` in a Pager built in memory, DrawPager
// filling a TextScreen, and RunPager loading real files with keys from a TestPlatform. RunPager
// loops until a leaving key once a file is shown, so those tests queue their keys beforehand and
// put Esc or q last. The screen then still holds the final drawing, which is what they inspect.
constexpr int kRows = viewer::kPageRows;

// A text of `topics` form-feed separated topics; topic t has `length` lines "t.i".
std::string Topics(int topics, int length) {
    std::string text;
    for (int t = 1; t <= topics; ++t) {
        // The form feed goes between topics only. LayOutText fills the last page as well, so
        // Topics(3, 10) gives 3 * 23 = 69 lines; a single topic would have no form feed and would
        // not be paged.
        if (t > 1) text += "\f";
        for (int i = 1; i <= length; ++i) text += std::to_string(t) + "." + std::to_string(i) + "\n";
    }
    return text;
}

// Skips LoadDocument, so no file is needed, and starts at the first line.
viewer::Pager PagerOf(const std::string& text) {
    return viewer::Pager{"TEST.TXT", viewer::LayOutText(std::vector<uint8_t>(text.begin(), text.end())), 0};
}

// Without a form feed the document is not paged, so Page Up and Page Down move 23 lines from the
// current top instead of going to a page start.
std::string Plain(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(Paging, PageDownBringsEachTopicToTheTop) {
    viewer::Pager pager = PagerOf(Topics(3, 10));
    std::vector<int> tops;
    for (int i = 0; i < 4; ++i) {
        viewer::HandleKey(pager, ExtendedKey(scan::PageDown));
        tops.push_back(pager.top);
    }
    // With 69 lines the highest top is 46, so the third and fourth presses ask for 69 and are held
    // at 46.
    EXPECT_EQ(tops, (std::vector<int>{kRows, 2 * kRows, 2 * kRows, 2 * kRows}));
    EXPECT_EQ(pager.document.lines[static_cast<size_t>(pager.top)], "3.1");
    viewer::HandleKey(pager, ExtendedKey(scan::PageUp));
    EXPECT_EQ(pager.document.lines[static_cast<size_t>(pager.top)], "2.1");
}

// After lines scrolled by the cursor keys, Page Down and Page Up still bring a topic's
// heading to the top: the next or the previous one of the topic on the first text row.
TEST(Paging, PageDownAndUpGoFromAnyLineToTheNextAndPreviousTopic) {
    // Topic 2 starts at index 23. Three downs give top 26, still in block 26 / 23 = 1, so Page
    // Down goes to 46 ("3.1") and Page Up to 0 ("1.1"), not back to the heading of topic 2. With
    // kRows + 4 downs the top is 50, in block 2, so the same keys give 69 and 23.
    const struct {
        int downs;  // cursor-down presses first
        uint8_t key;
        const char* top;
    } cases[] = {
        {3, scan::PageDown, "3.1"}, {kRows - 1, scan::PageDown, "3.1"}, {kRows + 4, scan::PageDown, "4.1"},
        {3, scan::PageUp, "1.1"},   {kRows + 4, scan::PageUp, "2.1"},   {kRows, scan::PageUp, "2.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downs);
        viewer::Pager pager = PagerOf(Topics(4, 10));
        // Starting from the second of four topics leaves room to page in both directions.
        viewer::HandleKey(pager, ExtendedKey(scan::PageDown));  // topic 2
        for (int i = 0; i < c.downs; ++i) viewer::HandleKey(pager, ExtendedKey(scan::Down));
        viewer::HandleKey(pager, ExtendedKey(c.key));
        EXPECT_EQ(pager.top % kRows, 0);
        EXPECT_EQ(pager.document.lines[static_cast<size_t>(pager.top)], c.top);
    }
}

// Each row: the document length, the start line, the keys, the top line after them.
struct MoveCase {
    const char* name;
    int lines;
    int start;
    // Scan codes of extended keys, pressed in this order; character keys cannot be given here.
    std::vector<uint8_t> keys;
    int top;
};

// A text of 100 lines has its highest top at 100 - 23 = 77. Page Down from 70 asks for 93 and
// stops at 77, and Page Up from 10 asks for -13 and stops at 0. Texts shorter than a screen have 0
// as their only top.
TEST(Paging, MovesStopAtTheFirstAndTheLastScreen) {
    const MoveCase cases[] = {
        {"up at the top", 100, 0, {scan::Up}, 0},
        {"down one", 100, 0, {scan::Down}, 1},
        {"down then up", 100, 5, {scan::Down, scan::Up, scan::Up}, 4},
        {"down at the bottom", 100, 77, {scan::Down}, 77},
        {"page down", 100, 0, {scan::PageDown}, kRows},
        {"page down near the end", 100, 70, {scan::PageDown}, 77},
        {"page up near the top", 100, 10, {scan::PageUp}, 0},
        {"end", 100, 3, {scan::End}, 77},
        {"home", 100, 50, {scan::Home}, 0},
        {"end of a short text", 10, 0, {scan::End, scan::Down, scan::PageDown}, 0},
        {"empty text", 0, 0, {scan::End, scan::Down, scan::PageDown, scan::Up}, 0},
        {"unbound key", 100, 5, {scan::F1, scan::Left, scan::Right}, 5},
    };
    for (const MoveCase& c : cases) {
        viewer::Pager pager = PagerOf(Plain(c.lines));
        // Set directly, without the clamping HandleKey does, so a start must already lie between 0
        // and the highest top.
        pager.top = c.start;
        for (uint8_t s : c.keys)
            EXPECT_EQ(viewer::HandleKey(pager, ExtendedKey(s)), viewer::KeyOutcome::Stay) << c.name;
        EXPECT_EQ(pager.top, c.top) << c.name;
    }
}

TEST(Paging, EscAndQLeaveAndOtherKeysStay) {
    viewer::Pager pager = PagerOf(Plain(50));
    for (uint8_t c : {uint8_t{27}, uint8_t{'Q'}, uint8_t{'q'}}) {
        EXPECT_EQ(viewer::HandleKey(pager, platform::CharKey(c)), viewer::KeyOutcome::Leave) << int(c);
    }
    // Space, Enter and Backspace are ignored like a letter with no meaning; none of them pages or
    // leaves.
    for (uint8_t c : {uint8_t{' '}, uint8_t{13}, uint8_t{'x'}, uint8_t{8}}) {
        EXPECT_EQ(viewer::HandleKey(pager, platform::CharKey(c)), viewer::KeyOutcome::Stay) << int(c);
    }
}

TEST(Drawing, TitleTextAndKeyRowsInTheirColours) {
    viewer::Pager pager = PagerOf(Plain(30) + std::string(80, 'w') + "\n");
    pager.top = 5;
    platform::TextScreen screen;
    viewer::DrawPager(screen, pager, true);
    std::string title = " TEST.TXT";
    std::string position = "Lines 6-28 of 31 ";
    EXPECT_EQ(screen.Text(1), title + std::string(80 - title.size() - position.size(), ' ') + position);
    EXPECT_EQ(screen.Text(2), "line 6" + std::string(74, ' '));
    EXPECT_EQ(screen.Text(24), "line 28" + std::string(73, ' '));
    EXPECT_EQ(screen.Text(25).substr(0, 16), " \x18\x19 Line   PgUp ");
    EXPECT_NE(screen.Text(25).find("Esc Q Leave"), std::string::npos);
    // Checks whole rows because the title row is written as two spans that must join without a
    // gap, and because the colour must continue past the end of the text.
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(screen.AttrAt(1, c), platform::MakeAttr(15, 1)) << c;
        EXPECT_EQ(screen.AttrAt(25, c), platform::MakeAttr(15, 1)) << c;
        EXPECT_EQ(screen.AttrAt(13, c), platform::MakeAttr(11, 0)) << c;
    }

    // The highest top is 31 - 23 = 8, which puts the 80-column line on row 24. Drawing onto the
    // same screen also shows that the new text and monochrome colours replace the old ones.
    viewer::HandleKey(pager, ExtendedKey(scan::End));
    viewer::DrawPager(screen, pager, false);
    EXPECT_EQ(screen.Text(24), std::string(80, 'w'));
    EXPECT_EQ(screen.Text(1).substr(80 - 17), "Lines 9-31 of 31 ");
    EXPECT_EQ(screen.AttrAt(1, 1), platform::MakeAttr(0, 7));
    EXPECT_EQ(screen.AttrAt(25, 80), platform::MakeAttr(0, 7));
    EXPECT_EQ(screen.AttrAt(10, 1), platform::MakeAttr(7, 0));
}

TEST(Drawing, RowsPastTheEndAreBlank) {
    viewer::Pager pager = PagerOf("only\n");
    platform::TextScreen screen;
    // DrawPager does not clear the screen first; it relies on writing blanks across the full
    // width, even for rows beyond the last line.
    screen.Put(5, 3, 'X', 0x07);  // a leftover of a longer text
    viewer::DrawPager(screen, pager, true);
    EXPECT_EQ(screen.Text(2), "only" + std::string(76, ' '));
    for (int r = 3; r <= 24; ++r) EXPECT_EQ(screen.Text(r), std::string(80, ' ')) << r;
}

class ViewerProgram : public ::testing::Test {
  protected:
    // Declared first, so it is created before the platform and destroyed after it. Each test gets
    // a fresh pair.
    testing_files::ScratchDirectory dir_;
    platform::TestPlatform io_;
};

TEST_F(ViewerProgram, ShowsTheFileAndLeavesOnEsc) {
    std::string text = Topics(2, 5);
    testing_files::WriteBytes("HELP.TXT", std::vector<uint8_t>(text.begin(), text.end()));
    io_.PushKey(ExtendedKey(scan::PageDown));
    io_.PushKey(platform::CharKey(27));
    EXPECT_EQ(viewer::RunPager(io_, "HELP.TXT"), 0);
    // Page Down moved the top to 23, the heading of topic 2; Esc returns without drawing again.
    EXPECT_EQ(io_.screen.Text(2, 1, 3), "2.1");
    EXPECT_EQ(io_.screen.Text(1, 1, 9), " HELP.TXT");
    EXPECT_FALSE(io_.screen.cursorVisible);
}

TEST_F(ViewerProgram, AFileItCannotShowGivesOneLineAndEndsOnAKey) {
    std::filesystem::create_directory("FOLDER.HLP");
    // Nothing writes to this pipe, so an ordinary blocking open for reading would wait forever;
    // the viewer has to refuse it instead.
    ASSERT_EQ(::mkfifo("PIPE.HLP", 0600), 0);
    testing_files::WriteBytes("SECRET.HLP", {'x'});
    std::filesystem::permissions("SECRET.HLP", std::filesystem::perms::none);
    struct Case {
        std::string name;
        std::string reason;
    };
    // A missing folder in the path is expected to read "no such file", although the viewer also
    // has a "no such folder" text.
    std::vector<Case> cases = {
        {"TALVERN.HLP", "no such file"},         {"FOLDER.HLP", "not a regular file"},
        {"PIPE.HLP", "not a regular file"},      {"/dev/null", "not a regular file"},
        {"NOWHERE/TALVERN.HLP", "no such file"},
    };
    // Root reads files whatever their permissions say.
    if (::geteuid() != 0) cases.push_back({"SECRET.HLP", "access denied"});
    for (const Case& c : cases) {
        // A new platform per case keeps the screen and keys of one case out of the next.
        platform::TestPlatform io;
        io.PushKey(platform::CharKey(' '));
        EXPECT_EQ(viewer::RunPager(io, c.name), 1) << c.name;
        std::string line = "Cannot open " + c.name + ": " + c.reason;
        EXPECT_EQ(io.screen.Text(12), line + std::string(80 - line.size(), ' ')) << c.name;
        EXPECT_EQ(io.screen.Text(14, 1, 13), "Press any key");
        // The failure screen waits for exactly one key, so the queued blank must be used up.
        EXPECT_EQ(io.PendingKeys(), 0u);
    }
}

TEST_F(ViewerProgram, OnlyTheFirstMegabyteOfAHugeFileIsRead) {
    // The limit is 1048576 = 13107 * 80 + 16, so the last line kept has 16 characters. Had the
    // extra 100 bytes been read, it would have 36, which the check of row 23 would catch.
    std::vector<uint8_t> bytes(viewer::kMaxDocumentBytes + 100, 'a');
    testing_files::WriteBytes("BIG.TXT", bytes);
    io_.PushKey(ExtendedKey(scan::End));
    io_.PushKey(platform::CharKey('q'));
    EXPECT_EQ(viewer::RunPager(io_, "BIG.TXT"), 0);
    std::string notice = "[only the first megabyte of the file is shown]";
    // The notice is appended after layout as a line of its own, so End shows it on the last text
    // row, just below the cut-off text.
    EXPECT_EQ(io_.screen.Text(24, 1, static_cast<int>(notice.size()) + 1), notice + " ");
    EXPECT_EQ(io_.screen.Text(23), std::string(80, 'a').substr(0, viewer::kMaxDocumentBytes % 80) +
                                       std::string(80 - viewer::kMaxDocumentBytes % 80, ' '));
}

}  // namespace
