// The record checks: which records a run breaks, what each screen shows, and what the
// high-score file holds when they show.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EvaluatorRun.h"
#include "common/HighScores.h"
#include "evaluator/AllTimeBests.h"

namespace {

using evaluator_testing::EvaluatorRun;
using platform::MakeAttr;

// Checks how a finished run is measured against the stored bests, at three levels. The first tests
// run the whole evaluation over a run file, the next calls the save and the check directly on an
// Evaluation built by hand, and the last draw single screens on a bare TextScreen. Stored bests
// pass through TALVERN.DAT, which FileScores reads back. HighScores lists score, profit, power,
// while the screens come in the order score, output, profit, so the columns of the tables below do
// not line up with each other.
common::RunRecord GoodRun() {
    common::RunRecord r;
    r.day = 300;
    r.runLength = 1000;
    r.score = 4321.5f;
    r.totalPower = 2500000;
    r.netProfit = 750000;
    return r;
}

// Goes through the program's own reader, so the tests compare values; the size in bytes is checked
// separately.
common::HighScores FileScores() {
    common::HighScores s;
    common::ReadHighScores(s);
    return s;
}

// Stops at each record screen in turn (no key left to leave it): the screen shows the
// latest record, and the file already holds all three, saved in one write before the
// first screen, so that a program ended on any screen has lost none of them.
TEST(Records, FreshFileBrokenThreeTimesAllSavedBeforeTheFirstScreen) {
    // Each key leaves one record screen, so the number of keys picks the screen on which the run
    // stops.
    const struct {
        int keys;
        // Score, profit, power. The run's score of 4321.5 is kept as the whole number 4322.
        common::HighScores file;
        const char* line10;
    } steps[] = {
        {0, {4322, 750000, 2500000}, "Your SCORE is the new all time HIGH SCORE for this simulation."},
        {1, {4322, 750000, 2500000}, "Your OUTPUT is the new all time HIGH OUTPUT for this simulation."},
        {2, {4322, 750000, 2500000}, "Your PROFIT is the new all time HIGH PROFIT for this simulation."},
    };
    // The evaluation deletes the run file it has read, so each step writes it again and starts
    // from the beginning.
    for (const auto& step : steps) {
        EvaluatorRun run;
        run.WriteRun(GoodRun());
        run.AnyKeys(step.keys);
        // Running out of keys means that the program was waiting for one, here on the record
        // screen under test.
        EXPECT_TRUE(run.Run().outOfKeys);
        EXPECT_EQ(FileScores(), step.file) << step.keys << " keys";
        // Three values of four bytes each, whichever screen the run has reached.
        EXPECT_EQ(std::filesystem::file_size("TALVERN.DAT"), 12u);
        EXPECT_EQ(run.Row(10, 9, static_cast<int>(std::string(step.line10).size())), step.line10);
        EXPECT_EQ(run.Row(18, 22, 37), "Press any key for final evaluation...");
    }
}

// An exercise (handed over with --resume or --scenario) began from another run's plant: it
// breaks no all-time record, shows no record screen and leaves TALVERN.DAT as it was.
TEST(Records, AnExerciseNeverEntersTheRecords) {
    for (const char* option : {"--scenario=drill.toml", "--resume=hot.snap"}) {
        SCOPED_TRACE(option);
        EvaluatorRun run;
        // GoodRun beats all three of these values, so the file stays unchanged only if the
        // exercise is left out of the comparison.
        common::WriteHighScores({100, 200, 300});
        // The time of the last write can reveal a file rewritten with the same values, which
        // comparing the scores would miss.
        const auto before = std::filesystem::last_write_time("TALVERN.DAT");
        run.simulatorOptions = {"--log=run.csv", option};
        run.WriteRun(GoodRun());
        EXPECT_TRUE(run.Run().outOfKeys);
        EXPECT_EQ(FileScores(), (common::HighScores{100, 200, 300}));
        EXPECT_EQ(std::filesystem::last_write_time("TALVERN.DAT"), before);
        // The run file is still used up, as it is after an ordinary run.
        EXPECT_FALSE(std::filesystem::exists(common::kRunFile));
        // Straight to the verdict's prompt, no record screen on the way.
        EXPECT_EQ(run.Row(10, 9, 30).find("new all time"), std::string::npos);
    }
    // The option's name decides, not its value: a log file called scenario.csv does not make the
    // run an exercise.
    EXPECT_FALSE(evaluator::IsExercise({"--seed", "7", "--log=scenario.csv"}));
}

// One run against one set of stored bests. The run's figures are given as score, power, profit,
// but stored and after as score, profit, power: a run of 10, 20, 30 leaves {10, 30, 20}.
struct CheckCase {
    const char* name;
    common::HighScores stored;
    float score;
    int32_t totalPower, netProfit;
    bool scoreShown, outputShown, profitShown;
    common::HighScores after;
};

// The comparison uses the unrounded score and the file keeps the rounded one. With 10 stored,
// 10.25 is a record and shows its screen, yet the value kept is 10 again; 11.5 is kept as 12.
TEST(Records, OnlyStrictlyBetterResultsAreRecords) {
    const CheckCase cases[] = {
        {"all three", {0, 0, 0}, 10.0f, 20, 30, 1, 1, 1, {10, 30, 20}},
        {"equal results", {10, 30, 20}, 10.0f, 20, 30, 0, 0, 0, {10, 30, 20}},
        {"a loss against a fresh file", {0, 0, 0}, 0.0f, 0, -5, 0, 0, 0, {0, 0, 0}},
        {"a smaller loss than the stored one", {0, -100, 0}, 0.0f, 0, -5, 0, 0, 1, {0, -5, 0}},
        {"score a fraction above", {10, 0, 0}, 10.25f, 0, 0, 1, 0, 0, {10, 0, 0}},
        {"score rounds to the nearest", {10, 0, 0}, 11.5f, 0, 0, 1, 0, 0, {12, 0, 0}},
        {"output only", {50, 50, 50}, 50.0f, 51, 50, 0, 1, 0, {50, 50, 51}},
    };
    for (const CheckCase& c : cases) {
        EvaluatorRun run;
        evaluator::Evaluation ev;
        // The stored bests are set in memory only, so a TALVERN.DAT found afterwards was written
        // by the save.
        ev.best = c.stored;
        ev.run.score = c.score;
        ev.run.totalPower = c.totalPower;
        ev.run.netProfit = c.netProfit;
        // Enough for the most screens a run can show; the keys left over tell how many appeared.
        run.AnyKeys(3);
        // Saving comes before the screens, in the order the first test requires of the whole
        // program.
        evaluator::SaveAllTimeBests(run.io, ev);
        evaluator::CheckAllTimeBests(run.io, ev);
        EXPECT_EQ(ev.scoreBestShown, c.scoreShown) << c.name;
        EXPECT_EQ(ev.outputBestShown, c.outputShown) << c.name;
        EXPECT_EQ(ev.profitBestShown, c.profitShown) << c.name;
        EXPECT_EQ(ev.best, c.after) << c.name;
        const int screens = c.scoreShown + c.outputShown + c.profitShown;
        EXPECT_EQ(run.io.PendingKeys(), static_cast<size_t>(3 - screens)) << c.name;  // one key per screen
        // This follows the screens, not a change of values: the score of 10.25 shows one screen,
        // so the file must exist although it holds {10, 0, 0} as before.
        if (screens == 0) {
            EXPECT_FALSE(std::filesystem::exists("TALVERN.DAT")) << c.name << ": nothing to write";
        } else {
            EXPECT_EQ(FileScores(), c.after) << c.name;
        }
    }
}

TEST(Records, OutputScreenLayout) {
    platform::TextScreen screen;
    evaluator::Evaluation ev;
    // The frame is expected in this colour at row 4.
    screen.SetColour(12, 0);
    evaluator::DrawAllTimeBestScreen(screen, ev, evaluator::AllTimeBest::Output, "1,000", "2,500,000");
    // The frame is 70 cells wide, columns 5 to 74: two corners and 68 cells between them.
    EXPECT_EQ(screen.Text(4, 5, 70), "\xDA" + std::string(68, '\xC4') + "\xBF");
    for (int row = 5; row <= 20; ++row) {
        if (row >= 6 && row <= 8) continue;    // the inner box
        if (row >= 10 && row <= 14) continue;  // the texts
        EXPECT_EQ(screen.Text(row, 5, 70), "\xB3" + std::string(68, ' ') + "\xB3") << "row " << row;
    }
    EXPECT_EQ(screen.Text(21, 5, 70), "\xC0" + std::string(68, '\xC4') + "\xD9");
    EXPECT_EQ(screen.AttrAt(4, 5), MakeAttr(12, 0));
    // The inner box is 19 cells wide: 17 between its sides, for the 15 letters and a blank at each
    // end.
    EXPECT_EQ(screen.Text(6, 30, 19), "\xC9" + std::string(17, '\xCD') + "\xBB");
    EXPECT_EQ(screen.Text(7, 30, 19), "\xBA CONGRATULATIONS \xBA");
    EXPECT_EQ(screen.Text(8, 30, 19), "\xC8" + std::string(17, '\xCD') + "\xBC");
    EXPECT_EQ(screen.AttrAt(7, 32), MakeAttr(15, 0));
    EXPECT_EQ(screen.Text(10, 5, 70), "\xB3   Your OUTPUT is the new all time HIGH OUTPUT for this simulation. \xB3");
    EXPECT_EQ(screen.Text(11, 9, 58), "The simulator will save this OUTPUT and compare all future");
    EXPECT_EQ(screen.Text(12, 9, 21), "simulator runs to it.");
    EXPECT_EQ(screen.AttrAt(10, 9), MakeAttr(11, 0));
    // The label takes 18 cells from column 8, so the old value starts in column 26. The new label
    // starts in column 42 and its value in column 60, which are the cells whose colours are
    // checked below.
    EXPECT_EQ(screen.Text(14, 8, 67), "Old HIGH OUTPUT = 1,000 MW        New HIGH OUTPUT = 2,500,000 MW  \xB3");
    EXPECT_EQ(screen.AttrAt(14, 8), MakeAttr(11, 0));
    EXPECT_EQ(screen.AttrAt(14, 26), MakeAttr(15, 0));  // the old value
    EXPECT_EQ(screen.AttrAt(14, 31), MakeAttr(11, 0));  // its unit
    EXPECT_EQ(screen.AttrAt(14, 60), MakeAttr(15, 0));  // the new value
}

// Both screens are drawn on one TextScreen, so characters left from the score would show up in the
// profit's rows. In each layout the new value's label starts in column 42, and the gap before it
// takes up the difference: 9 blanks for this score, 13 for this profit.
TEST(Records, ScoreAndProfitScreenTexts) {
    platform::TextScreen screen;
    evaluator::Evaluation ev;
    evaluator::DrawAllTimeBestScreen(screen, ev, evaluator::AllTimeBest::Score, "1,234", "5,678");
    EXPECT_EQ(screen.Text(12, 9, 26), "simulator runs to this it.");
    EXPECT_EQ(screen.Text(14, 11, 14), "Old HIGH SCORE");
    EXPECT_EQ(screen.Text(14, 6, 64),
              "     Old HIGH SCORE = 1,234" + std::string(9, ' ') + "New HIGH SCORE = 5,678" + std::string(6, ' '));
    evaluator::DrawAllTimeBestScreen(screen, ev, evaluator::AllTimeBest::Profit, "0", "-5");
    EXPECT_EQ(screen.Text(10, 9, 64), "Your PROFIT is the new all time HIGH PROFIT for this simulation.");
    EXPECT_EQ(screen.Text(14, 6, 64),
              "  Old HIGH PROFIT = $ 0" + std::string(13, ' ') + "New HIGH PROFIT = $ -5" + std::string(6, ' '));
    // The dollar sign stands in column 26 and the figure, after a blank, in column 28.
    EXPECT_EQ(screen.AttrAt(14, 28), MakeAttr(15, 0));
}

}  // namespace
