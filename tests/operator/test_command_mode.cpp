/*
 * Types keys into op::RunCommandMode and checks what stood on the screen while it waited, where in
 * the hourly cycle it left, and the state it left behind. RowPlatform copies two screen rows at
 * every keyboard wait, since an answer is gone again by the time the call ends. Keys are queued
 * first, then F7() runs the mode until it jumps, returns or finds no more keys; running out gives
 * nullopt and is the normal end of a test that stays at the prompt. The tests work on csim and
 * rows, not on the inherited sim and io.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandFixture.h"
#include "operator/CommandMode.h"
#include "operator/Keys.h"
#include "operator/RunControl.h"
#include "screen/DeskState.h"

namespace {

using platform::FunctionKey;
using screen::CycleEntry;

// Keeps rows 23 and 13 and the length of every keyboard wait, so that what stood on the
// command line (and in a notice) while the program waited can be read afterwards.
struct RowPlatform : platform::TestPlatform {
    struct Wait {
        std::string row;
        std::string notice;
        double seconds;
    };
    std::vector<Wait> waits;
    std::optional<platform::Key> WaitKey(double seconds) override {
        // Copied before the wait is handed on, so a wait that ends with the keys running out has
        // its entry too; waits.back() is then the command line as it last stood.
        waits.push_back({screen.Text(23), screen.Text(13), seconds});
        return TestPlatform::WaitKey(seconds);
    }
    // The row during the first wait of `seconds` (a message pause), or "".
    std::string RowDuringPause(double seconds) const {
        for (const Wait& w : waits) {
            // Exact comparison works because the pauses asked for are whole seconds, 1.0 or 5.0;
            // the first such wait counts.
            if (w.seconds == seconds) return w.row;
        }
        return "";
    }
};

struct CommandModeTest : CommandFixture {
    RowPlatform rows;
    screen::Simulator csim{rows};

    void SetUp() override {
        CommandFixture::SetUp();
        StartControlRoom(csim, rows);
    }
    // Keys for csim have to go through here: the inherited Type() queues them on io, which csim
    // does not read.
    void Typed(const std::string& text) { TypeOn(rows, text); }
    std::optional<CycleEntry> F7() {
        return Leave([&] { op::RunCommandMode(csim); });
    }
};

TEST_F(CommandModeTest, ThePromptIsRedOnRowTwentyThreeWithTheFieldFromColumnThirtyOne) {
    Typed("a");
    F7();
    const std::string& typing = rows.waits.back().row;
    // Index 5 is column 6. The prompt's 25 characters fill columns 6 to 30, so the A, now upper
    // case, stands in column 31 with the cursor block after it.
    EXPECT_EQ(typing.substr(5, 27), "Enter Simulator Command: A\xDB");
    EXPECT_EQ(platform::AttrForeground(csim.Grid().AttrAt(23, 6)), 4);
    EXPECT_EQ(platform::AttrForeground(csim.Grid().AttrAt(23, 31)), 15);
}

TEST_F(CommandModeTest, EscAnEmptyLineOrBlanksEndCommandModeWithoutAPause) {
    for (const char* typed : {"\x1B", "\r", "    \r"}) {
        SCOPED_TRACE(typed);
        // The phase picks the entry: PlantHour leads to SimulateHour, while the MessageStage set
        // by StartControlRoom leads to MessageStage, as after SCRAM below.
        csim.cycle.cyclePhase = screen::CycleSection::PlantHour;
        Typed(typed);
        EXPECT_EQ(F7(), CycleEntry::SimulateHour);
        EXPECT_EQ(csim.display.messagePause, 0);
        EXPECT_FALSE(csim.cycle.keysArmed);
        EXPECT_EQ(csim.Grid().Text(23, 1, 54), std::string(54, ' '));
    }
}

TEST_F(CommandModeTest, ALowerCaseAStartsAutomaticControlAndTheAnswerStaysASecond) {
    Typed("a\r");
    const double start = rows.Now();
    F7();
    EXPECT_TRUE(csim.plant.autoControl);
    const std::string answer = rows.RowDuringPause(1.0);
    EXPECT_EQ(answer.substr(13, 27), "Automatic Control Initiated");
    EXPECT_GE(rows.Now() - start, 1.0);
    // Then the prompt again.
    EXPECT_EQ(rows.waits.back().row.substr(5, 25), "Enter Simulator Command: ");
}

TEST_F(CommandModeTest, EighteenCharactersFillTheFieldAndANineteenthIsIgnored) {
    csim.plant.autoDamageControl = true;
    // DAMAGE CONTROL OFF is exactly 18 characters, so the X is dropped and the Enter after it
    // still ends the line.
    Typed("DAMAGE CONTROL OFFX\r");
    F7();
    EXPECT_FALSE(csim.plant.autoDamageControl);
    EXPECT_EQ(csim.desk.lastEntry.text, "DAMAGE CONTROL OFF");
    EXPECT_NE(rows.RowDuringPause(1.0).find("DAMAGE CONTROL is OFF"), std::string::npos);
}

TEST_F(CommandModeTest, FThreeRecallsTheLastEntryAndARecalledEscLeaves) {
    csim.desk.lastEntry = {"TARGET 50"};
    rows.PushKey(FunctionKey(3), 0.001);
    Typed("\r");
    F7();
    EXPECT_EQ(csim.plant.targetOutput, 50);

    // The recalled entry brings its Esc with it, so the Enter after F3 leaves command mode.
    csim.desk.lastEntry = {"", op::EntryEnd::Esc};
    rows.PushKey(FunctionKey(3), rows.Now() + 0.001);
    Typed("\r");
    EXPECT_EQ(F7(), CycleEntry::MessageStage);
}

TEST_F(CommandModeTest, AnInvalidLineIsAnsweredForFiveSeconds) {
    Typed("PRETEST NOW\r");
    F7();
    EXPECT_NE(rows.RowDuringPause(5.0).find("PRETEST NOW <-- ??? INVALID COMMAND ???"), std::string::npos);
}

TEST_F(CommandModeTest, TheGaugesShowACommandsEffectAtOnceOnlyWhileTheyWereBeingDrawn) {
    for (int16_t phase : {9, 3}) {
        SCOPED_TRACE(phase);
        csim.cycle.cyclePhase = static_cast<screen::CycleSection>(phase);
        // The passes use different temperatures, 309 and 303, so a figure drawn in one cannot pass
        // for the other's; only in phase 3 must the gauge read the new one.
        csim.plant.coreTemp = static_cast<float>(300 + phase);
        Typed("SOUND\r");
        F7();
        const std::string core = csim.Grid().Text(8, 7, 4);
        EXPECT_EQ(core == " " + std::to_string(300 + phase), phase == 3);
        EXPECT_FALSE(csim.cycle.returnAfterView);
    }
}

TEST_F(CommandModeTest, AResumeRowEndsTheActionAndTheNextMessagePausesASecond) {
    csim.cycle.cyclePhase = screen::CycleSection::MessageStage;
    Typed("SCRAM\r");
    EXPECT_EQ(F7(), CycleEntry::MessageStage);
    EXPECT_TRUE(csim.plant.scram);
    EXPECT_EQ(csim.display.messagePause, 1);
}

TEST_F(CommandModeTest, ARebuildRowContinuesWithTheRebuiltScreenAtTheDisplayPass) {
    // Row 12 is away from the command line: clearing row 23 alone would leave this text standing.
    csim.Grid().Locate(12, 60);
    csim.Grid().Print("leftover");
    Typed("MONO\r");
    EXPECT_EQ(F7(), CycleEntry::DisplayPass);
    EXPECT_TRUE(csim.cycle.fullRedraw);
    EXPECT_TRUE(csim.cycle.keysArmed);  // the next full message stage arms the keys again
    EXPECT_EQ(csim.Grid().Text(23).find("leftover"), std::string::npos);
    EXPECT_EQ(csim.Grid().Text(12).find("leftover"), std::string::npos);
}

TEST_F(CommandModeTest, TheShellRunsAsAChildOnAClearScreen) {
    Typed("SHELL\r");
    EXPECT_EQ(F7(), CycleEntry::DisplayPass);
    ASSERT_EQ(rows.children.size(), 1u);
    EXPECT_EQ(rows.children[0], (std::vector<std::string>{"/bin/sh"}));

    // A shell that cannot be started: a notice and a key, then the rebuild.
    rows.childStatus = -1;
    // The x after the Enter is the key that ends the notice; no pending keys afterwards shows that
    // it was read.
    Typed("SHELL\rx");
    EXPECT_EQ(F7(), CycleEntry::DisplayPass);
    EXPECT_EQ(rows.PendingKeys(), 0u);
    bool noticed = false;
    for (const auto& w : rows.waits) noticed |= w.notice.substr(30, 21) == "\xBA CANNOT BE STARTED \xBA";
    EXPECT_TRUE(noticed);
    EXPECT_EQ(csim.Grid().Text(13).find("CANNOT BE STARTED"), std::string::npos);

    // One that kept stopping itself has been ended: said so the same way.
    rows.childStatus = platform::kChildStopped;
    // Drops the snapshots of the earlier runs, so the notice has to come from this one.
    rows.waits.clear();
    Typed("SHELL\rx");
    EXPECT_EQ(F7(), CycleEntry::DisplayPass);
    noticed = false;
    for (const auto& w : rows.waits) noticed |= w.notice.substr(30, 21) == "\xBA STOPPED AND ENDED \xBA";
    EXPECT_TRUE(noticed);
}

TEST_F(CommandModeTest, ExitClearsTheScreenAndEndsTheProgramAtOnce) {
    Typed("EXIT\r");
    try {
        // ProgramEnded passes through Leave(), so the test catches it itself; a normal return is
        // the failure.
        op::RunCommandMode(csim);
        FAIL() << "EXIT came back";
    } catch (const platform::ProgramEnded& end) {
        EXPECT_EQ(end.kind, platform::ProgramEnded::Kind::Exited);
        EXPECT_EQ(end.status, 0);
    }
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(csim.Grid().Text(r), std::string(80, ' '));
    // The scratch directory is the working directory, so a file written on the way out would show
    // here.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
}

}  // namespace
