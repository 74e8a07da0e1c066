/*
 * Runs the file calls against the real file system, by relative names in a scratch working
 * directory, and judges them by the error code, the bytes read or left behind and what else stands
 * in the directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ScratchDirectory.h"
#include "platform/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_files::ReadBytes;

// Each test runs in an empty working directory of its own.
class FilesTest : public ::testing::Test {
protected:
    // Walks the directory from its first entry to the end iterator, which skips the dot entries,
    // so a result of 1 means that the file under test stands alone.
    static size_t EntryCount() { return static_cast<size_t>(std::distance(fs::directory_iterator("."), fs::directory_iterator())); }

    testing_files::ScratchDirectory dir_;
};

TEST_F(FilesTest, ReadingAMissingFileWithoutCreateReportsNotFound) {
    // Filled beforehand, to show that a failed read empties the vector instead of leaving old
    // bytes in it.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(ReadFileBytes("TALVERN.DAT", bytes, false), FileError::NotFound);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(FileExists("TALVERN.DAT"));
}

TEST_F(FilesTest, ReadingAMissingFileWithCreateMakesItEmpty) {
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(ReadFileBytes("TALVERN.DAT", bytes, true), FileError::None);
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(FileExists("TALVERN.DAT"));
    EXPECT_EQ(fs::file_size("TALVERN.DAT"), 0u);
}

TEST_F(FilesTest, WriteOverwritesFromTheStartAndKeepsALongerTail) {
    ASSERT_EQ(WriteFileBytes("F", {1, 2, 3, 4, 5, 6}), FileError::None);
    // Two bytes go over six: the first two become 9, the values 3 to 6 stay, and the length is
    // still six.
    ASSERT_EQ(WriteFileBytes("F", {9, 9}), FileError::None);
    EXPECT_EQ(ReadBytes("F"), (std::vector<uint8_t>{9, 9, 3, 4, 5, 6}));
    std::vector<uint8_t> read;
    EXPECT_EQ(ReadFileBytes("F", read, false), FileError::None);
    EXPECT_EQ(read, ReadBytes("F"));
}

TEST_F(FilesTest, ReplaceSwapsTheWholeFileAndLeavesNoTemporary) {
    ASSERT_EQ(WriteFileBytes("F", {1, 2, 3, 4, 5, 6}), FileError::None);
    ASSERT_EQ(ReplaceFileBytes("F", {7, 8}), FileError::None);
    EXPECT_EQ(ReadBytes("F"), (std::vector<uint8_t>{7, 8}));
    // The one entry is F itself; a temporary file left behind would make it two.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, ReplaceOverADirectoryIsRefusedAndLeavesNoTemporary) {
    fs::create_directory("F");
    EXPECT_EQ(ReplaceFileBytes("F", {1, 2, 3}), FileError::AccessDenied);
    EXPECT_TRUE(fs::is_directory("F"));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, ReadingADirectoryIsAccessDenied) {
    fs::create_directory("D");
    std::vector<uint8_t> bytes;
    // Creation is asked for, yet a directory holding the name is reported and not taken for a
    // missing file.
    EXPECT_EQ(ReadFileBytes("D", bytes, true), FileError::AccessDenied);
}

TEST_F(FilesTest, AFileOnTheWayOfAPathIsPathNotFound) {
    ASSERT_EQ(WriteFileBytes("plain", {1}), FileError::None);
    std::vector<uint8_t> bytes;
    // A path cannot lead through a plain file. This is told apart from a missing file, which the
    // same call would have created.
    EXPECT_EQ(ReadFileBytes("plain/inside", bytes, true), FileError::PathNotFound);
}

TEST_F(FilesTest, DeleteRemovesAndReportsAMissingFile) {
    ASSERT_EQ(WriteFileBytes("TALVERNS.COR", {1}), FileError::None);
    EXPECT_EQ(DeleteFile("TALVERNS.COR"), FileError::None);
    EXPECT_FALSE(FileExists("TALVERNS.COR"));
    EXPECT_EQ(DeleteFile("TALVERNS.COR"), FileError::NotFound);
}

TEST_F(FilesTest, OnlyARegularFileOrALinkToOneCountsAsRegular) {
    ASSERT_EQ(WriteFileBytes("VIEWER", {1}), FileError::None);
    fs::create_directory("FOLDER");
    fs::create_symlink("VIEWER", "LINK");
    fs::create_symlink("NOWHERE", "DANGLING");
    EXPECT_TRUE(IsRegularFile("VIEWER"));
    EXPECT_TRUE(IsRegularFile("LINK"));
    EXPECT_FALSE(IsRegularFile("FOLDER"));
    EXPECT_FALSE(IsRegularFile("DANGLING"));
    EXPECT_FALSE(IsRegularFile("MISSING"));
    // This exists but is a character device, so a test for existence alone would wrongly accept
    // it.
    EXPECT_FALSE(IsRegularFile("/dev/null"));
}

}  // namespace
}  // namespace platform
