// The class report page: its content from a small records database, and the arguments it
// refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "evaluator/ClassReport.h"
#include "platform/Files.h"
#include "support/ScratchDirectory.h"
#include "trainees/RecordStore.h"

namespace {

// Checks the class report by filling a records database, running the command and searching the
// page it writes. Session makes one record and Keep stores a list of them in the database;
// RunClassReportCommand then finds them there and writes the HTML, which Read loads for the text
// searches. The files are named relative to the working directory, so each test makes its
// ScratchDirectory before anything else. The second test covers refused arguments and a report
// made without any records.
trainees::SessionRecord Session(const std::string& trainee, int n, const std::string& day, std::optional<double> grade,
                                bool passed, bool leakMet, const std::string& report) {
    uint8_t bytes[16] = {};
    // The run's id is made of the first eight characters of the name and, in the last byte, n. Two
    // sessions of one trainee therefore need different values of n, as Grace's 1 and 2.
    for (size_t i = 0; i < trainee.size() && i < 8; ++i) bytes[i] = static_cast<uint8_t>(trainee[i]);
    bytes[15] = static_cast<uint8_t>(n);
    trainees::SessionRecord r;
    r.runId = trainees::RunIdFromBytes(bytes);
    r.trainee = trainee;
    r.className = "Night <shift>";
    r.startedUtc = day + "T08:00:00Z";
    // n must be a single digit to give a valid time: 3 gives 09:03:00.
    r.endedUtc = day + "T09:0" + std::to_string(n) + ":00Z";
    r.programVersion = "1.0.0";
    r.verdictNumber = 3;
    r.verdictTitle = "Plant shut down safely";
    r.start = trainees::StartKind::Scenario;
    r.startFile = "leak.toml";
    r.exercise = "Leak drill";
    // Without a grade, passed and leakMet have no effect on the record.
    if (grade) {
        r.grade = trainees::Grade{*grade, passed, {}};
        r.grade->criteria.push_back({"leak", "Isolate the leak", leakMet ? trainees::CriterionOutcome::Met
                                                                           : trainees::CriterionOutcome::NotMet,
                                     leakMet ? 100.0 : 0.0, std::nullopt});
        // Met in each graded session, so the page's table of missed criteria must leave it out.
        r.grade->criteria.push_back({"temp", "Keep the core cool", trainees::CriterionOutcome::Met, 100.0, 4});
    }
    if (!report.empty()) r.report = {report, std::string(64, 'a')};
    return r;
}

// A failed ASSERT here returns from Keep only; the calling test records the failure and carries
// on. The store is released on return, before the command opens the same database.
void Keep(const std::string& location, const std::vector<trainees::SessionRecord>& records) {
    std::unique_ptr<trainees::RecordStore> store;
    ASSERT_TRUE(trainees::OpenRecordStore(location, {}, store).Ok());
    for (const trainees::SessionRecord& r : records) {
        bool already = false;
        ASSERT_TRUE(store->Store(r, already).Ok());
    }
}

// A file that cannot be opened gives an empty string, on which a check that something is absent
// would pass; the checks for text that must be present catch that case.
std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ClassReport, ThePageHoldsTheRosterAChartATraineeTheMissedCriteriaAndEscapedLinks) {
    testing_files::ScratchDirectory dir;
    std::vector<trainees::SessionRecord> sessions = {
        Session("Grace", 1, "2027-01-02", 40.0, false, false, "reports/grace 1.html"),
        Session("Grace", 2, "2027-01-03", 82.5, true, true, "javascript:alert(1)\"<b>.html"),
        Session("Linus", 3, "2027-01-02", 35.0, false, false, "/abs/linus.html"),
        Session("Ada", 4, "2027-01-04", std::nullopt, false, true, ""),
    };
    // A fifth session in the same database but in another class: the command must report four.
    trainees::SessionRecord other = Session("Other", 5, "2027-01-04", 90.0, true, true, "");
    other.className = "Day";
    sessions.push_back(other);
    Keep("TALVERN.DB", sessions);

    // No place is named for the records, so the command has to find TALVERN.DB, where Keep put
    // them, by itself. The class's name is passed as plain text, and the page must show its angle
    // brackets escaped.
    const evaluator::CommandOutcome got = evaluator::RunClassReportCommand({"--class-report", "class.html", "Night <shift>"});
    ASSERT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, "TALVERN.002: class.html written: 4 sessions\n");
    const std::string page = Read("class.html");

    EXPECT_NE(page.find("<html lang=\"en\" dir=\"ltr\">"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("<h1>Class Night &lt;shift&gt;</h1>"), std::string::npos);
    EXPECT_EQ(page.find("Other"), std::string::npos) << "another class's trainee";
    // The roster: trainee, sessions, last grade, passed.
    EXPECT_NE(page.find("<tr><td>Ada</td><td>1</td><td>-</td><td>-</td></tr>"), std::string::npos);
    // The last grade is that of the later session, 82.5 and not 40, and the trainee counts as
    // passed with it.
    EXPECT_NE(page.find("<tr><td>Grace</td><td>2</td><td>82.5</td><td class=\"passed\">yes</td></tr>"), std::string::npos);
    EXPECT_NE(page.find("<tr><td>Linus</td><td>1</td><td>35.0</td><td class=\"failed\">no</td></tr>"), std::string::npos);
    // One chart a trainee; Grace's line has her two grades, oldest first (40 then 82.5).
    EXPECT_EQ(Count(page, "<svg class=\"grades\""), 3u);
    // One unit of height for each point of the grade, measured downwards: 108 - 40 = 68.0 and 108
    // - 82.5 = 25.5. The two sessions stand at the left and right ends, 30 and 320.
    EXPECT_NE(page.find("<path d=\"M30.0 68.0 L320.0 25.5\"/>"), std::string::npos);
    // The leak was missed twice in three graded sessions; the core was never missed.
    EXPECT_NE(page.find("<tr><td>Leak drill: Isolate the leak</td><td>2</td><td>3</td></tr>"), std::string::npos);
    // Grace's first session and Linus's missed the leak, and Grace's second met it; Ada's has no
    // grade and does not count among the three.
    EXPECT_EQ(page.find("Keep the core cool"), std::string::npos);
    // Links are relative and encoded; an absolute path is shown, not linked.
    EXPECT_NE(page.find("<a href=\"./reports/grace%201.html\">reports/grace 1.html</a>"), std::string::npos);
    // The leading "./" and the encoded colon make a browser take the name as a relative path and
    // not as a javascript: address. The visible text keeps the name readable and is escaped for
    // HTML instead.
    EXPECT_NE(page.find("<a href=\"./javascript%3Aalert%281%29%22%3Cb%3E.html\">javascript:alert(1)&quot;&lt;b&gt;.html</a>"),
              std::string::npos);
    EXPECT_NE(page.find("<td>/abs/linus.html</td>"), std::string::npos);
    // Of the three sessions with a report, Linus's absolute path is not linked, and Ada's session
    // has no report.
    EXPECT_EQ(Count(page, "<a href="), 2u);

    // Text read back from elsewhere is neutralised as well: a direction override shows as U+FFFD.
    sessions[0].verdictTitle = "Shut \xE2\x80\xAE" "down";
    // Builds the page directly from the records, without the database. The title above is written
    // as two literals because the d of "down" would otherwise be read as one more digit of the hex
    // escape.
    const std::string hostile = evaluator::ClassReportHtml("Night", "TALVERN.DB", sessions);
    EXPECT_EQ(hostile.find("\xE2\x80\xAE"), std::string::npos);
    EXPECT_NE(hostile.find("Shut \uFFFDdown"), std::string::npos);
}

// Status 2 answers a command line that cannot be understood, status 1 an output name that is
// refused. Each expected text is only a part of the message, so it is searched for in the error
// output.
TEST(ClassReport, WrongArgumentsAndTheProgramsOwnFilesAreRefused) {
    testing_files::ScratchDirectory dir;
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string said;
    } cases[] = {
        {{"--class-report"}, 2, "--class-report needs a value"},
        {{"--class-report="}, 2, "--class-report needs a value"},
        {{"--class-report", "o.html", "--records"}, 2, "--records needs a value"},
        {{"--class-report", "o.html", "a", "b"}, 2, "'b' is a name too many"},
        {{"--class-report", "o.html", "--since", "x"}, 2, "unknown option '--since'"},
        {{"--class-report", "o.html", "--class-report", "p.html"}, 2, "--class-report is given twice"},
        {{"--class-report", "o.html", "caf\xC3\xA9"}, 2, "the class's name"},
        {{"--class-report", "TALVERN.DB"}, 1, "TALVERN.DB: cannot be written (it is one of the program's own files)"},
        {{"--class-report", "TALVERN.HLP"}, 1, "one of the program's own files"},
    };
    // The cases share one scratch directory and none may leave a file in it, not even the last
    // two, which name the program's own files as the output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const evaluator::CommandOutcome got = evaluator::RunClassReportCommand(c.arguments);
        EXPECT_EQ(got.status, c.status);
        EXPECT_NE(got.err.find(c.said), std::string::npos) << got.err;
        EXPECT_FALSE(platform::NameTaken("o.html"));
        EXPECT_FALSE(platform::NameTaken("TALVERN.DB"));
    }
    // No records yet: the page says so, and the records are not created.
    const evaluator::CommandOutcome empty = evaluator::RunClassReportCommand({"--class-report", "o.html"});
    // A missing database is not an error, and neither is leaving out the class's name.
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "TALVERN.002: o.html written: 0 sessions\n");
    EXPECT_NE(Read("o.html").find("No sessions are kept for this class."), std::string::npos);
    EXPECT_FALSE(platform::NameTaken("TALVERN.DB"));
}

}  // namespace
