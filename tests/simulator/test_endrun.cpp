/*
 * Checks the last step of a run: the closing message, the standby screen, the run file and the
 * replacement of the program by the evaluation. The fixture fills a plant with fixed values and
 * calls EndRun on a test platform, where the hand-over arrives as a ProgramEnded exception and a
 * plain return means failure. The tests then read what is left behind in the run file, the screen
 * grid and the simulator's own state. A separate test checks the arguments handed over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CycleFixture.h"
#include "common/RunFile.h"
#include "platform/Files.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/Simulator.h"
#include "simulator/EndRun.h"
#include "support/ScratchDirectory.h"

namespace {

// Runs the test in a fresh empty working directory.
struct EndRunTest : ::testing::Test {
    testing_files::ScratchDirectory scratch;
    // The clock starts at 50000 s, the figure KnownState counts back from. The simulator is built
    // on this platform, so it must be declared after it.
    platform::TestPlatform io{true, 50000.0f};
    screen::Simulator sim{io};

    void SetUp() override { screen::ChooseColourScheme(sim, true); }

    // A meltdown on day 12 with a little of everything recorded; the first simulated hour
    // was two minutes ago.
    void KnownState() {
        // These values feed the golden bytes below, so a changed value that the run file records
        // needs new bytes there too.
        plant::PlantState& p = sim.plant;
        p.meltdownCode = plant::MeltdownCode::Meltdown;
        p.totalPower = 123456;
        p.day = 12;
        p.runLength = 1000;
        p.mwOutput = 1500.0f;
        p.score = 4321.0f;
        p.coreTemp = 1501.5f;
        p.daysDownMaintenance = 3;
        p.daysToRepair = 7;
        p.daysAtTarget = 2.5f;
        p.averageOutput = 50.0f;
        p.powerValue = 1e6f;
        p.laborCost = -1000.0f;
        p.leaseCost = -2000.0f;
        p.overheadCost = -500.0f;
        p.powerCost = -3500.0;
        p.netProfit = -2500;
        p.radiationExposure = 12.5f;
        p.profitDaysInt = 4;
        p.maintenanceCount = 1;
        p.refuelCount = 2;
        p.daysDownRefuel = 23;
        p.nrcEvents = 5;
        p.nrcEmergencies = 6;
        p.clockRunning = true;
        // With the clock at 50000 and the start at 49880, the elapsed time comes out as 120 s, but
        // only while clockRunning is set.
        sim.display.runStartClock = 50000.0f - 120.0f;
    }

    // Runs EndRun; the program it was replaced with, or "" when it returned.
    std::string Run(std::string* failure = nullptr) {
        // A hand-over leaves by the exception, so the failure line is stored only when EndRun
        // returns.
        try {
            std::string line = simulator::EndRun(sim);
            if (failure) *failure = line;
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.kind, platform::ProgramEnded::Kind::Replaced);
            return e.program;
        }
        return "";
    }
};

const std::vector<uint8_t> kGoldenRunFile = {
    0x01, 0x00, 0x40, 0xE2, 0x01, 0x00, 0x0C, 0x00, 0xE8, 0x03, 0x00, 0x80, 0xBB, 0x44, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xB0, 0xBB, 0x44, 0x03, 0x00, 0x07, 0x00, 0x00, 0x00, 0x20, 0x40, 0x00, 0x00, 0x48, 0x42,
    0x00, 0x24, 0x74, 0x49, 0x00, 0x00, 0x7A, 0xC4, 0x00, 0x00, 0xFA, 0xC4, 0x00, 0x00, 0xFA, 0xC3, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x58, 0xAB, 0xC0, 0x3C, 0xF6, 0xFF, 0xFF, 0x00, 0x00, 0x48, 0x41, 0x00, 0x00,
    0xF0, 0x42, 0x04, 0x00, 0x01, 0x00, 0x02, 0x00, 0x17, 0x00, 0x05, 0x00, 0x06, 0x00,
};

TEST_F(EndRunTest, AMeltdownWritesTheGoldenRunFileWithScoreZeroAndHandsOver) {
    KnownState();
    EXPECT_EQ(Run(), "TALVERN.002");

    std::vector<uint8_t> bytes;
    // Stops here if the file can't be read, since comparing its bytes would then say nothing.
    ASSERT_EQ(platform::ReadFileBytes(common::kRunFile, bytes, false, 4096), platform::FileError::None);
    EXPECT_EQ(bytes, kGoldenRunFile);
    // The score is cleared in the plant itself, from 4321, and not just in the record written.
    EXPECT_EQ(sim.plant.score, 0.0f);
    EXPECT_FLOAT_EQ(sim.display.elapsedSeconds, 120.0f);
}

TEST_F(EndRunTest, ARunWithoutMeltdownKeepsItsScore) {
    KnownState();
    sim.plant.meltdownCode = plant::MeltdownCode::None;
    Run();
    common::RunRecord r;
    common::ReadRunFile(r);
    EXPECT_EQ(r.meltdownCode, 0);
    EXPECT_EQ(r.score, 4321.0f);
}

TEST_F(EndRunTest, TheElapsedTimeStartsAtNowWhileNoHourWasCounted) {
    KnownState();
    // The start clock still lies 120 s back, so a result of 0 shows that this flag decides.
    sim.plant.clockRunning = false;
    Run();
    common::RunRecord r;
    common::ReadRunFile(r);
    EXPECT_EQ(r.elapsedSeconds, 0.0f);
}

TEST_F(EndRunTest, TheStandbyScreenIsShownBeforeTheHandOver) {
    KnownState();
    sim.Grid().Locate(3, 3);
    sim.Grid().Print("old screen");
    Run();
    const platform::TextScreen& s = sim.Grid();
    EXPECT_EQ(s.Text(3, 3, 10), std::string(10, ' '));
    EXPECT_EQ(s.Text(12, 24, 33), "STANDBY...Calculating Final Score");
    EXPECT_EQ(s.AttrAt(12, 24), platform::MakeAttr(31, 0));
    // STANDBY fills columns 24 to 30, so column 31 is the first dot, where the second colour
    // begins.
    EXPECT_EQ(s.AttrAt(12, 31), platform::MakeAttr(15, 0));
    EXPECT_EQ(s.Foreground(), 11);
    EXPECT_FALSE(s.cursorVisible);
}

TEST_F(EndRunTest, TheClosingMessageSaysWhetherThePlantWasEvacuated) {
    for (bool evacuating : {false, true}) {
        KnownState();
        sim.plant.evacuating = evacuating;
        // A marker that neither ending produces, so the text compared must come from this pass.
        sim.display.shownMessage = "x";
        // The message line is cleared by the standby screen; the text it showed stays in
        // shownMessage.
        Run();
        EXPECT_EQ(sim.display.shownMessage,
                  evacuating ? "Plant Evacuation Complete - End Simulation" : "End Simulation");
    }
}

TEST_F(EndRunTest, ARunFileThatCannotBeWrittenEndsWithOneLineAndNoHandOver) {
    KnownState();
    // A folder of that name makes opening the file for writing fail.
    std::filesystem::create_directory(common::kRunFile);  // a folder where the file should go
    std::string failure;
    EXPECT_EQ(Run(&failure), "");
    EXPECT_NE(failure.find("TALVERNS.COR"), std::string::npos);
    EXPECT_EQ(failure.find('\n'), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(common::kRunFile));
}

}  // namespace

namespace {

// The log the run really wrote (run-2.csv beside an earlier run's run.csv) is named to the
// evaluation after the program's own options.
TEST(EndRunHandOver, TheLogWrittenIsNamedToTheEvaluation) {
    testing_files::ScratchDirectory dir;
    for (const std::string logName : {"", "run-2.csv"}) {
        SCOPED_TRACE(logName);
        // Both passes share one directory, so the first pass's run file is removed before the
        // second.
        std::filesystem::remove(common::kRunFile);
        platform::TestPlatform io;
        screen::Simulator sim(io);
        sim.programOptions = {"--log", "run.csv"};
        sim.runLogName = logName;
        std::vector<std::string> handedOver;
        try {
            simulator::EndRun(sim);
        } catch (const platform::ProgramEnded& e) {
            // If EndRun returned instead, this list would stay empty and the comparison would
            // fail, as at least two arguments are expected.
            handedOver = e.arguments;
        }
        std::vector<std::string> expected = {"--log", "run.csv"};
        // An empty log name adds nothing; run-2.csv gives --log run.csv --written-log run-2.csv,
        // in that order.
        if (!logName.empty()) expected.insert(expected.end(), {"--written-log", logName});
        EXPECT_EQ(handedOver, expected);
    }
}

}  // namespace
