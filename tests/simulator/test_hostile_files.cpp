// The simulator in working directories left as a careless or hostile user may leave them:
// at start-up a high-score file that is no file to read gives one line on the message line
// and zero bests, and at the end of a run a run file that cannot be written gives the
// program's one closing line and no hand-over. Nothing but the named file (or the file its
// link names) changes, and nothing outside the working directory.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/HighScores.h"
#include "common/ProgramFiles.h"
#include "common/RunFile.h"
#include "exercise/Snapshot.h"
#include "journal/Journal.h"
#include "platform/Files.h"
#include "plant/RunRecord.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/Simulator.h"
#include "simulator/Autosave.h"
#include "simulator/EndRun.h"
#include "simulator/Instructor.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/HostileDirectory.h"

namespace {

using testing_files::Entry;
using testing_files::HostileDirectory;
using testing_files::NewFileMode;
using testing_files::Setup;
using testing_files::Snapshot;

struct StartCase {
    const char* name;
    Setup setup;
    bool refused;
};

TEST(HostileFiles, StartUpWithTheHighScoreFile) {
    const StartCase cases[] = {
        {"regular", Setup::Regular, false},
        {"absent", Setup::Absent, false},
        {"short", Setup::Short, false},
        {"long", Setup::Long, false},
        {"directory", Setup::Directory, true},
        {"FIFO", Setup::Fifo, true},
        {"link to a device", Setup::DeviceLink, true},
        {"dangling link", Setup::DanglingLink, true},
        {"link to a file elsewhere", Setup::LinkElsewhere, false},
        {"another user's link", Setup::ForeignLink, true},
        {"1 GiB", Setup::Huge, true},
        {"read-only file", Setup::ReadOnlyFile, false},
    };
    const std::string refusal = simulator::kHighScoresRefused;
    for (const StartCase& c : cases) {
        if (!testing_files::Possible(c.setup)) continue;
        SCOPED_TRACE(c.name);
        HostileDirectory dir;
        dir.Prepare(c.setup, common::kHighScoreFile, common::kHighScoreFileSize);
        const Snapshot before = testing_files::Take(dir.Here());
        const Snapshot outsideBefore = testing_files::Take(dir.Outside());

        platform::TestPlatform io;
        screen::Simulator sim(io);
        simulator::StartSimulator(sim);
        const std::string row23 = io.screen.Text(23, 1, 80);
        EXPECT_EQ(row23.find(refusal) != std::string::npos, c.refused) << row23;
        if (c.refused) {
            EXPECT_EQ(sim.plant.bestScore, 0);
            EXPECT_EQ(sim.display.bestScoreText, "0");
            EXPECT_GE(io.Now(), 5.0) << "the line stays for five seconds";
        }

        Snapshot expected = before;
        if (c.setup == Setup::Absent) expected[common::kHighScoreFile] = Entry{'f', {}, 0, NewFileMode(), ""};
        EXPECT_EQ(testing_files::Take(dir.Here()), expected) << "working directory";
        EXPECT_EQ(testing_files::Take(dir.Outside()), outsideBefore) << "outside";
    }
}

struct EndCase {
    const char* name;
    Setup setup;
    const char* why;                  // in the closing line; "" when the run is handed over
    int size = common::kRunFileSize;  // of the file prepared
};

TEST(HostileFiles, EndOfRunWithTheRunFile) {
    // A file of the run's size that the user owns is a run still waiting for its evaluation:
    // it is kept, whatever else the directory holds, and this run is not handed over.
    const char* const kept = "(an unjudged run waiting there is kept)";
    const EndCase cases[] = {
        {"a waiting run", Setup::Regular, kept},
        {"absent", Setup::Absent, ""},
        {"empty", Setup::Empty, ""},
        {"short", Setup::Short, ""},
        {"long: its tail stays", Setup::Long, ""},
        {"directory", Setup::Directory, "(access denied)"},
        {"FIFO", Setup::Fifo, "(not a regular file)"},
        {"link to a device", Setup::DeviceLink, "(not a regular file)"},
        {"dangling link", Setup::DanglingLink, "(not a regular file)"},
        {"link to a file elsewhere", Setup::LinkElsewhere, ""},
        {"another user's link", Setup::ForeignLink, "(not a regular file)"},
        {"1 GiB", Setup::Huge, "(far too large to be a run file)"},
        {"a waiting run, read-only", Setup::ReadOnlyFile, kept},
        {"a waiting run in a read-only directory", Setup::ReadOnlyDirectory, kept},
        {"a waiting run and a planted temporary link", Setup::PlantedTemporary, kept},
        {"a waiting run and a stale temporary", Setup::StaleTemporary, kept},
        {"a waiting run on a full disk", Setup::FullDisk, kept},
        {"a longer file in a read-only directory", Setup::ReadOnlyDirectory, "(access denied)", 90},
        {"a longer file and a planted temporary link", Setup::PlantedTemporary, "", 90},
        {"a longer file and a stale temporary", Setup::StaleTemporary, "", 90},
        {"a longer file on a full disk", Setup::FullDisk, "(disk full)", 90},
    };
    for (const EndCase& c : cases) {
        if (!testing_files::Possible(c.setup)) continue;
        SCOPED_TRACE(c.name);
        HostileDirectory dir;
        dir.Prepare(c.setup, common::kRunFile, static_cast<size_t>(c.size));
        const Snapshot before = testing_files::Take(dir.Here());
        const Snapshot outsideBefore = testing_files::Take(dir.Outside());

        platform::TestPlatform io{true, 50000.0f};
        screen::Simulator sim(io);
        screen::ChooseColourScheme(sim, true);
        sim.plant.totalPower = 123456;
        sim.plant.day = 12;
        sim.plant.clockRunning = true;
        sim.display.runStartClock = 50000.0f - 120.0f;
        const std::string why = c.why;
        // 0: handed over to the evaluation; 1: ended with the one line naming the file and why.
        const int result = dir.Run(c.setup, [&] {
            try {
                const std::string line = simulator::EndRun(sim);
                return line.find(common::kRunFile) != std::string::npos && line.find('\n') == std::string::npos &&
                               !why.empty() && line.find(why) != std::string::npos
                           ? 1
                           : 2;
            } catch (const platform::ProgramEnded& e) {
                return e.program == "TALVERN.002" && why.empty() ? 0 : 3;
            }
        });
        EXPECT_EQ(result, why.empty() ? 0 : 1);

        Snapshot expected = before;
        Snapshot outsideExpected = outsideBefore;
        if (why.empty()) {
            sim.display.elapsedSeconds = 120.0f;  // as EndRun computed it (in a child it could not tell)
            testing_files::ExpectReplaced(
                expected, outsideExpected, c.setup, common::kRunFile,
                common::EncodeRunRecord(plant::MakeRunRecord(sim.plant, sim.display.elapsedSeconds)));
        }
        EXPECT_EQ(testing_files::Take(dir.Here()), expected) << "working directory";
        EXPECT_EQ(testing_files::Take(dir.Outside()), outsideExpected) << "outside";
    }
}

}  // namespace

namespace {

// With no room on the disk the run file is not there at all afterwards, rather than empty
// or cut short, so the next evaluation never judges a run that was not written.
// The autosave a new run finds: one line on the message line, and a file that is not the
// user's own snapshot (a link, whatever it leads to, included) is neither followed nor read
// past its format; nothing changes, here or elsewhere.
struct AutosaveCase {
    const char* name;
    Setup setup;
    const char* line;
};

TEST(HostileFiles, StartUpWithTheAutosave) {
    const AutosaveCase cases[] = {
        {"absent", Setup::Absent, ""},
        {"empty", Setup::Empty, "Saved Session Ignored: Damaged Or Not A Snapshot"},
        {"not a snapshot", Setup::Regular, "Saved Session Ignored: Damaged Or Not A Snapshot"},
        {"directory", Setup::Directory, "Saved Session Ignored: Not A File To Read"},
        {"FIFO", Setup::Fifo, "Saved Session Ignored: Not A File To Read"},
        {"link to a device", Setup::DeviceLink, "Saved Session Ignored: A Link"},
        {"dangling link", Setup::DanglingLink, "Saved Session Ignored: A Link"},
        {"link to a file elsewhere", Setup::LinkElsewhere, "Saved Session Ignored: A Link"},
        {"another user's link", Setup::ForeignLink, "Saved Session Ignored: A Link"},
        {"1 GiB", Setup::Huge, "Saved Session Ignored: Too Large"},
    };
    for (const AutosaveCase& c : cases) {
        if (!testing_files::Possible(c.setup)) continue;
        SCOPED_TRACE(c.name);
        HostileDirectory dir;
        dir.Prepare(c.setup, simulator::kAutosaveFile, 64);
        const Snapshot before = testing_files::Take(dir.Here());
        const Snapshot outsideBefore = testing_files::Take(dir.Outside());
        EXPECT_EQ(simulator::SavedSessionNotice(), c.line);
        EXPECT_EQ(testing_files::Take(dir.Here()), before) << "working directory";
        EXPECT_EQ(testing_files::Take(dir.Outside()), outsideBefore) << "outside";
    }

    // A sound snapshot is named by its day and hour, unless it is someone else's.
    HostileDirectory dir;
    platform::TestPlatform io;
    screen::Simulator sim(io);
    simulator::StartSimulator(sim);
    sim.plant.day = 12;
    sim.plant.hour = 7;
    ASSERT_EQ(simulator::WriteAutosave(simulator::TakeSnapshot(sim, {}), {}), "");
    EXPECT_EQ(simulator::SavedSessionNotice(), "Saved Session Found: Day 12 Hour 7");
    if (testing_files::CanActAsAnotherUser()) {
        ASSERT_EQ(::lchown(simulator::kAutosaveFile, 65534, 65534), 0);
        EXPECT_EQ(simulator::SavedSessionNotice(), "Saved Session Ignored: Not Your File");
    }
}

TEST(HostileFiles, AFullDiskLeavesNoRunFile) {
    testing_files::ScratchDirectory dir;
    platform::TestPlatform io;
    screen::Simulator sim(io);
    screen::ChooseColourScheme(sim, true);
    std::string line;
    {
        testing_files::FileSizeLimit full(40);
        line = simulator::EndRun(sim);
    }
    EXPECT_NE(line.find("(disk full)"), std::string::npos) << line;
    EXPECT_TRUE(testing_files::Take(dir.Path()).empty());
}

}  // namespace

namespace {

// Every file the simulator writes at a name the user gave (a snapshot, the log, the journal)
// refuses each of the game's own files, under its own name or another (a hard link), whether
// it is there yet or not, with the same words, and leaves it as it was; and a link, a device,
// a folder, a missing folder and a name too long each get their own clear words.
TEST(HostileFiles, NoWriterTakesOneOfTheGamesOwnFiles) {
    const std::string self = platform::RunningProgramPath();
    ASSERT_FALSE(self.empty());
    const std::string besideSelf = self.substr(0, self.rfind('/') + 1);
    const struct {
        const char* name;
        std::string target;
        std::string reason;
    } cases[] = {
        {"the high-score file", common::kHighScoreFile, platform::kOwnFileReason},
        {"the run file, not there yet", common::kRunFile, platform::kOwnFileReason},
        {"the help", "TALVERN.HLP", platform::kOwnFileReason},
        {"the manual", "./TALVERN.DOC", platform::kOwnFileReason},
        {"the viewer", "PAGEVIEW.EXE", platform::kOwnFileReason},
        {"the high-score file by another name", "scores.snap", platform::kOwnFileReason},
        {"the running program", self, platform::kOwnFileReason},
        {"the evaluation beside it", besideSelf + "TALVERN.002", platform::kOwnFileReason},
        {"a link", "link.snap", platform::kLinkReason},
        {"a device", "/dev/null", platform::kNotRegularReason},
        {"a folder", "folder", platform::kFolderReason},
        {"a missing folder", "nodir/x.snap", platform::kNoFolderReason},
        {"a name too long", std::string(4096, 'x'), platform::kNameTooLongReason},
    };
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> write;
    } writers[] = {
        {"snapshot",
         [](const std::string& name) {
             platform::TestPlatform io;
             screen::Simulator sim(io);
             simulator::StartSimulator(sim);
             return simulator::WriteSnapshot(name, simulator::TakeSnapshot(sim, {}));
         }},
        {"log",
         [](const std::string& name) {
             simulator::RunLog log;
             return log.Open(name);
         }},
        {"journal",
         [](const std::string& name) {
             simulator::JournalSink sink;
             std::string opened;
             bool followsEarlier = false;
             return simulator::OpenJournalFile(name, common::ProgramFiles(), sink, opened, followsEarlier);
         }},
    };
    for (const auto& writer : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + ": " + c.name);
            testing_files::ScratchDirectory dir;
            for (const char* file : {common::kHighScoreFile, "TALVERN.HLP", "TALVERN.DOC", "PAGEVIEW.EXE"})
                std::ofstream(file) << "ours";
            std::filesystem::create_hard_link(common::kHighScoreFile, "scores.snap");
            std::filesystem::create_symlink("elsewhere", "link.snap");
            std::filesystem::create_directory("folder");
            const Snapshot before = testing_files::Take(dir.Path());
            const std::string line = writer.write(c.target);
            EXPECT_NE(line.find(": " + c.reason), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            EXPECT_EQ(testing_files::Take(dir.Path()), before);
        }
    }
}

}  // namespace
