// The judged session in the trainee records: stored once as part of the hand-over, or left
// waiting with its run file when the records cannot take it, and then stored at the next
// start under the same run id.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EvaluatorRun.h"
#include "RunLogText.h"
#include "common/RunFile.h"
#include "evaluator/SessionStore.h"
#include "platform/Identity.h"
#include "platform/testing/TestPlatform.h"
#include "support/ScratchDirectory.h"
#include "trainees/RecordStore.h"

namespace {

using evaluator_testing::RecordRun;

// One evaluation in the working directory the test is in, to the exit prompt; its screen
// rows as the program left them.
struct Judged {
    std::vector<std::string> rows;  // rows[r] is row r (1 to 25)
    bool atPrompt = false;
};
Judged Judge(const std::vector<std::string>& simulatorOptions) {
    platform::TestPlatform io;
    for (int i = 0; i < 3; ++i) io.PushKey(platform::CharKey(' '), 1.0 + i);
    Judged judged;
    try {
        evaluator::RunEvaluation(io, simulatorOptions);
    } catch (const platform::OutOfKeys&) {
        judged.atPrompt = true;
    } catch (const platform::ProgramEnded&) {
    }
    judged.rows.push_back("");
    for (int r = 1; r <= platform::kRows; ++r) judged.rows.push_back(io.screen.Text(r));
    return judged;
}

std::vector<trainees::SessionRecord> Stored(const std::string& location, const std::string& trainee) {
    std::unique_ptr<trainees::RecordStore> store;
    const trainees::StoreStatus opened = trainees::OpenRecordStore(location, {}, store);
    EXPECT_TRUE(opened.Ok()) << opened.text;
    std::vector<trainees::SessionRecord> records;
    if (opened.Ok()) {
        EXPECT_TRUE(store->History(trainee, records).Ok());
    }
    return records;
}

std::string FileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pending file's run id (its third line).
std::string PendingRunId() {
    std::istringstream in(FileText(evaluator::kPendingRecordFile));
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(in, line);
    return line;
}

TEST(SessionStore, AJudgedRunIsStoredWithWhoRanItAndWhatTheEvaluationSaw) {
    testing_files::ScratchDirectory dir;
    common::RunRecord run = RecordRun();
    run.elapsedSeconds = 3725.0f;
    run.maintenanceCount = 2;
    run.refuelCount = 1;
    ASSERT_EQ(common::WriteRunFile(run), platform::FileError::None);
    const Judged judged = Judge({"--failures", "--seed", "77", "--trainee=Ada Byron", "--class", "Night 3",
                                 "--log=run.csv", "--written-log", "run-2.csv"});
    ASSERT_TRUE(judged.atPrompt);

    const std::vector<trainees::SessionRecord> records = Stored(evaluator::kDefaultRecords, "Ada Byron");
    ASSERT_EQ(records.size(), 1u);
    const trainees::SessionRecord& r = records[0];
    EXPECT_EQ(r.runId.size(), 36u);
    EXPECT_EQ(r.className, "Night 3");
    EXPECT_EQ(r.start, trainees::StartKind::Cold);
    EXPECT_EQ(r.seed, 77);
    EXPECT_TRUE(r.failures);
    EXPECT_EQ(r.days, 1000);
    EXPECT_EQ(r.score, 150000.0);
    EXPECT_EQ(r.powerMwh, 9000000.0);
    EXPECT_EQ(r.profit, 2000000.0);
    EXPECT_EQ(r.outages, 3);
    EXPECT_FALSE(r.verdictTitle.empty());
    EXPECT_GT(r.verdictNumber, 0);
    // The log that was really written, and the report the evaluation writes beside it.
    EXPECT_EQ(r.log.path, "run-2.csv");
    EXPECT_EQ(r.report.path, "run-2.html");
    // The start is the end less the run's elapsed time (1:02:05).
    EXPECT_EQ(r.startedUtc, platform::UtcBefore(r.endedUtc, 3725)) << r.startedUtc << " " << r.endedUtc;
    EXPECT_FALSE(std::filesystem::exists(common::kRunFile));
    EXPECT_FALSE(std::filesystem::exists(evaluator::kPendingRecordFile));
    // Nothing on the bottom line: the store went through.
    EXPECT_EQ(judged.rows[25], std::string(80, ' '));
}

// An exercise with criteria is stored with its grade: the total, PASSED or not, and each
// criterion's result as the grade screen shows it (scores in percent).
TEST(SessionStore, AGradedExerciseIsStoredWithItsGrade) {
    testing_files::ScratchDirectory dir;
    ASSERT_EQ(common::WriteRunFile(RecordRun()), platform::FileError::None);
    std::ofstream("drill.toml") << "format = 1\ntitle = \"Drill\"\npass_mark = 60\n"
                                   "[[criterion]]\nid = \"cool\"\ntitle = \"Core at most 600\"\nkind = \"limit\"\n"
                                   "parameter = \"core_temp\"\nmax = 600\n"
                                   "[[criterion]]\nid = \"no-meltdown\"\ntitle = \"No meltdown\"\nkind = \"never\"\n"
                                   "ending = \"meltdown\"\n";
    std::vector<report_testing::Hour> hours = report_testing::Hours(4);
    hours[2].core = 650;  // one hour of four outside the limit
    std::ofstream("run.csv") << report_testing::LogText(hours);
    const Judged judged = Judge({"--scenario", "drill.toml", "--trainee", "Grace", "--log", "run.csv"});
    ASSERT_TRUE(judged.atPrompt);
    const std::vector<trainees::SessionRecord> records = Stored(evaluator::kDefaultRecords, "Grace");
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(records[0].grade.has_value());
    const trainees::Grade& g = *records[0].grade;
    ASSERT_EQ(g.criteria.size(), 2u);
    EXPECT_EQ(g.criteria[0].id, "cool");
    EXPECT_EQ(g.criteria[0].outcome, trainees::CriterionOutcome::NotMet);
    EXPECT_EQ(g.criteria[1].id, "no-meltdown");
    EXPECT_EQ(g.criteria[1].outcome, trainees::CriterionOutcome::Met);
    EXPECT_EQ(g.criteria[1].score, 100.0);
    EXPECT_FALSE(g.passed);
    EXPECT_LT(g.total, 60.0);
}

// Records that cannot take the session leave it waiting with its run file; the verdict and
// the summary are on the screen and the bottom line says why. The next start stores it with
// the run id and the trainee of the first judgement, and a later one stores nothing again.
TEST(SessionStore, ASessionTheRecordsCannotTakeWaitsAndIsStoredOnceLater) {
    const struct {
        const char* name;
        std::string location;
        const char* said;  // a part of the bottom line
    } cases[] = {
        {"server that cannot be reached", "postgresql:///talvern?host=/nonexistent-talvern-socket&connect_timeout=2",
         "Record not stored yet: "},
        {"file that is not ours", "notes.txt", "notes.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_files::ScratchDirectory dir;
        { std::ofstream("notes.txt") << "the trainer's notes\n"; }
        ASSERT_EQ(common::WriteRunFile(RecordRun()), platform::FileError::None);
        const Judged first = Judge({"--trainee", "Grace", "--records", c.location});
        ASSERT_TRUE(first.atPrompt);
        EXPECT_NE(first.rows[25].find(c.said), std::string::npos) << first.rows[25];
        EXPECT_NE(first.rows[2].find_first_not_of(' '), std::string::npos) << "the verdict is shown";
        EXPECT_NE(first.rows[22].find("Final Score"), std::string::npos) << "the summary is shown";
        EXPECT_NE(first.rows[24].find("Restart Simulation"), std::string::npos) << "so is the exit prompt";
        EXPECT_TRUE(std::filesystem::exists(common::kRunFile)) << "the run waits";
        EXPECT_EQ(FileText("notes.txt"), "the trainer's notes\n") << "nothing written to it";
        const std::string runId = PendingRunId();
        ASSERT_EQ(runId.size(), 36u);

        // The next start: another trainee is at the desk, the records are reachable.
        const Judged second = Judge({"--trainee", "Someone Else"});
        ASSERT_TRUE(second.atPrompt);
        EXPECT_EQ(second.rows[25], std::string(80, ' '));
        const std::vector<trainees::SessionRecord> records = Stored(evaluator::kDefaultRecords, "Grace");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].runId, runId);
        EXPECT_TRUE(Stored(evaluator::kDefaultRecords, "Someone Else").empty());
        EXPECT_FALSE(std::filesystem::exists(common::kRunFile));
        EXPECT_FALSE(std::filesystem::exists(evaluator::kPendingRecordFile));
    }
}

// A run file judged again after its record was stored (the evaluation ended between the
// store and the run file's removal) keeps its one record.
TEST(SessionStore, TheSameRunJudgedAgainIsNotStoredTwice) {
    testing_files::ScratchDirectory dir;
    ASSERT_EQ(common::WriteRunFile(RecordRun()), platform::FileError::None);
    ASSERT_TRUE(Judge({"--trainee", "Linus"}).atPrompt);
    ASSERT_EQ(Stored(evaluator::kDefaultRecords, "Linus").size(), 1u);
    // A new run of the same figures is another session.
    ASSERT_EQ(common::WriteRunFile(RecordRun()), platform::FileError::None);
    ASSERT_TRUE(Judge({"--trainee", "Linus"}).atPrompt);
    const std::vector<trainees::SessionRecord> records = Stored(evaluator::kDefaultRecords, "Linus");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].runId, records[1].runId);
}

}  // namespace
