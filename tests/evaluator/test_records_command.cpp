// The history and the class table on the command line, read from an SQLite records file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "evaluator/RecordsCommand.h"
#include "platform/Files.h"
#include "support/ScratchDirectory.h"
#include "trainees/RecordStore.h"

namespace {

using evaluator::RunRecordsCommand;

// A judged session of `trainee`, the n-th of the day, graded when `grade` is given.
trainees::SessionRecord Session(const std::string& trainee, int n, const std::string& className,
                                const std::string& exercise, std::optional<double> grade, bool passed) {
    // The run id is made of the first eight bytes of the name and n in the last byte, so sessions
    // 1, 3 and 4 of Grace get three different ids.
    uint8_t bytes[16] = {};
    for (size_t i = 0; i < trainee.size() && i < 8; ++i) bytes[i] = static_cast<uint8_t>(trainee[i]);
    bytes[15] = static_cast<uint8_t>(n);
    trainees::SessionRecord r;
    r.runId = trainees::RunIdFromBytes(bytes);
    r.trainee = trainee;
    r.className = className;
    r.startedUtc = "2027-01-02T08:00:00Z";
    // n is the last digit of the minute, so it has to stay within 0 to 9; 4 gives 09:04.
    r.endedUtc = "2027-01-02T09:0" + std::to_string(n) + ":00Z";
    r.programVersion = "1.0.0";
    r.verdictNumber = 3;
    r.verdictTitle = "Plant shut down safely";
    // The fraction shows that the history prints whole points: 36862.4 + 1 is 36863.4 and appears
    // as 36863.
    r.score = 36862.4 + n;
    if (!exercise.empty()) {
        r.start = trainees::StartKind::Scenario;
        r.startFile = exercise;
        r.exercise = exercise;
    }
    if (grade) r.grade = trainees::Grade{*grade, passed, {}};
    return r;
}

// A failed ASSERT leaves only this function, and the calling test goes on. The store is destroyed
// on return, before the command under test opens the same file.
void Keep(const std::string& location, const std::vector<trainees::SessionRecord>& records) {
    std::unique_ptr<trainees::RecordStore> store;
    ASSERT_TRUE(trainees::OpenRecordStore(location, {}, store).Ok());
    for (const trainees::SessionRecord& r : records) {
        bool already = false;
        ASSERT_TRUE(store->Store(r, already).Ok());
    }
}

// Takes only text ended by a newline, so a last line that lacks its newline is dropped and shows
// up as a wrong count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) lines.push_back(text.substr(from, nl - from));
    return lines;
}

TEST(RecordsCommand, HistoryListsTheTraineesSessionsOldestFirst) {
    testing_files::ScratchDirectory dir;
    // The command below gives no --records, so the sessions must be in its default file. Linus
    // shares class and exercise with Grace, so only the name can keep his session out.
    Keep("TALVERN.DB", {Session("Grace", 1, "Reactor 1", "leak.toml", 72.5, true),
                        Session("Linus", 2, "Reactor 1", "leak.toml", 40.0, false),
                        Session("Grace", 3, "", "", std::nullopt, false),
                        Session("Grace", 4, "Reactor 1", "leak.toml", 41.0, false)});
    const evaluator::CommandOutcome got = RunRecordsCommand({"--history", "Grace"});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.err, "");
    const std::vector<std::string> lines = Lines(got.out);
    ASSERT_EQ(lines.size(), 5u) << got.out;
    EXPECT_EQ(lines[0], "Sessions of Grace (3)");
    EXPECT_EQ(lines[1].substr(0, 11), "Ended (UTC)");
    // The seconds are dropped. The verdict title has 22 characters and is cut to 19 and a "~",
    // which fills its column of 20, so the grade follows without a space.
    EXPECT_EQ(lines[2], "2027-01-02 09:01 leak.toml           Plant shut down saf~72.5   yes     36863");
    // A session without a grade shows "-" for both the grade and the pass, not 0 and "no".
    EXPECT_EQ(lines[3], "2027-01-02 09:03 (cold start)        Plant shut down saf~-      -       36865");
    EXPECT_EQ(lines[4], "2027-01-02 09:04 leak.toml           Plant shut down saf~41.0   no      36866");
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

TEST(RecordsCommand, ClassTableHasBestAndLastGradeOfEachTraineeAndExercise) {
    testing_files::ScratchDirectory dir;
    // Grace's two sessions must fold into one row, and Ada's must stay out because her class
    // differs, although the exercise is the same.
    Keep("class.db", {Session("Grace", 1, "Reactor 1", "leak.toml", 72.5, true),
                      Session("Linus", 2, "Reactor 1", "leak.toml", 40.0, false),
                      Session("Grace", 4, "Reactor 1", "leak.toml", 41.0, false),
                      Session("Ada", 5, "Reactor 2", "leak.toml", 90.0, true)});
    const evaluator::CommandOutcome got = RunRecordsCommand({"--class", "Reactor 1", "--records", "class.db"});
    EXPECT_EQ(got.status, 0);
    const std::vector<std::string> lines = Lines(got.out);
    ASSERT_EQ(lines.size(), 4u) << got.out;
    EXPECT_EQ(lines[0], "Class Reactor 1 (2 rows)");
    // The best and the last grade come from different sessions. The row says yes although the last
    // one failed, so a later failure does not undo a pass.
    EXPECT_EQ(lines[2], "Grace               leak.toml           72.5   41.0   yes     2");
    EXPECT_EQ(lines[3], "Linus               leak.toml           40.0   40.0   no      1");
}

TEST(RecordsCommand, NoRecordsIsOneLineAndCreatesNothing) {
    testing_files::ScratchDirectory dir;
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"--history", "Grace"}, "TALVERN.002: no sessions of Grace in TALVERN.DB\n"},
        {{"--class", "Reactor 1"}, "TALVERN.002: no sessions of class Reactor 1 in TALVERN.DB\n"},
        {{"--class"}, "TALVERN.002: no sessions without a class in TALVERN.DB\n"},
    };
    for (const auto& c : cases) {
        const evaluator::CommandOutcome got = RunRecordsCommand(c.arguments);
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.out, c.said);
        EXPECT_FALSE(platform::NameTaken("TALVERN.DB"));
    }
    // Now the file exists but holds a session of another trainee in another class. The bare
    // --class still finds nothing, since it asks for sessions without a class and this one has
    // Reactor 2.
    Keep("TALVERN.DB", {Session("Linus", 1, "Reactor 2", "", std::nullopt, false)});
    for (const auto& c : cases) EXPECT_EQ(RunRecordsCommand(c.arguments).out, c.said);
}

// Status 2 means the arguments were refused, status 1 that the records could not be read, here
// because the file is plain text and not SQLite.
TEST(RecordsCommand, WrongArgumentsAndUnreadableRecordsAreRefused) {
    testing_files::ScratchDirectory dir;
    { FILE* f = std::fopen("notes.txt", "w"); std::fputs("the trainer's notes\n", f); std::fclose(f); }
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string said;
    } cases[] = {
        {{"--history"}, 2, "--history needs a trainee's name"},
        {{"--history", "Grace", "Linus"}, 2, "'Linus' is a name too many"},
        {{"--history", "Grace", "--since", "2027-01-01"}, 2, "unknown option '--since'"},
        {{"--history", "Grace", "--records"}, 2, "--records needs a value"},
        {{"--class", "--records=a.db", "--records", "b.db"}, 2, "--records is given twice"},
        {{"--history", std::string(41, 'x')}, 2, "the trainee's name"},
        {{"--class", "Re\x01"}, 2, "the class's name"},
        {{"--history", "Grace", "--records", "notes.txt"}, 1, "notes.txt: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const evaluator::CommandOutcome got = RunRecordsCommand(c.arguments);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.out, "");
        EXPECT_EQ(got.err.rfind("TALVERN.002: ", 0), 0u) << got.err;
        EXPECT_NE(got.err.find(c.said), std::string::npos) << got.err;
        // The first newline must be the last character, which rules out a second line. For an
        // empty text both sides would be npos, but the prefix check above already fails on that.
        EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line";
    }
}

}  // namespace
