// The ready exercises graded: the automatic controller's run of each, as --headless runs it,
// passes; a run whose rods are pulled out and left does not.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "evaluator/ExerciseGrade.h"
#include "evaluator/RunLogReader.h"
#include "grading/Grade.h"
#include "grading/LogRecord.h"
#include "simulator/Exercise.h"
#include "simulator/Headless.h"
#include "simulator/Launch.h"
#include "simulator/RunLog.h"
#include "support/ScratchDirectory.h"

namespace {

std::string ReadyExercise(const std::string& name) { return std::string(TALVERN_SCENARIOS_DIR) + "/" + name + ".toml"; }

struct Graded {
    grading::Criteria criteria;
    grading::Grade grade;
    grading::SessionRecord record;
};

// The exercise run without a screen, from its start; `script` acts on the plant before each
// pass (nobody at the desk when it does nothing).
Graded GradeRun(const std::string& name, const std::function<void(plant::UnattendedRun&)>& script = {},
                simulator::RunLog* log = nullptr) {
    simulator::Options o;
    o.scenarioFile = ReadyExercise(name);
    simulator::Exercise e;
    EXPECT_EQ(simulator::ReadExercise(o, e), "");
    plant::UnattendedRun run = simulator::UnattendedExercise(e, 0, simulator::kDefaultRunDays);
    grading::LogRecording recording;
    if (script) {
        // One pass at a time, the script before each.
        for (;;) {
            script(run);
            const int64_t passes = run.passes;
            const simulator::HeadlessSummary s = simulator::FinishHeadless(
                run, 0, log, nullptr, [passes](const plant::UnattendedRun& r) { return r.passes > passes; },
                &recording);
            if (s.outcome != plant::RunOutcome::PassLimit || run.plant.day > run.plant.runLength) break;
        }
    } else {
        simulator::FinishHeadless(run, 0, log, nullptr, {}, &recording);
    }
    return {e.scenario->criteria, grading::GradeSession(e.scenario->criteria, recording.record), recording.record};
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

// What happened to the plant is recorded at its hour: the repair outage of the
// damaged plant is forced, a refuelling is not; the meltdown of a run
// whose rods are pulled out is at its hour.
TEST(ExerciseGrades, TheRecordHasWhatHappenedToThePlantAtItsHour) {
    const auto first = [](const grading::SessionRecord& r, grading::Ending ending) -> std::optional<grading::Moment> {
        for (const grading::Happening& h : r.happenings) {
            if (h.ending == ending) return h.at;
        }
        return std::nullopt;
    };
    const Graded damaged = GradeRun("damaged-plant");
    const std::optional<grading::Moment> repair = first(damaged.record, grading::Ending::ForcedOutage);
    ASSERT_TRUE(repair);
    EXPECT_LT(repair->day, 130);

    const Graded refuelled = GradeRun("refuelling-due");
    const std::optional<grading::Moment> forced = first(refuelled.record, grading::Ending::ForcedOutage);
    EXPECT_TRUE(!forced || forced->day > 260) << forced->day;
    EXPECT_FALSE(first(refuelled.record, grading::Ending::Meltdown));

    const Graded melted = GradeRun("hot-full-power", [](plant::UnattendedRun& run) {
        run.plant.autoControl = false;
        run.plant.rodPosition = 100;
    });
    const std::optional<grading::Moment> meltdown = first(melted.record, grading::Ending::Meltdown);
    ASSERT_TRUE(meltdown);
    EXPECT_EQ(melted.record.hours.back().at, *meltdown);
    EXPECT_GE(melted.record.hours.back().values[static_cast<size_t>(grading::Parameter::CoreTemp)], 1500);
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
        {"loss-of-coolant", "rods-in"}, {"pump-failure", "core-cool"},     {"refuelling-due", "refuelled"},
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

// The evaluation grades a session from the log it wrote: the grade the run without a screen
// gave it, figure for figure, for runs that pass, miss a task, melt down and go through a
// forced outage.
TEST(ExerciseGrades, TheGradeFromTheWrittenLogIsTheGradeOfTheRun) {
    const auto rodsOut = [](plant::UnattendedRun& run) {
        run.plant.autoControl = false;
        run.plant.rodPosition = 100;
    };
    struct Case {
        const char* name;
        bool rodsOut;
    };
    for (const Case& c : {Case{"loss-of-coolant", false}, Case{"loss-of-coolant", true}, Case{"damaged-plant", false},
                          Case{"hot-full-power", true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.rodsOut ? ", rods out" : ""));
        std::string text;
        simulator::RunLog log;
        ASSERT_EQ(log.Open([&text](const std::string& t) {
            text += t;
            return std::string();
        }),
                  "");
        const Graded g = c.rodsOut ? GradeRun(c.name, rodsOut, &log) : GradeRun(c.name, {}, &log);
        evaluator::RunLog read;
        const auto refusal = evaluator::ParseRunLog(text, read);
        ASSERT_FALSE(refusal) << "line " << refusal->line << ": " << refusal->reason;
        const grading::Grade fromLog = evaluator::GradeLog(g.criteria, read);
        EXPECT_EQ(simulator::GradeReport(g.criteria, fromLog), Shown(g));
        ASSERT_EQ(fromLog.results.size(), g.grade.results.size());
        for (size_t i = 0; i < fromLog.results.size(); ++i) {
            EXPECT_EQ(fromLog.results[i].outcome, g.grade.results[i].outcome) << i;
            EXPECT_EQ(fromLog.results[i].score, g.grade.results[i].score) << i;
            EXPECT_EQ(fromLog.results[i].at, g.grade.results[i].at) << i;
        }
        EXPECT_EQ(fromLog.total, g.grade.total);
        EXPECT_EQ(fromLog.passed, g.grade.passed);
    }
}

// --headless --scenario prints the grade of its run after the summary line: the same grade
// as the run graded here.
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
    // The exercise's event and outage lines, the summary line, then the grade.
    const size_t grade = out.find("\ngrade ");
    ASSERT_NE(grade, std::string::npos) << out;
    EXPECT_EQ(out.substr(grade + 1), report);
    EXPECT_EQ(report.substr(0, report.find('\n')), "grade 100.0, pass mark 75.0: PASSED");
}

std::unique_ptr<platform::Platform> NoPlatform() { throw std::runtime_error("the platform must not be created"); }

struct Ran {
    int status;
    std::string out;
    std::string err;
};

// The program as the command line on a manual's line names it ("TALVERN.001 ...").
Ran RunCommandOn(const std::string& line) {
    const size_t at = line.find("TALVERN.001 ");
    EXPECT_NE(at, std::string::npos) << line;
    std::istringstream words(line.substr(at + 12));
    std::vector<std::string> arguments;
    for (std::string word; words >> word;) arguments.push_back(word);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = simulator::SimulatorMain(arguments, &NoPlatform);
    std::string out = testing::internal::GetCapturedStdout();
    return {status, out, testing::internal::GetCapturedStderr()};
}

// A bad criterion stops the program before the screen is taken, in the control room and
// without a screen alike: one line, status 2.
TEST(ExerciseGrades, ABadCriterionIsRefusedBeforeTheScreenIsTaken) {
    testing_files::ScratchDirectory dir;
    std::ofstream("bad.toml", std::ios::binary) << "title = \"Drill\"\npass_mark = 50\n[[event]]\nid = \"leak\"\n"
                                                   "day = 3\nhour = 1\nkind = \"loss-of-coolant\"\n[[criterion]]\n"
                                                   "id = \"a\"\ntitle = \"A\"\nkind = \"task\"\ncue = \"leak\"\n"
                                                   "action = \"SCRAM NOW\"\nwithin_hours = 1\n";
    for (const char* command : {"TALVERN.001 --scenario bad.toml", "TALVERN.001 --headless --scenario bad.toml"}) {
        SCOPED_TRACE(command);
        const Ran ran = RunCommandOn(command);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.err, "TALVERN.001: bad.toml: line 13: criterion 1: action \"SCRAM NOW\" is not a command\n");
        EXPECT_EQ(ran.out, "");
    }
}

// The manual's worked example of a graded exercise, played as written: its commands run, its
// scenario written as it stands, and the lines it says are printed printed.
TEST(ExerciseGrades, TheManualsGradedExerciseWorksAsWritten) {
    testing_files::ScratchDirectory dir;
    std::ifstream in(std::string(TALVERN_DOCS_DIR) + "/TALVERN.DOC", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    size_t i = 0;
    while (i < lines.size() && lines[i] != "Grading an exercise, step by step:") ++i;
    ASSERT_LT(i + 4, lines.size()) << "the example is in the manual";

    ASSERT_TRUE(lines[i + 1].starts_with(" 1. ")) << lines[i + 1];
    ASSERT_EQ(RunCommandOn(lines[i + 1]).status, 0);

    ASSERT_TRUE(lines[i + 2].starts_with(" 2. ")) << lines[i + 2];
    std::string file = lines[i + 2].substr(lines[i + 2].rfind(' ') + 1);
    file.pop_back();  // the colon
    std::string toml;
    size_t j = i + 3;
    for (; j < lines.size() && lines[j].starts_with("      "); ++j) toml += lines[j].substr(6) + "\n";
    std::ofstream(file, std::ios::binary) << toml;

    ASSERT_LT(j + 2, lines.size());
    ASSERT_TRUE(lines[j].starts_with(" 3. ")) << lines[j];
    const Ran tried = RunCommandOn(lines[j]);
    EXPECT_EQ(tried.status, 0);
    // The quoted lines, each a line of what the run printed.
    std::vector<std::string> said;
    for (const std::string& line : {lines[j + 1], lines[j + 2]}) {
        for (size_t open = line.find('"'); open != std::string::npos;
             open = line.find('"', line.find('"', open + 1) + 1)) {
            said.push_back(line.substr(open + 1, line.find('"', open + 1) - open - 1));
        }
    }
    ASSERT_EQ(said.size(), 2u);
    for (const std::string& text : said) EXPECT_NE(tried.out.find("\n" + text + "\n"), std::string::npos) << tried.out;
}

}  // namespace
