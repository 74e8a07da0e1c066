// The whole evaluation program on the test backend: reading and deleting the run file, the
// screens in order, the exit choice, and failures ending on the error screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EvaluatorRun.h"
#include "common/HighScores.h"
#include "support/FileSizeLimit.h"

namespace {

using evaluator_testing::EvaluatorRun;
using evaluator_testing::Outcome;
using platform::CharKey;
using platform::MakeAttr;
using platform::ProgramEnded;

// A record-breaking run, completed with the figures its summary screens show.
common::RunRecord CompletedRun() {
    common::RunRecord r = evaluator_testing::RecordRun();
    r.radiationExposure = 1.5f;
    // An hour and a half, which the summary shows as 01:30:00.
    r.elapsedSeconds = 5400.0f;
    r.profitDaysInt = 800;
    return r;
}

// The stored score of 1,234,567 stands above the run's 150,000, so only output and profit break
// their records. That makes two record screens and two keys; the request for a third key comes
// from the exit prompt.
TEST(EvaluationFlow, RunFileIsReadThenDeletedAndTheVerdictFollowsTheRecords) {
    EvaluatorRun run;
    run.WriteRun(CompletedRun());
    ASSERT_EQ(common::WriteHighScores({1234567, 5, 6}), platform::FileError::None);
    run.AnyKeys(2);  // the output and profit screens; the score is not a record
    Outcome outcome = run.Run();
    ASSERT_TRUE(outcome.outOfKeys);  // waiting at the exit prompt
    EXPECT_FALSE(std::filesystem::exists("TALVERNS.COR"));
    common::HighScores best;
    common::ReadHighScores(best);
    // In the order score, profit, power: the score stays, while the 5 and the 6 give way to the
    // run's profit and power.
    EXPECT_EQ(best, (common::HighScores{1234567, 2000000, 9000000}));

    EXPECT_EQ(run.Row(2, 33, 14), "SPECTACULAR!!!");
    EXPECT_EQ(run.Row(6, 7, 67), "single NRC event or emergency.  You should consider a career in the");
    EXPECT_EQ(run.Row(9, 14, 38), " Time Elapsed Since Starting: 01:30:00");
    EXPECT_EQ(run.Row(10, 14, 40), "              Days Simulated:1000 (100%)");
    EXPECT_EQ(run.Row(14, 14, 33), "Days Simulated With A Profit: 800");
    EXPECT_EQ(run.Row(22, 17, 61), "              Final Score: 150,000 Points  (High = 1,234,567)");
    EXPECT_EQ(run.Row(24, 7, 11), "Press <ESC>");
    EXPECT_FALSE(run.io.screen.cursorVisible);
    // The record screens are gone: the verdict screen was cleared first.
    EXPECT_EQ(run.Row(4, 1, 6), "      ");
}

// The new best is saved before the summary is drawn, so the summary needs the earlier value kept
// apart: it shows 1,000 while the file already holds 150000.
TEST(EvaluationFlow, NewBestScoreStillShowsThePreviousHighInTheSummary) {
    EvaluatorRun run;
    run.WriteRun(CompletedRun());
    ASSERT_EQ(common::WriteHighScores({1000, 0, 0}), platform::FileError::None);
    // One key for each of the score, output and profit screens.
    run.AnyKeys(3);
    ASSERT_TRUE(run.Run().outOfKeys);
    EXPECT_EQ(run.Row(22, 17, 57), "              Final Score: 150,000 Points  (High = 1,000)");
    common::HighScores best;
    common::ReadHighScores(best);
    EXPECT_EQ(best.bestScore, 150000);
}

// A missing run file is not a failure. Zeros do not beat the stored zeros, since a record must be
// strictly better, so no record screen asks for a key.
TEST(EvaluationFlow, NoRunFileEvaluatesAnAllZeroRun) {
    EvaluatorRun run;
    Outcome outcome = run.Run();
    ASSERT_TRUE(outcome.outOfKeys);  // no record screen waited: straight to the exit prompt
    EXPECT_EQ(run.Row(2, 32, 18), "What's the Hurry?!");
    EXPECT_EQ(run.Row(4, 7, 67), "You were on-line less than a day, and generated only a no amount of");
    EXPECT_EQ(run.Row(10, 14, 35), "              Days Simulated:0 (0%)");
    EXPECT_EQ(run.Row(16, 14, 34), "       Total Power Generated: 0 MW");
    EXPECT_FALSE(std::filesystem::exists("TALVERNS.COR"));
    ASSERT_TRUE(std::filesystem::exists("TALVERN.DAT"));
    // The whole program leaves an empty file behind here, whereas the save and the check called
    // alone, in the record tests, leave none when no record is broken.
    EXPECT_EQ(std::filesystem::file_size("TALVERN.DAT"), 0u);  // nothing broken, nothing written
}

// Without a run file there are no record screens, so the first key given reaches the exit prompt.
// R hands over to the simulator and Esc ends the program.
TEST(EvaluationFlow, ExitChoice) {
    const struct {
        const char* name;
        std::vector<platform::Key> keys;
        ProgramEnded::Kind kind;
    } cases[] = {
        {"R", {CharKey('R')}, ProgramEnded::Kind::Replaced},
        {"r", {CharKey('r')}, ProgramEnded::Kind::Replaced},
        {"Esc", {CharKey(platform::kEsc)}, ProgramEnded::Kind::Exited},
        {"other keys ignored",
         {CharKey('x'), CharKey(platform::kEnter), platform::FunctionKey(1), platform::ExtendedKey(platform::scan::Up),
          CharKey('q'), CharKey('r')},
         ProgramEnded::Kind::Replaced},
    };
    for (const auto& c : cases) {
        EvaluatorRun run;
        for (const platform::Key& k : c.keys) run.Keys({k});
        Outcome outcome = run.Run();
        ASSERT_TRUE(outcome.ended.has_value()) << c.name;
        EXPECT_EQ(outcome.ended->kind, c.kind) << c.name;
        // What is checked depends on the way the program ended: the name of the next program when
        // it is replaced, the exit status when it exits.
        if (c.kind == ProgramEnded::Kind::Replaced) {
            EXPECT_EQ(outcome.ended->program, "TALVERN.001") << c.name;
        } else {
            EXPECT_EQ(outcome.ended->status, 0) << c.name;
            // The screen's colour is back to grey on black when the program exits.
            EXPECT_EQ(run.io.screen.attr, MakeAttr(7, 0));
        }
        // Ignored keys are read and dropped, not left waiting: the last case uses up all six of
        // its keys, and only the final r acts.
        EXPECT_EQ(run.io.PendingKeys(), 0u) << c.name;
        EXPECT_EQ(run.Row(2), std::string(80, ' ')) << c.name << ": the screen is cleared";
    }
}

// The options come back as the same list, in the same order. A value with a blank in it, as in
// "--log=day one.csv", must stay one argument, and an empty list must stay empty.
TEST(EvaluationFlow, RStartsTheSimulatorWithTheOptionsItHandedOverWith) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--failures", "--seed", "12", "--log=day one.csv"}}) {
        EvaluatorRun run;
        run.simulatorOptions = options;
        run.Keys({CharKey('R')});
        Outcome outcome = run.Run();
        ASSERT_TRUE(outcome.ended.has_value());
        EXPECT_EQ(outcome.ended->kind, ProgramEnded::Kind::Replaced);
        EXPECT_EQ(outcome.ended->program, "TALVERN.001");
        EXPECT_EQ(outcome.ended->arguments, options);
    }
}

// An exercise handed over with its start point is judged on its own hours, and R starts the
// simulator with the options it was started with, without the start point.
TEST(EvaluationFlow, AnExerciseIsJudgedFromItsStartAndRHandsBackTheSimulatorsOptions) {
    // Only the difference between start and end is judged: 1,800,000 - 1,787,434 = 12,566 MW and
    // 510,000 - 500,000 = $ 10,000. An exercise that starts and ends on day 31 counts as one day,
    // not none.
    EvaluatorRun run;
    common::RunRecord start;
    start.day = 31;
    start.runLength = 1000;
    start.totalPower = 1787434;
    start.netProfit = 500000;
    common::RunRecord end = start;
    end.day = 31;
    end.totalPower = 1800000;
    end.netProfit = 510000;
    end.mwOutput = 3000.0f;
    run.WriteRun(end);
    const std::vector<std::string> options = {"--scenario=drill.toml", "--log=lesson.csv"};
    run.simulatorOptions = options;
    // The start point is added only to the list handed to the evaluation; options stays without
    // it, to compare with what R passes on.
    run.simulatorOptions.push_back(common::ExerciseStartArgument(start));
    EXPECT_TRUE(run.Run().outOfKeys);  // at the prompt
    EXPECT_NE(run.Row(10).find("Days Simulated:1 (0%)"), std::string::npos) << run.Row(10);
    EXPECT_NE(run.Row(16).find("Total Power Generated: 12,566 MW"), std::string::npos) << run.Row(16);
    EXPECT_NE(run.Row(21).find("Net Profit: $ 10,000"), std::string::npos) << run.Row(21);

    // The first run deleted the run file, so it is written again for the second.
    run.WriteRun(end);
    // One key is enough, because an exercise shows no record screen before the prompt.
    run.Keys({CharKey('R')});
    Outcome outcome = run.Run();
    ASSERT_TRUE(outcome.ended.has_value());
    EXPECT_EQ(outcome.ended->arguments, options);
}

TEST(EvaluationFlow, KeysTypedBeforeThePromptAreDiscarded) {
    EvaluatorRun run;
    run.io.PushKey(CharKey('R'));  // already in the buffer when the program starts
    Outcome outcome = run.Run();
    // Had the R survived, the program would have been replaced by the simulator. A key pushed
    // straight into the buffer is dropped before the prompt, while keys given through Keys, as in
    // the tests above, reach it.
    EXPECT_TRUE(outcome.outOfKeys);
}

// Looks at the same cells as the record screen's layout test, which expects colours 12 and 11
// there.
TEST(EvaluationFlow, MonochromeDisplayUsesGrey) {
    EvaluatorRun run(false);
    run.WriteRun(CompletedRun());
    ASSERT_TRUE(run.Run().outOfKeys);                        // stopped at the first record screen
    EXPECT_EQ(run.io.screen.AttrAt(4, 5), MakeAttr(7, 0));   // the box in grey, not red
    EXPECT_EQ(run.io.screen.AttrAt(10, 9), MakeAttr(7, 0));  // the text in grey, not cyan
}

// prepare puts an obstacle in the way before the program starts. It is a plain function pointer,
// so the lambdas in the table cannot capture anything.
struct FailureCase {
    const char* name;
    void (*prepare)();
    std::string message;
    bool runFileKept;
};

// A directory under a file's name makes opening that file fail. The line number in the message
// tells the two apart: 32 for the high scores, 31 for the run file. In the second case runFileKept
// refers to the directory itself, which must still be there afterwards.
TEST(EvaluationFlow, FileFailuresEndOnTheErrorScreen) {
    const FailureCase cases[] = {
        {"high-score file is a directory", [] { std::filesystem::create_directory("TALVERN.DAT"); },
         "Path/File Access Error, Error = 75 at Line 32. ", true},
        {"run file is a directory", [] { std::filesystem::create_directory("TALVERNS.COR"); },
         "Path/File Access Error, Error = 75 at Line 31. ", true},
    };
    for (const FailureCase& c : cases) {
        EvaluatorRun run;
        // The second case needs the name free for its directory.
        if (std::string(c.name) != "run file is a directory") run.WriteRun(CompletedRun());
        c.prepare();
        Outcome outcome = run.Run();
        ASSERT_TRUE(outcome.ended.has_value()) << c.name;
        EXPECT_EQ(outcome.ended->kind, ProgramEnded::Kind::Exited) << c.name;
        EXPECT_EQ(outcome.ended->status, 1) << c.name;
        // The message is centred by its length, trailing blank included: 47 characters give 38 -
        // 23 = 15, and the text starts two columns further on, in column 17.
        const int column = 38 - static_cast<int>(c.message.size()) / 2;
        EXPECT_EQ(run.Row(12, column + 2, static_cast<int>(c.message.size())), c.message) << c.name;
        EXPECT_EQ(run.Row(10, 31, 18), "***** ERROR! *****") << c.name;
        EXPECT_EQ(std::filesystem::exists("TALVERNS.COR"), c.runFileKept) << c.name;
    }
}

// All three records are broken, but the save fails before the first record screen, so the program
// ends without asking for a key. The old file must survive complete, not cut short by the failed
// write.
TEST(EvaluationFlow, FailedRecordWriteKeepsTheOldRecordsAndTheRunFile) {
    EvaluatorRun run;
    run.WriteRun(CompletedRun());
    ASSERT_EQ(common::WriteHighScores({10, 20, 30}), platform::FileError::None);
    Outcome outcome;
    {
        // Four bytes are too few for the twelve of a record file. The run file and the old records
        // are written before the limit is set, and the block ends its lifetime before the records
        // are read back.
        testing_files::FileSizeLimit full(4);
        outcome = run.Run();
    }
    ASSERT_TRUE(outcome.ended.has_value());
    common::HighScores best;
    common::ReadHighScores(best);
    EXPECT_EQ(best, (common::HighScores{10, 20, 30}));
    // Centred by the same rule as above: 33 characters give 38 - 16 + 2 = 24.
    EXPECT_EQ(run.Row(12, 24, 33), "Disk Full, Error = 61 at Line 81.");
    EXPECT_TRUE(std::filesystem::exists("TALVERNS.COR")) << "the run is judged again next time";
}

}  // namespace
