// The ready exercises graded: the automatic controller's run of each, as --headless runs it,
// passes; a run whose rods are pulled out and left does not.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grading/Grade.h"
#include "simulator/Exercise.h"
#include "simulator/Headless.h"
#include "simulator/SessionRecording.h"
#include "support/ScratchDirectory.h"

namespace {

std::string ReadyExercise(const std::string& name) { return std::string(TALVERN_SCENARIOS_DIR) + "/" + name + ".toml"; }

struct Graded {
    grading::Criteria criteria;
    grading::Grade grade;
};

// The exercise run without a screen, from its start; `script` acts on the plant before each
// pass (nobody at the desk when it does nothing).
Graded GradeRun(const std::string& name, const std::function<void(plant::UnattendedRun&)>& script = {}) {
    simulator::Options o;
    o.scenarioFile = ReadyExercise(name);
    simulator::Exercise e;
    EXPECT_EQ(simulator::ReadExercise(o, e), "");
    plant::UnattendedRun run = simulator::UnattendedExercise(e, 0, simulator::kDefaultRunDays);
    simulator::SessionRecording recording = simulator::StartRecording(run);
    if (script) {
        // One pass at a time, the script before each.
        for (;;) {
            script(run);
            const int64_t passes = run.passes;
            const simulator::HeadlessSummary s = simulator::FinishHeadless(
                run, 0, nullptr, nullptr, [passes](const plant::UnattendedRun& r) { return r.passes > passes; },
                &recording);
            if (s.outcome != plant::RunOutcome::PassLimit || run.plant.day > run.plant.runLength) break;
        }
    } else {
        simulator::FinishHeadless(run, 0, nullptr, nullptr, {}, &recording);
    }
    return {e.scenario->criteria, grading::GradeSession(e.scenario->criteria, recording.record)};
}

std::string Shown(const Graded& g) { return simulator::GradeReport(g.criteria, g.grade); }

TEST(ExerciseGrades, TheControllersRunOfEachReadyExercisePasses) {
    for (const char* name : {"loss-of-coolant", "pump-failure", "refuelling-due", "damaged-plant", "hot-full-power"}) {
        SCOPED_TRACE(name);
        const Graded g = GradeRun(name);
        ASSERT_FALSE(g.criteria.criteria.empty());
        EXPECT_TRUE(g.grade.passed) << Shown(g);
    }
}

// The bad run: the plant taken off the controller at the start and the rods pulled all the
// way out and left there.
TEST(ExerciseGrades, RodsPulledOutAndLeftFailEachReadyExercise) {
    const auto rodsOut = [](plant::UnattendedRun& run) {
        run.plant.autoControl = false;
        run.plant.rodPosition = 100;
    };
    struct Case {
        const char* name;
        const char* missed;  // a criterion the run does not meet
    };
    const Case cases[] = {
        {"loss-of-coolant", "rods-in"}, {"pump-failure", "core-cool"},  {"refuelling-due", "refuelled"},
        {"damaged-plant", "repaired"},  {"hot-full-power", "hold-demand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Graded g = GradeRun(c.name, rodsOut);
        EXPECT_FALSE(g.grade.passed) << Shown(g);
        bool named = false;
        for (size_t i = 0; i < g.criteria.criteria.size(); ++i) {
            if (g.criteria.criteria[i].id == c.missed) {
                named = true;
                EXPECT_NE(g.grade.results[i].outcome, grading::Outcome::Met) << c.missed;
            }
        }
        EXPECT_TRUE(named) << c.missed;
    }
}

// --headless --scenario prints the grade of its run after the summary line: the same grade.
TEST(ExerciseGrades, TheHeadlessExercisePrintsItsGrade) {
    testing_files::ScratchDirectory dir;
    simulator::Options o;
    o.headless = true;
    o.scenarioFile = ReadyExercise("loss-of-coolant");
    simulator::Exercise e;
    ASSERT_EQ(simulator::ReadExercise(o, e), "");
    testing::internal::CaptureStdout();
    const int status = simulator::HeadlessMain(o, e);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    const std::string report = Shown(GradeRun("loss-of-coolant"));
    ASSERT_NE(out.find('\n'), std::string::npos);
    EXPECT_EQ(out.substr(out.find('\n') + 1), report);
    EXPECT_EQ(report.substr(0, report.find('\n')), "grade 100.0, pass mark 75.0: PASSED");
}

}  // namespace
