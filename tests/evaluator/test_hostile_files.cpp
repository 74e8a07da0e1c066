// The evaluation program in working directories left as a careless or hostile user may
// leave them, and the evaluation ended at every step of its file work: it either reaches
// its exit prompt with the records saved, or ends on the error screen with nothing
// changed; nothing outside the working directory is ever touched; and whenever it stops,
// the run file is still there or every record it broke is saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EvaluatorRun.h"
#include "RunLogText.h"
#include "common/HighScores.h"
#include "common/RunFile.h"
#include "evaluator/Evaluation.h"
#include "evaluator/ReportCommand.h"
#include "evaluator/SessionStore.h"
#include "platform/Files.h"
#include "platform/PrintableText.h"
#include "platform/testing/TestPlatform.h"
#include "support/HostileDirectory.h"
#include "trainees/RecordStore.h"

namespace {

using evaluator_testing::RecordRun;
using testing_files::Entry;
using testing_files::HostileDirectory;
using testing_files::NewFileMode;
using testing_files::Pattern;
using testing_files::Setup;
using testing_files::Snapshot;

std::vector<uint8_t> BestsBytes(const common::HighScores& b) {
    return {static_cast<uint8_t>(b.bestScore),        static_cast<uint8_t>(b.bestScore >> 8),
            static_cast<uint8_t>(b.bestScore >> 16),  static_cast<uint8_t>(b.bestScore >> 24),
            static_cast<uint8_t>(b.bestProfit),       static_cast<uint8_t>(b.bestProfit >> 8),
            static_cast<uint8_t>(b.bestProfit >> 16), static_cast<uint8_t>(b.bestProfit >> 24),
            static_cast<uint8_t>(b.bestOutput),       static_cast<uint8_t>(b.bestOutput >> 8),
            static_cast<uint8_t>(b.bestOutput >> 16), static_cast<uint8_t>(b.bestOutput >> 24)};
}

// The evaluation on the test backend with `keys` keys for the record screens. 0: it waits
// at its exit prompt with every key used; 1: it ended with status 1 on the error screen
// showing `message`; anything else: neither.
int Evaluate(int keys, const std::string& message) {
    platform::TestPlatform io;
    for (int i = 0; i < keys; ++i) io.PushKey(platform::CharKey(' '), 1.0 + i);
    try {
        evaluator::RunEvaluation(io);
    } catch (const platform::ProgramEnded& e) {
        const bool shown = io.screen.Text(10, 31, 18) == "***** ERROR! *****" &&
                           io.screen.Text(12, 1, 80).find(message) != std::string::npos;
        return !message.empty() && e.kind == platform::ProgramEnded::Kind::Exited && e.status == 1 && shown ? 1 : 2;
    } catch (const platform::OutOfKeys&) {
        return message.empty() && io.PendingKeys() == 0 && io.screen.Text(24, 7, 11) == "Press <ESC>" ? 0 : 3;
    }
    return 4;
}

enum class After { Unchanged, Evaluated };

struct HostileCase {
    const char* name;
    Setup setup;
    const char* message;  // "" when the evaluation goes through
    After after;
};

// A judged session leaves one more file, the trainee records (a fresh SQLite file; its run
// id and times differ at every run, so it is checked here and left out of the comparison),
// and no pending run id once it is stored.
Snapshot WithoutTheRecords(Snapshot taken) {
    const auto records = taken.find(evaluator::kDefaultRecords);
    EXPECT_NE(records, taken.end()) << "no records file";
    if (records == taken.end()) return taken;
    const std::string header(reinterpret_cast<const char*>(records->second.bytes.data()),
                             std::min<size_t>(records->second.bytes.size(), 16));
    EXPECT_EQ(records->second.kind, 'f');
    EXPECT_EQ(header, std::string("SQLite format 3\0", 16));
    EXPECT_EQ(taken.count(evaluator::kPendingRecordFile), 0u);
    taken.erase(records);
    return taken;
}

const char* const kAccess32 = "Path/File Access Error, Error = 75 at Line 32.";
const char* const kAccess31 = "Path/File Access Error, Error = 75 at Line 31.";

// The setups both files meet alike: the evaluation goes through wherever the name can be
// read as a regular file (or a link to one elsewhere) and a planted or stale temporary is
// in the way, and ends with `unopenable` where it cannot. The cases that depend on what the
// program does with the file follow in each test.
std::vector<HostileCase> CasesOfEveryFile(const char* unopenable) {
    return {
        {"regular", Setup::Regular, "", After::Evaluated},
        {"absent", Setup::Absent, "", After::Evaluated},
        {"empty", Setup::Empty, "", After::Evaluated},
        {"short", Setup::Short, "", After::Evaluated},
        {"long", Setup::Long, "", After::Evaluated},
        {"directory", Setup::Directory, unopenable, After::Unchanged},
        {"FIFO", Setup::Fifo, unopenable, After::Unchanged},
        {"link to a device", Setup::DeviceLink, unopenable, After::Unchanged},
        {"dangling link", Setup::DanglingLink, unopenable, After::Unchanged},
        {"link to a file elsewhere", Setup::LinkElsewhere, "", After::Evaluated},
        {"another user's link", Setup::ForeignLink, unopenable, After::Unchanged},
        {"1 GiB", Setup::Huge, unopenable, After::Unchanged},
        {"planted temporary link", Setup::PlantedTemporary, "", After::Evaluated},
        {"stale temporary", Setup::StaleTemporary, "", After::Evaluated},
    };
}

TEST(HostileFiles, HighScoreFile) {
    const common::HighScores kAllBroken{150000, 2000000, 9000000};
    std::vector<HostileCase> cases = CasesOfEveryFile(kAccess32);
    cases.insert(cases.end(), {
                                  {"read-only file", Setup::ReadOnlyFile,
                                   "Path/File Access Error, Error = 75 at Line 81.", After::Unchanged},
                                  {"read-only directory", Setup::ReadOnlyDirectory,
                                   "Path/File Access Error, Error = 75 at Line 81.", After::Unchanged},
                                  {"full disk", Setup::FullDisk, "Disk Full, Error = 61 at Line 81.", After::Unchanged},
                              });
    for (const HostileCase& c : cases) {
        if (!testing_files::Possible(c.setup)) continue;
        SCOPED_TRACE(c.name);
        HostileDirectory dir;
        dir.Prepare(c.setup, common::kHighScoreFile, common::kHighScoreFileSize);
        ASSERT_EQ(common::WriteRunFile(RecordRun()), platform::FileError::None);
        const Snapshot before = testing_files::Take(dir.Here());
        const Snapshot outsideBefore = testing_files::Take(dir.Outside());

        EXPECT_EQ(dir.Run(c.setup, [&] { return Evaluate(3, c.message); }), *c.message ? 1 : 0);

        Snapshot expected = before;
        Snapshot outsideExpected = outsideBefore;
        if (c.after == After::Evaluated) {
            expected.erase(common::kRunFile);
            testing_files::ExpectReplaced(expected, outsideExpected, c.setup, common::kHighScoreFile,
                                          BestsBytes(kAllBroken));
        }
        const Snapshot here = testing_files::Take(dir.Here());
        EXPECT_EQ(c.after == After::Evaluated ? WithoutTheRecords(here) : here, expected) << "working directory";
        EXPECT_EQ(testing_files::Take(dir.Outside()), outsideExpected) << "outside";
    }
}

TEST(HostileFiles, RunFile) {
    // The prepared bytes 0xA0, 0xA1, ... read as a run of negative results (and five of
    // them as no whole result past the first field): no record is broken, so the
    // high-score file is only created, empty.
    std::vector<HostileCase> cases = CasesOfEveryFile(kAccess31);
    cases.insert(cases.end(), {
                                  {"read-only file", Setup::ReadOnlyFile, "", After::Evaluated},
                                  // The high-score file cannot be created there.
                                  {"read-only directory", Setup::ReadOnlyDirectory, kAccess32, After::Unchanged},
                              });
    for (const HostileCase& c : cases) {
        if (!testing_files::Possible(c.setup)) continue;
        SCOPED_TRACE(c.name);
        HostileDirectory dir;
        dir.Prepare(c.setup, common::kRunFile, common::kRunFileSize);
        const Snapshot before = testing_files::Take(dir.Here());
        const Snapshot outsideBefore = testing_files::Take(dir.Outside());

        EXPECT_EQ(dir.Run(c.setup, [&] { return Evaluate(0, c.message); }), *c.message ? 1 : 0);

        Snapshot expected = before;
        if (c.after == After::Evaluated) {
            expected.erase(common::kRunFile);  // a link goes, the file it named stays
            expected[common::kHighScoreFile] = Entry{'f', {}, 0, NewFileMode(), ""};
        }
        const Snapshot here = testing_files::Take(dir.Here());
        EXPECT_EQ(c.after == After::Evaluated ? WithoutTheRecords(here) : here, expected) << "working directory";
        EXPECT_EQ(testing_files::Take(dir.Outside()), outsideBefore) << "outside";
    }
}

// How many sessions the records file in the working directory holds for who is at the desk.
int SessionsStored() {
    std::unique_ptr<trainees::RecordStore> store;
    if (!trainees::OpenRecordStore(evaluator::kDefaultRecords, {}, store).Ok()) return -1;
    std::vector<trainees::SessionRecord> records;
    if (!store->History(evaluator::TraineeOf({}), records).Ok()) return -1;
    return static_cast<int>(records.size());
}

// Ended at every file step of its flow (after each read, inside and after the one write
// of the records, after the deletion) and at every record screen: afterwards either the
// run file is still there, or the high-score file holds every record the run broke. An
// evaluation started again then ends with the same records.
TEST(HostileFiles, AnInterruptionAtAnyStepLosesNoRecord) {
    const common::HighScores kOld{10, 20, 30};
    const common::HighScores kAllBroken{150000, 2000000, 9000000};
    for (int stop = 0;; ++stop) {
        SCOPED_TRACE(stop);
        testing_files::ScratchDirectory dir;
        ASSERT_EQ(common::WriteRunFile(RecordRun()), platform::FileError::None);
        ASSERT_EQ(common::WriteHighScores(kOld), platform::FileError::None);

        platform::TestPlatform io;
        io.interruptAtFileStep = stop;
        bool finished = false;
        for (int i = 0; i < 3; ++i) io.PushKey(platform::CharKey(' '), 1.0 + i);
        try {
            evaluator::RunEvaluation(io);
        } catch (const platform::Interrupted&) {
        } catch (const platform::OutOfKeys&) {
            finished = true;  // every file step passed: at the exit prompt
        }

        common::HighScores best;
        ASSERT_EQ(common::ReadHighScores(best), platform::FileError::None);
        const bool runFileKept = std::filesystem::exists(common::kRunFile);
        const bool recordsMade = std::filesystem::exists(evaluator::kDefaultRecords);
        const bool pendingKept = std::filesystem::exists(evaluator::kPendingRecordFile);
        EXPECT_TRUE(runFileKept || best == kAllBroken) << "a record was lost";
        EXPECT_TRUE(best == kOld || best == kAllBroken) << "a half-saved set of records";
        EXPECT_TRUE(runFileKept || SessionsStored() == 1) << "the judged session was not stored";
        EXPECT_FALSE(pendingKept && !runFileKept) << "a run id pending without its run";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
                  1 + runFileKept + recordsMade + pendingKept)
            << "no temporary file is left";

        if (runFileKept) {
            // Judged again from the start, the run breaks what it had not yet saved.
            platform::TestPlatform again;
            for (int i = 0; i < 3; ++i) again.PushKey(platform::CharKey(' '), 1.0 + i);
            EXPECT_THROW(evaluator::RunEvaluation(again), platform::OutOfKeys);
            ASSERT_EQ(common::ReadHighScores(best), platform::FileError::None);
            EXPECT_EQ(best, kAllBroken);
            // Stored once, however far the first evaluation had come.
            EXPECT_EQ(SessionsStored(), 1);
            EXPECT_FALSE(std::filesystem::exists(evaluator::kPendingRecordFile));
        }
        if (finished) {
            EXPECT_GE(stop, 7) << "two reads, three steps of the write, the store, the deletion";
            break;
        }
    }
}

// The record screens are the last thing to fail: a program ended while one of them waits
// for its key has already saved every record and deleted the run file.
TEST(HostileFiles, EndedAtARecordScreenTheRecordsAreSavedAndTheRunFileIsGone) {
    for (int keys = 0; keys < 3; ++keys) {
        SCOPED_TRACE(keys);
        testing_files::ScratchDirectory dir;
        ASSERT_EQ(common::WriteRunFile(RecordRun()), platform::FileError::None);
        platform::TestPlatform io;
        for (int i = 0; i < keys; ++i) io.PushKey(platform::CharKey(' '), 1.0 + i);
        EXPECT_THROW(evaluator::RunEvaluation(io), platform::OutOfKeys);
        EXPECT_EQ(io.screen.Text(7, 32, 15), "CONGRATULATIONS");
        EXPECT_FALSE(std::filesystem::exists(common::kRunFile));
        common::HighScores best;
        ASSERT_EQ(common::ReadHighScores(best), platform::FileError::None);
        EXPECT_EQ(best, (common::HighScores{150000, 2000000, 9000000}));
    }
}

}  // namespace

namespace {

// The report is written at a name the user gave: never one of the game's own files (here
// the high-score file the evaluation would then read as "High = 538,970,747", the run file,
// the help, the manual, the viewer, the running program and the programs beside it), under
// its own name or another, nor a link or a folder; a missing folder is named as such.
TEST(HostileFiles, TheReportTakesNoneOfTheGamesOwnFiles) {
    const std::string self = platform::RunningProgramPath();
    ASSERT_FALSE(self.empty());
    const struct {
        const char* name;
        std::string target;
        std::string reason;
    } cases[] = {
        {"the high-score file", common::kHighScoreFile, platform::kOwnFileReason},
        {"the run file", common::kRunFile, platform::kOwnFileReason},
        {"the help", "TALVERN.HLP", platform::kOwnFileReason},
        {"the manual", "TALVERN.DOC", platform::kOwnFileReason},
        {"the viewer", "PAGEVIEW.EXE", platform::kOwnFileReason},
        {"the high-score file by another name", "scores.html", platform::kOwnFileReason},
        {"the running program", self, platform::kOwnFileReason},
        {"the simulator beside it", self.substr(0, self.rfind('/') + 1) + "TALVERN.001", platform::kOwnFileReason},
        {"a link", "link.html", platform::kLinkReason},
        {"a folder", "folder", platform::kFolderReason},
        {"a missing folder", "/nonexist/dir/x.html", platform::kNoFolderReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_files::ScratchDirectory dir;
        for (const char* file : {common::kHighScoreFile, common::kRunFile, "TALVERN.HLP", "TALVERN.DOC", "PAGEVIEW.EXE"})
            std::ofstream(file) << "ours";
        std::filesystem::create_hard_link(common::kHighScoreFile, "scores.html");
        std::filesystem::create_symlink("elsewhere", "link.html");
        std::filesystem::create_directory("folder");
        std::ofstream("run.csv") << report_testing::LogText(report_testing::Hours(2));
        const Snapshot before = testing_files::Take(dir.Path());
        const evaluator::CommandOutcome outcome = evaluator::RunReportCommand({"--report", "run.csv", c.target});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "TALVERN.002: " + platform::PrintableText(c.target, platform::kEveryByteShown) +
                                   ": cannot be written (" + c.reason + ")\n");
        EXPECT_EQ(testing_files::Take(dir.Path()), before);
    }
}

}  // namespace

namespace {

// An earlier run's log beside the new one: the simulator wrote run-2.csv and names it in the
// hand-over; the report is made from it as run-2.html, the old log's report stays as it was,
// and R starts the simulator with its own options only.
TEST(HostileFiles, TheReportIsMadeFromTheLogThatWasWritten) {
    testing_files::ScratchDirectory dir;
    std::ofstream("run.csv") << report_testing::LogText(report_testing::Hours(5));
    std::ofstream("run.html") << "the old run's report";
    std::ofstream("run-2.csv") << report_testing::LogText(report_testing::Hours(2));
    const std::vector<std::string> handedOver = {"--seed", "5", "--log", "run.csv", "--written-log", "run-2.csv"};
    evaluator::Evaluation ev;
    EXPECT_EQ(evaluator::WriteEvaluationReport(ev, handedOver), "");
    std::ifstream page("run-2.html");
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("run-2.csv"), std::string::npos);
    std::ifstream old("run.html");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>()),
              "the old run's report");
    EXPECT_EQ(evaluator::WithoutWrittenLog(handedOver), (std::vector<std::string>{"--seed", "5", "--log", "run.csv"}));
}

}  // namespace
