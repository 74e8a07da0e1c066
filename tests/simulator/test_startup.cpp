/*
 * Starts the simulator on a test platform with a virtual clock, a readable screen and queued keys,
 * and checks what stands on the screen, in the plant state and on disk. The first group calls
 * StartSimulator directly and looks at its defaults, the high-score file, the colour schemes and
 * the random settings. The second goes through SimulatorMain with a finished run still on disk,
 * follows the hand-over to the evaluation and back, and pins down which files count as such a run.
 * The programs pass control by replacing one another, which the test platform turns into a
 * ProgramEnded exception. The steps share files in the working directory, so their order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <memory>

#include "alarms/Annunciator.h"
#include "common/HighScores.h"
#include "common/RunFile.h"
#include "evaluator/Evaluation.h"
#include "evaluator/EvaluatorRun.h"
#include "platform/Files.h"
#include "platform/testing/TestPlatform.h"
#include "simulator/Launch.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/HostileDirectory.h"
#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;
using platform::MakeAttr;

// Each test runs in a fresh empty working directory and returns to the previous one.
class StartUpFixture : public ::testing::Test {
  protected:
    testing_files::ScratchDirectory scratch_;
};

TEST_F(StartUpFixture, FirstScreenInAnEmptyDirectory) {
    platform::TestPlatform io(true, 45000.0f);
    screen::Simulator sim(io);
    // Switched on first, so that finding it off below proves that the start hides the cursor.
    io.screen.cursorVisible = true;
    simulator::StartSimulator(sim);

    ASSERT_TRUE(fs::exists("TALVERN.DAT"));
    // With no scores to read, the start leaves an empty file behind, not one filled with zeros.
    EXPECT_EQ(fs::file_size("TALVERN.DAT"), 0u);

    const platform::TextScreen& s = io.screen;
    EXPECT_FALSE(s.cursorVisible);
    // Rows and columns count from 1. The text begins with three blanks, so AUTO starts in column
    // 4, the speed in 9, SOUND in 19 and SHIELD in 44, which are the cells whose colours are
    // checked next.
    EXPECT_EQ(s.Text(6, 1, 50), "   AUTO S=1  D=0  SOUND VIEW DMGCTL DEMAND SHIELD ");
    EXPECT_EQ(s.AttrAt(6, 4), MakeAttr(8, 0));    // automatic control off
    EXPECT_EQ(s.AttrAt(6, 9), MakeAttr(12, 0));   // speed and delay always lit
    EXPECT_EQ(s.AttrAt(6, 19), MakeAttr(12, 0));  // sound on
    EXPECT_EQ(s.AttrAt(6, 44), MakeAttr(8, 0));   // shield off
    // The four corner characters of a frame that spans rows 6 to 16 and columns 51 to 80.
    EXPECT_EQ(s.At(6, 51).ch, 201);
    EXPECT_EQ(s.At(6, 80).ch, 187);
    EXPECT_EQ(s.At(16, 51).ch, 200);
    EXPECT_EQ(s.At(16, 80).ch, 188);
    EXPECT_EQ(s.Text(9, 6, 7), "CORE TP");
    EXPECT_EQ(s.Text(21, 42, 7), " SCORE ");
    EXPECT_EQ(s.AttrAt(8, 6), MakeAttr(0, 1));
    // Nothing above the status line yet: the annunciator comes with the display pass.
    EXPECT_EQ(s.Text(1, 1, 80), std::string(80, ' '));

    const plant::PlantState& p = sim.plant;
    // The first pass has to draw everything, and keys stay off until the cycle arms them.
    EXPECT_TRUE(sim.cycle.fullRedraw);
    EXPECT_FALSE(sim.cycle.keysArmed);
    EXPECT_FALSE(sim.keysEnabled);
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
    EXPECT_EQ(p.day, 1);
    EXPECT_TRUE(p.soundOn);
    EXPECT_EQ(p.runLength, 1000);
    EXPECT_FLOAT_EQ(p.powerPrice, 21.49f);
    EXPECT_EQ(p.speed, 1);
    EXPECT_EQ(p.delay, 0);
    EXPECT_FLOAT_EQ(p.crewPool, 100);
    EXPECT_FLOAT_EQ(p.fuelLevel, 100);
    // Fuel life is drawn at random for each run, so only its range can be checked: 700 is
    // included, 800 is not.
    EXPECT_GE(p.fuelLife, 700.0f);
    EXPECT_LT(p.fuelLife, 800.0f);
    // The time of day the platform was made with, taken over as the start of the run.
    EXPECT_FLOAT_EQ(sim.display.runStartClock, 45000.0f);
    EXPECT_FLOAT_EQ(p.coreTemp, 65);
    EXPECT_FALSE(sim.display.monoDisplay);
    EXPECT_EQ(sim.display.textColour, platform::Colour::LightCyan);
    EXPECT_EQ(sim.display.bestScoreText, "0");
    EXPECT_TRUE(sim.display.shownMessage.empty());
}

TEST_F(StartUpFixture, BestValuesComeFromTheHighScoreFile) {
    ASSERT_EQ(common::WriteHighScores(common::HighScores{1234567, -5000, 88000}), platform::FileError::None);
    platform::TestPlatform io;
    screen::Simulator sim(io);
    simulator::StartSimulator(sim);
    EXPECT_EQ(sim.plant.bestScore, 1234567);
    EXPECT_EQ(sim.plant.bestProfit, -5000);
    EXPECT_EQ(sim.plant.bestOutput, 88000);
    EXPECT_EQ(sim.display.bestScoreText, "1,234,567");
    // Three values of four bytes each; the start has read the file without changing its size.
    EXPECT_EQ(fs::file_size("TALVERN.DAT"), 12u);
}

TEST_F(StartUpFixture, ShortHighScoreFileLeavesTheRestAtZero) {
    // Low byte first, 10 27 00 00 is 0x2710, or 10000. The fifth byte only begins the second
    // value, which must then read as 0 and not as 5. The explicit length is needed because the
    // text contains zero bytes.
    std::ofstream("TALVERN.DAT", std::ios::binary).write("\x10\x27\x00\x00\x05", 5);
    platform::TestPlatform io;
    screen::Simulator sim(io);
    simulator::StartSimulator(sim);
    EXPECT_EQ(sim.plant.bestScore, 10000);
    EXPECT_EQ(sim.plant.bestProfit, 0);
    EXPECT_EQ(sim.plant.bestOutput, 0);
    EXPECT_EQ(sim.display.bestScoreText, "10,000");
}

TEST_F(StartUpFixture, MonochromeDisplayGetsTheMonochromeScheme) {
    platform::TestPlatform io(false);
    screen::Simulator sim(io);
    simulator::StartSimulator(sim);
    EXPECT_TRUE(sim.display.monoDisplay);
    EXPECT_EQ(sim.display.textColour, platform::Colour::Grey);
    // On this display a lit item differs from an unlit one by brightness, 15 against 7, where the
    // colour scheme uses 12 against 8.
    EXPECT_EQ(io.screen.AttrAt(6, 4), MakeAttr(7, 0));
    EXPECT_EQ(io.screen.AttrAt(6, 19), MakeAttr(15, 0));
    EXPECT_EQ(io.screen.AttrAt(8, 6), MakeAttr(0, 0));
}

TEST_F(StartUpFixture, RunSettingsAreDrawnFromTheClock) {
    auto start = [](float timeOfDay) {
        platform::TestPlatform io(true, timeOfDay);
        // The generator gets the same seed, 99, in all three starts, so a difference between the
        // runs can only come from the clock.
        screen::Simulator sim(io, 99);
        simulator::StartSimulator(sim);
        return sim.plant;
    };
    plant::PlantState a = start(30000.0f), b = start(30000.0f), c = start(30001.0f);
    EXPECT_FLOAT_EQ(a.fuelLife, b.fuelLife);
    EXPECT_EQ(a.accidentDay, b.accidentDay);
    // One second's difference in the time of day is enough for another fuel life.
    EXPECT_NE(a.fuelLife, c.fuelLife);
}

TEST_F(StartUpFixture, SettingsOfAPreviousRunDoNotSurviveAStart) {
    platform::TestPlatform io;
    screen::Simulator sim(io);
    // These four values differ from the ones a start gives, so any that was not reset would show.
    sim.display.viewSelect = screen::View::FinancialReport;
    sim.plant.speed = 5;
    sim.plant.soundOn = false;
    sim.display.shownMessage = "stale";
    simulator::StartSimulator(sim);
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
    EXPECT_EQ(sim.plant.speed, 1);
    EXPECT_TRUE(sim.plant.soundOn);
    EXPECT_TRUE(sim.display.shownMessage.empty());
}

TEST_F(StartUpFixture, TheFirstDisplayPassShowsTheAnnunciatorLabels) {
    platform::TestPlatform io;
    screen::Simulator sim(io);
    simulator::StartSimulator(sim);
    alarms::RefreshAnnunciator(sim);
    // Six labels of 12 characters fill the 72 columns from column 5. Row 1 was still blank
    // straight after the start, so this pass is what draws them.
    EXPECT_EQ(io.screen.Text(1, 5, 72), " CORE TEMPR  PCS DAMAGE  SCS DAMAGE  CONVR TEMP  TURB OVRLD  RCP DAMAGE ");
    EXPECT_EQ(io.screen.Text(5, 5, 72), "  LOW FUEL    PRCP  ON    SRCP  ON   ACP ACTIVE  STM VALV#2  DMG CONTRL ");
}

}  // namespace

namespace {

// The simulator started with a run waiting in the run file (an evaluation that could not
// finish): its first screen says so, it hands the run to the evaluation with its options
// before anything else (the high-score file and the log untouched), the evaluation saves the
// run's records, and its R starts the new run.
std::string g_handOverScreen;
// Negative until the hand-over happens, so it cannot be mistaken for a clock reading.
// SimulatorMain makes its own platform through a plain function, which leaves globals as the way
// to get the screen and the time out to the test.
double g_handOverAt = -1;

// Notes the message row and the clock at the moment of the hand-over, then lets the base class end
// the program with the exception that the test catches.
struct HandOverPlatform : platform::TestPlatform {
    [[noreturn]] void ReplaceWith(const std::string& program, const std::vector<std::string>& arguments) override {
        g_handOverScreen = screen.Text(12, 1, 80);
        g_handOverAt = Now();
        TestPlatform::ReplaceWith(program, arguments);
    }
};
std::unique_ptr<platform::Platform> CreateHandOverPlatform() { return std::make_unique<HandOverPlatform>(); }

TEST_F(StartUpFixture, AWaitingRunIsJudgedBeforeANewRunBegins) {
    const common::RunRecord waiting = evaluator_testing::RecordRun();
    ASSERT_EQ(common::WriteRunFile(waiting), platform::FileError::None);
    // It opens with the log's own header, so it looks like the log of an earlier run.
    const std::string oldLog = simulator::RunLogHeader() + "\n1,0,the waiting run's hours\n";
    { std::ofstream("run.csv") << oldLog; }
    const std::vector<uint8_t> runBytes = testing_files::ReadBytes(common::kRunFile);

    // The log is given in the "--log=" form that OptionArguments also produces, so the arguments
    // handed over can be compared with these word for word.
    const std::vector<std::string> options = {"--seed", "7", "--log=run.csv"};
    try {
        simulator::SimulatorMain(options, &CreateHandOverPlatform);
        ADD_FAILURE() << "no hand-over";
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.program, "TALVERN.002");
        EXPECT_EQ(e.arguments, options);
    }
    EXPECT_NE(g_handOverScreen.find(simulator::kWaitingRunFound), std::string::npos) << g_handOverScreen;
    // The clock has moved by exactly the time the notice is shown; nothing before it waited.
    EXPECT_DOUBLE_EQ(g_handOverAt, simulator::kWaitingRunSeconds);
    EXPECT_EQ(testing_files::ReadBytes(common::kRunFile), runBytes);
    EXPECT_EQ(testing_files::ReadBytes("run.csv"), std::vector<uint8_t>(oldLog.begin(), oldLog.end()));
    // StartSimulator creates this file when it is missing, so its absence shows that the hand-over
    // came before that call.
    EXPECT_FALSE(fs::exists(common::kHighScoreFile));

    // A new platform stands for the next program, working on the files the first one left in the
    // same directory.
    platform::TestPlatform evaluation;
    // Keys at 1, 2 and 3 seconds take the evaluation through its pages before R at 4 asks for a
    // new run.
    for (int i = 0; i < 3; ++i) evaluation.PushKey(platform::CharKey(' '), 1.0 + i);
    evaluation.PushKey(platform::CharKey('R'), 4.0);
    try {
        evaluator::RunEvaluation(evaluation, options);
        ADD_FAILURE() << "the evaluation did not end";
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.program, "TALVERN.001");
        EXPECT_EQ(e.arguments, options);
    }
    common::HighScores best;
    ASSERT_EQ(common::ReadHighScores(best), platform::FileError::None);
    // No earlier scores existed, so the records are the waiting run's own values.
    EXPECT_EQ(best, (common::HighScores{150000, 2000000, 9000000}));
    // Were the file still there, the next start would hand the same run over again.
    EXPECT_FALSE(fs::exists(common::kRunFile));
    EXPECT_FALSE(common::RunFileWaiting());
}

// Only a file of the run's size that the user owns is a waiting run; anything else in its
// place is not handed over (the end of the run deals with it).
TEST_F(StartUpFixture, OnlyAFileOfTheRunsSizeIsAWaitingRun) {
    EXPECT_FALSE(common::RunFileWaiting());
    // None of these sizes may equal kRunFileSize, or the expectation below fails.
    for (size_t size : {0, 5, 81, 83}) {
        testing_files::WriteBytes(common::kRunFile, std::vector<uint8_t>(size, 1));
        EXPECT_FALSE(common::RunFileWaiting()) << size;
    }
    testing_files::WriteBytes(common::kRunFile, std::vector<uint8_t>(common::kRunFileSize, 1));
    // The bytes are all 1 and still pass, so the contents are not examined at this point.
    EXPECT_TRUE(common::RunFileWaiting());
    // Giving a file away needs privileges that an ordinary test run lacks; the ownership check is
    // left out then.
    if (testing_files::CanActAsAnotherUser()) {
        ASSERT_EQ(::chown(common::kRunFile, 65534, 65534), 0);
        EXPECT_FALSE(common::RunFileWaiting()) << "another user's file";
    }
}

}  // namespace
