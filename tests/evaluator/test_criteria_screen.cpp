// The grade of an exercise with criteria in the evaluation: its own screen after the verdict
// and the summary, made from the scenario the options name and the log the run wrote.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "EvaluatorRun.h"
#include "RunLogText.h"
#include "evaluator/CriteriaScreen.h"
#include "evaluator/ExerciseGrade.h"

namespace {

using evaluator_testing::EvaluatorRun;
using platform::Colour;
using platform::MakeAttr;

// Three criteria: a core limit crossed at 03:00 (not met), a task cued then and never done
// (not met), no meltdown (met): a third of the weight, under the pass mark.
const char* const kDrill = R"(format = 1
title = "Drill"
pass_mark = 75

[[criterion]]
id = "core-limit"
title = "Core at most 600 degrees"
kind = "limit"
parameter = "core_temp"
max = 600

[[criterion]]
id = "rods-in"
title = "Rods in within 2 hours of a hot core"
kind = "task"
cue = "core_temp >= 600"
action = "rods_pct >= 90"
within_hours = 2

[[criterion]]
id = "no-meltdown"
title = "No meltdown"
kind = "never"
ending = "meltdown"
)";

std::vector<report_testing::Hour> HotHourAtThree() {
    std::vector<report_testing::Hour> hours = report_testing::Hours(6);
    hours[3].core = 650;
    return hours;
}

struct GradedRun : EvaluatorRun {
    explicit GradedRun(bool colour = true, bool withLog = true) : EvaluatorRun(colour) {
        std::ofstream("drill.toml") << kDrill;
        simulatorOptions = {"--scenario", "drill.toml"};
        if (withLog) {
            std::ofstream("run-2.csv") << report_testing::LogText(HotHourAtThree());
            simulatorOptions.insert(simulatorOptions.end(), {"--log", "run.csv", "--written-log", "run-2.csv"});
        }
    }
    // The text at a row and column, as long as the text expected.
    std::string At(int row, int column, const std::string& expected) const {
        return Row(row, column, static_cast<int>(expected.size()));
    }
    int Fg(int row, int column) const { return platform::AttrForeground(io.screen.AttrAt(row, column)); }
};

TEST(CriteriaScreen, FollowsTheSummaryWithEachCriterionTheTotalAndTheVerdict) {
    GradedRun run;
    // No key yet: the summary stands as for any run, with its own exit prompt.
    ASSERT_TRUE(run.Run().outOfKeys);
    EXPECT_EQ(run.Row(10, 14, 29), "              Days Simulated:");
    EXPECT_EQ(run.Row(24, 7, 65), "Press <ESC> to Return to DOS , or Press <R> to Restart Simulation");

    // Its Esc brings the grade, which waits for the choice again.
    GradedRun graded;
    graded.Keys({platform::CharKey(platform::kEsc)});
    ASSERT_TRUE(graded.Run().outOfKeys);  // waiting at the exit prompt under the grade
    EXPECT_EQ(graded.Row(2, 23, 36), "Exercise Graded Against Its Criteria");
    EXPECT_EQ(graded.Row(4, 2, 1), "\xC9");  // the double frame
    EXPECT_EQ(graded.Row(21, 79, 1), "\xBC");
    const std::string rows[] = {
        "Criterion                          Result              Score Hour         ",
        "Core at most 600 degrees           not met             0.00  day 1 03:00  ",
        "Rods in within 2 hours of a hot co not met             0.00               ",
        "No meltdown                        met                 1.00               ",
        "                                                                          ",
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(graded.At(5 + i, 4, rows[i]), rows[i]) << "row " << 5 + i;
    const std::string total = "Total: 33.3 of 100     Pass Mark: 75.0     NOT PASSED ";
    EXPECT_EQ(graded.At(22, 4, total), total);
    EXPECT_EQ(graded.Row(24, 7, 11), "Press <ESC>");
    // The results and the verdict in their colours, the figures bright.
    EXPECT_EQ(graded.Fg(6, 39), static_cast<int>(Colour::Yellow));
    EXPECT_EQ(graded.Fg(8, 39), static_cast<int>(Colour::LightGreen));
    EXPECT_EQ(graded.Fg(6, 59), static_cast<int>(Colour::White));
    EXPECT_EQ(graded.Fg(22, 47), static_cast<int>(Colour::LightRed));
    EXPECT_EQ(graded.Fg(4, 2), static_cast<int>(Colour::LightRed));
}

TEST(CriteriaScreen, AMonochromeDisplayShowsTheResultsInWhite) {
    GradedRun run(false);
    run.Keys({platform::CharKey(platform::kEsc)});
    ASSERT_TRUE(run.Run().outOfKeys);
    EXPECT_EQ(run.Fg(6, 39), static_cast<int>(Colour::White));
    EXPECT_EQ(run.Fg(8, 39), static_cast<int>(Colour::Grey));
    EXPECT_EQ(run.Fg(4, 2), static_cast<int>(Colour::Grey));
}

TEST(CriteriaScreen, WithoutALogTheExerciseIsUngraded) {
    GradedRun run(true, false);
    run.Keys({platform::CharKey('r')});
    ASSERT_TRUE(run.Run().outOfKeys);
    const std::string why = "Ungraded: the session kept no log (start it with --log FILE). ";
    EXPECT_EQ(run.At(6, 4, why), why);
    EXPECT_EQ(run.Row(22, 1, 80), std::string(80, ' '));
}

TEST(CriteriaScreen, ARunWithoutCriteriaHasNoGradeScreen) {
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
             {}, {"--log", "run.csv"}, {"--scenario", "plain.toml", "--log", "run.csv"}}) {
        EvaluatorRun run;
        std::ofstream("plain.toml") << "format = 1\ntitle = \"Plain\"\n";
        std::ofstream("run.csv") << report_testing::LogText(report_testing::Hours(3));
        run.simulatorOptions = options;
        ASSERT_TRUE(run.Run().outOfKeys);
        EXPECT_EQ(run.Row(24, 7, 11), "Press <ESC>");
    }
}

TEST(ExerciseGrade, TheOptionsNameTheScenarioAndTheLogWritten) {
    EXPECT_EQ(evaluator::ScenarioOption({"--scenario=a.toml", "--log", "x.csv"}), "a.toml");
    EXPECT_EQ(evaluator::WrittenLogOption({"--log", "x.csv"}), "x.csv");
    EXPECT_EQ(evaluator::WrittenLogOption({"--log=x.csv", "--written-log", "x-2.csv"}), "x-2.csv");
    EXPECT_EQ(evaluator::WrittenLogOption({"--scenario", "a.toml"}), "");
}

TEST(ExerciseGrade, ABadCriterionIsRefusedWithItsLine) {
    testing_files::ScratchDirectory dir;
    std::ofstream("bad.toml") << "pass_mark = 75\n\n[[criterion]]\nid = \"x\"\ntitle = \"X\"\nkind = \"sometimes\"\n";
    grading::Criteria criteria;
    const std::string refusal = evaluator::ReadScenarioCriteria("bad.toml", criteria);
    EXPECT_TRUE(refusal.starts_with("bad.toml: line ")) << refusal;
}

}  // namespace
