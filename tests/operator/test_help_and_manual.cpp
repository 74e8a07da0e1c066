#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "operator/HelpAndManual.h"
#include "operator/Keys.h"
#include "support/HostileDirectory.h"

namespace {

using platform::AttrBackground;
using platform::AttrForeground;

// Keeps the screen as it was when the viewer was started.
struct ViewerPlatform : platform::TestPlatform {
    // Rows 11 to 15, 21 columns from column 31: index 0 is row 11, and the span leaves a one-cell
    // margin round the 19-wide box. They are read before the base call, while the box is what the
    // operator sees.
    std::vector<std::string> rowsAtStart;
    int RunChild(const std::vector<std::string>& argv) override {
        for (int r = 11; r <= 15; ++r) rowsAtStart.push_back(screen.Text(r, 31, 21));
        return TestPlatform::RunChild(argv);
    }
};

struct DocumentTest : CommandFixture {
    // Two bytes are enough: the tests need the file to exist and look at the recorded arguments,
    // not at a viewer's output.
    void InstallViewer() { testing_files::WriteBytes(op::kViewerProgram, {'#', '!'}); }
};

TEST_F(DocumentTest, TheViewerIsStartedWithTheFileAfterTheStandbyBox) {
    ViewerPlatform viewer;
    screen::Simulator s{viewer};
    screen::ChooseColourScheme(s, true);
    InstallViewer();
    op::ShowDocument(s, op::kManualFile);
    ASSERT_EQ(viewer.children.size(), 1u);
    EXPECT_EQ(viewer.children[0], (std::vector<std::string>{"./PAGEVIEW.EXE", "TALVERN.DOC"}));
    // Rows 12 to 14 from column 32: the 19-wide STANDBY box, nothing else drawn.
    EXPECT_EQ(viewer.rowsAtStart[1], " \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB ");
    EXPECT_EQ(viewer.rowsAtStart[2], " \xBA     STANDBY     \xBA ");
    EXPECT_EQ(viewer.rowsAtStart[3], " \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC ");
    EXPECT_EQ(viewer.rowsAtStart[0], std::string(21, ' '));
    // A cell inside the box keeps bright white on blue after the run, while the drawing colours
    // are back to the text colour on black.
    const uint8_t attr = viewer.screen.AttrAt(13, 40);
    EXPECT_EQ(AttrForeground(attr), 15);
    EXPECT_EQ(AttrBackground(attr), 1);
    EXPECT_EQ(viewer.screen.Foreground(), platform::Ink(s.display.textColour));
    EXPECT_EQ(viewer.screen.Background(), 0);
    EXPECT_EQ(viewer.PendingKeys(), 0u);
}

TEST_F(DocumentTest, AMissingViewerGivesTheNoticeUntilAKey) {
    // Present only as a directory of that name, or nowhere: not found either way.
    for (bool directory : {false, true}) {
        SCOPED_TRACE(directory);
        // The pass without a directory must come first: once made, the directory is there for
        // good.
        if (directory) std::filesystem::create_directory(op::kViewerProgram);
        io.children.clear();
        // Queued ahead because the notice blocks until a key; the empty buffer afterwards proves
        // that it took this one.
        Key(platform::CharKey('x'));
        op::ShowDocument(sim, op::kHelpFile);
        EXPECT_TRUE(io.children.empty());
        EXPECT_EQ(io.PendingKeys(), 0u);
        const std::string frame(19, '\xCD');
        EXPECT_EQ(sim.Grid().Text(11, 31, 21), "\xC9" + frame + "\xBB");
        EXPECT_EQ(sim.Grid().Text(12, 31, 21), "\xBA  THE PAGEVIEW.EXE \xBA");
        EXPECT_EQ(sim.Grid().Text(13, 31, 21), "\xBA FILE IS NOT FOUND \xBA");
        EXPECT_EQ(sim.Grid().Text(14, 31, 21), "\xBA  (PRESS ANY KEY)  \xBA");
        EXPECT_EQ(sim.Grid().Text(15, 31, 21), "\xC8" + frame + "\xBC");
        EXPECT_EQ(AttrBackground(sim.Grid().AttrAt(13, 35)), 1);
    }
}

// A viewer in the working directory runs with the user's rights, so only the user's (or
// root's) own is started: one another user made, a link another user made to the user's
// own, or one anybody may write gives one line on the message line, until a key.
TEST_F(DocumentTest, AViewerThatIsNotTheUsersIsNotStarted) {
    using testing_files::Setup;
    const struct {
        const char* name;
        Setup setup;
        bool started;
    } cases[] = {
        {"the user's own", Setup::Regular, true},
        {"the user's own link to one elsewhere", Setup::LinkElsewhere, true},
        {"another user's", Setup::ForeignFile, false},
        {"another user's link", Setup::ForeignLink, false},
        {"writable by anybody", Setup::WritableByOthers, false},
    };
    for (const auto& c : cases) {
        if (!testing_files::Possible(c.setup)) continue;
        SCOPED_TRACE(c.name);
        testing_files::HostileDirectory dir;
        dir.Prepare(c.setup, op::kViewerProgram, 2);
        io.children.clear();
        sim.Grid().Clear();
        if (!c.started) Key(platform::CharKey('x'));
        op::ShowDocument(sim, op::kHelpFile);
        EXPECT_EQ(io.children.size(), c.started ? 1u : 0u);
        const std::string row = sim.Grid().Text(23, 1, 80);
        EXPECT_EQ(row.find(op::kViewerNotOurs) != std::string::npos, !c.started) << row;
        EXPECT_EQ(io.PendingKeys(), 0u);
    }
}

// A viewer that cannot start, and one that kept stopping itself and was ended: each is said
// so in the notice, which waits for a key.
TEST_F(DocumentTest, AViewerThatCannotStartOrWasEndedIsSaidSoAndWaitsForAKey) {
    InstallViewer();
    const struct {
        int status;
        const char* line;
    } cases[] = {{-1, "\xBA CANNOT BE STARTED \xBA"}, {platform::kChildStopped, "\xBA STOPPED AND ENDED \xBA"}};
    for (const auto& c : cases) {
        io.childStatus = c.status;
        Key(platform::CharKey('x'));
        op::ShowDocument(sim, op::kHelpFile);
        EXPECT_EQ(sim.Grid().Text(12, 31, 21), "\xBA  THE PAGEVIEW.EXE \xBA");
        EXPECT_EQ(sim.Grid().Text(13, 31, 21), c.line);
        EXPECT_EQ(io.PendingKeys(), 0u);
    }
    // A start that fails with -1 is recorded as well, so both passes leave an entry.
    EXPECT_EQ(io.children.size(), 2u);
}

TEST_F(DocumentTest, MonochromeBoxesAreBlackOnGrey) {
    screen::ChooseColourScheme(sim, false);
    Key(platform::CharKey('x'));
    op::ShowDocument(sim, op::kHelpFile);
    const uint8_t attr = sim.Grid().AttrAt(13, 35);
    EXPECT_EQ(AttrForeground(attr), 0);
    EXPECT_EQ(AttrBackground(attr), 7);
}

TEST_F(DocumentTest, FOneShowsHelpAndRebuildsTheControlRoom) {
    InstallViewer();
    sim.desk.savedCursorRow = 1;
    sim.keysEnabled = true;
    io.PushText("zz");  // typed before F1: discarded by the action
    // The action ends in a jump instead of a return; Leave hands back the cycle entry it aims at.
    const auto to = Leave([&] { op::HandleKey(sim, platform::FunctionKey(1)); });
    EXPECT_EQ(to, screen::CycleEntry::DisplayPass);
    EXPECT_EQ(io.children.at(0), (std::vector<std::string>{"./PAGEVIEW.EXE", "TALVERN.HLP"}));
    EXPECT_EQ(io.PendingKeys(), 0u);
    EXPECT_FALSE(sim.cycle.keysArmed);
    EXPECT_TRUE(sim.cycle.fullRedraw);
    EXPECT_FALSE(sim.keysEnabled);
    EXPECT_EQ(sim.Grid().Text(13).find("STANDBY"), std::string::npos);  // the box is gone
}

}  // namespace
