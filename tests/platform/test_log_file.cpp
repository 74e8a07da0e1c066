/*
 * Checks LogFile on real files: which paths Open refuses and in what words, that each Write
 * reaches the file at once, and that a failing Write leaves the earlier content as it was. Open
 * and Write answer with an empty string on success and with the reason otherwise, so each test
 * compares strings. A log takes text only between a successful Open and Close.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>

#include "platform/LogFile.h"
#include "support/ScratchDirectory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_files::ReadBytes;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

void WriteText(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

// Members are destroyed in reverse order, so the log goes before the folder it writes in.
struct LogFileTest : ::testing::Test {
    testing_files::ScratchDirectory dir;
    LogFile log;
};

TEST_F(LogFileTest, ANewFileHoldsEachLineAsSoonAsItIsWritten) {
    ASSERT_EQ(log.Open("run.csv"), "");
    EXPECT_TRUE(log.IsOpen());
    ASSERT_EQ(log.Write("a,b\n"), "");
    EXPECT_EQ(ReadBytes("run.csv"), Bytes("a,b\n"));  // no buffer held back
    ASSERT_EQ(log.Write("1,2\n"), "");
    EXPECT_EQ(ReadBytes("run.csv"), Bytes("a,b\n1,2\n"));
    // Only the write right of others is looked at; the remaining bits may vary with the umask.
    EXPECT_EQ(fs::status("run.csv").permissions() & fs::perms::others_write, fs::perms::none);
}

TEST_F(LogFileTest, AnExistingRegularFileIsNeverReplaced) {
    WriteText("run.csv", "an earlier run\n");
    EXPECT_EQ(log.Open("run.csv"), kFileExists);
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(ReadBytes("run.csv"), Bytes("an earlier run\n"));
}

TEST_F(LogFileTest, AFolderOnTheWayIsAllowedAndAMissingOneRefused) {
    fs::create_directory("logs");
    EXPECT_EQ(log.Open("logs/run.csv"), "");
    // Closed first, so that IsOpen below speaks of the refused open alone.
    log.Close();
    EXPECT_EQ(log.Open("nowhere/run.csv"), "its folder does not exist");
    EXPECT_FALSE(log.IsOpen());
}

// Nothing but a regular file is written: a planted link's target, a FIFO (which would
// block the open) and a folder stay as they were.
TEST_F(LogFileTest, LinksDevicesFifosAndFoldersAreRefusedUntouched) {
    WriteText("target", "keep me");
    fs::create_symlink("target", "link.csv");
    // Opening this link for creation would make its target; the last check of the test looks for
    // that.
    fs::create_symlink("absent", "dangling.csv");
    ASSERT_EQ(::mkfifo("fifo.csv", 0600), 0);
    fs::create_directory("folder.csv");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"link.csv", "it is a symbolic link"},     {"dangling.csv", "it is a symbolic link"},
        {"fifo.csv", "it is not a regular file"},  {"folder.csv", "it is a folder"},    
        {"/dev/null", "it is not a regular file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(log.Open(c.name), c.reason) << c.name;
        EXPECT_FALSE(log.IsOpen()) << c.name;
    }
    EXPECT_EQ(ReadBytes("target"), Bytes("keep me"));
    EXPECT_FALSE(fs::exists("absent"));
}

// A write that does not fit (here past the file-size limit, as on a full disk) fails
// without ending the program, and leaves no part of its text in the file.
TEST_F(LogFileTest, AWriteThatDoesNotFitFailsAndLeavesTheFileWhole) {
    ASSERT_EQ(log.Open("run.csv"), "");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered, so it can be raised again without privilege. At 100 bytes
    // the first line of 60 fits; the second would end at 120, and the 40 bytes that still fit must
    // not stay behind.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string line(60, 'a');
    // The limit holds for the whole process, so the results are kept and compared only after it is
    // restored; a failure report going to a file could run into it too.
    const std::string first = log.Write(line);
    const std::string second = log.Write(line);
    const std::string third = log.Write(line);
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "disk full");
    EXPECT_EQ(third, "disk full");
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(ReadBytes("run.csv"), Bytes(line));
}

TEST_F(LogFileTest, AClosedLogRefusesToWrite) {
    // A log never opened refuses just as a closed one does; the wording is left open.
    EXPECT_NE(log.Write("x"), "");
    ASSERT_EQ(log.Open("run.csv"), "");
    log.Close();
    EXPECT_NE(log.Write("x"), "");
    EXPECT_EQ(ReadBytes("run.csv"), Bytes(""));
}

}  // namespace
}  // namespace platform
